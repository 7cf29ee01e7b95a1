// The player ranks: their badge frames and the rank-up ladder.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/value.h"

namespace wexo {

struct RankStep {
    std::string_view name;  // the rank
    int badgeFrame;         // frame of the card's badge `nml`
    int drawRange;          // a rank-up card succeeds when a draw 1..drawRange gives 1; 0: never
    int gain;               // each attribute rises by this on success
};

inline constexpr std::array<RankStep, 5> kRanks = {{
    {"青铜", 1, 1, 1},
    {"白银", 2, 2, 2},
    {"黄金", 3, 4, 4},
    {"白金", 4, 10, 8},
    {"钻石", 5, 0, 0},
}};

inline constexpr std::string_view kFirstRank = "青铜";

// The step of a rank text; none for any other text.
inline const RankStep* rankStep(std::string_view rank) {
    for (const auto& r : kRanks)
        if (r.name == rank) return &r;
    return nullptr;
}

// The rank after `rank`; none for the top rank and for any other text.
inline std::optional<std::string_view> nextRank(std::string_view rank) {
    for (std::size_t i = 0; i + 1 < kRanks.size(); ++i)
        if (kRanks[i].name == rank) return kRanks[i + 1].name;
    return std::nullopt;
}

// Badge frame of a rank read from `herodjArr`; none when the entry is missing or no rank.
inline std::optional<int> badgeFrame(const Value& rank) {
    if (!rank.isString()) return std::nullopt;
    if (const RankStep* r = rankStep(rank.str())) return r->badgeFrame;
    return std::nullopt;
}

}  // namespace wexo
