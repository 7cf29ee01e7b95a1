// The user's squad records (index::heroArr) found by a card's handle, for every match piece, and
// the saved line-up's cards.
#pragma once

#include <string_view>

#include "platform/value.h"

namespace wexo {

class ZHK;
enum class PositionViews;

// The roster slot (0-based) of the first squad record whose handle is `handle`; -1 when none
// does. An empty handle is a card without a player and finds nobody; a record whose `namea` is
// not text bears no handle.
int squadSlot(std::string_view handle);
// That slot's record; undefined when there is none.
Value squadRecord(std::string_view handle);

// Which squad records a line-up card takes when two bear its handle (substitute cards repeat a
// retired player's): the first, as the line-up screen shows its player, or each in slot order,
// so that the last one's values stay on the card, as the match plays them.
enum class LineUpRecords { First, Every };

// The card of line-up position 0..4: the squad record whose handle the saved line-up
// (index::zrArr) holds there, copied on with GEITT in `views`, by the same checks as squadSlot.
// Returns the slot of the record the card holds, -1 when none bears the handle (the card is left
// as it was).
int lineUpCard(ZHK& card, int position, PositionViews views, LineUpRecords which);

}  // namespace wexo
