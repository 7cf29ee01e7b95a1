// The special-move table: amounts and phrases of the 35 values that have a row.
#include "data/special_moves.h"

namespace wexo {

namespace {

using namespace moves;
using P = PhrasePart;

// kTable keeps spans over these piece arrays, not copies, so they need static storage as they have
// here at namespace scope.
constexpr PhrasePiece kShuaqianPhrase[] = {
    {P::Actor, {}}, {P::Text, "补刀做的非常完美,压制了他的对手"}, {P::Target, {}}};
constexpr PhrasePiece kZhanyiPhrase[] = {{P::Actor, {}},
                                         {P::Text, "舍我其谁的气势,让对手有些胆怯。"}};
constexpr PhrasePiece kLayePhrase[] = {{P::Actor, {}},
                                       {P::Text, "准确掌握拉野的时机,拉开双方经济"}};
// The place piece has no suffix here, so a set placeNumber of "3" reads "游走至3," without "路".
constexpr PhrasePiece kYouzouPhrase[] = {{P::Actor, {}},  {P::Text, "游走至"},
                                         {P::Place, {}},  {P::Text, ",毫无防备的"},
                                         {P::Target, {}}, {P::Text, "被击杀。"}};
// Here the suffix is given, so number "3" reads "在3路,". Without a number the place text has to
// supply the full wording.
constexpr PhrasePiece kSanshaPhrase[] = {{P::Actor, {}},
                                         {P::Text, "在"},
                                         {P::Place, "路"},
                                         {P::Text, ",在队友的帮助下以一敌三,将三人击杀"}};
// The roles are turned round in this sentence: the target opens it as the one who tried to kill,
// and the actor, named with the acting side, is the one who kills.
constexpr PhrasePiece kFanshaPhrase[] = {
    {P::OtherSide, {}},     {P::Target, {}},     {P::Text, "在"}, {P::Place, "路"},
    {P::Text, ",企图击杀"}, {P::ActingSide, {}}, {P::Actor, {}},  {P::Text, "反被击杀。"}};
constexpr PhrasePiece kMouluePhrase[] = {{P::Text, "这个游戏不光要动手，还要动脑，以"},
                                         {P::Actor, {}},
                                         {P::Text, "超前的意识，发现了对手的意图。"}};
constexpr PhrasePiece kChaofengPhrase[] = {{P::Actor, {}},
                                           {P::Text, "以嘲讽的姿态面对对手，"},
                                           {P::Target, {}},
                                           {P::Text, "果然中计，让人单杀了。"}};
constexpr PhrasePiece kBaozouPhrase[] = {{P::Actor, {}},
                                         {P::Text, "完成了一次暴走，对面5人全被其击杀。"}};

// A row fills either pieces or sentences, and movePhrase tells the two kinds apart by whether
// pieces is empty. The size is written out, so a new row needs it raised, and a size too large
// would leave blank rows at the end. For example, "拉野" gives 100 experience and 500 gold.
constexpr std::array<SpecialMove, 35> kTable = {{
    {kShuaqian, 500, 1500, kShuaqianPhrase, {}},
    {kZhanyi, 500, 500, kZhanyiPhrase, {}},
    {kLaye, 100, 500, kLayePhrase, {}},
    {kYouzou, 500, 500, kYouzouPhrase, {}},
    {kSansha, 1500, 1500, kSanshaPhrase, {}},
    {kFansha, 300, 300, kFanshaPhrase, {}},
    {kMoulue, 500, 800, kMouluePhrase, {}},
    {kChaofeng, 400, 300, kChaofengPhrase, {}},
    {kBaozou, 1600, 1700, kBaozouPhrase, {}},
    // signature rows, by the card that holds the phrase
    {kPhraseCard11, 2000, 2000, {}, {kReportCard11Late, kReportCard11Early, kReportCard11Again}},
    {kPhraseCard27, 1900, 2100, {}, {kReportCard27}},
    {kPhraseCard36, 2200, 1800, {}, {kReportCard36}},
    {kPhraseCard54, 1600, 1600, {}, {kReportCard54}},
    {kPhraseCard55, 500, 2500, {}, {kReportCard55}},
    {kPhraseCard71, 2000, 2500, {}, {kReportCard71}},
    {kPhraseCard72, 2200, 1000, {}, {kReportCard72}},
    {kPhraseCard76, 2100, 1500, {}, {kReportCard76}},
    {kPhraseCard80, 1500, 1000, {}, {kReportCard80}},
    {kPhraseCard82, 1000, 1500, {}, {kReportCard82}},
    {kPhraseCard85, 2500, 2500, {}, {kReportCard85}},
    {kPhraseCard92, 2000, 2000, {}, {kReportCard92}},
    {kPhraseCard94, 1800, 800, {}, {kReportCard94}},
    {kPhraseCard101, 2500, 2500, {}, {kReportCard101}},
    {kPhraseCard102, 200, 3000, {}, {kReportCard102}},
    {kPhraseCard103, 3000, 200, {}, {kReportCard103}},
    {kPhraseCard104, 2000, 2000, {}, {kReportCard104}},
    {kPhraseCard109, 5000, 5000, {}, {kReportCard109}},
    {kPhraseCard112, 1700, 1000, {}, {kReportCard112}},
    {kPhraseCard114, 2200, 2200, {}, {kReportCard114}},
    {kPhraseCard115, 500, 500, {}, {kReportCard115}},
    {kPhraseCard116, 2000, 1500, {}, {kReportCard116}},
    {kPhraseCard121, 200, 200, {}, {kReportCard121}},
    {kPhraseCard124, 500, 500, {}, {kReportCard124}},
    {kPhraseCard125, 100, 100, {}, {kReportCard125}},
    {kPhraseCard128, 8000, 8000, {}, {kReportCard128}},
}};

}  // namespace

// The span views the static table itself, so it stays valid for the whole run.
std::span<const SpecialMove> specialMoveTable() {
    return kTable;
}

const SpecialMove* specialMove(std::string_view value) {
    // An empty value means no move. The check also keeps it from ever matching a row whose value
    // is blank.
    if (value.empty()) return nullptr;
    // The first match wins, so a second row with the same value would never be reached.
    for (const SpecialMove& m : kTable)
        if (m.value == value) return &m;
    return nullptr;
}

// The caller owns chu and must pass the same variable through a match, starting at 0. With plays
// at minutes 12 and 35, the first returns the early sentence and sets chu to 1, and the second
// returns the third sentence, so the late one does not appear in that match.
std::string movePhrase(const SpecialMove& move, const PhraseTexts& texts, int minute, int& chu) {
    // Generic rows are finished here, so neither minute nor chu affects them.
    if (!move.pieces.empty()) {
        std::string out;
        appendPhrase(out, move.pieces, texts);
        return out;
    }
    if (!move.usesChu()) return std::string(move.sentences[0]);
    // Tested before the minute, because once the move has been played the time no longer matters.
    if (chu != 0) return std::string(move.sentences[2]);
    chu = 1;
    // The bound is strict: minute 31 takes the late sentence, minute 30 still the early one.
    return std::string(minute > 30 ? move.sentences[0] : move.sentences[1]);
}

}  // namespace wexo
