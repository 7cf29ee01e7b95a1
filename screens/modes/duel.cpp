// The duel screen.
#include "screens/modes/duel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "career/hero_pools.h"
#include "career/hub_state.h"
#include "career/index.h"
#include "data/heroes.h"
#include "data/player_fields.h"
#include "platform/runtime.h"
#include "platform/utf8.h"
#include "ui/card.h"
#include "ui/hero_card.h"
#include "ui/sheet.h"
#include "ui/strip.h"

namespace wexo {

namespace {

// Runs a one-on-one duel from the choice of a player to an endless commentary. The strip sets
// `heroid`, `anFun` builds both player cards, `nannFun` shuffles the heroes and offers three, and
// `xzFun` fixes both heroes. Delayed calls then write the opening lines through `kaishi` and
// `wzFun`, after which a frame handler has `soloFun` add a line at a fixed interval. The flags
// `m_confirmed`, `m_started` and `m_picked` let their steps run once, and `heroArr` with `num`
// keeps the heroes distinct.
constexpr const char* kConfirm = "确定出战";
constexpr const char* kFight = "开战";
constexpr const char* kPickPlayer = "选择一名队员，与随机的职业选手一对一较量";
constexpr const char* kOpponentReady = "对手已经确定，点击“开战”挑选英雄";
constexpr const char* kPickHero = "选择你要使用的英雄";

constexpr int kOffered = 3;

// Where things stand in each step (stage units); the cards' own art is 160 and 200 wide.
constexpr Point kUserCardAt{360, 260}, kOpponentCardAt{760, 260}, kFightAt{556, 290};
constexpr Point kOpponentTop{40, 40}, kUserBottom{40, 540};
constexpr std::array<double, kOffered> kOfferedX = {300, 540, 780};
constexpr double kOfferedY = 294, kPromptAbove = 72;
constexpr double kChosenX = 540, kOpponentHeroY = 176, kUserHeroY = 388;
constexpr double kLeftEdge = 40;
constexpr double kLabelGap = 8;
constexpr double kCardWidth = 160;  // the compact face

// The hero's four skills by their flags, in skill order; a name outside the table has none.
void sortSkills(const std::string& hero, std::vector<int>& active, std::vector<int>& passive) {
    const HeroEntry* e = heroEntry(hero);
    if (!e) return;
    for (int i = 0; i < 4; ++i)
        (e->jnbdArr[static_cast<std::size_t>(i)] == 0 ? active : passive).push_back(i);
}

// A uniform entry of a list; an empty list gives none.
int pick(std::span<const int> list) {
    if (list.empty()) return -1;
    // `draw(n)` counts from 1, hence the minus one: with four entries, a draw of 4 takes index 3.
    return list[static_cast<std::size_t>(rng().draw(static_cast<int>(list.size())) - 1)];
}

bool isBest(const Value& best, const std::string& hero) {
    return best.isList() && best.indexOf(Value(hero)) >= 0;
}

// Rows a line takes in a box `perRow` CJK characters wide. Latin letters and digits count 0.7
// of one, more than the font draws them, so the estimate never falls short of the drawn text.
std::size_t rowsOf(std::string_view line, double perRow) {
    double width = 0;
    // Decoding first makes a multi-byte character count once rather than once per byte.
    for (const auto& c : utf8::decode(line)) width += c.cp < 0x80 ? 0.7 : 1;
    // With `perRow` 20, 25 CJK characters and 10 digits measure 32 and take 2 rows. An empty line
    // still takes one.
    return std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(width / perRow)));
}

}  // namespace

DTMS::DTMS() : Clip("DTMS") {
    zbtext = child<TextField>("zbtext");
    bt = child<TextField>("bt");
    tstext = child<TextField>("tstext");
    wfbq = child<TextField>("wfbq");
    dfbq = child<TextField>("dfbq");
    zbk = child<Clip>("zbk");
    zbtext->text.clear();
    tstext->text = kPickPlayer;

    nzr = std::make_shared<MYZR>();
    addChild(nzr);
    for (int k = 1; k <= 5; ++k) onClick(nzr->card(k), "duelPick", [this, k] { arrFun(k); });
    onClick(*nzr->anngb, "duelClose", [this] { gbFun(); });

    an = std::make_shared<ANN>();
    an->name = "an";
    an->setLabel(kConfirm);
    an->x = XUANS::kActionButtonAt.x;
    an->y = XUANS::kActionButtonAt.y;
    onClick(*an, "anFun", [this] { anFun(); });

    nann = std::make_shared<ANN>();
    nann->name = "nann";
    nann->setLabel(kFight);
    nann->x = kFightAt.x;
    nann->y = kFightAt.y;
    onClick(*nann, "nannFun", [this] { nannFun(); });

    nxuan = std::make_shared<XUANS>();
    // The loop runs over the addresses of the members, so the assignment fills `nzhk` and `dzhk`
    // themselves and not copies.
    for (auto* card : {&nzhk, &dzhk}) {
        *card = std::make_shared<ZHK>();
        (*card)->gotoAndStop(2);
        (*card)->nml->visible = false;  // a duel has no ranks
    }
    nzhk->name = "nzhk";
    dzhk->name = "dzhk";
}

DTMS::~DTMS() = default;

// Turns slot 1..5 into index 0..4. Until the choice is confirmed, a later press simply replaces
// it.
void DTMS::arrFun(int slot) {
    if (m_confirmed) return;
    heroid = slot - 1;
    // Above the strip's sheet, which the press has just opened.
    addChild(an);
}

// Closing the sheet withdraws the confirm button; `heroid` keeps its value, and the next press on
// a card overwrites it and brings the button back.
void DTMS::gbFun() {
    an->removeFromParent();
}

void DTMS::anFun() {
    if (m_confirmed) return;
    m_confirmed = true;
    an->removeFromParent();
    nzr->removeFromParent();
    // The press being handled belongs to `an`, not to the picker, so the picker can be let go
    // here.
    nzr.reset();

    // The `index::` qualifier matters: the plain name `heroArr` is this class's list of shuffled
    // hero indices, not the user's players.
    GEIZI(*nzhk, index::heroArr.at(static_cast<std::size_t>(heroid)), CardView::SHUZI);
    // Any professional may come, one of the user's own players too.
    nxuan->dh = rng().draw(kLastCard - kFirstCard + 1) + kFirstCard - 1;
    nxuan->FUZHI();
    GEIZI(*dzhk, toRecord(*nxuan), CardView::SHUZI);

    nzhk->x = kUserCardAt.x;
    nzhk->y = kUserCardAt.y;
    dzhk->x = kOpponentCardAt.x;
    dzhk->y = kOpponentCardAt.y;
    addChild(nzhk);
    addChild(dzhk);
    // The labels take their place from the cards' coordinates, so the cards must be moved first.
    place(*wfbq, *nzhk, false);
    place(*dfbq, *dzhk, false);
    addChild(nann);
    tstext->text = kOpponentReady;
}

void DTMS::nannFun() {
    if (m_started) return;
    m_started = true;
    nann->removeFromParent();
    bt->visible = false;
    dzhk->x = kOpponentTop.x;
    dzhk->y = kOpponentTop.y;
    nzhk->x = kUserBottom.x;
    nzhk->y = kUserBottom.y;
    place(*wfbq, *nzhk, true);
    place(*dfbq, *dzhk, true);

    // Holds each index of `allhero` once, so taking entries from the front after the shuffle never
    // takes the same index twice.
    heroArr = Value::list();
    for (std::size_t i = 0; i < HubState::allhero.size(); ++i) heroArr.push(static_cast<double>(i));
    rng().shuffle(heroArr);
    std::array<std::shared_ptr<HEROSJ>*, kOffered> offered = {&akp, &bkp, &ckp};
    for (int i = 0; i < kOffered; ++i) {
        auto card = heroCard(heroName(i));
        card->name = std::string(1, static_cast<char>('a' + i)) + "kp";
        card->x = kOfferedX[static_cast<std::size_t>(i)];
        card->y = kOfferedY;
        onClick(*card, "xzFun", [this, i] { xzFun(i); });
        // The card is added before the move below, which leaves `card` empty.
        addChild(card);
        *offered[static_cast<std::size_t>(i)] = std::move(card);
    }
    // Entries 0..2 are on offer, so the opponent's hero comes from entry 3.
    num = kOffered;
    tstext->text = kPickHero;
    tstext->y = kOfferedY - kPromptAbove;
}

void DTMS::xzFun(int offered) {
    if (m_picked || offered < 0 || offered >= kOffered) return;
    m_picked = true;
    m_userHero = heroName(offered);
    // The opponent gets entry 3, never one of the two heroes the user passed over. This needs at
    // least four entries in `allhero`.
    m_opponentHero = heroName(num++);
    for (auto* card : {&akp, &bkp, &ckp}) {
        (*card)->removeFromParent();
        card->reset();
    }
    tstext->visible = false;

    dfyx = heroCard(m_opponentHero);
    dfyx->name = "dfyx";
    dfyx->x = kChosenX;
    dfyx->y = kOpponentHeroY;
    addChild(dfyx);
    wfyx = heroCard(m_userHero);
    wfyx->name = "wfyx";
    wfyx->x = kChosenX;
    wfyx->y = kUserHeroY;
    addChild(wfyx);
    delayedCall(*this, kOpeningDelay, [this] { kaishi(); });
}

// Only `x` is tweened: both hero cards slide from 540 to 40 and keep their separate heights.
void DTMS::kaishi() {
    tweenTo(*wfyx, kSlideSeconds, TweenProps{.x = kLeftEdge});
    tweenTo(*dfyx, kSlideSeconds, TweenProps{.x = kLeftEdge});
    zbk->visible = true;

    const std::string& us = nzhk->namea;
    const std::string& them = dzhk->namea;
    zbtext->text.clear();
    addToReport("SOLO赛开始，由" + us + "使用的" + m_userHero + "对阵 " + them + "使用的" +
                m_opponentHero);
    addToReport("\n看上去" + us + (isBest(nzhk->scyx, m_userHero) ? "很擅长" : "并不擅长") +
                m_userHero + "。");
    addToReport("\n看上去" + them + (isBest(dzhk->scyx, m_opponentHero) ? "很擅长" : "并不擅长") +
                m_opponentHero + "。");
    delayedCall(*this, kOpeningDelay, [this] { wzFun(); });
}

void DTMS::wzFun() {
    wwz = positionOf(m_userHero);
    dwz = positionOf(m_opponentHero);
    // The duel views refill from the roster table: the lines show the table's ratings.
    nzhk->show(duelView(wwz));
    dzhk->show(duelView(dwz));
    // `zhtext` is read only after `show` has refilled the card for the hero's position; read
    // earlier, it would give the previous figures.
    addToReport("\n" + nzhk->namea + "使用这个位置的英雄的能力是：" + nzhk->zhtext->text + "。");
    addToReport("\n" + dzhk->namea + "使用这个位置的英雄的能力是：" + dzhk->zhtext->text + "。");
    addToReport("\n比赛开始");
    timea = 0;
    addEventListener(EventType::EnterFrame, "shpdFrameHandler", [this] { shpdFrameHandler(); });
}

void DTMS::shpdFrameHandler() {
    // Calls 1 to 49 only count; the 50th resets the counter and writes a line.
    if (++timea < kLineFrames) return;
    timea = 0;
    soloFun();
}

void DTMS::soloFun() {
    sortSkills(m_userHero, jnxxa, jnyya);
    sortSkills(m_opponentHero, jnxxb, jnyyb);
    const int kind = rng().draw(3);
    const int side = rng().draw(2);
    const Fighter us = fighter(*nzhk, m_userHero, jnxxa, jnyya);
    const Fighter them = fighter(*dzhk, m_opponentHero, jnxxb, jnyyb);
    // Side 1 makes the user's player the actor, side 2 the opponent's. The fighters hold spans
    // into the four skill lists, so those are cleared only after the line is built.
    addToReport(side == 1 ? duelLine(kind, side, us, them) : duelLine(kind, side, them, us));
    ++m_duelLines;
    jnxxa.clear();
    jnyya.clear();
    jnxxb.clear();
    jnyyb.clear();
}

// The result borrows the handle, the hero name and both lists, so it must not outlive them. A hero
// without a table entry leaves the four skill names empty.
DTMS::Fighter DTMS::fighter(const ZHK& card, const std::string& hero,
                            const std::vector<int>& active, const std::vector<int>& passive) const {
    Fighter f{card.namea, hero, {}, active, passive};
    if (const HeroEntry* e = heroEntry(hero)) f.skills = e->jnArr;
    return f;
}

std::string DTMS::duelLine(int kind, int side, const Fighter& actor, const Fighter& defender) {
    auto skill = [](const Fighter& f, int i) {
        // `pick` gives -1 for an empty list; the range check turns that into an empty name instead
        // of an index out of bounds.
        return i >= 0 && i < 4 ? std::string(f.skills[static_cast<std::size_t>(i)]) : std::string();
    };
    std::string line = std::string(side == 1 ? "\n我方" : "\n敌方") + std::string(actor.handle) +
                       "使用的" + std::string(actor.hero);
    if (kind == 1) {
        line += "企图使用" + skill(actor, pick(actor.active)) + ",对手避开了这次攻击。";
    } else if (kind == 2) {
        // A single active skill is told as a stun followed by plain attacks; several are listed in
        // skill order as one combination.
        if (actor.active.size() == 1) {
            line += "使用" + skill(actor, actor.active.front()) +
                    "控制了对手，连续的普通攻击造成大量伤害。";
        } else {
            line += " ";
            for (int s : actor.active) line += skill(actor, s) + "、";
            line += " 的一套技能连接的非常完美，造成了大量伤害。";
        }
    } else if (!defender.passive.empty()) {
        // Drawn in its own statement so that the actor's draw comes before the defender's; within
        // one expression C++ leaves the order of the two calls open.
        const std::string used = skill(actor, pick(actor.active));
        line += "使用了" + used + "但对手的" + skill(defender, pick(defender.passive)) +
                "起到了很大的克制作用，伤害并不是很高.";
    } else {
        line += "使用了" + skill(actor, pick(actor.active)) + ",对手完全没有防备。";
    }
    return line;
}

// Pools are searched from 1 to 5, so a name held by two pools gets the lower position.
int DTMS::positionOf(std::string_view hero) {
    const Value name{std::string(hero)};
    for (int k = 1; k <= 5; ++k)
        if (positionPool(k).indexOf(name) >= 0) return k;
    return 1;  // every name is in a pool; a stray one plays position 1
}

std::shared_ptr<HEROSJ> DTMS::heroCard(const std::string& name) {
    // The card looks the name up as it is made, whatever was looked up before.
    HEROSJ::hero = name;
    auto card = std::make_shared<HEROSJ>();
    card->namea->text = name;
    return card;
}

// Looks up in two steps: if `heroArr[0]` is 17, the name is `allhero[17]`. An entry that is not a
// string gives an empty name.
std::string DTMS::heroName(int i) const {
    Value name = HubState::allhero.at(
        static_cast<std::size_t>(heroArr.at(static_cast<std::size_t>(i)).toInt()));
    return name.isString() ? name.str() : std::string();
}

void DTMS::addToReport(std::string_view piece) {
    std::string& text = zbtext->text;
    text += piece;
    // The box shows whole rows of the report's size: keep the newest lines that fill it.
    const double rowHeight = zbtext->style.size * zbtext->style.lineHeight;
    // A box 200 high with size 20 and line height 1.5 holds 200 / 30, cut to 6 rows; a box lower
    // than one row still counts as 1.
    const auto maxRows = static_cast<std::size_t>(std::max(1.0, zbtext->height / rowHeight));
    const double perRow = std::max(1.0, std::floor(zbtext->width / zbtext->style.size));
    std::size_t rows = 0;
    std::size_t end = text.size();
    std::size_t kept = text.size();  // where the oldest line kept so far begins
    for (;;) {
        // At `end` 0 the subtraction would wrap round and `rfind` would search the whole text
        // again, so the loop would not end.
        const std::size_t br = end == 0 ? std::string::npos : text.rfind('\n', end - 1);
        const std::size_t begin = br == std::string::npos ? 0 : br + 1;
        // Lines are measured from the newest back. With room for 6 rows and lines of 2, 3 and 2
        // rows, the sum goes 2, 5, 7: the third line and everything older are dropped.
        rows += rowsOf(std::string_view(text).substr(begin, end - begin), perRow);
        // The newest line always stays, even one taller than the box.
        if (rows > maxRows && kept < text.size()) {
            // `kept` lies just past a line break, so that break goes too and the report does not
            // open with a blank row.
            text.erase(0, kept);
            return;
        }
        kept = begin;
        if (br == std::string::npos) return;
        end = br;
    }
}

void DTMS::place(TextField& label, const ZHK& card, bool beside) {
    label.visible = true;
    if (beside) {
        // Beside a card at 40, 540 the label starts at x 208, y 544; otherwise it sits above the
        // card, its lower edge 8 units clear.
        label.x = card.x + kCardWidth + kLabelGap;
        label.y = card.y + 4;
    } else {
        label.x = card.x;
        label.y = card.y - label.height - kLabelGap;
    }
}

}  // namespace wexo
