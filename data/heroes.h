// The hero table (105 heroes keyed by name) and the five hero pools by position.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace wexo {

// The personal roles a hero may suit.
inline constexpr std::array<std::string_view, 6> kRoleWords = {"成为核心", "先手击杀", "后手掩护",
                                                               "团战",     "推进",     "保护核心"};

inline constexpr std::array<std::size_t, 5> kHeroPoolSizes = {29, 25, 22, 17, 12};

struct HeroEntry {
    std::string_view name;
    int sm;                                 // life
    int sh;                                 // damage
    int xdl;                                // points
    std::array<std::string_view, 4> jnArr;  // skills
    std::array<int, 4> jnbdArr;             // 1 passive, 0 used by the hero, per skill
    std::array<std::string_view, 5> zbArr;  // items
    std::array<std::string_view, 4> zsArr;  // 1 to 4 suited roles, then empty
    std::array<std::string_view, 4> xsArr;  // related heroes
    std::array<std::string_view, 4> hpArr;  // heroes that counter this one

    std::span<const std::string_view> roles() const;
};

// The entry of a hero name, compared as exact text; nullptr for any other text.
const HeroEntry* heroEntry(std::string_view name);

// All 105 entries in pool order.
std::span<const HeroEntry> heroTable();

// The declared names of pool k (1..5, the playing position); empty for any other k.
std::span<const std::string_view> heroPool(int k);

// All 105 names: pool 1, then pools 2 to 5, in declared order.
std::span<const std::string_view> allHeroNames();

}  // namespace wexo
