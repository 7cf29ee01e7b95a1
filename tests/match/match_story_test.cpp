// A new career's first match played whole, as the autoplay tool plays it.
#include <gtest/gtest.h>

#include "career/index.h"
#include "hub/hub.h"
#include "screens/match/career_match.h"
#include "support/game_driver.h"
#include "ui/card.h"

namespace wexo {
namespace {

// The callbacks check the match while it runs: each reported minute has to be later than the one
// before, starting above 0, and the verdict has to fall within minutes 45 to 76. The three counts
// are read once the match is over.
struct Counter : MatchTracer {
    int matches = 0, events = 0, verdicts = 0;
    int lastMinute = 0;
    void match(const MatchScreen&) override { ++matches; }
    void event(const MatchScreen&, const TickDraws& t, const EventNotes&) override {
        EXPECT_GT(t.minute, lastMinute);
        lastMinute = t.minute;
        ++events;
    }
    void verdict(const MatchScreen& m, const Verdict&) override {
        EXPECT_GE(m.st.Zzdhh, 45);
        EXPECT_LE(m.st.Zzdhh, 76);
        ++verdicts;
    }
};

TEST(MatchStory, NewCareersFirstMatchPlaysThePoolsFirstBlockToTheHubsRefresh) {
    testing::GameDriver d(11);
    d.launch();
    auto pilot = d.pilot();
    ASSERT_TRUE(pilot.newCareer("闪电战队", {1, 2, 3, 4, 5}));
    ASSERT_TRUE(pilot.saveLineUp());
    ASSERT_TRUE(pilot.playWeek());  // week 1: training
    ASSERT_EQ(index::dqz, 2);
    ASSERT_EQ(d.text("GAME.xlan.wz"), "比赛");

    Counter counter;
    // Installed before startMatch, so that callbacks from the opening of the match are counted as
    // well.
    MatchScreen::tracer = &counter;
    ASSERT_TRUE(pilot.startMatch());
    auto* m = d.get<BISHAI>("GAME.BISHAI");
    ASSERT_NE(m, nullptr);
    std::vector<Value> pool;
    for (std::size_t s = 0; s < 5; ++s) pool.push_back(index::zdArr.at(s));
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(m->st.B[i]->IDa, pool[i].toInt()) << "slot " << i;
    EXPECT_TRUE(pilot.waitForResult());
    // The winner and the funds are read while the result is still open; m points at the match
    // screen and is not used after closeResult.
    const bool won = m->st.whoy == 1;
    const double funds = index::zhiji;
    EXPECT_TRUE(pilot.closeResult());
    EXPECT_EQ(counter.matches, 1);
    EXPECT_EQ(counter.verdicts, 1);
    EXPECT_GE(counter.events, 14) << "at least 44 minutes in steps of 1 or 2, after minute 1";

    d.frames(1);
    EXPECT_EQ(GAME::bsjs, 0) << "the hub took the round";
    EXPECT_EQ(index::dqz, 3);
    EXPECT_EQ(index::kksa->get("dsint").toInt(), 5);
    // The sum is compared, not either counter alone, so the check holds for a win and for a loss.
    EXPECT_EQ(index::lxcc + index::lxbc, 1);
    EXPECT_EQ(index::kksa->get("scshu").toInt(), won ? 1 : 0);
    EXPECT_EQ(index::zhiji, funds);
    pilot.clearNotices();
    EXPECT_EQ(d.text("GAME.xlan.wz"), "训练");
}

}  // namespace
}  // namespace wexo
