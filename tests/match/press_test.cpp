// The press conference: its content, its drawn questions, and the form texts its answers save.
#include "screens/match/press.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "career/index.h"
#include "data/player_fields.h"
#include "data/roster.h"
#include "platform/art.h"
#include "platform/runtime.h"
#include "support/art_check.h"
#include "support/game_driver.h"
#include "ui/card.h"
#include "ui/widgets.h"

namespace wexo {
namespace {

using Forms = std::vector<std::string>;

// The form lists of the question table, answers 1..4.
const std::map<int, Forms> kForms = {
    {4, {"感谢你", "对你满意", "训练中", "生气你的回答"}},
    {5, {"担扰被T", "满意", "努力训练中", "不变"}},
    {9, {"担扰被T", "满意", "努力训练中", "愤怒"}},
    {10, {"非常高兴", "满意", "不高兴", "愤怒"}},
    {11, {"加倍努力", "充满战意", "不变", "沮丧"}},
    {12, {"洋洋自得", "生气", "自我感觉不错", "泄气皮球"}},
    {17, {"恶作剧", "不变", "不高兴", "感觉你很赞"}},
    {18, {"有点生气", "想要离开队伍", "不高兴", "兴奋"}},
    {19, {"", "想茶叶蛋", "饭菜真差", "期待厨师"}},  // answer 1 is ours
    {20, {"想住五星宾馆", "热", "期待空调", "愤怒"}},
    {21, {"期待新网络", "想要下小电影", "想训练", "要求离队"}},
    {22, {"感觉你自大", "不变", "洋洋得意", "努力中"}},
    {24, {"高兴", "努力中", "加倍努力中", "沮丧"}},
    {27, {"懊恼", "喜欢你", "不变", "认真训练"}},
};

// The texts that the match's form check reads as better or worse form.
const std::set<std::string> kFormCheckTexts = {
    "感谢你",   "对你满意", "训练中",       "满意",     "自我感觉不错", "感觉你很赞", "兴奋",
    "想训练",   "洋洋得意", "努力中",       "喜欢你",   "努力训练中",   "认真训练",   "加倍努力中",
    "充满战意", "非常高兴", "生气你的回答", "担扰被T",  "不高兴",       "沮丧",       "生气",
    "泄气皮球", "有点生气", "懊恼",         "要求离队", "想要离开队伍", "愤怒"};

// Placeholders of the question (index 0) and answers 1..4 (indexes 1..4) of each case.
using Slots = std::array<std::set<std::string>, 5>;
// A case that falls to the default yields five empty sets, so the test then demands that its texts
// hold no token at all. Case 26 lands there too, and the caller fills in index 0 for its streak
// variants.
Slots placeholders(int c) {
    switch (c) {
        case 1:
            return {{{"dsmc"}, {}, {}, {"dsmc"}, {}}};
        case 2:
            return {{{"ZDMC"}, {}, {}, {}, {}}};
        case 4:
        case 19:
        case 22:
            return {{{"p"}, {}, {}, {}, {}}};
        case 9:
        case 10:
            return {{{"r"}, {}, {}, {}, {}}};
        case 11:
            return {{{"dsmc", "o", "p"}, {"o", "p"}, {"p"}, {}, {"p"}}};
        case 12:
            return {{{"dsmc", "o", "p"}, {"o", "p"}, {"o", "p"}, {"p"}, {"p"}}};
        case 17:
            return {{{"p"}, {"p"}, {}, {"p"}, {}}};
        case 18:
            return {{{"p"}, {"p"}, {}, {}, {}}};
        case 20:
        case 21:
            return {{{"p"}, {}, {}, {}, {"p"}}};
        case 24:
            return {{{"o", "p"}, {"p"}, {"o"}, {"p"}, {"o", "p"}}};
        case 27:
            return {{{"p"}, {"p"}, {}, {}, {"p"}}};
        default:
            return {};
    }
}

// The {name} tokens of a text; a lone brace counts as a broken token.
std::set<std::string> tokensOf(const std::string& text) {
    // A set, so a token used twice in one text counts once: "{p} and {o} and {p}" gives {"o",
    // "p"}.
    std::set<std::string> out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '}') out.insert("}");
        if (text[at] != '{') continue;
        auto end = text.find('}', at);
        // An opening brace with no closing one ends the scan and leaves "{" in the result. No
        // expected set contains a bare brace, so such a text fails the comparison.
        if (end == std::string::npos) return out.insert("{"), out;
        out.insert(text.substr(at + 1, end - at - 1));
        // Jumping to the closing brace keeps it from being read as a lone "}" on the next round,
        // because the loop's own step then moves past it.
        at = end;
    }
    return out;
}

// The pointers refer into the object that pressCase returns by reference, so nothing is copied.
// Case 26 has three wordings where the others have one.
std::vector<const PressText*> textsOf(int c) {
    const PressCase& pc = pressCase(c);
    // The order matters: the placeholder test tells the variants apart by index, 0 for the plain
    // text, 1 for the winning streak and 2 for the losing one.
    if (c == 26) return {&pc.text, &pc.winStreak, &pc.lossStreak};
    return {&pc.text};
}

TEST(PressContent, EveryCaseHasItsPlaceholdersWhereTheTablePutsThemAndNowhereElse) {
    for (int c = 1; c <= kPressCases; ++c) {
        SCOPED_TRACE("case " + std::to_string(c));
        // A copy for this case, since index 0 is overwritten below for each variant of case 26.
        Slots want = placeholders(c);
        const auto texts = textsOf(c);
        for (std::size_t v = 0; v < texts.size(); ++v) {
            const PressText& t = *texts[v];
            // The streak variants differ from the plain text in the question's token alone. Their
            // answers are still checked against the empty sets from placeholders().
            if (c == 26)
                want[0] = v == 1   ? std::set<std::string>{"lxcc"}
                          : v == 2 ? std::set<std::string>{"lxbc"}
                                   : std::set<std::string>{};
            EXPECT_FALSE(t.question.empty());
            EXPECT_EQ(tokensOf(t.question), want[0]) << t.question;
            for (std::size_t k = 0; k < 4; ++k) {
                EXPECT_FALSE(t.answers[k].empty()) << "answer " << k + 1;
                EXPECT_EQ(tokensOf(t.answers[k]), want[k + 1]) << t.answers[k];
            }
        }
    }
}

TEST(PressContent, FormListsAreExactlyTheTables) {
    for (int c = 1; c <= kPressCases; ++c) {
        SCOPED_TRACE("case " + std::to_string(c));
        const Forms& forms = pressCase(c).forms;
        auto it = kForms.find(c);
        if (it == kForms.end()) {
            EXPECT_TRUE(forms.empty());
            continue;
        }
        ASSERT_EQ(forms.size(), 4u);
        // Case 19 starts at the second entry, so the empty string that holds the first place in
        // kForms is never compared. The checks after the loop cover that answer instead.
        for (std::size_t k = c == 19 ? 1 : 0; k < 4; ++k) EXPECT_EQ(forms[k], it->second[k]);
    }
    // Our own text for the player who misses the cook: shown, but plays as ordinary form.
    const std::string& missesCook = pressCase(19).forms.at(0);
    EXPECT_FALSE(missesCook.empty());
    EXPECT_FALSE(kFormCheckTexts.count(missesCook)) << missesCook;
    // "不变" is the text that leaves a form as it was, so using it here would keep the answer from
    // showing any form of its own.
    EXPECT_NE(missesCook, "不变");
    EXPECT_NE(pressCase(19).text.answers[0].find("厨师"), std::string::npos)
        << "answer 1 speaks of the cook";
}

TEST(PressContent, SharedCasesTriviaAnswersAndWording) {
    EXPECT_EQ(pressCase(6).text.question, pressCase(7).text.question);
    EXPECT_EQ(pressCase(6).text.answers, pressCase(7).text.answers);

    std::set<std::string> teams;
    // The three lists are merged, so an answer passes if its text is exactly the name of a team in
    // any of them.
    for (const Value* list : {&index::lsJBa, &index::lsJBb, &index::lsJBc})
        for (std::size_t i = 0; i < list->size(); ++i) teams.insert(list->at(i).str());
    // Taken out so that an answer offering this entry fails the lookup below.
    teams.erase("我的战队");
    for (int c : {13, 14, 15}) {
        SCOPED_TRACE("case " + std::to_string(c));
        EXPECT_NE(pressCase(c).text.question.find("TI"), std::string::npos);
        for (const auto& a : pressCase(c).text.answers) EXPECT_TRUE(teams.count(a)) << a;
    }
    EXPECT_NE(pressCase(23).text.question.find("TI"), std::string::npos);

    // No contact details: no links, addresses or long digit runs anywhere.
    for (int c = 1; c <= kPressCases; ++c)
        for (const PressText* t : textsOf(c)) {
            // Question and answers go through the same scan, and textsOf brings in the streak
            // variants of case 26 as well.
            std::vector<std::string> all{t->question};
            all.insert(all.end(), t->answers.begin(), t->answers.end());
            for (const auto& s : all) {
                for (const char* bad : {"@", "http", "www", ".com", "QQ", "微信", "电话"})
                    EXPECT_EQ(s.find(bad), std::string::npos) << s;
                // Counts digits in a row and falls back to 0 at any other byte. A year such as
                // 2019 reaches 4 and passes; a fifth digit in a row fails.
                int run = 0;
                for (char ch : s) {
                    run = (ch >= '0' && ch <= '9') ? run + 1 : 0;
                    EXPECT_LT(run, 5) << s;
                }
            }
        }
}

// Rough text width in character cells: a CJK character is one, anything narrower 0.6.
double cells(const std::string& s) {
    // Works on UTF-8 bytes: "TI赛" gives 0.6 + 0.6 + 1 = 2.2, because the two trailing bytes of the
    // last character fall between 0x80 and 0xBF and match neither branch.
    double n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Without the cast a signed char would make the bytes of CJK text negative, and each of
        // them would pass the ASCII test and add 0.6.
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80)
            n += 0.6;
        else if (c >= 0xC0)
            n += 1;  // a lead byte; continuation bytes add nothing
    }
    return n;
}

// Lines of `size` a text box of the art holds, and the cells a line holds.
std::pair<int, double> capacity(const char* symbol, const char* child) {
    // The line count is rounded down, so a line that fits only in part does not count. A box 100
    // high with size 20 and line height 1.25, for instance, holds 4 lines, and a width of 200
    // holds 10 cells.
    for (const ChildDef& c : ArtLibrary::instance().require(symbol).children)
        if (c.name == child)
            return {static_cast<int>(c.h / (c.style.size * c.style.lineHeight)),
                    c.w / c.style.size};
    // Reported as a failure without stopping here; the zeros returned then fail the caller's
    // ASSERT_GE, which ends that test before the capacities are used in a division.
    ADD_FAILURE() << symbol << " has no " << child;
    return {0, 0};
}

TEST(PressContent, LongestTextsWrapInsideTheirBoxes) {
    testing::loadGameArt();
    // The longest names a text can hold: handles of 15 characters, a team name of 20.
    const std::string handle(15, 'W');
    // Puts the longest value in for each token. A handle adds 15 * 0.6 = 9 cells. The search
    // resumes where the name was put in, and it ends because no name contains a token itself.
    auto worst = [&](std::string t) {
        for (auto [token, name] : {std::pair<std::string, std::string>{"{p}", handle},
                                   {"{o}", handle},
                                   {"{r}", handle},
                                   {"{dsmc}", "HELLRAISERS"},
                                   {"{ZDMC}", "星火燎原电子竞技俱乐部青年精英预备梯队甲"},
                                   {"{lxcc}", "52"},
                                   {"{lxbc}", "52"}})
            for (auto at = t.find(token); at != std::string::npos; at = t.find(token, at))
                t.replace(at, token.size(), name);
        return t;
    };
    const auto [qLines, qCells] = capacity("DUIHUA", "wz");
    const auto [aLines, aCells] = capacity("HUIDA", "wz");
    // Two lines is the least a question box can have, since the check below already takes one line
    // as spare.
    ASSERT_GE(qLines, 2);
    ASSERT_GE(aLines, 1);
    for (int c = 1; c <= kPressCases; ++c)
        for (const PressText* t : textsOf(c)) {
            SCOPED_TRACE("case " + std::to_string(c));
            // Wrapping by character wastes at most a cell per line; keep a line spare.
            const std::string q = worst(t->question);
            // With 11 cells to a line, a text of 40 cells counts as 40 / 10 + 1 = 5 lines. The
            // quotient stays a fraction, so 4.2 + 1 is too much for a box of 5.
            EXPECT_LE(cells(q) / (qCells - 1) + 1, qLines) << q;
            // Answers get the same allowance of one cell per line but no spare line, so an answer
            // may fill its box.
            for (const auto& a : t->answers) EXPECT_LE(cells(worst(a)) / (aCells - 1), aLines) << a;
        }
}

// ---------------------------------------------------------------- stories

// A text with our player's and their player's handles put in.
std::string filled(std::string text, const std::string& p, const std::string& o) {
    // Covers the tokens for the two players and the opposing team, the last with the name that
    // restart() puts in index::dsmc. Other tokens stay in the text, so cases that use them need
    // their own check.
    for (auto [token, name] :
         {std::pair<std::string, std::string>{"{p}", p}, {"{o}", o}, {"{dsmc}", "EHOME"}})
        for (auto at = text.find(token); at != std::string::npos; at = text.find(token, at))
            text.replace(at, token.size(), name);
    return text;
}

// Random values that make the shuffle of 1..27 put `number` at `place`, then draws 0..4.
std::vector<double> caseScript(int number, int place, std::vector<int> draws = {}) {
    // Holds 26 values for the shuffle, one for each i from 27 down to 2, followed by the draws.
    // The script fits a shuffle that swaps place i - 1 with the place floor(value * i).
    std::vector<double> values;
    for (int i = kPressCases; i >= 2; --i) {
        int j = i - 1;  // leave the place alone
        // Number n starts at place n - 1. For number 4 and place 0, step i = 4 swaps places 3 and
        // 0. For number 1 and place 1, step i = 2 swaps places 1 and 0. If the number already
        // stands at its place, neither condition holds and nothing moves.
        if (number - 1 > place && i == number) j = place;
        if (number - 1 < place && i == place + 1) j = number - 1;
        // The half aims at the middle of the interval that maps to j, so rounding cannot tip the
        // result to a neighbour: j = 26 of 27 gives 26.5 / 27, which multiplied by 27 is 26.5 and
        // floors to 26.
        values.push_back((j + 0.5) / i);
    }
    // The same for a draw among five: 3 becomes 0.7, and 0.7 * 5 = 3.5 floors to 3.
    for (int d : draws) values.push_back((d + 0.5) / 5);
    return values;
}

// The line-up by roster slot: position k plays the player of roster slot kSlotAt[k-1].
constexpr std::array<int, 5> kSlotAt{1, 4, 2, 5, 3};
// Roster cards for slots 1 to 5. They overlap neither the opponents 21 to 25 nor the second team
// 31 to 35, so the two sides are built from different cards.
constexpr std::array<int, 5> kSquad{11, 12, 13, 14, 15};

Value recordOf(int card) {
    PlayerFields f;
    fillFromRoster(f, card);
    return toRecord(f);
}

// Each test runs from a saved game that is read back. handOver() gives the conference both teams'
// cards, open() scripts the random draws and builds the conference over a host clip, and answer()
// taps a reply and waits out the change. The results are then read from index::dyzt and from the
// saved keys.
class PressTest : public ::testing::Test {
  protected:
    testing::GameDriver d;
    std::shared_ptr<Clip> host;  // stands in for the match screen
    std::shared_ptr<DUIHUA> press;
    int hostTaps = 0;

    void SetUp() override {
        registerPressSymbols();
        d.launch();
        Value squad = Value::list();
        for (int card : kSquad) squad.push(recordOf(card));
        // The squad goes through the save rather than straight into index, so the restart below
        // has to happen before the tests read index::heroArr.
        testing::saveKeys({{"heroarr", squad},
                           {"herodjArr", Value::list({"青铜", "青铜", "青铜", "青铜", "青铜"})},
                           {"zdmc", "晨星"},
                           {"gamedyc", 1}});
        restart();
    }
    // Also used in the middle of a test to see what was saved. The opposing team's name is not
    // among the keys written in SetUp, so it is set by hand after the restart.
    void restart() {
        d.restart();
        d.frames(1);
        DUIHUA::classLoad();
        index::dsmc = "EHOME";
    }
    // The match's cards, as the match screen lays them out: ours by line-up position.
    void handOver(int theirFirstCard = 21) {
        std::array<std::shared_ptr<ZHK>, 5> ours, theirs;
        for (std::size_t k = 0; k < 5; ++k) {
            ours[k] = std::make_shared<ZHK>();
            // Position k + 1 takes the record of its roster slot: k = 1 gives slot 4, which is
            // heroArr.at(3). Position and slot differ there, so code that mixes them up sets the
            // wrong player's form.
            GEIZI(*ours[k], index::heroArr.at(static_cast<std::size_t>(kSlotAt[k] - 1)),
                  CardView::ONE1);
            theirs[k] = std::make_shared<ZHK>();
            GEIZI(*theirs[k], recordOf(theirFirstCard + static_cast<int>(k)), CardView::ONE1);
        }
        DUIHUA::xwfun(ours, theirs);
    }
    // The host with a button of its own under the overlay, and the conference added inside.
    void open(const std::vector<double>& script) {
        // Cards already handed over are kept, so a test can call handOver() itself, or change a
        // card, before it opens the conference. A second match needs its own handOver() call.
        if (DUIHUA::am1.empty()) handOver();
        host = std::make_shared<Clip>();
        host->name = "host";
        // Added to the host before the conference, so it lies beneath the overlay and its counter
        // shows whether a touch got through.
        auto below = std::make_shared<ANN>();
        below->name = "below";
        below->x = 600;
        below->y = 380;
        onClick(*below, "count", [this] { ++hostTaps; });
        host->addChild(below);
        d.stage().addChild(host);
        // The overlay's two drawn cards take their avatar draws first.
        std::vector<double> values{0.5, 0.5};
        values.insert(values.end(), script.begin(), script.end());
        // The script must be in place before the conference is built, because its constructor
        // already draws the cards and the first question.
        rng().script(values);
        press = std::make_shared<DUIHUA>();
        host->addChild(press);
    }
    void answer(int k, const std::vector<double>& next = {}) {
        // Scripted before the tap, since the answer leads to the next question and its draws come
        // from here.
        rng().script(next);
        d.tap("host.DUIHUA.a" + std::to_string(k));
        // Waits a little longer than the change between questions, so the next tap meets the new
        // question.
        d.advance(DUIHUA::kChangeSeconds + 0.1);
    }
    // Positions count from 1 while am1 counts from 0; slotHandle below does the same for roster
    // slots.
    std::string handleAt(int position) const { return DUIHUA::am1.at(position - 1)->namea; }
    static std::string slotHandle(int slot) {
        return index::heroArr.at(static_cast<std::size_t>(slot - 1)).get("namea").str();
    }
    // index::dyzt is read from 1 to 5, while the returned array counts from 0, so roster slot 4 is
    // element 3.
    static std::array<std::string, 5> forms() {
        return {index::dyzt[1], index::dyzt[2], index::dyzt[3], index::dyzt[4], index::dyzt[5]};
    }
    // Reads the stored keys instead of the values in memory, which tells a form that was saved
    // from one that was merely set.
    static std::array<std::string, 5> saved() {
        std::array<std::string, 5> out;
        for (int s = 1; s <= 5; ++s) out[s - 1] = index::read("dyzt" + std::to_string(s)).str();
        return out;
    }
    static std::array<std::string, 5> withSlot4(const std::string& text) {
        std::array<std::string, 5> out;
        // The other four keep the ordinary text, so comparing whole arrays also catches a form
        // written to the wrong slot.
        out.fill("状态：一般");
        out[3] = text;
        return out;
    }
    std::string answerText(int k) const { return press->answer(k).wz().text; }
};

TEST_F(PressTest, ArtHoldsEveryBoundChild) {
    open(caseScript(3, 0));
    testing::expectBinds(*press, {{"sm", testing::ArtKind::Label},
                                  {"wz", testing::ArtKind::Label},
                                  {"jz", testing::ArtKind::Clip},
                                  {"wj", testing::ArtKind::Clip},
                                  {"a1.wz", testing::ArtKind::Label},
                                  {"a2.wz", testing::ArtKind::Label},
                                  {"a3.wz", testing::ArtKind::Label},
                                  {"a4.wz", testing::ArtKind::Label}});
    for (auto* a : {press->a1.get(), press->a2.get(), press->a3.get(), press->a4.get()})
        EXPECT_NE(dynamic_cast<HUIDA*>(press->findChild(a->name)), nullptr) << a->name;
    EXPECT_EQ(press->sm->text, "赛前新闻发布会");
    EXPECT_FALSE(press->jz->xmtext->text.empty()) << "the decorative cards are filled";
    EXPECT_FALSE(press->wj->xmtext->text.empty());
}

// A question about the player at line-up position 2, who stands in roster slot 4: every case
// that concerns our card sets his form text and no other, saved for the next run.
TEST_F(PressTest, CardQuestionsSetTheFormOfTheCardsRosterSlot) {
    for (const auto& [c, list] : kForms) {
        // These two draw a roster slot directly instead of a line-up position, and the next test
        // covers them.
        if (c == 9 || c == 10) continue;
        for (int k = 1; k <= 4; ++k) {
            SCOPED_TRACE("case " + std::to_string(c) + " answer " + std::to_string(k));
            for (int s = 1; s <= 5; ++s) index::dyzt[s] = "状态：一般";
            // The draws 1 and 2 pick line-up position 2 and the third opponent. Position 2 plays
            // roster slot 4, hence h is 1 and tdde, counted from 0, is 3.
            open(caseScript(c, 0, {1, 2}));
            ASSERT_EQ(press->caseNo, c);
            EXPECT_EQ(press->h, 1);
            EXPECT_EQ(press->tdde, 3);
            EXPECT_EQ(press->dnArr, pressCase(c).forms);
            EXPECT_EQ(press->wz->text,
                      filled(pressCase(c).text.question, handleAt(2), DUIHUA::am2.at(2)->namea));
            answer(k);
            const std::string& want = pressCase(c).forms[static_cast<std::size_t>(k - 1)];
            // For case 17, answer 2 is "不变" and the ordinary text must remain, while answer 1 must
            // put "恶作剧" in slot 4.
            EXPECT_EQ(forms(), withSlot4(want == "不变" ? "状态：一般" : want));
            // Taken off the stage so that the path "host.DUIHUA" leads to the next conference and
            // not to this one.
            host->removeFromParent();
        }
    }
    ASSERT_EQ(handleAt(2), slotHandle(4));
    restart();
    // std::map walks its keys in ascending order, so case 27 with answer 4 is the last form set
    // before the restart.
    EXPECT_EQ(index::dyzt[4], "认真训练") << "case 27's last answer survives a restart";
    EXPECT_EQ(forms(), withSlot4("认真训练"));
}

TEST_F(PressTest, RosterQuestionsWithG3NameAndSetSlot4) {
    for (int c : {9, 10}) {
        for (int k = 1; k <= 4; ++k) {
            SCOPED_TRACE("case " + std::to_string(c) + " answer " + std::to_string(k));
            for (int s = 1; s <= 5; ++s) index::dyzt[s] = "状态：一般";
            // The draw 3 is the roster slot counted from 0, so g and tdde agree and the question
            // names slot 4 without going through the line-up.
            open(caseScript(c, 0, {3}));
            EXPECT_EQ(press->g, 3);
            EXPECT_EQ(press->tdde, 3);
            EXPECT_NE(press->wz->text.find(slotHandle(4)), std::string::npos) << press->wz->text;
            answer(k);
            EXPECT_EQ(forms(), withSlot4(kForms.at(c)[static_cast<std::size_t>(k - 1)]));
            EXPECT_EQ(saved(), forms()) << "all five written";
            host->removeFromParent();
        }
    }
}

TEST_F(PressTest, NoChangeAnswersLeaveEveryFormAndSaveNothing) {
    // These are the five places in kForms that hold "不变", as pairs of case and answer.
    const std::vector<std::pair<int, int>> noChange = {{5, 4}, {11, 3}, {17, 2}, {22, 2}, {27, 3}};
    // Set in memory without a save. The restart at the end therefore brings back the ordinary
    // text, unless one of the answers wrote the forms.
    index::dyzt[4] = "兴奋";
    for (const auto& [c, k] : noChange) {
        SCOPED_TRACE("case " + std::to_string(c));
        open(caseScript(c, 0, {1, 2}));
        ASSERT_EQ(press->tdde, 3);
        answer(k);
        EXPECT_EQ(forms(), withSlot4("兴奋"));
        for (int s = 1; s <= 5; ++s) EXPECT_FALSE(index::hasKey("dyzt" + std::to_string(s)));
        host->removeFromParent();
    }
    restart();
    EXPECT_EQ(forms(), withSlot4("状态：一般")) << "nothing reached the save";
}

TEST_F(PressTest, QuestionsOnNobodyChangeNothingEvenAfterAFormQuestion) {
    for (int trivia : {13, 14, 15, 1, 6, 26}) {
        for (int k = 1; k <= 4; ++k) {
            SCOPED_TRACE("case " + std::to_string(trivia) + " answer " + std::to_string(k));
            index::dyzt[4] = "状态：一般";
            open(caseScript(4, 0, {1}));
            // The first answer puts "对你满意" in slot 4. The second question is read from place 1 of
            // a fresh shuffle, so the script moves the trivia case there.
            answer(2, caseScript(trivia, 1));
            ASSERT_EQ(press->caseNo, trivia) << "the second question from place 1";
            EXPECT_TRUE(press->dnArr.empty());
            // Both the form list and the target must be cleared between questions. If they stayed
            // from case 4, answer 1 here would replace "对你满意" with "感谢你".
            EXPECT_EQ(press->tdde, -1);
            answer(k);
            EXPECT_EQ(forms(), withSlot4("对你满意"));
            host->removeFromParent();
        }
    }
}

TEST_F(PressTest, SameCaseThreeTimesAppliesEachAnswerAndTheLastStays) {
    // Each question shuffles again and reads the place equal to the answers given so far. Putting
    // case 9 at places 0, 1 and 2 in turn therefore asks it three times.
    open(caseScript(9, 0, {3}));
    answer(1, caseScript(9, 1, {3}));
    EXPECT_EQ(forms(), withSlot4("担扰被T"));
    answer(3, caseScript(9, 2, {3}));
    EXPECT_EQ(forms(), withSlot4("努力训练中"));
    EXPECT_EQ(press->Num, 2);
    EXPECT_EQ(press->caseNo, 9);
    answer(4);
    EXPECT_EQ(forms(), withSlot4("愤怒"));
    EXPECT_EQ(saved(), withSlot4("愤怒"));
}

TEST_F(PressTest, StreakQuestionHasThreeVariants) {
    struct Row {
        int lxcc, lxbc;
        const PressText* text;
        std::string quoted;
    };
    const PressCase& c26 = pressCase(26);
    // A streak variant needs a count of at least 3 with the other count at 0. Two in a row gives
    // the plain text, and so does 3 against 1.
    const std::vector<Row> rows = {{3, 0, &c26.winStreak, "3"}, {0, 3, &c26.lossStreak, "3"},
                                   {7, 0, &c26.winStreak, "7"}, {2, 0, &c26.text, ""},
                                   {0, 2, &c26.text, ""},       {3, 1, &c26.text, ""}};
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.lxcc) + "/" + std::to_string(r.lxbc));
        index::lxcc = r.lxcc;
        index::lxbc = r.lxbc;
        open(caseScript(26, 0));
        std::string want = r.text->question;
        // The plain text has no token and stays as it is; a streak text has its single token
        // replaced by the count.
        if (auto at = want.find('{'); at != std::string::npos)
            want.replace(at, want.find('}') - at + 1, r.quoted);
        EXPECT_EQ(press->wz->text, want);
        EXPECT_EQ(answerText(1), r.text->answers[0]);
        host->removeFromParent();
    }
}

TEST_F(PressTest, PlaceholdersComeFromTheCardsAndTheCareer) {
    open(caseScript(11, 0, {1, 2}));
    const std::string o = DUIHUA::am2.at(2)->namea;
    const std::string p = handleAt(2);
    EXPECT_NE(press->wz->text.find("EHOME"), std::string::npos);
    EXPECT_NE(press->wz->text.find(o), std::string::npos);
    EXPECT_NE(press->wz->text.find(p), std::string::npos);
    EXPECT_EQ(press->wz->text.find('{'), std::string::npos);
    EXPECT_NE(answerText(1).find(o), std::string::npos);
    // Answer 3 of case 11 has no token, so it must appear exactly as written in the table.
    EXPECT_EQ(answerText(3), pressCase(11).text.answers[2]);
    host->removeFromParent();

    open(caseScript(2, 0));
    EXPECT_NE(press->wz->text.find("晨星"), std::string::npos) << press->wz->text;
}

TEST_F(PressTest, AnEmptyCardIsAnEmptyNameAndConcernsNobody) {
    // Called here because open() would otherwise hand the cards over itself, and the blank card
    // has to replace position 2 before the question is built.
    handOver();
    DUIHUA::am1[1] = std::make_shared<ZHK>();  // a line-up name that matched no player
    open(caseScript(4, 0, {1}));
    std::string want = pressCase(4).text.question;
    want.replace(want.find("{p}"), 3, "");
    EXPECT_EQ(press->wz->text, want);
    // With an empty handle no roster slot is found, so the target is -1 and the answer neither
    // changes a form nor writes a key.
    EXPECT_EQ(press->tdde, -1);
    answer(1);
    EXPECT_EQ(forms(), withSlot4("状态：一般"));
    EXPECT_FALSE(index::hasKey("dyzt1"));
}

TEST_F(PressTest, SecondConferenceNamesItsOwnMatchsPlayers) {
    open(caseScript(12, 0, {1, 0}));
    EXPECT_EQ(press->wz->text,
              filled(pressCase(12).text.question, handleAt(2), DUIHUA::am2.at(0)->namea));
    const std::string firstOpponent = DUIHUA::am2.at(0)->namea;
    const std::string firstPlayer = handleAt(2);
    host->removeFromParent();

    // The next match: another player in roster slot 4, and another opponent.
    std::swap(index::heroArr.items()->at(0), index::heroArr.items()->at(3));
    handOver(31);
    open(caseScript(12, 0, {1, 0}));
    ASSERT_NE(handleAt(2), firstPlayer);
    ASSERT_NE(DUIHUA::am2.at(0)->namea, firstOpponent);
    EXPECT_EQ(press->wz->text,
              filled(pressCase(12).text.question, handleAt(2), DUIHUA::am2.at(0)->namea));
    EXPECT_EQ(handleAt(2), slotHandle(4)) << "position 2 still plays roster slot 4";
    answer(3);
    EXPECT_EQ(forms(), withSlot4("自我感觉不错"));
}

TEST_F(PressTest, ClosesAfterTheThirdAnswerAndAnswersActOnce) {
    open(caseScript(9, 0, {3}));
    // A double tap answers one question only.
    rng().script(caseScript(9, 1, {3}));
    d.tap("host.DUIHUA.a1");
    // Comes before the change time has passed, so it still falls on the question just answered. If
    // it counted, Num would be 2 or slot 4 would read "愤怒".
    d.tap("host.DUIHUA.a4");
    EXPECT_EQ(press->Num, 1);
    EXPECT_EQ(forms(), withSlot4("担扰被T"));
    d.advance(DUIHUA::kChangeSeconds + 0.1);
    answer(2, caseScript(9, 2, {3}));
    EXPECT_FALSE(d.visible("host.DUIHUA.GGB"));
    answer(3);
    EXPECT_EQ(press->Num, 3);
    ASSERT_TRUE(d.visible("host.DUIHUA.GGB"));
    EXPECT_EQ(press->ggb->wz().text, "我们的队友好像受到了一些影响。");
    EXPECT_FALSE(press->ggb->a1().visible);
    EXPECT_EQ(press->ggb->a2().child<TextField>("wz")->text, "关闭");

    // Presses after the third answer do nothing (the popup covers them; called directly too).
    press->djFun(4);
    EXPECT_EQ(press->Num, 3);
    EXPECT_EQ(forms(), withSlot4("努力训练中"));

    // Worked out while the popup is still open, so that the same spot can be tapped again after it
    // has closed.
    const Point close = press->ggb->a2().localToGlobal({84, 28});
    d.tapAt(close.x, close.y);
    EXPECT_EQ(press->parent(), nullptr);
    EXPECT_FALSE(d.visible("host.DUIHUA"));
    // The tap may hit something else or nothing at all, so the pointer is checked for null before
    // asking whether the conference contains it.
    DisplayObject* after = d.tapAt(close.x, close.y);
    EXPECT_FALSE(after && press->contains(after)) << "the conference no longer takes touches";
}

TEST_F(PressTest, TakesEveryTouchWhileOpen) {
    open(caseScript(3, 0));
    d.tap("host.below");
    d.tapAt(20, 20);
    EXPECT_EQ(hostTaps, 0) << "the screen below is covered";
    // With the overlay gone the same tap counts, which shows that the 0 above came from the cover
    // and not from a dead button.
    press->removeFromParent();
    d.tap("host.below");
    EXPECT_EQ(hostTaps, 1);
}

TEST_F(PressTest, DrawsCoverEveryCaseAndTheSharedBlockTwice) {
    // Seeded draws: every case shows up, and the block of cases 6 and 7 shows its text.
    rng().seed(7);
    handOver();
    std::map<int, int> seen;
    // With 27 equally likely cases, 400 draws give each about 15 appearances, and the chance of
    // missing a given one is below one in a million. The fixed seed makes the outcome the same on
    // each run.
    for (int i = 0; i < 400; ++i) {
        auto conference = std::make_shared<DUIHUA>();
        ++seen[conference->caseNo];
        if (conference->caseNo == 6 || conference->caseNo == 7) {
            EXPECT_EQ(conference->wz->text, pressCase(6).text.question);
        }
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kPressCases));
}

}  // namespace
}  // namespace wexo
