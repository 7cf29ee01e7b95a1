// The resolution of one match event: its draws, the leads, the morale, the report line.
#pragma once

#include "match/match_state.h"

namespace wexo {

// Resolves one event of `kind` (1..20) for `side` (1: the top row acts, else the bottom row),
// with the actor's and the target's positions and the place (1..5). Sets st.zkuangStr, adds
// to st.dshl, changes the leads and morale, and calls st.replay() as its last step.
void t5Fun(MatchState& st, const MatchVariant& v, int kind, int side, int actor, int target,
           int place);

}  // namespace wexo
