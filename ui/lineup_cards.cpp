// The saved line-up's cards.
#include "ui/lineup_cards.h"

#include "career/index.h"
#include "career/squad_lookup.h"
#include "ui/card.h"

namespace wexo {

// Matches the handle saved for one line-up position against the squad in slot order, copies each
// bearer it accepts onto the card, and reports the last slot copied.
int lineUpCard(ZHK& card, int position, PositionViews views, LineUpRecords which) {
    if (position < 0) return -1;
    const Value handle = index::zrArr.at(static_cast<std::size_t>(position));
    if (!handle.isString()) return -1;
    int held = -1;
    for (std::size_t s = 0; s < index::heroArr.size(); ++s) {
        const Value rec = index::heroArr.at(s);
        if (!bearsHandle(rec, handle.str())) continue;
        GEITT(card, rec, handle.str(), position, views);
        held = static_cast<int>(s);
        // Without this break a second bearer overwrites the first: with bearers in slots 1 and 3,
        // Every returns 3.
        if (which == LineUpRecords::First) break;
    }
    return held;
}

}  // namespace wexo
