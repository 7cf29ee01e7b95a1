// The pre-match press conference and its answer buttons.
#include "screens/match/press.h"

#include <optional>
#include <string_view>
#include <utility>

#include "career/index.h"
#include "career/squad_lookup.h"
#include "platform/art.h"
#include "platform/data.h"
#include "platform/runtime.h"
#include "ui/card.h"
#include "ui/widgets.h"

namespace wexo {

namespace {

// Runs the press conference as three questions, each settled by a press on one of four answers.
// chuwt1 draws a case and its players, ask fills in the texts and keeps the form behind each
// answer, and djFun stores the chosen form in index, saves, and then goes round again or shows the
// closing notice. The texts come from the content file through pressCase, which loads it on first
// use. The card lists are static and the constructor already asks the first question while jd is
// 1, so xwfun has to run before a DUIHUA is built.
constexpr const char* kTitle = "赛前新闻发布会";
constexpr const char* kClosing = "我们的队友好像受到了一些影响。";
constexpr const char* kClose = "关闭";
constexpr const char* kNoChange = "不变";
constexpr const char* kContentFile = "press.json";

// Whom a case's form list concerns, and which values it draws.
enum class Subject { None, Card, Roster };
// Keeps the draws apart from the subject: cases 11, 12 and 24 draw both p and o, yet only p's form
// is at stake.
struct CaseRule {
    bool drawsH = false;  // names (or, case 5, silently concerns) our card p
    bool drawsG = false;  // names their card o or our roster player r
    Subject who = Subject::None;
};

// Cases not listed, 26 among them, make no player draw and change no form, even when their content
// entry carries forms.
CaseRule ruleOf(int number) {
    switch (number) {
        case 4:
        case 5:
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
        case 22:
        case 27:
            return {true, false, Subject::Card};
        case 11:
        case 12:
        case 24:
            return {true, true, Subject::Card};
        case 9:
        case 10:
            return {false, true, Subject::Roster};
        default:
            return {};
    }
}

// ---- content

[[noreturn]] void bad(const std::string& what) {
    throw DataError("data " + std::string(kContentFile) + ": " + what);
}

std::string needString(const Value& v, const std::string& where) {
    if (!v.isString()) bad(where + " is not a text");
    return v.str();
}

// Exactly four are demanded because ask and djFun index these lists with answer 1..4 minus one.
std::array<std::string, 4> needFour(const Value& v, const std::string& where) {
    if (!v.isList() || v.size() != 4) bad(where + " is not a list of four texts");
    std::array<std::string, 4> out;
    for (std::size_t k = 0; k < 4; ++k)
        out[k] = needString(v.at(k), where + " " + std::to_string(k + 1));
    return out;
}

PressText readText(const Value& entry, const std::string& where) {
    return {needString(entry.get("question"), where + " question"),
            needFour(entry.get("answers"), where + " answers")};
}

// Builds a table indexed directly by case number, with slot 0 left empty. One entry may serve
// several numbers, each getting its own copy. A malformed, repeated or absent case throws
// DataError, so a returned table has every case filled.
std::array<PressCase, kPressCases + 1> loadContent() {
    std::array<PressCase, kPressCases + 1> cases;
    std::array<bool, kPressCases + 1> seen{};
    const Value file = loadDataFile(kContentFile);
    const Value list = file.get("cases");
    if (!list.isList()) bad("no list of cases");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Value entry = list.at(i);
        const Value numbers = entry.get("cases");
        if (!numbers.isList() || numbers.size() == 0)
            bad("entry " + std::to_string(i + 1) + " names no case");
        const std::string where = "case " + numbers.at(0).toString();
        PressCase c;
        c.text = readText(entry, where);
        if (entry.has("forms")) {
            auto forms = needFour(entry.get("forms"), where + " forms");
            c.forms.assign(forms.begin(), forms.end());
        }
        // Both streak texts are optional here, but ask takes them for case 26 without a check, so
        // that entry has to carry them.
        if (entry.has("winStreak")) c.winStreak = readText(entry.get("winStreak"), where + " win");
        if (entry.has("lossStreak"))
            c.lossStreak = readText(entry.get("lossStreak"), where + " loss");
        for (std::size_t n = 0; n < numbers.size(); ++n) {
            const Value num = numbers.at(n);
            const int number = num.toInt();
            // The last test turns away fractions: 2.5 cannot equal whatever whole number toInt
            // made of it.
            if (!num.isNumber() || number < 1 || number > kPressCases || num.num() != number)
                bad(where + ": " + num.toString() + " is not a case number");
            if (seen[static_cast<std::size_t>(number)]) bad(where + ": case given twice");
            seen[static_cast<std::size_t>(number)] = true;
            cases[static_cast<std::size_t>(number)] = c;
        }
    }
    for (int n = 1; n <= kPressCases; ++n)
        if (!seen[static_cast<std::size_t>(n)]) bad("case " + std::to_string(n) + " is missing");
    return cases;
}

// ---- texts

void replaceAll(std::string& text, std::string_view token, const std::string& with) {
    // The search resumes behind the inserted text, so a replacement that contains the token itself
    // cannot loop forever.
    for (std::size_t at = text.find(token); at != std::string::npos;
         at = text.find(token, at + with.size()))
        text.replace(at, token.size(), with);
}

struct Names {
    std::string p, o, r;
};

std::string filled(std::string text, const Names& names) {
    replaceAll(text, "{p}", names.p);
    replaceAll(text, "{o}", names.o);
    replaceAll(text, "{r}", names.r);
    replaceAll(text, "{dsmc}", index::dsmc);
    replaceAll(text, "{ZDMC}", index::ZDMC);
    replaceAll(text, "{lxcc}", std::to_string(index::lxcc));
    replaceAll(text, "{lxbc}", std::to_string(index::lxbc));
    return text;
}

// The handle on entry k of a card list; empty for a missing or empty card.
std::string handleOn(const std::vector<std::shared_ptr<ZHK>>& cards, int k) {
    // k counts from 0, like the h and g draws.
    if (k < 0 || static_cast<std::size_t>(k) >= cards.size() || !cards[static_cast<std::size_t>(k)])
        return {};
    return cards[static_cast<std::size_t>(k)]->namea;
}

void fillCard(ZHK& card, const char* line1, const char* line2, const char* line3, int avatar) {
    card.xmtext->text = line1;
    card.zhtext->text = line2;
    card.gztext->text = line3;
    card.nltext->text.clear();
    card.tx->gotoAndStop(avatar);
    card.nml->visible = false;
    card.mouseEnabled = false;
    card.mouseChildren = false;
}

}  // namespace

// The table is built on the first call, which is where bad content throws; a failed load is tried
// again on the next call. A number out of range falls back to case 1.
const PressCase& pressCase(int number) {
    static const std::array<PressCase, kPressCases + 1> cases = loadContent();
    if (number < 1 || number > kPressCases) number = 1;
    return cases[static_cast<std::size_t>(number)];
}

void registerPressSymbols() {
    auto& lib = ArtLibrary::instance();
    lib.registerClass<DUIHUA>("DUIHUA");
    lib.registerClass<HUIDA>("HUIDA");
}

// ---------------------------------------------------------------- HUIDA

HUIDA::HUIDA() : Clip("HUIDA") {
    // The press handler sits on the HUIDA clip, not on its label.
    wz().mouseEnabled = false;
}

// ---------------------------------------------------------------- DUIHUA

std::vector<std::shared_ptr<ZHK>> DUIHUA::am1;
std::vector<std::shared_ptr<ZHK>> DUIHUA::am2;
int DUIHUA::jd = 1;
PressTracer* DUIHUA::tracer = nullptr;

// Also drops the tracer, so one has to be set after this call, and before the DUIHUA is built if
// it is to see the first question.
void DUIHUA::classLoad() {
    tracer = nullptr;
    am1.clear();
    am2.clear();
    jd = 1;
}

// Null cards keep their place, since h and g index these lists by position. The lists share
// ownership of the cards until the next xwfun or classLoad.
void DUIHUA::xwfun(const std::array<std::shared_ptr<ZHK>, 5>& ours,
                   const std::array<std::shared_ptr<ZHK>, 5>& theirs) {
    am1.assign(ours.begin(), ours.end());
    am2.assign(theirs.begin(), theirs.end());
}

DUIHUA::DUIHUA() : Clip("DUIHUA") {
    sm = child<TextField>("sm");
    wz = child<TextField>("wz");
    a1 = child<HUIDA>("a1");
    a2 = child<HUIDA>("a2");
    a3 = child<HUIDA>("a3");
    a4 = child<HUIDA>("a4");
    jz = child<ZHK>("jz");
    wj = child<ZHK>("wj");
    fillCard(*jz, "记者席", "WEXO电竞频道", "现场提问", 7);
    fillCard(*wj, "发言席", "主教练", "回答提问", 1);

    // With any other jd the answers are still wired below, but no title is set and no question is
    // asked.
    if (jd == 1) {
        sm->text = kTitle;
        chuwt1();
    }
    for (int k = 1; k <= 4; ++k) onClick(answer(k), "djFun", [this, k] { djFun(k); });
}

DUIHUA::~DUIHUA() = default;

HUIDA& DUIHUA::answer(int k) const {
    switch (k) {
        case 1:
            return *a1;
        case 2:
            return *a2;
        case 3:
            return *a3;
        default:
            return *a4;
    }
}

void DUIHUA::chuwt1() {
    dnArr.clear();
    tdde = -1;
    Value order = Value::list();
    for (int n = 1; n <= kPressCases; ++n) order.push(n);
    rng().shuffle(order);
    // The order is rebuilt and shuffled for each question; Num, the count of answers so far, picks
    // the entry.
    const int number = order.at(static_cast<std::size_t>(Num)).toInt();
    const CaseRule rule = ruleOf(number);
    // A draw of 1..5 becomes an index 0..4. Cases that need no player leave the generator
    // untouched, so changing a rule in ruleOf shifts every later draw of a seeded run.
    const int drawnH = rule.drawsH ? rng().draw(5) - 1 : 0;
    const int drawnG = rule.drawsG ? rng().draw(5) - 1 : 0;
    ask(number, drawnH, drawnG);
}

// Takes the case and both indices ready drawn, so a chosen question can be put without randomness.
// It resets dnArr and tdde first, or the previous question's forms would still apply.
void DUIHUA::ask(int number, int drawnH, int drawnG) {
    caseNo = number;
    h = drawnH;
    g = drawnG;
    dnArr.clear();
    tdde = -1;
    const PressCase& c = pressCase(number);
    const PressText* text = &c.text;
    // A streak counts only while the opposite counter is 0: lxcc 3 with lxbc 0 takes the win text,
    // lxcc 3 with lxbc 1 the ordinary one.
    if (number == 26) {
        if (index::lxcc >= 3 && index::lxbc == 0)
            text = &c.winStreak;
        else if (index::lxcc == 0 && index::lxbc >= 3)
            text = &c.lossStreak;
    }
    // All three names are looked up whatever the case, with index 0 where nothing was drawn; only
    // those whose token stands in the text are shown. g serves both the opposing card and our
    // roster entry.
    const Names names{handleOn(am1, h), handleOn(am2, g),
                      index::heroArr.at(static_cast<std::size_t>(g)).get("namea").str()};
    wz->text = filled(text->question, names);
    for (int k = 1; k <= 4; ++k)
        answer(k).wz().text = filled(text->answers[static_cast<std::size_t>(k - 1)], names);

    const CaseRule rule = ruleOf(number);
    if (!c.forms.empty() && rule.who != Subject::None) {
        dnArr = c.forms;
        // tdde counts from 0. For a roster case g is already the slot, while a card's handle has
        // to be looked up in the squad.
        tdde = rule.who == Subject::Roster ? g : squadSlot(names.p);
    }
    if (tracer) {
        std::vector<std::pair<std::string, std::string>> named;
        for (const auto& [token, name] :
             {std::pair{"{p}", &names.p}, std::pair{"{o}", &names.o}, std::pair{"{r}", &names.r}}) {
            // Searches the unfilled text, because the tokens are gone from the labels by now. The
            // tracer gets the bare letter, "p" for "{p}".
            bool used = text->question.find(token) != std::string::npos;
            for (const auto& a : text->answers) used = used || a.find(token) != std::string::npos;
            if (used) named.emplace_back(std::string(token).substr(1, 1), *name);
        }
        tracer->asked(*this, named);
    }
}

void DUIHUA::djFun(int k) {
    if (!takesAnswers()) return;
    hdArr.clear();
    if (k >= 1 && static_cast<std::size_t>(k) <= dnArr.size())
        hdArr.push_back(dnArr[static_cast<std::size_t>(k - 1)]);
    // An answer changes nothing when the case has no forms, when its form is the no-change word,
    // or when tdde is outside 0..4, as with the -1 set by ask.
    const bool applies = !hdArr.empty() && hdArr[0] != kNoChange && tdde >= 0 && tdde <= 4;
    if (applies) {
        // dyzt counts from 1, so tdde 2 changes dyzt[3], stored under the key "dyzt3". All five
        // slots are put before the save.
        index::dyzt[tdde + 1] = hdArr[0];
        for (int slot = 1; slot <= 5; ++slot)
            index::put("dyzt" + std::to_string(slot), index::dyzt[slot]);
        index::save();
    }
    // Has to come before chuwt1, which overwrites the case and its draws. Slot 0 and an empty form
    // tell the tracer that nothing changed.
    if (tracer) tracer->answered(*this, k, applies ? tdde + 1 : 0, applies ? hdArr[0] : "");
    hdArr.clear();

    Num += 1;
    // Num goes 0, 1, 2 over the three questions; the third answer makes it 3 and ends the
    // conference.
    if (Num < 3) {
        chuwt1();
        // The new question fades in; answers wait for it.
        m_changing = true;
        // The title sm is left out because it stays the same between questions.
        const std::array<DisplayObject*, 5> shownNow{wz.get(), a1.get(), a2.get(), a3.get(),
                                                     a4.get()};
        for (DisplayObject* shown : shownNow) {
            shown->alpha = 0;
            tweenTo(*shown, kChangeSeconds, TweenProps{.alpha = 1});
        }
        delayedCall(*this, kChangeSeconds, [this] { m_changing = false; });
    } else {
        over();
    }
}

void DUIHUA::over() {
    ggb = std::make_shared<GGB>();
    addChild(ggb);
    // The conference stays on display beneath the notice until its close button calls gbFun, which
    // removes both together.
    ggb->setNotice(kClosing, std::nullopt, kClose, {}, [this] { gbFun(); });
}

void DUIHUA::gbFun() {
    removeFromParent();
}

}  // namespace wexo
