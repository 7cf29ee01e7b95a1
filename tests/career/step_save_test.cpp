// A step and what it pays for or decides are saved together: a restart at any instant after a
// career match's close finds the round's points, the stage's end they leave due and the
// playoff's pay in the save, and a stage's end runs once, after the restart too.
#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <string>

#include "career/index.h"
#include "hub/hub.h"
#include "support/career_match.h"
#include "support/game_driver.h"

namespace wexo {
namespace {

using testing::GameDriver;

constexpr const char* kCupWon =
    "恭喜你在W2CJ杯中夺冠，夺得冠军奖金10万元，并且增加工资上限2万元。请在“查看赛程”中查看你下一步"
    "的赛事安排。";
constexpr const char* kGroupFirst =
    "恭喜你在TI小组赛中夺得第1名，已经进入胜者组。请在“查看赛程”中查看你下一步的赛事安排。";

// Where the process stops: just after the match's close (its refresh not yet run), or just
// after the refresh that showed the results board (the stage's end a second away).
enum class Stop { AfterTheClose, AfterTheRefresh };

struct RoundEndCase {
    const char* name;
    int week;  // the match week
    int sj;
    double zdjfUser;  // the user's points before the round (zdjf10 in the cup, zdjf16 after)
    bool won;
    // What the save then holds, as the uninterrupted week leaves it.
    int sjAfter;
    double zhijiAfter, gongziAfter;
    double pointsAfter;  // the sum of all sixteen
    int jhspmAfter, tijsAfter;
    const char* notice;  // the stage's end's notice, shown after the restart too
};

// Funds 10 and wage room 3 before each round; a won match pays 1.
const RoundEndCase kRoundEnds[] = {
    // Five pairings, one point each; no stage ends.
    {"CupRound", 2, 0, 0, true, 0, 11, 3, 5, 0, 0, nullptr},
    // The user's 9 points top the cup: 10 and 2 of wage room; the cup's points start again.
    {"CupsLastRound", 18, 0, 8, true, 1, 21, 5, 0, 0, 0, kCupWon},
    // First of sixteen: 30 and 10, the winners' bracket; the group's points stay.
    {"GroupsLastRound", 36, 1, 30, true, 2, 41, 13, 31 + 7, 1, 0, kGroupFirst},
    // Place 7 loses its first playoff match (week 44): 30 and 10, the run over.
    {"LostPlayoffRound", 44, 3, 0, false, 3, 40, 13, 0, 7, 1, nullptr},
};

void PrintTo(const RoundEndCase& c, std::ostream* os) {
    *os << c.name;
}
void PrintTo(Stop s, std::ostream* os) {
    *os << (s == Stop::AfterTheClose ? "after the close" : "after the refresh");
}

class StepSave : public ::testing::TestWithParam<std::tuple<RoundEndCase, Stop>> {
  protected:
    GameDriver d{3};
    void SetUp() override {
        d.launch();
        testing::saveKeys({{"heroarr", testing::fiveRecords()},
                           {"gamedyc", 1},
                           {"zdmc", "闪电战队"},
                           {"zrArr", Value::list({"a"})},
                           {"zhiji", 10},
                           {"gongzi", 3}});
    }
    void continueIntoHub() {
        d.restart();
        d.frames(1);
        d.tap("dq");
        d.advance(0.25);
        d.advance(4.5);  // the delayed start, the first refresh and a stage's end it finds due
    }
    static double pointsSum() { return std::accumulate(index::zdjf + 1, index::zdjf + 17, 0.0); }
};

TEST_P(StepSave, ARestartAfterTheCloseKeepsWhatTheRoundDecided) {
    const auto& [c, stop] = GetParam();
    testing::saveKeys({{"dqz", c.week}, {"sj", c.sj}});
    if (c.week < 37) {
        testing::saveKeys({{c.sj == 0 ? "zdjf10" : "zdjf16", c.zdjfUser}});
    } else {
        const char* table[] = {"TS", "IG",       "VG", "EG",  "ASUS",
                               "C9", "我的战队", "TE", "LGD", "NiP"};
        for (int k = 1; k <= 10; ++k) index::kksa->set("pm" + std::to_string(k), table[k - 1]);
        testing::saveKeys({{"jhspm", 7},
                           {"tidsarr", Value::list({"NiP", "C9", "ASUS", "EG", "VG", "IG", "TS"})},
                           {"dsint", 120}});
    }
    continueIntoHub();
    // Every other pairing to its right team: the user's points top any table.
    testing::playCareerMatch(d, c.won, testing::RoundScript{{0, 0, 0, 0, 0, 0, 0}, 1});
    if (stop == Stop::AfterTheRefresh) {
        d.frames(1);
        ASSERT_TRUE(d.visible("GAME.BLDZA") || d.visible("GAME.GGB"));
    }

    continueIntoHub();
    EXPECT_EQ(index::dqz, c.week + 1);
    EXPECT_EQ(index::sj, c.sjAfter);
    EXPECT_EQ(index::zhiji, c.zhijiAfter);
    EXPECT_EQ(index::gongzi, c.gongziAfter);
    EXPECT_EQ(pointsSum(), c.pointsAfter);
    EXPECT_EQ(index::jhspm, c.jhspmAfter);
    EXPECT_EQ(index::tijs, c.tijsAfter);
    EXPECT_EQ(index::scjs, 0) << "no stage's end left due";
    if (c.notice) {
        ASSERT_TRUE(d.visible("GAME.GGB"));
        EXPECT_EQ(d.text("GAME.GGB.wz"), c.notice);
    }

    continueIntoHub();
    EXPECT_EQ(index::zhiji, c.zhijiAfter) << "paid once";
    EXPECT_EQ(index::gongzi, c.gongziAfter);
    EXPECT_EQ(index::sj, c.sjAfter);
    EXPECT_FALSE(d.visible("GAME.GGB")) << "the stage ended once";
}

INSTANTIATE_TEST_SUITE_P(RoundEnds, StepSave,
                         ::testing::Combine(::testing::ValuesIn(kRoundEnds),
                                            ::testing::Values(Stop::AfterTheClose,
                                                              Stop::AfterTheRefresh)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Stop::AfterTheClose
                                         ? "AfterTheClose"
                                         : "AfterTheRefresh");
                         });

}  // namespace
}  // namespace wexo
