// The stored roster rows, written by tools/gen_content.py; read through data/roster.h.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "data/roster.h"

namespace wexo::rosterdata {

inline constexpr std::size_t kStoredRowCount = 132;

// Cards 1..131 in order, then 153. The substitutes 151, 152, 154, 155 and 156 are derived.
extern const std::array<RosterRow, kStoredRowCount> kStoredRows;
// Card 156 is card 130 under a handle of its own.
extern const std::string_view kHandle156;

}  // namespace wexo::rosterdata
