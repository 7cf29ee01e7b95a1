// The refresh's parts one by one: the request's life, the week rule, the next-opponent label,
// the fixture table's points, the results board's fans and marks, and the standings tables.
#include <gtest/gtest.h>

#include <set>

#include "career/fixtures.h"
#include "career/index.h"
#include "career/season.h"
#include "hub/boards.h"
#include "hub/calendar.h"
#include "hub/hub.h"
#include "hub/standings.h"
#include "support/career_match.h"
#include "support/game_driver.h"

namespace wexo {
namespace {

using testing::GameDriver;

// SetUp writes a small career into the save but does not enter the hub. Each test adds its own
// keys first and then calls continueIntoHub, which starts a new run over them. Keys saved after
// that call would not take part in the hub's first refresh.
class EngineTest : public ::testing::Test {
  protected:
    GameDriver d{3};
    void SetUp() override {
        d.launch();
        testing::saveKeys({{"heroarr", testing::fiveRecords()},
                           {"gamedyc", 1},
                           {"zdmc", "闪电战队"},
                           {"zrArr", Value::list({"a"})}});
    }
    // The four seconds cover the hub's first refresh and the week step a second after it, so a
    // test continues with the week rule already applied: a saved week 53 reads as week 1 by then.
    void continueIntoHub() {
        d.restart();
        d.frames(1);
        d.tap("dq");
        d.advance(0.25);
        d.advance(4);
    }
    // Looks the hub up anew on each call, because continueIntoHub replaces it. The cast is
    // unchecked, so this may be called only once the hub has been entered.
    GAME& hub() { return *static_cast<index*>(d.root())->ngame; }
    // Frame by frame until a stage's end shows its notice: the flushes of that frame.
    std::uint64_t stageEndFlushes() {
        // The count is taken again before each frame, so the result covers the last frame alone
        // and not the whole wait. The loop gives up after 90 frames, three seconds; callers
        // therefore also check that the notice is visible, since a count without it proves
        // nothing.
        std::uint64_t before = index::kksa->commits();
        for (int i = 0; i < 90 && !d.visible("GAME.GGB"); ++i) {
            before = index::kksa->commits();
            d.frames(1);
        }
        return index::kksa->commits() - before;
    }
    int boards() {
        int n = 0;
        // Counts by type among the hub's children, so a refresh that put up a second board while
        // its request lasted would give 2.
        for (const auto& c : hub().children()) n += dynamic_cast<BLDZA*>(c.get()) != nullptr;
        return n;
    }
};

TEST_F(EngineTest, RefreshRepeatsForASecondAndHandlesTheHandOverOnce) {
    testing::saveKeys({{"dqz", 2}, {"fssl", 50}});
    continueIntoHub();
    // The script's first entry belongs to pairing 2, and 1 means that the left team wins. Here 1,
    // 0 gives VG.P the point of VG.P-EP and IMG that of HGT-IMG. A cup round has five pairings, so
    // only the first four entries count. The 20 is the fan change.
    testing::playCareerMatch(d, true, testing::RoundScript{{1, 0, 1, 0, 1, 0, 1}, 20});
    // The request stays up for these thirty frames and the refresh answers it in each of them.
    // Whatever belongs to the hand-over must happen in the first run only, or the 50 fans would
    // grow by 20 again and again instead of ending at 70.
    for (int f = 0; f < 30; ++f) {
        d.frames(1);
        EXPECT_EQ(GAME::newxs, 1) << "frame " << f;
    }
    d.frames(1);
    EXPECT_EQ(GAME::newxs, 0) << "cleared a second after the first run";
    EXPECT_EQ(boards(), 1);
    // A team at position i of the list has its points in zdjf[i + 1]: the user is at 9 in the cup
    // list and so uses zdjf[10], VG.P at 1 uses zdjf[2].
    EXPECT_EQ(index::zdjf[10], 1) << "the user's point, once";
    EXPECT_EQ(index::zdjf[2], 1) << "VG.P beat EP in pairing 2";
    EXPECT_EQ(index::zdjf[9], 0);
    EXPECT_EQ(index::zdjf[8], 1) << "IMG beat HGT in pairing 3";
    EXPECT_EQ(index::fssl, 70) << "the fans changed once";
    EXPECT_EQ(hub().riqi->a2().text, "第3周");
}

TEST_F(EngineTest, ARequestRaisedJustBeforeAnOlderClearIsAnswered) {
    continueIntoHub();
    testing::finishTraining();  // week 2, a match week
    // The next hand-over lands in the very frame in which the first refresh's clear is due,
    // before the clear runs.
    Runtime::current().delayedCall(1 + 1.0 / 30 - 1e-5, [] { testing::finishTraining(); });
    // The refresh runs one frame after the hand-over, so its clear falls due at 1 + 1/30 s. The
    // second hand-over is timed 0.00001 s earlier, which puts both in one frame with the request
    // first. A clear that wiped whatever request it found would leave the hub showing week 2.
    d.frames(1);
    EXPECT_EQ(hub().xlan->wz().text, "比赛");
    d.advance(1.0);
    d.frames(1);
    EXPECT_EQ(index::dqz, 3);
    EXPECT_EQ(hub().xlan->wz().text, "训练") << "the later request got its refresh";
    // The second request needs its own full second, counted from its own refresh, before the flag
    // may drop to 0.
    d.advance(1.1);
    EXPECT_EQ(GAME::newxs, 0) << "and was cleared by its own";
    EXPECT_EQ(hub().riqi->a2().text, "第3周");
}

TEST_F(EngineTest, ARefreshWithoutHandOverChangesOnlyLabelsAndTheWeekType) {
    testing::saveKeys({{"dqz", 5}, {"zdjf3", 2}, {"fssl", 10}});
    continueIntoHub();
    const auto keysBefore = index::kksa->keys();
    // Changed in memory only, so the label can show 31.5 only if the refresh reads the running
    // value and not the save.
    index::zhiji = 31.5;
    // Raises the request by hand with no match or training behind it. The refresh then has no
    // result to book: points stay, no board or notice appears and the save gains no keys.
    GAME::newxs = 1;
    d.advance(1.2);
    EXPECT_EQ(hub().zjz->text, "资金：31.5万");
    EXPECT_EQ(index::kksa->keys(), keysBefore);
    EXPECT_EQ(index::zdjf[3], 2);
    EXPECT_EQ(boards(), 0);
    EXPECT_FALSE(d.visible("GAME.GGB"));
    EXPECT_EQ(hub().zgls->text, "最高连胜:0场");
    EXPECT_EQ(hub().zglb->text, "最高连败:0场");
    EXPECT_EQ(hub().zsc->text, "总胜场:0场");
}

TEST_F(EngineTest, WeekRuleOfTheHub) {
    // A place of 0 means no playoff place, and a tijs of 1 means that the run is over, which
    // removes the playoff weeks even for a team that had them.
    struct Case {
        int place, tijs;
        std::vector<int> playoffWeeks;
    };
    // A better place starts later: places 1 and 2 in week 47, 3 and 4 in 46, 5 and 6 in 45, 7 to
    // 10 in 44. The last playoff match is in week 50 for all of them.
    const std::vector<Case> cases = {
        {0, 0, {}},
        {1, 0, {47, 48, 49, 50}},
        {2, 0, {47, 48, 49, 50}},
        {3, 0, {46, 47, 48, 49, 50}},
        {4, 0, {46, 47, 48, 49, 50}},
        {5, 0, {45, 46, 47, 48, 49, 50}},
        {6, 0, {45, 46, 47, 48, 49, 50}},
        {7, 0, {44, 45, 46, 47, 48, 49, 50}},
        {10, 0, {44, 45, 46, 47, 48, 49, 50}},
        {7, 1, {}},
        {2, 1, {}},
    };
    for (const auto& c : cases) {
        for (int week = 1; week <= 53; ++week) {
            // The cup is played in the even weeks 2 to 18 and the group stage in every week from
            // 22 to 36. Week 53 is tried too, since a saved week can lie past the season.
            bool league = (week <= 18 && week % 2 == 0) || (week >= 22 && week <= 36);
            bool playoff = std::find(c.playoffWeeks.begin(), c.playoffWeeks.end(), week) !=
                           c.playoffWeeks.end();
            EXPECT_EQ(season::isMatchWeek(week, c.tijs, c.place), league || playoff)
                << "week " << week << " place " << c.place << " tijs " << c.tijs;
        }
    }
}

TEST_F(EngineTest, NextOpponentLabelByWeek) {
    continueIntoHub();
    EXPECT_EQ(hub().xldz->text, "") << "week 1 keeps the label";
    struct Step {
        int dqz, tijs;
        Value list;
        const char* label;
    };
    // The steps run in this order on one hub, because some expect the label left by the step
    // before: week 47 with tijs 1 still shows IG from week 46. Training weeks already name the
    // coming opponent, so week 3 gives VG.P, who is played in week 4.
    const std::vector<Step> steps = {
        {2, 0, Value::list(), "下一场对手：DK"},
        {3, 0, Value::list(), "下一场对手：VG.P"},
        {18, 0, Value::list(), "下一场对手：EP"},
        {19, 0, Value::list(), "下一场对手：NV"},
        {21, 0, Value::list(), "下一场对手：NV"},
        {22, 0, Value::list(), "下一场对手：NV"},
        {36, 0, Value::list(), "下一场对手：TS"},
        {37, 0, Value::list(), "下一场对手：TS"},  // before the group's end fills the list
        {38, 0, Value::list({"LGD", "IG"}), "下一场对手：LGD"},
        {46, 0, Value::list({"IG"}), "下一场对手：IG"},
        {47, 1, Value::list(), "下一场对手：IG"},  // the run is over: the last name stays
        {1, 0, Value::list(), "下一场对手：IG"},
    };
    for (const auto& s : steps) {
        index::dqz = s.dqz;
        index::tijs = s.tijs;
        index::tidsArr = s.list;
        GAME::newxs = 1;
        // Longer than the one second a request lasts, so each step starts with the flag down and
        // gets a refresh of its own.
        d.advance(1.1);
        EXPECT_EQ(hub().xldz->text, s.label) << "week " << s.dqz;
    }
}

TEST_F(EngineTest, WeekPastTheSeasonTurnsToOneAndHidesTheCalendarWidget) {
    testing::saveKeys(
        {{"dqz", 53}, {"sj", 3}, {"jhspm", 4}, {"tijs", 1}, {"tidsarr", Value::list({"NV"})}});
    continueIntoHub();
    // Only the week number turns over here. The stage, the place and the playoff list keep their
    // saved values, unlike after the training of week 52, which resets the season.
    EXPECT_EQ(index::dqz, 1);
    EXPECT_FALSE(hub().riqi->visible);
    EXPECT_EQ(hub().riqi->a2().text, "第1周");
    EXPECT_EQ(index::sj, 3) << "nothing else of the season is reset";
    EXPECT_EQ(index::jhspm, 4);
    EXPECT_EQ(index::tidsArr, Value::list({"NV"}));
    EXPECT_EQ(hub().xlan->wz().text, "训练");
    testing::finishTraining();
    d.advance(1.2);
    EXPECT_EQ(index::dqz, 2);
    EXPECT_FALSE(hub().riqi->visible) << "for the rest of the hub's life";
}

TEST_F(EngineTest, FromWeek38EveryRefreshZeroesAndSavesThePoints) {
    testing::saveKeys({{"dqz", 38}, {"sj", 2}, {"jhspm", 2}, {"zdjf16", 9}, {"zdjf4", 3}});
    continueIntoHub();
    // All sixteen points are checked, in memory and in the save, since cup and group stage share
    // the same slots. The place in jhspm must survive, because the playoff weeks depend on it.
    for (int k = 1; k <= 16; ++k) {
        EXPECT_EQ(index::zdjf[k], 0);
        EXPECT_EQ(index::kksa->get("zdjf" + std::to_string(k)).num(), 0) << k;
    }
    EXPECT_EQ(index::kksa->get("jhspm").num(), 2);
    EXPECT_FALSE(hub().jfb1->visible);
    EXPECT_FALSE(hub().jfb2->visible);
}

TEST_F(EngineTest, CupTableIsACompleteRoundRobinInListOrder) {
    // Holds each pair with the smaller index first, so 3-7 and 7-3 count as the same meeting and a
    // repeat makes the insert fail. Ten teams give 10 * 9 / 2 = 45 pairs, which is nine rounds of
    // five.
    std::set<std::pair<int, int>> met;
    int week = 2;
    for (const Round& r : fixtures::allRounds()) {
        if (!r.cup) continue;
        EXPECT_EQ(r.week, week);
        ASSERT_EQ(r.pairings.size(), 5u);
        EXPECT_EQ(r.pairings[0].left, 9) << "the user on the left of pairing 1";
        // The user meets the list from the top: week 2 gives index 0, week 18 gives index 8. The
        // next-opponent label relies on the same order.
        EXPECT_EQ(r.pairings[0].right, week / 2 - 1);
        std::set<int> teams;
        for (const auto& p : r.pairings) {
            teams.insert(p.left), teams.insert(p.right);
            EXPECT_TRUE(met.insert({std::min(p.left, p.right), std::max(p.left, p.right)}).second);
        }
        EXPECT_EQ(teams.size(), 10u) << "week " << week;
        week += 2;
    }
    EXPECT_EQ(met.size(), 45u) << "every pair once";
}

TEST_F(EngineTest, GroupTableAsDrawnUpWithItsIrregularRounds) {
    // The user's opponents by week as positions in the group list, where the user is at 15. They
    // run down from 14 to 4 and then leave that order: 1, 0, 3, 2 in weeks 33 to 36.
    const int userOpponents[] = {14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 1, 0, 3, 2};
    for (int w = 22; w <= 36; ++w) {
        const Round* r = fixtures::roundOfWeek(w);
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->pairings.size(), 8u);
        EXPECT_EQ(r->pairings[0].left, 15);
        EXPECT_EQ(r->pairings[0].right, userOpponents[w - 22]) << w;
    }
    // Takes the pairing number from 1, as the board does. It uses the round without a null check,
    // so it may be asked only for weeks that have one.
    auto names = [](int w, int k) {
        const auto& p = fixtures::roundOfWeek(w)->pairings[static_cast<std::size_t>(k - 1)];
        return index::lsJBb.at(p.left).str() + "-" + index::lsJBb.at(p.right).str();
    };
    // C9 stands in two pairings of week 26 and TE in none. Code that works on a round must not
    // assume that each team plays once in it.
    EXPECT_EQ(names(26, 6), "VG-C9");
    EXPECT_EQ(names(26, 7), "EG-C9");
    EXPECT_EQ(names(27, 8), "IG-VG");
    EXPECT_EQ(names(31, 7), "EG-EHOME");
    EXPECT_EQ(names(33, 2), "TS-NV");
    EXPECT_EQ(names(34, 5), "IG-HELLRAISERS");
    // A week without a round gives a null pointer, both between rounds and after the last, so
    // callers must test for it.
    EXPECT_EQ(fixtures::roundOfWeek(3), nullptr);
    EXPECT_EQ(fixtures::roundOfWeek(37), nullptr);
}

// The two tables of the season's fixtures as drawn up, written out here on their own (not
// taken from the code): week, then each pairing "left-right" in order.
const std::pair<int, const char*> kDrawnUpRounds[] = {
    {2, "我的战队-DK VG.P-EP HGT-IMG TONGFU-MVP CDEC-OB"},
    {4, "我的战队-VG.P DK-TONGFU HGT-MVP CDEC-IMG EP-OB"},
    {6, "我的战队-HGT DK-IMG VG.P-OB TONGFU-EP CDEC-MVP"},
    {8, "我的战队-TONGFU DK-MVP VG.P-IMG HGT-OB CDEC-EP"},
    {10, "我的战队-CDEC VG.P-DK HGT-EP TONGFU-IMG MVP-OB"},
    {12, "我的战队-OB DK-HGT VG.P-MVP CDEC-TONGFU IMG-EP"},
    {14, "我的战队-MVP DK-EP VG.P-CDEC HGT-TONGFU OB-IMG"},
    {16, "我的战队-IMG DK-CDEC VG.P-HGT TONGFU-OB MVP-EP"},
    {18, "我的战队-EP DK-OB VG.P-TONGFU HGT-CDEC MVP-IMG"},
    {22, "我的战队-TS NV-EHOME RAVE-NEWBEE ALLIANCE-HELLRAISERS LGD-NiP C9-TE IG-ASUS VG-EG"},
    {23, "我的战队-VG NV-NEWBEE RAVE-EHOME NiP-HELLRAISERS LGD-ALLIANCE ASUS-TE IG-C9 TS-EG"},
    {24, "我的战队-EG RAVE-NV NEWBEE-EHOME LGD-HELLRAISERS NiP-ALLIANCE IG-TE ASUS-C9 TS-VG"},
    {25, "我的战队-IG HELLRAISERS-NV ALLIANCE-EHOME NiP-NEWBEE LGD-RAVE EG-TE VG-C9 TS-ASUS"},
    {26, "我的战队-ASUS ALLIANCE-NV HELLRAISERS-EHOME LGD-NEWBEE NiP-RAVE VG-C9 EG-C9 TS-IG"},
    {27, "我的战队-C9 NiP-NV LGD-EHOME HELLRAISERS-NEWBEE ALLIANCE-RAVE TS-IG EG-ASUS IG-VG"},
    {28, "我的战队-TE LGD-NV NiP-EHOME ALLIANCE-NEWBEE HELLRAISERS-RAVE TS-C9 VG-ASUS EG-IG"},
    {29, "我的战队-LGD TE-NV C9-EHOME ASUS-NEWBEE IG-RAVE EG-HELLRAISERS VG-ALLIANCE TS-NiP"},
    {30, "我的战队-NiP C9-NV TE-EHOME IG-NEWBEE ASUS-RAVE VG-HELLRAISERS EG-ALLIANCE TS-LGD"},
    {31, "我的战队-ALLIANCE ASUS-NV IG-EHOME TE-NEWBEE C9-RAVE TS-HELLRAISERS EG-EHOME VG-LGD"},
    {32, "我的战队-HELLRAISERS IG-NV ASUS-EHOME C9-NEWBEE TE-RAVE TS-ALLIANCE VG-NiP EG-LGD"},
    {33, "我的战队-EHOME TS-NV EG-NEWBEE VG-RAVE ASUS-HELLRAISERS IG-ALLIANCE TE-NiP C9-LGD"},
    {34, "我的战队-NV TS-EHOME VG-NEWBEE EG-RAVE IG-HELLRAISERS ASUS-ALLIANCE C9-NiP TE-LGD"},
    {35, "我的战队-RAVE EG-EHOME VG-NV TS-NEWBEE TE-HELLRAISERS C9-ALLIANCE ASUS-NiP IG-LGD"},
    {36, "我的战队-NEWBEE VG-NV EG-EHOME TS-RAVE C9-HELLRAISERS TE-ALLIANCE IG-NiP ASUS-LGD"},
};

TEST_F(EngineTest, FixtureTableIsTheDrawnUpOneRoundByRound) {
    // Nine cup rounds and fifteen group rounds.
    ASSERT_EQ(std::size(kDrawnUpRounds), 24u);
    for (const auto& [week, drawn] : kDrawnUpRounds) {
        const Round* r = fixtures::roundOfWeek(week);
        ASSERT_NE(r, nullptr) << week;
        // The same index means different teams in the two lists: 1 is VG.P in the cup and EHOME in
        // the group stage. The week decides which list the round's numbers belong to.
        const Value& teams = week <= 18 ? index::lsJBa : index::lsJBb;
        std::string got;
        for (const auto& p : r->pairings) {
            if (!got.empty()) got += " ";
            got += teams.at(static_cast<std::size_t>(p.left)).str() + "-" +
                   teams.at(static_cast<std::size_t>(p.right)).str();
        }
        // Compares the joined text, so the order of the pairings and the side of each team count
        // too. Both matter, as a script names winners by pairing and side.
        EXPECT_EQ(got, drawn) << "week " << week;
    }
    EXPECT_EQ(fixtures::allRounds().size(), 24u) << "no round beyond the two tables";
}

// The playoff list for each group place, as drawn up: final-table places, first to last.
TEST_F(EngineTest, PlayoffListOfEveryPlace) {
    // Indexed by place, with an empty entry for 0. Each list is as long as that place has playoff
    // weeks: four names for place 1 (weeks 47 to 50), seven for place 7 (weeks 44 to 50).
    const std::vector<int> drawn[] = {{},
                                      {5, 4, 3, 2},
                                      {5, 4, 3, 1},
                                      {6, 5, 4, 2, 1},
                                      {6, 5, 3, 2, 1},
                                      {7, 6, 4, 3, 2, 1},
                                      {7, 5, 4, 3, 2, 1},
                                      {10, 6, 5, 4, 3, 2, 1},
                                      {9, 6, 5, 4, 3, 2, 1},
                                      {8, 6, 5, 4, 3, 2, 1},
                                      {7, 6, 5, 4, 3, 2, 1}};
    continueIntoHub();
    for (int place = 1; place <= 10; ++place) {
        SCOPED_TRACE(place);
        // Names that carry their own place, so a wrong list shows at once which place was taken.
        for (int i = 1; i <= 10; ++i) index::pm[i] = "P" + std::to_string(i);
        index::tidsArr = Value::list();
        const auto commits = index::kksa->commits();
        hub().tidsFun(place);
        Value want = Value::list();
        for (int p : drawn[place]) want.push("P" + std::to_string(p));
        EXPECT_EQ(index::tidsArr, want);
        EXPECT_EQ(index::jhspm, place);
        // The key already reads back the new list although nothing has been flushed: tidsFun only
        // sets the keys and leaves the flush to its caller, which keeps the stage's end to a
        // single flush.
        EXPECT_EQ(index::kksa->get("tidsarr"), want);
        EXPECT_EQ(index::kksa->get("jhspm"), Value(place));
        EXPECT_EQ(index::kksa->commits(), commits) << "stored with the group's end, not alone";
    }
}

struct PointsCase {
    int week;
    // Results of pairings 2 to 8, 1 for the left team. Pairing 1 is the user's own and is not
    // scripted here.
    std::array<int, 7> others;
    std::vector<std::pair<const char*, int>> gains;  // group team and its points after the round
};

class RoundPoints : public EngineTest, public ::testing::WithParamInterface<PointsCase> {};

TEST_P(RoundPoints, FromTheFixtureTable) {
    const auto c = GetParam();
    testing::saveKeys({{"dqz", c.week}, {"sj", 1}});
    continueIntoHub();
    d.tap("GAME.xlan");
    d.tap("GAME.BLDZ");
    // The user loses in each case, so the user's opponent gains a point as well: ASUS in week 26,
    // EHOME in 33, NV in 34.
    testing::playCareerMatch(d, false, testing::RoundScript{c.others, 1});
    d.frames(2);
    for (auto [team, pts] : c.gains) {
        int i = index::lsJBb.indexOf(Value(team));
        EXPECT_EQ(index::zdjf[i + 1], pts) << team;
        EXPECT_EQ(index::kksa->get("zdjf" + std::to_string(i + 1)).num(), pts) << team;
    }
}

// In week 26 pairings 6 and 7 are VG-C9 and EG-C9. All ones give VG and EG a point each; all zeros
// give C9 two points from a single round. In week 34 the fourth entry is pairing 5,
// IG-HELLRAISERS, so changing it alone moves the point from one to the other.
INSTANTIATE_TEST_SUITE_P(
    Weeks, RoundPoints,
    ::testing::Values(
        PointsCase{26, {1, 1, 1, 1, 1, 1, 1}, {{"VG", 1}, {"EG", 1}, {"C9", 0}, {"ASUS", 1}}},
        PointsCase{26, {0, 0, 0, 0, 0, 0, 0}, {{"C9", 2}, {"VG", 0}, {"EG", 0}, {"TE", 0}}},
        PointsCase{33, {1, 0, 0, 0, 0, 0, 0}, {{"TS", 1}, {"NV", 0}, {"EHOME", 1}}},
        PointsCase{34, {0, 0, 0, 0, 0, 0, 0}, {{"HELLRAISERS", 1}, {"IG", 0}, {"NV", 1}}},
        PointsCase{34, {0, 0, 0, 1, 0, 0, 0}, {{"IG", 1}, {"HELLRAISERS", 0}}}));

struct FansCase {
    int fans;
    bool won;
    int change;
    int after;
};

class BoardFans : public EngineTest, public ::testing::WithParamInterface<FansCase> {};

TEST_P(BoardFans, OnTheBoardsFirstFrame) {
    const auto c = GetParam();
    testing::saveKeys({{"dqz", 4}, {"fssl", c.fans}});
    continueIntoHub();
    testing::playCareerMatch(d, c.won, testing::RoundScript{{1, 0, 1, 0, 1, 0, 1}, c.change});
    // This frame's refresh puts up the board; the board itself changes the fans a frame later, on
    // its first own frame. The label follows only with a further refresh, hence the longer wait
    // below.
    d.frames(1);
    EXPECT_EQ(index::fssl, c.fans) << "not before its first frame";
    d.frames(1);
    EXPECT_EQ(index::fssl, c.after);
    EXPECT_EQ(index::kksa->get("fssl").num(), c.after);
    d.advance(1.1);
    EXPECT_EQ(hub().fstext->text, "粉丝数量：" + std::to_string(c.after) + "人");
}

// A loss never takes the count below zero: 100 - 300 and 100 - 100 both end at 0, while 500 - 1
// gives 499.
INSTANTIATE_TEST_SUITE_P(Changes, BoardFans,
                         ::testing::Values(FansCase{100, false, 300, 0},
                                           FansCase{100, false, 100, 0},
                                           FansCase{500, false, 1, 499},
                                           FansCase{0, true, 500, 500},
                                           FansCase{2000000, true, 250, 2000250}));

TEST_F(EngineTest, BoardMarksBesideTheWinningTeams) {
    for (int week : {4, 24}) {
        testing::saveKeys({{"dqz", week}, {"sj", week < 20 ? 0 : 1}});
        continueIntoHub();
        testing::playCareerMatch(d, true, testing::RoundScript{{0, 1, 0, 1, 0, 1, 0}, 1});
        d.frames(2);
        auto* board = d.get<BLDZA>("GAME.BLDZA");
        ASSERT_NE(board, nullptr);
        const int marks = week < 20 ? 5 : 8;
        EXPECT_EQ(board->marks(), marks);
        int shown = 0;
        // Counts the children whose name begins with "who", so the marks really attached to the
        // board are compared with the number it reports.
        for (const auto& c : board->children()) shown += c->name.rfind("who", 0) == 0;
        EXPECT_EQ(shown, marks);
        EXPECT_EQ(board->who[1]->x, BLDZA::markX(true));
        EXPECT_EQ(board->who[2]->x, BLDZA::markX(false));
        EXPECT_EQ(board->who[3]->x, BLDZA::markX(true)) << "a won pairing 3: beside its left team";
        // Each mark stands on its own row: its middle inside the row's team box, on no other.
        for (int k = 1; k <= marks; ++k) {
            const TextField& row = board->text("a" + std::to_string(k));
            auto b = board->who[k]->localBounds();
            ASSERT_TRUE(b.has_value());
            // The bounds are relative to the mark's own origin, so its y is added. A mark at y 100
            // whose bounds start at -10 and are 20 high has its middle at 100.
            const double middle = board->who[k]->y + b->y + b->h / 2;
            EXPECT_GE(middle, row.y) << k;
            EXPECT_LE(middle, row.y + row.height) << k;
        }
        EXPECT_EQ(d.visible("GAME.BLDZA.a8"), marks == 8);
        EXPECT_EQ(d.text("GAME.BLDZA.b1"), week < 20 ? "VG.P" : "EG");
    }
}

TEST_F(EngineTest, ResultsBoardAfterTheCupsLastRoundThenItsNotice) {
    testing::saveKeys({{"dqz", 18}, {"zdjf10", 8}, {"zdjf2", 8}});
    continueIntoHub();
    testing::playCareerMatch(d, true, testing::RoundScript{{0, 0, 0, 0, 0, 0, 0}, 1});
    // The week has already moved to 19 in this frame, so the board must take the round of the week
    // before. The notice comes later, which leaves the board alone on the screen first.
    d.frames(1);
    EXPECT_EQ(d.text("GAME.BLDZA.b1"), "EP") << "week 19 shows the week-18 round";
    EXPECT_FALSE(d.visible("GAME.GGB"));
    EXPECT_EQ(stageEndFlushes(), 1u) << "the cup's end is saved in one flush";
    EXPECT_TRUE(d.visible("GAME.GGB"));
    EXPECT_EQ(hub().children().back(), hub().ggb) << "the notice over the board";
}

TEST_F(EngineTest, TheGroupStagesEndIsSavedInOneFlush) {
    // With 30 points saved and one more won the user is far ahead, so the group stage surely ends
    // with a place and a move to another stage.
    testing::saveKeys({{"dqz", season::kGroupLastWeek}, {"sj", 1}, {"zdjf16", 30}});
    continueIntoHub();
    testing::playCareerMatch(d, true, testing::RoundScript{{0, 0, 0, 0, 0, 0, 0}, 1});
    d.frames(1);
    ASSERT_FALSE(d.visible("GAME.GGB"));
    EXPECT_EQ(stageEndFlushes(), 1u);
    ASSERT_TRUE(d.visible("GAME.GGB"));
    EXPECT_EQ(index::kksa->get("sj").toInt(), index::sj) << "the stage it moved to, saved";
}

TEST_F(EngineTest, EqualPointsPutTheUsersTeamFirst) {
    // The cup's last round leaves the user level with VG.P at the top: the user wins the cup.
    testing::saveKeys({{"dqz", 18}, {"zdjf10", 8}, {"zdjf2", 9}});
    continueIntoHub();
    // VG.P loses pairing 3 to TONGFU and stays at 9, while the user goes from 8 to 9. On equal
    // points the later entry of the list stands higher, and the user is last in it.
    testing::playCareerMatch(d, true,
                             testing::RoundScript{{0, 0, 0, 0, 0, 0, 0}, 1});  // VG.P loses to EP
    d.advance(1.2);
    EXPECT_EQ(index::sj, 1);
    // A new career's funds of 25, 1 for the won match and 10 for the cup.
    EXPECT_EQ(index::zhiji, 25 + 1 + 10) << "the cup winner's prize";
}

class StandingsTest : public EngineTest {
  protected:
    lspm& cup() { return *hub().jfb1; }
    lspmz& group() { return *hub().jfb2; }
    // Reads the texts the table shows, not the points behind them, so a test sees when the table
    // is brought up to date.
    std::string row(StandingsTable& t, int k) {
        return t.name(k) + ":" + t.text("jifen" + std::to_string(k)).text;
    }
};

TEST_F(StandingsTest, AllZeroListsTheTeamsInTheFixedTieOrder) {
    continueIntoHub();
    // With all points equal this is the cup list read backwards, since a later entry wins a tie.
    const char* expected[] = {"我的战队", "EP",     "IMG", "MVP",  "OB",
                              "CDEC",     "TONGFU", "HGT", "VG.P", "DK"};
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(row(cup(), k), std::string(expected[k - 1]) + ":0");
}

TEST_F(StandingsTest, HighestFirstAndChangesShowFromTheNextFrame) {
    continueIntoHub();
    index::zdjf[1] = 3;
    index::zdjf[10] = 5;
    EXPECT_EQ(row(cup(), 1), "我的战队:0") << "the same step still shows the previous table";
    d.frames(1);
    EXPECT_EQ(row(cup(), 1), "我的战队:5");
    EXPECT_EQ(row(cup(), 2), "DK:3");
    EXPECT_EQ(row(cup(), 3), "EP:0");
    // Both tables rank the same ten cup teams in stage 0, which leaves the group table's last six
    // rows without a name or points.
    EXPECT_EQ(row(group(), 2), "DK:3") << "stage 0: the group table shows the cup";
    EXPECT_EQ(row(group(), 11), ":") << "rows 11-16 as drawn";
}

TEST_F(StandingsTest, GroupStageRanksSixteenAndKeepsItsTableAfterwards) {
    testing::saveKeys({{"sj", 1}, {"dqz", 30}, {"zdjf16", 6}, {"zdjf15", 7}, {"zdjf1", 6}});
    continueIntoHub();
    EXPECT_TRUE(hub().jfb2->visible);
    EXPECT_FALSE(hub().jfb1->visible);
    EXPECT_EQ(row(group(), 1), "TS:7");
    // The user and NV both have 6 points; the user is last in the list and NV first, so the user
    // stands above. Among the teams at 0, EHOME is the earliest and ends in row 16.
    EXPECT_EQ(row(group(), 2), "我的战队:6");
    EXPECT_EQ(row(group(), 3), "NV:6");
    EXPECT_EQ(row(group(), 16), "EHOME:0");
    EXPECT_EQ(row(cup(), 1), "DK:6") << "the cup table ranks the cup's names by zdjf1..10";
    // Points are cleared after the group stage, yet the player should still see its final table.
    // Stage 2 must therefore stop the table from following zdjf.
    index::sj = 2;
    index::zdjf[1] = 0;
    index::zdjf[15] = 0;
    d.frames(3);
    EXPECT_EQ(row(group(), 1), "TS:7") << "stages 2 and 3 keep the last texts";
    GAME::newxs = 1;
    d.frames(1);
    EXPECT_TRUE(hub().jfb2->visible) << "stage 2 leaves the visibility as it was";
}

}  // namespace
}  // namespace wexo
