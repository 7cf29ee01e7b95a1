// The saved line-up's cards: each position's card from the squad record whose handle the
// line-up holds there.
#pragma once

namespace wexo {

class ZHK;
enum class PositionViews;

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
