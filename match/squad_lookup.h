// The user's squad records (index::heroArr) found by a card's handle, for every match piece.
#pragma once

#include <string_view>

#include "platform/value.h"

namespace wexo {

// The roster slot (0-based) of the first squad record whose handle is `handle`; -1 when none
// does or the handle is empty (a card without a player).
int squadSlot(std::string_view handle);
// That slot's record; undefined when there is none.
Value squadRecord(std::string_view handle);

}  // namespace wexo
