// The event resolver: one match event's amounts, morale, flags and report line.
#pragma once

#include "screens/match/match_state.h"

namespace wexo {

// Resolves one event of the match in `st`, the variant `v` telling how the three matches
// differ. kind 1..20, side 1: the top row acts, any other: the bottom row; actor and target
// 1..5 on the acting and the other row; place 1..5. Sets zkuangStr (empty for a silent event),
// adds the line's weight to dshl and, as its last step in every case, calls st.replay.
// With st.notes set, appends every draw and what decided the event (the caller empties the
// notes between events when it wants one event's alone).
void t5Fun(MatchState& st, const MatchVariant& v, int kind, int side, int actor, int target,
           int place);

}  // namespace wexo
