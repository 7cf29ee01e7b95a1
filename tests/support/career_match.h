// Stand-ins for the screens that hand a week back to the hub: the end of a career match (its
// verdict, then the close of its result notice) and the end of a training.
#pragma once

#include <array>

namespace wexo::testing {

// What the match screen does at its end: `gameover` (prize, playoff list, week, pointer), then
// `guanbiFun` (results, streaks, the round's other pairings drawn from the random source, the
// kind of match, and the refresh request last). The match's keys are flushed once, at the close.
void finishCareerMatch(bool won);

// What training does at its end: the refresh request, then the week advanced and saved, or in
// week 52 the season reset.
void finishTraining();

// Scripts the random source for the next round: pairings 2..8 as given (1: the left team wins),
// then the results board's change of fans (1..500).
void scriptRound(const std::array<int, 7>& others, int fans);

}  // namespace wexo::testing
