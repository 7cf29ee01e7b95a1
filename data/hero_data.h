// The hero table's data, written by tools/gen_content.py; read through data/heroes.h.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "data/heroes.h"

namespace wexo::herodata {

inline constexpr std::size_t kHeroCount = 105;

// The pools' names joined in declared order, and their entries in the same order.
extern const std::array<std::string_view, kHeroCount> kHeroNames;
extern const std::array<HeroEntry, kHeroCount> kHeroTable;

}  // namespace wexo::herodata
