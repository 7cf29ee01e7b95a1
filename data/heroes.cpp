// The hero table: look-up by exact name and the declared pools.
#include "data/heroes.h"

#include <algorithm>
#include <numeric>

#include "data/hero_data.h"

namespace wexo {

namespace {

// Entry indices sorted by name, for a binary search by exact text.
const std::array<std::size_t, herodata::kHeroCount>& byName() {
    // Sorted once, on the first call, and kept for later look-ups. Sorting indices leaves the
    // table itself in declared order, which the pools depend on.
    static const auto order = [] {
        std::array<std::size_t, herodata::kHeroCount> o{};
        std::iota(o.begin(), o.end(), std::size_t{0});
        std::sort(o.begin(), o.end(), [](std::size_t a, std::size_t b) {
            return herodata::kHeroTable[a].name < herodata::kHeroTable[b].name;
        });
        return o;
    }();
    return order;
}

}  // namespace

std::span<const std::string_view> HeroEntry::roles() const {
    std::size_t n = 0;
    while (n < zsArr.size() && !zsArr[n].empty()) ++n;
    // The roles end at the first empty entry, so one placed after a gap is not seen. The span
    // views zsArr's own storage and copies nothing.
    return {zsArr.data(), n};
}

const HeroEntry* heroEntry(std::string_view name) {
    const auto& order = byName();
    auto it = std::lower_bound(
        order.begin(), order.end(), name,
        [](std::size_t i, std::string_view n) { return herodata::kHeroTable[i].name < n; });
    // lower_bound stops at the first name not less than the wanted one, which may be another
    // hero's, so equality is checked too.
    if (it == order.end() || herodata::kHeroTable[*it].name != name) return nullptr;
    return &herodata::kHeroTable[*it];
}

std::span<const HeroEntry> heroTable() {
    return herodata::kHeroTable;
}

std::span<const std::string_view> heroPool(int k) {
    if (k < 1 || k > static_cast<int>(kHeroPoolSizes.size())) return {};
    std::size_t start = 0;
    // Pool k starts after pools 1 to k - 1: for k = 3 the start is the first two sizes added, for
    // k = 1 it is 0.
    for (int i = 1; i < k; ++i) start += kHeroPoolSizes[static_cast<std::size_t>(i - 1)];
    return allHeroNames().subspan(start, kHeroPoolSizes[static_cast<std::size_t>(k - 1)]);
}

std::span<const std::string_view> allHeroNames() {
    return herodata::kHeroNames;
}

}  // namespace wexo
