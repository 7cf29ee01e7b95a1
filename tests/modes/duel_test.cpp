// The duel: the picker, the opponent's draw, the hero offer, the opening and position lines, the
// duel lines of each kind and a report that runs for ever in bounded memory.
#include "screens/modes/duel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "career/index.h"
#include "data/heroes.h"
#include "hub/hub.h"
#include "platform/art.h"
#include "squad/squad_support.h"
#include "support/art_check.h"
#include "support/game_driver.h"
#include "ui/card.h"
#include "ui/hero_card.h"
#include "ui/sheet.h"
#include "ui/strip.h"

namespace wexo {
namespace {

using testing::rosterRecord;

// Plays the duel from the player strip to an endless report, on a saved career with these five
// roster cards in slots 1 to 5. Where a result must be known beforehand, the random source is
// scripted or seeded just before the step that draws from it. The flow is one-way: choose a
// player, confirm, shuffle and offer heroes, pick one, read the opening and position lines, then
// get a duel line at a fixed frame interval. Tests of single steps reopen the duel, while the line
// tests wait for the first line and then move by whole intervals.
constexpr int kSquad[] = {11, 22, 33, 44, 55};

// Heroes of the table by the shape of their skills.
std::vector<std::string> heroesWhere(bool (*test)(int active, int passive)) {
    std::vector<std::string> out;
    for (const HeroEntry& e : heroTable()) {
        // A flag of 0 marks an active skill and another value a passive one. A hero has four
        // skills, so the passives are what is left of 4.
        int active = static_cast<int>(std::count(e.jnbdArr.begin(), e.jnbdArr.end(), 0));
        if (test(active, 4 - active)) out.emplace_back(e.name);
    }
    return out;
}
// Picks the i-th such hero in table order; at() throws when the table has too few, so a test
// cannot run on with a wrong hero.
std::string withoutPassive(std::size_t i = 0) {
    return heroesWhere([](int, int passive) { return passive == 0; }).at(i);
}
std::string withPassive(std::size_t i = 0) {
    return heroesWhere([](int, int passive) { return passive > 0; }).at(i);
}

// Both sides are reduced to zero or not zero, so flag 1 collects skills with any non-zero mark.
// The order of the table is kept, which lets front() and back() stand for the lowest and highest
// draw.
std::vector<std::string> skillsOf(const std::string& hero, int flag) {
    std::vector<std::string> out;
    const HeroEntry* e = heroEntry(hero);
    for (int i = 0; i < 4; ++i)
        if ((e->jnbdArr[static_cast<std::size_t>(i)] == 0) == (flag == 0))
            out.emplace_back(e->jnArr[static_cast<std::size_t>(i)]);
    return out;
}

// Scripted values that make draw(n) give k.
double drawing(int k, int n) {
    // Aims at the middle of k's share of the range from 0 to 1, so rounding cannot tip it into a
    // neighbour: k = 2 of 3 gives 0.5, inside the stretch from 1/3 to 2/3.
    return (k - 0.5) / n;
}

std::string lastLine(const std::string& text) {
    auto br = text.rfind('\n');
    return br == std::string::npos ? text : text.substr(br + 1);
}

// Starts each test in the hub with the duel just opened. duel is a plain pointer to a child of the
// hub and must be refreshed by openDuel when the screen is replaced. The helpers confirm,
// pickHeroes and toFirstLine are called in that order, since each needs the state the one before
// leaves.
class DuelStory : public ::testing::Test {
  protected:
    testing::GameDriver d;
    DTMS* duel = nullptr;

    void SetUp() override {
        d.launch();
        Value squad = Value::list();
        for (int card : kSquad) squad.push(rosterRecord(card));
        testing::saveKeys({{"heroarr", squad}, {"gamedyc", 1}, {"zdmc", "闪电战队"}});
        d.restart();
        d.frames(1);
        d.tap("dq");
        d.advance(3.5);  // the hub's staged start has run
        openDuel();
    }
    GAME& hub() { return *static_cast<index*>(d.root())->ngame; }
    // The hub's "SOLO战"; any duel before it is taken off first.
    void openDuel() {
        if (duel) duel->removeFromParent();
        d.tap("GAME.dtms");
        duel = nullptr;
        for (const auto& c : hub().children())
            if (auto* s = dynamic_cast<DTMS*>(c.get())) duel = s;
        ASSERT_NE(duel, nullptr);
    }
    // Slots count from 1 and the array from 0. The Value shares the career's record, so set() on
    // the result changes the career itself; tests use this to give a player raised values.
    static Value record(int slot) { return index::heroArr.at(static_cast<std::size_t>(slot - 1)); }

    // The player of `slot` against roster card `opponent`.
    void confirm(int slot, int opponent) {
        d.tap("GAME.DTMS.MYZR.A" + std::to_string(slot));
        // Scripted between the two presses so that the opponent's draw takes the value. Card 40
        // gives 39.5 / 130, about 0.304, which draws 40 again.
        rng().script({drawing(opponent, 130)});
        d.tap("GAME.DTMS.an");
    }
    // "开战", then the shuffled list steered so that the first offer is `user` and the fourth
    // index `opponent`; the first offered card is picked.
    void pickHeroes(const std::string& user, const std::string& opponent) {
        d.tap("GAME.DTMS.nann");
        // Works on the duel's own list, after the shuffle and before the pick, because the pick
        // reads the heroes from it. Entries are swapped and not overwritten, so the list keeps
        // each hero once.
        auto* list = duel->heroArr.items();
        auto put = [&](std::size_t at, const std::string& name) {
            // The list holds positions in allhero and not names; a name not found there gives a
            // negative index.
            Value i = static_cast<double>(GAME::allhero.indexOf(Value(name)));
            ASSERT_GE(i.num(), 0) << name;
            std::iter_swap(list->begin() + static_cast<long>(at),
                           std::find(list->begin(), list->end(), i));
        };
        // user and opponent must differ. With the same hero twice, the second call would move it
        // from place 0 to place 3.
        put(0, user);
        put(3, opponent);
        d.tap("GAME.DTMS.akp");
    }
    // Through the opening and the position lines to the first duel line.
    void toFirstLine() {
        d.advance(2.2);
        // Goes on frame by frame to stop exactly on the first line. From there one full interval
        // gives exactly one more line, which nextLine relies on.
        for (int f = 0; f < DTMS::kLineFrames && duel->duelLines() == 0; ++f) d.frames(1);
        ASSERT_EQ(duel->duelLines(), 1u);
    }
    // One more duel line with the draws scripted.
    std::string nextLine(std::vector<double> draws) {
        rng().script(std::move(draws));
        d.frames(DTMS::kLineFrames);
        return "\n" + lastLine(duel->zbtext->text);
    }
    const std::string& us() const { return duel->nzhk->namea; }
    const std::string& them() const { return duel->dzhk->namea; }
};

TEST(DuelArt, TheScreenHoldsItsNamesAndTheReportBoxLiesInItsPanelAboveTheBanner) {
    testing::loadGameArt();
    auto clip = std::dynamic_pointer_cast<Clip>(ArtLibrary::instance().create("DTMS"));
    ASSERT_NE(clip, nullptr);
    using testing::ArtKind;
    testing::expectBinds(*clip, {{"zbtext", ArtKind::Label},
                                 {"bt", ArtKind::Label},
                                 {"tstext", ArtKind::Label},
                                 {"wfbq", ArtKind::Label},
                                 {"dfbq", ArtKind::Label},
                                 {"zbk", ArtKind::Clip}});
    const auto& box = clip->text("zbtext");
    auto panel = clip->child<Clip>("zbk");
    auto bounds = panel->localBounds();
    ASSERT_TRUE(bounds.has_value());
    // The panel's bounds are in its own coordinates and the box's in the screen's, so the panel's
    // position is added before comparing.
    EXPECT_GE(box.x, panel->x + bounds->x);
    EXPECT_GE(box.y, panel->y + bounds->y);
    EXPECT_LE(box.x + box.width, panel->x + bounds->x + bounds->w);
    EXPECT_LE(box.y + box.height, panel->y + bounds->y + bounds->h);
    EXPECT_LE(box.y + box.height, 720 - 50) << "clear of the house banner";
    EXPECT_GE(box.style.size, 15);
}

TEST_F(DuelStory, TheStripPicksThePlayerAndItsSheetsCloseTakesTheConfirmationAway) {
    ASSERT_TRUE(d.visible("GAME.DTMS.MYZR"));
    EXPECT_FALSE(d.visible("GAME.DTMS.an"));
    DisplayObject* took = d.tapAt(460, 140);  // the hub's main button lies below
    EXPECT_TRUE(took == duel || duel->contains(took)) << "the duel takes the touches";

    d.tap("GAME.DTMS.MYZR.A3");
    // heroid counts from 0, so card A3 gives 2 and A5 below gives 4.
    EXPECT_EQ(duel->heroid, 2);
    EXPECT_TRUE(d.visible("GAME.DTMS.MYZR.XUANS")) << "the strip's own sheet";
    ASSERT_TRUE(d.visible("GAME.DTMS.an"));
    EXPECT_EQ(d.text("GAME.DTMS.an.wz"), "确定出战");
    d.tap("GAME.DTMS.an");
    EXPECT_FALSE(d.visible("GAME.DTMS.MYZR")) << "above the sheet, so it takes the press";
    openDuel();

    d.tap("GAME.DTMS.MYZR.A3");
    d.tap("GAME.DTMS.MYZR.XUANS.anngb");
    EXPECT_FALSE(d.visible("GAME.DTMS.MYZR.XUANS"));
    EXPECT_FALSE(d.visible("GAME.DTMS.an")) << "关闭 also takes 确定出战 away";
    d.tap("GAME.DTMS.MYZR.A5");
    EXPECT_EQ(duel->heroid, 4) << "another card changes the choice";
    EXPECT_TRUE(d.visible("GAME.DTMS.an"));
}

TEST_F(DuelStory, ConfirmingShowsTheOwnPlayersValuesAgainstADrawnProfessional) {
    // A rank-up raised the fee in the record: the card shows the player's own value.
    record(2).set("zhf", record(2).get("zhf").num() + 3);
    confirm(2, 77);
    EXPECT_FALSE(d.visible("GAME.DTMS.an"));
    EXPECT_FALSE(d.visible("GAME.DTMS.MYZR"));
    EXPECT_EQ(duel->nzr, nullptr);
    EXPECT_EQ(duel->nzhk->currentFrame(), 2) << "compact";
    EXPECT_EQ(duel->nzhk->xmtext->text, "姓名:   " + record(2).get("namea").str());
    EXPECT_EQ(duel->nzhk->zhtext->text,
              "转会费:   " + formatNumber(record(2).get("zhf").num()) + "万元");
    Value pro = rosterRecord(77);
    EXPECT_EQ(duel->nxuan->dh, 77);
    EXPECT_EQ(duel->dzhk->dh, 77);
    EXPECT_EQ(duel->dzhk->xmtext->text, "姓名:   " + pro.get("namea").str());
    EXPECT_EQ(duel->dzhk->nltext->text, "能力:   " + formatNumber(pro.get("pzz").num()));
    ASSERT_TRUE(d.visible("GAME.DTMS.nann"));
    EXPECT_EQ(d.text("GAME.DTMS.nann.wz"), "开战");

    // The step is one-way: a second press draws nothing.
    rng().script({0.5});
    duel->anFun();
    EXPECT_TRUE(rng().scripted());
    EXPECT_EQ(duel->dzhk->dh, 77);
    // Takes the unused 0.5 away, or the next draw would get it.
    rng().random();

    // The draw covers 1..130, the user's own players included.
    for (auto [value, card] : {std::pair{0.0, 1}, {0.9999, 130}, {drawing(11, 130), 11}}) {
        // 0.0 is the lowest value and gives card 1; 0.9999 * 130 is 129.987, which falls in the
        // last share, card 130.
        SCOPED_TRACE(card);
        openDuel();
        d.tap("GAME.DTMS.MYZR.A1");
        rng().script({value});
        d.tap("GAME.DTMS.an");
        EXPECT_EQ(duel->dzhk->dh, card);
    }
}

TEST_F(DuelStory, ThreeDifferentHeroesAreOfferedAndTheOpponentPlaysAFourth) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        openDuel();
        confirm(1, 40);
        // Seeded right before the press, so the shuffle starts from the same state as ref below.
        rng().seed(seed);
        d.tap("GAME.DTMS.nann");
        EXPECT_FALSE(d.visible("GAME.DTMS.nann"));
        EXPECT_EQ(duel->dzhk->y, 40) << "the opponent at the top";
        EXPECT_GT(duel->nzhk->y, 400) << "ours at the bottom";

        // The shared source's shuffle of 0..104.
        Value expected = Value::list();
        for (int i = 0; i < 105; ++i) expected.push(i);
        // A second source with the same seed repeats the shuffle, which pins down both the
        // starting list of 0 to 104 and the fact that nothing else is drawn before it.
        Random ref(seed);
        ref.shuffle(expected);
        EXPECT_EQ(duel->heroArr, expected);
        // num counts the list entries handed out: 3 after the offer, 4 once the opponent has taken
        // the one at index 3.
        EXPECT_EQ(duel->num, 3);
        rng().script({0.5});
        duel->nannFun();
        EXPECT_TRUE(rng().scripted()) << "a second 开战 shuffles nothing";
        rng().random();

        std::vector<std::string> offered;
        for (const char* card : {"akp", "bkp", "ckp"})
            offered.push_back(d.text(std::string("GAME.DTMS.") + card + ".namea"));
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(
                offered[i],
                GAME::allhero.at(static_cast<std::size_t>(duel->heroArr.at(i).toInt())).str());
        EXPECT_NE(offered[0], offered[1]);
        EXPECT_NE(offered[1], offered[2]);
        EXPECT_NE(offered[0], offered[2]);

        const int chosen = static_cast<int>(seed % 3);
        d.tap(std::string("GAME.DTMS.") + "abc"[chosen] + "kp");
        EXPECT_EQ(duel->userHero(), offered[static_cast<std::size_t>(chosen)]);
        EXPECT_EQ(duel->opponentHero(),
                  GAME::allhero.at(static_cast<std::size_t>(duel->heroArr.at(3).toInt())).str());
        EXPECT_EQ(std::count(offered.begin(), offered.end(), duel->opponentHero()), 0);
        EXPECT_FALSE(d.visible("GAME.DTMS.akp") || d.visible("GAME.DTMS.bkp") ||
                     d.visible("GAME.DTMS.ckp"));
        EXPECT_EQ(duel->akp, nullptr);
        EXPECT_EQ(d.text("GAME.DTMS.wfyx.namea"), duel->userHero());
        EXPECT_EQ(d.text("GAME.DTMS.dfyx.namea"), duel->opponentHero());
        EXPECT_LT(duel->dfyx->y, duel->wfyx->y) << "the opponent's hero above ours";

        // A second pick changes nothing.
        const std::string user = duel->userHero();
        duel->xzFun((chosen + 1) % 3);
        EXPECT_EQ(duel->userHero(), user);
        EXPECT_EQ(duel->num, 4);
    }
}

TEST_F(DuelStory, AHeroCardShowsItsOwnHerosNumbersWhateverWasLookedUpBefore) {
    confirm(1, 40);
    auto lookUp = [](const std::string& name) {
        // HEROSJ takes its hero from a static field, so the name set here is still there when the
        // duel builds its cards. A card that read it without setting its own hero would show the
        // wrong figures.
        HEROSJ::hero = name;
        HEROSJ probe;  // a look-up of another hero just before
    };
    lookUp(withPassive(3));
    d.tap("GAME.DTMS.nann");
    auto expectFigures = [&](const std::string& card) {
        const std::string name = d.text("GAME.DTMS." + card + ".namea");
        SCOPED_TRACE(card + " " + name);
        const HeroEntry* e = heroEntry(name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(d.text("GAME.DTMS." + card + ".smtext"), "生命:" + std::to_string(e->sm));
        EXPECT_EQ(d.text("GAME.DTMS." + card + ".gjtext"), "伤害:" + std::to_string(e->sh));
        EXPECT_EQ(d.text("GAME.DTMS." + card + ".xdltext"), "点数:" + std::to_string(e->xdl));
    };
    for (const char* card : {"akp", "bkp", "ckp"}) expectFigures(card);
    lookUp(withoutPassive(5));
    d.tap("GAME.DTMS.bkp");
    expectFigures("wfyx");
    expectFigures("dfyx");
}

TEST_F(DuelStory, OpeningAndPositionLinesReadTheRosterTablesRatingsAfterTraining) {
    Value own = record(2);
    const std::string user = own.get("scyx").at(0).str();  // one of his best heroes
    const int pos = DTMS::positionOf(user);
    ASSERT_EQ(GAME::allhero.indexOf(Value(user)) >= 0, true);
    const std::string wz = "wz" + std::to_string(pos);
    // Read before the raise below: the save was made from the roster records, so this is still the
    // table's value.
    const int tableRating = own.get(wz).toInt();
    // With the career 30 above the table, the position line shows which of the two it reads; the
    // test expects the table's.
    own.set(wz, tableRating + 30);  // training raised his own value
    const Value pro = rosterRecord(90);
    std::string opponent = withoutPassive();
    // Skips heroes the opponent is good at, so that his line must be the one that denies it.
    // Starts at 1 because hero 0 was tried above.
    for (std::size_t i = 1; pro.get("scyx").indexOf(Value(opponent)) >= 0; ++i)
        opponent = withoutPassive(i);
    const int opponentPos = DTMS::positionOf(opponent);

    confirm(2, 90);
    std::vector<std::pair<std::string, Value>> saved;
    // Copied deeply because the records are shared: a plain copy would change along with the
    // career and hide a write.
    for (const auto& key : index::kksa->keys())
        saved.emplace_back(key, index::kksa->get(key).deepCopy());
    pickHeroes(user, opponent);
    // The opening is due about one second after the pick: nothing at 0.9, text at 1.1. The
    // position lines are there by 2.2 seconds in all.
    d.advance(0.9);
    EXPECT_EQ(duel->zbtext->text, "");
    d.advance(0.2);
    const std::string h = own.get("namea").str(), oh = pro.get("namea").str();
    const std::string opening = "SOLO赛开始，由" + h + "使用的" + user + "对阵 " + oh + "使用的" +
                                opponent + "\n看上去" + h + "很擅长" + user + "。" + "\n看上去" +
                                oh + "并不擅长" + opponent + "。";
    EXPECT_EQ(duel->zbtext->text, opening);
    d.advance(0.5);
    EXPECT_EQ(duel->wfyx->x, 40) << "both hero cards at the left edge";
    EXPECT_EQ(duel->dfyx->x, 40);

    d.advance(0.6);
    const std::string positions =
        "\n" + h + "使用这个位置的英雄的能力是：" + std::to_string(pos) +
        "号位:   " + std::to_string(tableRating) + "。" + "\n" + oh +
        "使用这个位置的英雄的能力是：" + std::to_string(opponentPos) +
        "号位:   " + pro.get("wz" + std::to_string(opponentPos)).toString() + "。" + "\n比赛开始";
    EXPECT_EQ(duel->zbtext->text, opening + positions);
    EXPECT_EQ(duel->wwz, pos);
    EXPECT_EQ(duel->dwz, opponentPos);
    EXPECT_EQ(duel->nzhk->gztext->text, "技术:   " + own.get("js").toString());
    EXPECT_EQ(duel->nzhk->nltext->text, "对线能力:   " + own.get("dxnl").toString());

    // The duel reads the career and writes nothing of it.
    d.advance(10);
    EXPECT_EQ(index::kksa->keys().size(), saved.size());
    for (const auto& [key, value] : saved) EXPECT_EQ(index::kksa->get(key), value) << key;
    EXPECT_EQ(record(2).get(wz).toInt(), tableRating + 30);
}

TEST_F(DuelStory, DuelLinesOfEachKindAndSideNameTheActorsSkillsAndTheDefendersPassives) {
    // Our hero has passives, theirs has none (so their kind 3 meets ours).
    const std::string user = withPassive(), opponent = withoutPassive();
    confirm(1, 60);
    pickHeroes(user, opponent);
    toFirstLine();
    const auto ourActive = skillsOf(user, 0), ourPassive = skillsOf(user, 1);
    const auto theirActive = skillsOf(opponent, 0);
    // Kind 2 names a chain of skills only when there are two or more active ones; a single one
    // gives the line tested in KindTwoWithOneActiveSkillControlsTheOpponent.
    ASSERT_GE(ourActive.size(), 2u);
    ASSERT_FALSE(ourPassive.empty());
    auto joined = [](const std::vector<std::string>& skills) {
        std::string s;
        for (const auto& k : skills) s += k + "、";
        return s;
    };
    const std::string we = "\n我方" + us() + "使用的" + user;
    const std::string they = "\n敌方" + them() + "使用的" + opponent;

    struct Case {
        const char* what;
        std::vector<double> draws;  // kind, side, then the skills named
        std::string line;
    };
    // Among the skill draws 0.0 takes the first and 0.999 the last. drawing(3, 3) is about 0.833
    // and gives kind 3; drawing(2, 2) is 0.75 and gives the enemy side. Kind 2 names all active
    // skills and so draws no more, while a countered kind 3 draws twice, for the attack and for
    // the passive.
    const Case cases[] = {
        {"kind 1, ours, last active",
         {drawing(1, 3), drawing(1, 2), 0.999},
         we + "企图使用" + ourActive.back() + ",对手避开了这次攻击。"},
        {"kind 1, theirs, first active",
         {drawing(1, 3), drawing(2, 2), 0.0},
         they + "企图使用" + theirActive.front() + ",对手避开了这次攻击。"},
        {"kind 2, ours, several actives",
         {drawing(2, 3), drawing(1, 2)},
         we + " " + joined(ourActive) + " 的一套技能连接的非常完美，造成了大量伤害。"},
        {"kind 2, theirs, several actives",
         {drawing(2, 3), drawing(2, 2)},
         they + " " + joined(theirActive) + " 的一套技能连接的非常完美，造成了大量伤害。"},
        {"kind 3, ours, against no passive",
         {drawing(3, 3), drawing(1, 2), 0.0},
         we + "使用了" + ourActive.front() + ",对手完全没有防备。"},
        {"kind 3, theirs, countered by our passive",
         {drawing(3, 3), drawing(2, 2), 0.999, 0.999},
         they + "使用了" + theirActive.back() + "但对手的" + ourPassive.back() +
             "起到了很大的克制作用，伤害并不是很高."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nextLine(c.draws), c.line);
        EXPECT_FALSE(rng().scripted()) << "each named skill is one draw";
        // The lists behind a line are empty again after it, or the next line would name old skills
        // too.
        EXPECT_TRUE(duel->jnxxa.empty() && duel->jnyya.empty() && duel->jnxxb.empty() &&
                    duel->jnyyb.empty());
    }

    // One line every 50 frames, for as long as the screen exists, on stage or not.
    const auto lines = duel->duelLines();
    d.frames(DTMS::kLineFrames - 1);
    EXPECT_EQ(duel->duelLines(), lines);
    d.frames(1);
    EXPECT_EQ(duel->duelLines(), lines + 1);
    // Removal drops the parent's hold; this one keeps the object alive so that its line counter
    // can still be read.
    std::shared_ptr<DisplayObject> keep = duel->shared_from_this();
    duel->removeFromParent();
    d.frames(DTMS::kLineFrames);
    EXPECT_EQ(duel->duelLines(), lines + 2);
    // Cleared because the object may go with keep at the end of this test.
    duel = nullptr;
}

TEST_F(DuelStory, TheDuelHasNoCloseButTheBackKeyStillQuits) {
    confirm(1, 60);
    pickHeroes(withPassive(), withPassive(1));
    toFirstLine();
    d.back();
    ASSERT_EQ(d.native.dialogs.size(), 1u);
    d.native.answer(true);
    EXPECT_EQ(d.native.exitCode, 0);
}

TEST_F(DuelStory, KindThreeAgainstAHeroWithoutPassiveAlwaysFindsNoDefence) {
    confirm(1, 60);
    pickHeroes(withoutPassive(0), withoutPassive(1));
    toFirstLine();
    int kindThree = 0;
    // Unscripted draws over 120 lines mix the kinds and sides; neither hero has a passive, so it
    // does not matter who attacks.
    for (int i = 0; i < 120; ++i) {
        d.frames(DTMS::kLineFrames);
        const std::string line = lastLine(duel->zbtext->text);
        // Only kind 3 contains this phrase: kind 1 has 企图使用 followed by the skill, and kind 2 has
        // 使用的.
        if (line.find("使用了") == std::string::npos) continue;
        ++kindThree;
        EXPECT_EQ(line.find("但对手的"), std::string::npos) << line;
        EXPECT_TRUE(line.ends_with(",对手完全没有防备。")) << line;
    }
    // Guards against a pass with nothing checked. With three kinds, about 40 of the 120 lines
    // should be kind 3.
    EXPECT_GT(kindThree, 10);
}

TEST(DuelLine, KindTwoWithOneActiveSkillControlsTheOpponent) {
    // No hero of the table has a single active skill; the line is built for one all the same.
    const std::vector<int> one = {2}, rest = {0, 1, 3}, none;
    // The two lists hold places in the skill array counted from 0, so {2} as the active list makes
    // 丙 the skill named.
    const DTMS::Fighter actor{"Kite", "雾中客", {"甲", "乙", "丙", "丁"}, one, rest};
    const DTMS::Fighter defender{"Rook", "石像", {"子", "丑", "寅", "卯"}, {}, none};
    for (int side : {1, 2}) {
        SCOPED_TRACE(side);
        EXPECT_EQ(DTMS::duelLine(2, side, actor, defender),
                  std::string(side == 1 ? "\n我方" : "\n敌方") +
                      "Kite使用的雾中客使用丙控制了对手，连续的普通攻击造成大量伤害。");
    }
}

TEST_F(DuelStory, TenThousandDuelLinesKeepTheReportBounded) {
    confirm(1, 60);
    pickHeroes(withPassive(), withPassive(1));
    toFirstLine();
    // Compared again at the end, so a report that added an object for each line would show.
    const std::size_t children = duel->numChildren();
    // The frame loop for the first lines, then the screen's own line step for the rest (the
    // hub's frames are not what this measures).
    auto runTo = [&](std::uint64_t lines) {
        while (duel->duelLines() < std::min<std::uint64_t>(lines, 100)) d.frames(DTMS::kLineFrames);
        while (duel->duelLines() < lines) duel->soloFun();
    };
    auto rowsShown = [&] {
        return std::count(duel->zbtext->text.begin(), duel->zbtext->text.end(), '\n') + 1;
    };
    runTo(100);
    const long rowsEarly = rowsShown();
    runTo(10000);
    EXPECT_EQ(duel->duelLines(), 10000u);
    // Whole rows that fit: the height over size times line height, with the fraction cut off.
    const long maxRows = static_cast<long>(
        duel->zbtext->height / (duel->zbtext->style.size * duel->zbtext->style.lineHeight));
    EXPECT_LE(rowsShown(), maxRows);
    EXPECT_GE(rowsShown(), rowsEarly - 4) << "the box stays filled";
    // At most a full box of three-byte characters.
    const auto perRow = static_cast<std::size_t>(duel->zbtext->width / duel->zbtext->style.size);
    EXPECT_LE(duel->zbtext->text.size(), static_cast<std::size_t>(maxRows) * perRow * 3);
    EXPECT_EQ(duel->numChildren(), children);
    EXPECT_TRUE(duel->jnxxa.empty() && duel->jnxxb.empty());
    EXPECT_TRUE(lastLine(duel->zbtext->text).starts_with("我方") ||
                lastLine(duel->zbtext->text).starts_with("敌方"))
        << "the newest line stays in view";
}

}  // namespace
}  // namespace wexo
