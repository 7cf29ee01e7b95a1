// Bets placed between weeks of a new career, as the autoplay tool places them.
#include <gtest/gtest.h>

#include "career/index.h"
#include "screens/match/engine.h"
#include "screens/modes/watched_match.h"
#include "support/game_driver.h"

namespace wexo {
namespace {

// Places three bets and plays one week through the autoplay pilot, while a tracer sorts the match
// verdicts into watched and career ones. A watched win counts 1 whatever the stake, so after the
// bets the funds must equal the start plus the wins counted. No bet may move the week on.
struct Counter : MatchTracer {
    int watched = 0, career = 0, paid = 0;
    void verdict(const MatchScreen& m, const Verdict& v) override {
        if (dynamic_cast<const DCZJ*>(&m)) {
            ++watched;
            paid += v.won ? 1 : 0;
        } else {
            ++career;
        }
    }
};

TEST(BettingStory, BetsBetweenWeeksPayOnlyTheirPrizesAndShortFundsAreRefused) {
    testing::GameDriver d(19);
    d.launch();
    auto pilot = d.pilot();
    ASSERT_TRUE(pilot.newCareer("闪电战队", {1, 2, 3, 4, 5}));
    ASSERT_TRUE(pilot.saveLineUp());
    Counter counter;
    MatchScreen::tracer = &counter;
    using Bet = headless::Pilot::Bet;
    const double start = index::zhiji;
    ASSERT_GE(start, 5);
    for (auto [team, stake] : {std::pair{1, 1}, {2, 3}, {1, 2}})
        EXPECT_EQ(pilot.placeBet(team, stake), Bet::Placed);
    EXPECT_EQ(counter.watched, 3);
    EXPECT_EQ(counter.career, 0);
    EXPECT_EQ(index::zhiji, start + counter.paid);
    EXPECT_EQ(index::dqz, 1) << "no week passes";
    ASSERT_TRUE(pilot.playWeek());
    EXPECT_EQ(index::dqz, 2);

    // 4.9 lies just under the 5 asked for at the start. A refused bet opens no match and takes
    // nothing.
    index::zhiji = 4.9;
    EXPECT_EQ(pilot.placeBet(1, 1), Bet::Refused);
    EXPECT_EQ(counter.watched, 3);
    EXPECT_EQ(index::zhiji, 4.9);
}

}  // namespace
}  // namespace wexo
