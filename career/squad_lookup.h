// The user's squad records (index::heroArr) found by a card's handle, for every match piece.
#pragma once

#include <string_view>

#include "platform/value.h"

namespace wexo {

// Whether a squad record bears `handle`: an empty handle is a card without a player and finds
// nobody; a record whose `namea` is not text bears no handle.
bool bearsHandle(const Value& rec, std::string_view handle);
// The roster slot (0-based) of the first squad record that bears `handle`; -1 when none does.
int squadSlot(std::string_view handle);
// That slot's record; undefined when there is none.
Value squadRecord(std::string_view handle);

}  // namespace wexo
