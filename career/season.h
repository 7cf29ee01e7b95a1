// The week rules of a season: which weeks are match weeks, the playoff start by group place and
// the opponent that the hub's label names.
#pragma once

#include <optional>
#include <string>

#include "platform/value.h"

namespace wexo::season {

inline constexpr const char* kUserTeam = "我的战队";
inline constexpr int kCupLastWeek = 18;
inline constexpr int kGroupFirstWeek = 22;
inline constexpr int kGroupLastWeek = 36;
// The week after the group stage: its refresh scores the group's last round; from it on the
// playoff list names the next opponent and a match opens no pairings board.
inline constexpr int kAfterGroupWeek = kGroupLastWeek + 1;
// A refresh scores the round just played only below this week; a match in a week past it (and
// its close, once the week has moved on past it) counts as the playoff's.
inline constexpr int kRoundsEndWeek = kGroupLastWeek + 2;
inline constexpr int kLastPlayoffWeek = 50;
inline constexpr int kSeasonWeeks = 52;

// The first playoff week of a group place 1..10 (47, 46, 45 or 44); 0 for no place.
int firstPlayoffWeek(int place);

// The hub's rule: cup rounds in the even weeks up to 18, group rounds in 22..36, and the playoff
// from the place's first week to 50 while the run is open (`tijs` 0).
bool isMatchWeek(int dqz, int tijs, int jhspm);

// The name the next-opponent label shows in week `dqz`, or nothing when the label keeps its text.
// Weeks 19-21 name the first group opponent (lsJBb[0], whose players the pointer reaches after the
// nine cup matches); from kAfterGroupWeek the first name of the playoff list, and with no list, or
// once the run is over, the label keeps the last name it showed.
std::optional<std::string> nextOpponent(int dqz, int tijs, const Value& tidsArr);

}  // namespace wexo::season
