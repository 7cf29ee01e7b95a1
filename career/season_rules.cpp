// The week rules of a season.
#include "career/index.h"
#include "career/season.h"

namespace wexo::season {

// Works out the season's calendar from the week, the run flag and the group place, taking
// opponents' names from index's lists and the playoff list.
int firstPlayoffWeek(int place) {
    if (place == 1 || place == 2) return 47;
    if (place == 3 || place == 4) return 46;
    if (place == 5 || place == 6) return 45;
    if (place >= 7 && place <= 10) return 44;
    return 0;
}

bool isMatchWeek(int dqz, int tijs, int jhspm) {
    if (dqz % 2 == 0 && dqz >= 2 && dqz <= kCupLastWeek) return true;
    if (dqz >= kGroupFirstWeek && dqz <= kGroupLastWeek) return true;
    int first = firstPlayoffWeek(jhspm);
    // The place must be tested on its own: without one, first is 0 and every week up to 50 would
    // pass as a playoff week.
    return tijs == 0 && first != 0 && dqz >= first && dqz <= kLastPlayoffWeek;
}

std::optional<std::string> nextOpponent(int dqz, int tijs, const Value& tidsArr) {
    // Week 2 gives 3 / 2 - 1 = 0, weeks 3 and 4 both give 1, so an odd week already names the next
    // cup match's opponent.
    if (dqz >= 2 && dqz <= kCupLastWeek) return index::lsJBa.at((dqz + 1) / 2 - 1).str();
    if (dqz > kCupLastWeek && dqz < kGroupFirstWeek) return index::lsJBb.at(0).str();
    if (dqz >= kGroupFirstWeek && dqz <= kGroupLastWeek)
        return index::lsJBb.at(dqz - kGroupFirstWeek).str();
    if (dqz >= kAfterGroupWeek && tijs == 0) {
        Value next = tidsArr.at(0);
        if (next.isString()) return next.str();
    }
    return std::nullopt;
}

}  // namespace wexo::season
