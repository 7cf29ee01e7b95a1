// Filling a report line's pieces.
#include "data/phrase.h"

namespace wexo {

namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when PhrasePart grows. Without a case a new part would add nothing to the line.
void appendPiece(std::string& out, const PhrasePiece& p, const PhraseTexts& t) {
    switch (p.part) {
        case PhrasePart::Text:
            out += p.text;
            return;
        case PhrasePart::Minute:
            out += t.minute;
            return;
        case PhrasePart::Place:
            // With placeNumber "3" and suffix "路" this writes "3路". With no number the place text
            // goes out alone and the suffix is dropped.
            if (t.placeNumber.empty()) {
                out += t.place;
            } else {
                out += t.placeNumber;
                out += p.text;
            }
            return;
        case PhrasePart::Actor:
            out += t.actor;
            return;
        case PhrasePart::Target:
            out += t.target;
            return;
        case PhrasePart::ActingSide:
            out += t.actingSide;
            return;
        case PhrasePart::OtherSide:
            out += t.otherSide;
            return;
        case PhrasePart::Outcome:
            out += t.outcome;
            return;
    }
}

}  // namespace

// Existing content of out is kept, and an empty piece list leaves it unchanged.
void appendPhrase(std::string& out, std::span<const PhrasePiece> pieces, const PhraseTexts& texts) {
    for (const PhrasePiece& p : pieces) appendPiece(out, p, texts);
}

}  // namespace wexo
