// Report lines as data: the pieces a line is built from and the texts that fill them.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace wexo {

// A piece of a line: literal text or one of the texts the match supplies.
enum class PhrasePart { Text, Minute, Place, Actor, Target, ActingSide, OtherSide, Outcome };

struct PhrasePiece {
    PhrasePart part;
    // Text: the literal. Place: what follows the place number where a phrase writes the
    // number in place of the place text ("路" in "在3路,"), empty otherwise.
    std::string_view text = {};
};

// The texts the pieces are filled from.
struct PhraseTexts {
    std::string_view actor;
    std::string_view target;
    std::string_view place;
    std::string_view actingSide;
    std::string_view otherSide;
    // When set ("1".."5"), the phrases write the place number (and the piece's suffix) where
    // they otherwise write the place text: the watched match's special moves.
    std::string_view placeNumber = {};
    std::string_view minute = {};
    std::string_view outcome = {};
};

// Appends the pieces, filled from `texts`, to `out`.
void appendPhrase(std::string& out, std::span<const PhrasePiece> pieces, const PhraseTexts& texts);

}  // namespace wexo
