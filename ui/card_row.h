// Where the cards of a row stand: the match's two rows and the line-up's cards, by position.
#pragma once

#include <array>

namespace wexo {

// The card of position k stands at x = kPositionCardX[k - 1].
inline constexpr std::array<double, 5> kPositionCardX = {70, 240, 410, 580, 750};

}  // namespace wexo
