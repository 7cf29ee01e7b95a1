// The match screen's and training's hand-over to the hub, played through the real screens.
#include "support/career_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/index.h"
#include "hub/hub.h"
#include "platform/runtime.h"
#include "screens/match/career_match.h"
#include "screens/squad/training.h"

namespace wexo::testing {

void runMatchToResult(Driver& d, bool won) {
    auto* match = d.get<BISHAI>("GAME.BISHAI");
    ASSERT_NE(match, nullptr) << "no match screen";
    ASSERT_TRUE(d.pilot().startMatch());
    // The next tick decides: its minute passes any end minute, the leads give test 1 or 4.
    match->st.Zzdhh = 100;
    match->st.Zjyc = match->st.Zjjc = won ? 5000 : -5000;
    for (int f = 0; f < 200 && !match->ended(); ++f) d.frames(1);
    ASSERT_TRUE(match->ended());
    d.advance(MatchScreen::kResultDelay + 0.05);
    ASSERT_TRUE(d.visible("GAME.BISHAI.jieguo"));
}

void playCareerMatch(Driver& d, bool won, std::optional<RoundScript> round) {
    if (!d.find("GAME.BISHAI")) d.tap("GAME.xlan");
    runMatchToResult(d, won);
    if (round) scriptRound(round->others, round->fans);
    EXPECT_TRUE(d.pilot().closeResult()) << "the match screen closed";
}

void finishTraining() {
    // The training screen's own end, so the week's end is exactly what a real training does.
    auto training = std::make_shared<XLZR>();
    training->jiesFun();
}

void scriptRound(const std::array<int, 7>& others, int fans) {
    std::vector<double> values;
    for (int v : others) values.push_back(v == 1 ? 0.75 : 0.25);
    values.push_back((fans - 0.5) / 500.0);
    rng().script(std::move(values));
}

}  // namespace wexo::testing
