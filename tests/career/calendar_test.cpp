// The season calendar: the grid's week kinds by group place, the week panel and its close.
#include <gtest/gtest.h>

#include <stdexcept>

#include "career/index.h"
#include "hub/calendar.h"
#include "hub/hub.h"
#include "support/game_driver.h"

namespace wexo {
namespace {

using testing::GameDriver;

// Each test gets its own driver and a fresh launch. Tests open the calendar through a prepared
// save, then read its cells directly or tap them by path.
class CalendarTest : public ::testing::Test {
  protected:
    GameDriver d;
    void SetUp() override { d.launch(); }
    // Saves a career with the given place, restarts so the game loads it, and goes through the hub
    // to the calendar. Callers wrap it in ASSERT_NO_FATAL_FAILURE, because a failed ASSERT in here
    // returns only from this helper and the test would run on.
    void openCalendar(int jhspm, int tijs = 0) {
        // The first pair names its type so that the loop can deduce the list's element type; the
        // bare braces after it convert to the same type.
        for (auto [k, v] : {std::pair<const char*, Value>{"heroarr", testing::fiveRecords()},
                            {"gamedyc", 1},
                            {"jhspm", jhspm},
                            {"tijs", tijs}})
            index::kksa->set(k, v);
        // Comes before the restart, so that the new run finds these values in the store.
        index::kksa->flush();
        d.restart();
        d.frames(1);
        d.tap("dq");
        d.advance(0.25);
        d.tap("GAME.ryan");
        ASSERT_TRUE(d.visible("GAME.CKSC"));
    }
    // A missing calendar fails this test alone (an exception), never the whole program.
    CKSC& calendar() {
        // A null from find stays null through the cast, so an absent calendar and an object of
        // another class both reach the throw. The lookup is done on each call, which lets a test
        // close and reopen the calendar.
        auto* c = dynamic_cast<CKSC*>(d.find("GAME.CKSC"));
        if (!c) throw std::runtime_error("the calendar is not open");
        return *c;
    }
    std::string cell(int n) { return "GAME.CKSC.week" + std::to_string(n); }
    // Week numbers of the grid that show as match weeks, each checked against its icon frame.
    std::vector<int> matchWeeks() {
        // Filled row by row, so the weeks come out ascending, as the expected list has them. The
        // hidden cells 53 and 54 are read too and must show as training.
        std::vector<int> out;
        for (const auto& row : calendar().Arr)
            for (const auto& c : row) {
                bool match = c->a1().text == "比赛";
                EXPECT_EQ(c->xx().currentFrame(), match ? 2 : 1) << "week " << c->Num;
                // Any text other than these two fails here instead of passing as a training week.
                EXPECT_EQ(c->a1().text, match ? "比赛" : "训练");
                if (match) out.push_back(c->Num);
            }
        return out;
    }
    // The expected match weeks: 9 even weeks, the 15 from 22 to 36, then `from` to 50. For 46 that
    // makes 9 + 15 + 5 = 29; for 0 it stays at 24.
    static std::vector<int> leagueWeeksAnd(int from) {
        std::vector<int> w = {2, 4, 6, 8, 10, 12, 14, 16, 18};
        for (int n = 22; n <= 36; ++n) w.push_back(n);
        // Testing `from` in the condition ends the loop at once for 0, which would otherwise add
        // the numbers 0 to 50.
        for (int n = from; from && n <= 50; ++n) w.push_back(n);
        return w;
    }
};

TEST_F(CalendarTest, GridOfFiftyFourCellsRowByRow) {
    ASSERT_NO_FATAL_FAILURE(openCalendar(0));
    auto& cal = calendar();
    // The sizes are asserted because the loops below index by them.
    ASSERT_EQ(cal.Arr.size(), 6u);
    for (std::size_t r = 0; r < 6; ++r) {
        ASSERT_EQ(cal.Arr[r].size(), 9u);
        for (std::size_t c = 0; c < 9; ++c) {
            const auto& cell = *cal.Arr[r][c];
            // Weeks count from 1 along each row: row 1, column 0 is week 10, and row 5, column 8
            // is week 54. Only those up to 52 may be visible.
            int n = static_cast<int>(r * 9 + c + 1);
            EXPECT_EQ(cell.Num, n);
            EXPECT_EQ(cell.a2().text, "第" + std::to_string(n) + "周");
            EXPECT_EQ(cell.visible, n < 53) << n;
        }
    }
    EXPECT_EQ(d.text("GAME.CKSC.gb.wz"), "关闭");
}

struct PlaceCase {
    int place;
    int firstPlayoffWeek;  // 0: none
};

// WithParamInterface adds the parameter alone, since CalendarTest already brings the
// ::testing::Test base.
class CalendarPlaces : public CalendarTest, public ::testing::WithParamInterface<PlaceCase> {};

// Only the tail of the list depends on the place: 3 gives weeks 46 to 50, while 11 gives none,
// just as 0 does.
TEST_P(CalendarPlaces, MatchWeeksFollowTheGroupPlace) {
    ASSERT_NO_FATAL_FAILURE(openCalendar(GetParam().place));
    EXPECT_EQ(matchWeeks(), leagueWeeksAnd(GetParam().firstPlayoffWeek));
}

// Place 0 is a season that ended in the group stage (the user not among the first ten).
INSTANTIATE_TEST_SUITE_P(Places, CalendarPlaces,
                         ::testing::Values(PlaceCase{0, 0}, PlaceCase{1, 47}, PlaceCase{2, 47},
                                           PlaceCase{3, 46}, PlaceCase{4, 46}, PlaceCase{5, 45},
                                           PlaceCase{6, 45}, PlaceCase{7, 44}, PlaceCase{10, 44},
                                           PlaceCase{11, 0}));

TEST_F(CalendarTest, AnEliminationStillShowsThePlacesPlayoffWeeks) {
    // With tijs at 1, place 3 must give the same weeks as it does in the table above with tijs at
    // 0.
    ASSERT_NO_FATAL_FAILURE(openCalendar(3, 1));
    EXPECT_EQ(matchWeeks(), leagueWeeksAnd(46));
}

// What the panel shows for a tapped week; `icon` is the frame its xx clip must stand on.
struct PanelCase {
    int week;
    const char* title;
    int icon;
    const char* text;
};

class CalendarPanel : public CalendarTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(CalendarPanel, TextsByTheWeekNumberAlone) {
    const auto c = GetParam();
    // At place 7 the grid marks week 44 as a match, yet the table below expects the training text
    // for it. That case shows that the panel does not follow the place.
    ASSERT_NO_FATAL_FAILURE(openCalendar(7));
    d.tap(cell(c.week));
    ASSERT_TRUE(d.visible("GAME.CKSC.RIZHI"));
    EXPECT_EQ(d.text("GAME.CKSC.RIZHI.a1"), c.title);
    EXPECT_EQ(d.text("GAME.CKSC.RIZHI.a2"), c.text);
    EXPECT_EQ(d.frame("GAME.CKSC.RIZHI.xx"), c.icon);
}

constexpr const char* kTrainingDay = "这一天是训练日，提升你的选手水平。";

// The weeks sit at the edges of the ranges: 22 and 36 open and close the group stage, 21 comes
// just before it, and 52 is the last visible cell.
INSTANTIATE_TEST_SUITE_P(
    Weeks, CalendarPanel,
    ::testing::Values(
        PanelCase{2, "W2CJ杯", 2,
                  "这一天是W2CJ杯比赛日，对手为 DK 战队，预选赛采用BO1比赛制，第一名进入TI正赛。"},
        PanelCase{14, "W2CJ杯", 2,
                  "这一天是W2CJ杯比赛日，对手为 MVP 战队，预选赛采用BO1比赛制，第一名进入TI正赛。"},
        PanelCase{22, "TI小组循环赛", 2,
                  "这一天是TI小组循环赛比赛日，对手为 NV "
                  "战队，小组赛采用BO1比赛制，前2名进入胜者组，3-10名进入败者组。"},
        PanelCase{36, "TI小组循环赛", 2,
                  "这一天是TI小组循环赛比赛日，对手为 TS "
                  "战队，小组赛采用BO1比赛制，前2名进入胜者组，3-10名进入败者组。"},
        PanelCase{1, "训练日", 1, kTrainingDay}, PanelCase{20, "训练日", 1, kTrainingDay},
        PanelCase{21, "训练日", 1, kTrainingDay}, PanelCase{44, "训练日", 1, kTrainingDay},
        PanelCase{52, "训练日", 1, kTrainingDay}));

TEST_F(CalendarTest, PanelSlidesInRestartsOnAnotherCellAndATapRemovesIt) {
    ASSERT_NO_FATAL_FAILURE(openCalendar(0));
    d.tap(cell(2));
    // This pointer is used until the panel is tapped away, so the test relies on the second cell
    // tap moving the same panel, not making a new one.
    auto* panel = d.find("GAME.CKSC.RIZHI");
    ASSERT_NE(panel, nullptr);
    EXPECT_GT(panel->x, CKSC::kPanelX);
    d.advance(0.2);
    double midway = panel->x;
    EXPECT_GT(midway, CKSC::kPanelX);
    d.tap(cell(1));  // left of the panel, still sliding
    EXPECT_GT(panel->x, midway) << "the slide starts again from off screen";
    EXPECT_EQ(d.text("GAME.CKSC.RIZHI.a1"), "训练日");
    d.advance(0.55);
    // Compared exactly, so the slide must end on kPanelX itself and not merely near it.
    EXPECT_EQ(panel->x, CKSC::kPanelX);
    auto& cal = calendar();
    EXPECT_EQ(cal.children().back().get(), panel) << "the panel is the topmost child";
    d.tap("GAME.CKSC.RIZHI");
    EXPECT_EQ(d.find("GAME.CKSC.RIZHI"), nullptr);
}

TEST_F(CalendarTest, HiddenCellsCannotBeTapped) {
    ASSERT_NO_FATAL_FAILURE(openCalendar(0));
    auto* c53 = d.find(cell(53));
    // The tap goes to a stage point inside the cell, so the hit test decides whether a hidden cell
    // takes it.
    Point p = c53->localToGlobal({64, 44});
    d.tapAt(p.x, p.y);
    EXPECT_EQ(d.find("GAME.CKSC.RIZHI"), nullptr);
}

TEST_F(CalendarTest, CloseRemovesTheCalendarAndEachOpeningReadsThePlaceAnew) {
    ASSERT_NO_FATAL_FAILURE(openCalendar(0));
    d.tap("GAME.CKSC.gb");
    EXPECT_EQ(d.find("GAME.CKSC"), nullptr);
    // Changed in memory only, without a save or restart: the second opening must read the current
    // value, and place 5 moves the first playoff week to 45.
    index::jhspm = 5;
    d.tap("GAME.ryan");
    EXPECT_EQ(matchWeeks(), leagueWeeksAnd(45));
}

}  // namespace
}  // namespace wexo
