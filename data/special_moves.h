// Special moves: the values the roster holds and the match report's table of them.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "data/move_phrases.h"
#include "data/phrase.h"

namespace wexo {

namespace moves {

// The ten generic words; every other value is one player's phrase (move_phrases.h).
inline constexpr std::string_view kShuaqian = "刷钱";
inline constexpr std::string_view kZhanyi = "战意";
inline constexpr std::string_view kLaye = "拉野";
inline constexpr std::string_view kYouzou = "游走";
inline constexpr std::string_view kSansha = "三杀";
inline constexpr std::string_view kFansha = "反杀";
inline constexpr std::string_view kMoulue = "谋略";
inline constexpr std::string_view kChaofeng = "嘲讽";
inline constexpr std::string_view kBaozou = "暴走";
inline constexpr std::string_view kKongzhi = "控制";  // held by players, no row in the table

inline constexpr std::array<std::string_view, 10> kGenericWords = {
    kShuaqian, kZhanyi, kLaye, kYouzou, kSansha, kFansha, kMoulue, kChaofeng, kBaozou, kKongzhi};

}  // namespace moves

struct SpecialMove {
    std::string_view value;
    int e;  // experience amount
    int g;  // gold amount
    // Generic rows: the phrase, built from the match's texts.
    std::span<const PhrasePiece> pieces;
    // Signature rows: the sentence. The one row that follows the match flag `chu` has three:
    // the first time after minute 30, the first time before, and every later time.
    std::array<std::string_view, 3> sentences;

    bool usesChu() const { return !sentences[2].empty(); }
};

// The 35 rows: the nine generic words that have one, then the 26 signature phrases.
std::span<const SpecialMove> specialMoveTable();

// The row of a special-move value by exact text; nullptr for "控制", the phrases of cards
// 129/154 and 153, the empty text and anything else.
const SpecialMove* specialMove(std::string_view value);

// The phrase of one special-move event. For the row that follows `chu`, the first play in a
// match (chu 0) depends on the minute and sets chu to 1; later plays take the third sentence.
std::string movePhrase(const SpecialMove& move, const PhraseTexts& texts, int minute, int& chu);

}  // namespace wexo
