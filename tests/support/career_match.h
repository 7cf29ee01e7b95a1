// The match screen's and training's hand-over to the hub, played as a user would, with a
// scripted result.
#pragma once

#include <array>
#include <optional>

#include "support/driver.h"

namespace wexo::testing {

// The draws of the round after the match: pairings 2..8 (1: the left team wins), then the
// results board's change of fans (1..500).
struct RoundScript {
    std::array<int, 7> others;
    int fans = 1;
};

// Plays the week's match through the real screen: the hub's match button (unless the screen is
// already up), the pairings board, the intro, the summary and the start button; then the leads
// are set so that the verdict goes `won`'s way (test 1 or test 4) and the match is run to its
// result, the round is scripted and the result's button is pressed. The hub's refresh answers on
// the next frame.
void playCareerMatch(Driver& d, bool won, std::optional<RoundScript> round = std::nullopt);

// Runs a match screen that is on show to its result popup, with the leads set as `won` says.
void runMatchToResult(Driver& d, bool won);

// What training does at its end: the refresh request, then the week advanced and saved, or in
// week 52 the season reset.
void finishTraining();

// Scripts the random source for the next round.
void scriptRound(const std::array<int, 7>& others, int fans);

}  // namespace wexo::testing
