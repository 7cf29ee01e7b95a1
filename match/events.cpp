// TEMPORARY stand-in for the event resolver, replaced whole by the real one: it takes the
// swing draw, writes an empty line, adds no weight and hands back to the tick.
#include "match/events.h"

#include "platform/runtime.h"

namespace wexo {

void t5Fun(MatchState& st, const MatchVariant&, int, int, int, int, int) {
    const int r = rng().draw(99);
    if (st.notes) st.notes->draws.push_back(r);
    st.zkuangStr.clear();
    if (st.replay) st.replay();
}

}  // namespace wexo
