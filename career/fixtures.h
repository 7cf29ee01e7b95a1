// The fixture table of the cup and the group stage.
#pragma once

#include <span>
#include <vector>

#include "platform/value.h"

namespace wexo {

// One pairing: indices into the round's team list (lsJBa for the cup, lsJBb for the group);
// the left team gains the point when its `bsjg` is 1.
struct Pairing {
    int left = 0;
    int right = 0;
};

struct Round {
    int week = 0;  // the match week: 2, 4, .., 18 (cup) or 22..36 (group)
    bool cup = false;
    std::vector<Pairing> pairings;  // pairing 1 is the user's match, the user on the left
    const Value& teams() const;     // lsJBa or lsJBb
};

namespace fixtures {

inline constexpr int kCupPairings = 5;
inline constexpr int kGroupPairings = 8;

// Every round of the table, the nine cup rounds first.
std::span<const Round> allRounds();
// The round played in match week `week`; null for any other week.
const Round* roundOfWeek(int week);
// The round whose points the refresh adds at week `dqz`: the cup round of week dqz-1 at
// dqz 3, 5, .., 19, the group round of week dqz-1 at dqz 23..37; null otherwise.
const Round* pointsRound(int dqz);
// The round the results board shows at week `dqz`: the cup round of the pair of weeks 2-3, 4-5,
// .., 18-19, the group round of week dqz-1 at dqz 23..37; null otherwise.
const Round* resultsRound(int dqz);

}  // namespace fixtures

}  // namespace wexo
