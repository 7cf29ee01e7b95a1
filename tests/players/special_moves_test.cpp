// The special-move table: its rows and amounts, the look-up, the phrases and card 11's flag.
#include "data/special_moves.h"

#include <gtest/gtest.h>

#include <set>

#include "data/roster.h"

namespace wexo {
namespace {

// Checks the special-move table by way of the roster, where a card names its move by text: moveOf
// reads that text and specialMove looks it up. Generic rows carry pieces that movePhrase joins
// with the match's names and places, while signature rows carry finished sentences. Card 11's row
// also reads and sets the caller's chu, which has to start at 0 for each match. A card without a
// roster row gives an empty text, and the look-up answers that with null.
std::string_view moveOf(int card) {
    const RosterRow* r = rosterRow(card);
    return r ? r->dazhao : std::string_view();
}

TEST(SpecialMoves, TableHoldsThirtyFiveDistinctValues) {
    auto table = specialMoveTable();
    EXPECT_EQ(table.size(), 35u);
    std::set<std::string_view> values;
    for (const auto& m : table) {
        EXPECT_TRUE(values.insert(m.value).second) << m.value;
        // Compares addresses, so the look-up must hand back the table's own row and not an equal
        // copy; the loop variable has to stay a reference for this to work.
        EXPECT_EQ(specialMove(m.value), &m);
    }
}

TEST(SpecialMoves, GenericRowsAmounts) {
    struct Case {
        std::string_view value;
        int e, g;
    };
    // These nine values and the 26 cards of the next test add up to the table's 35 rows; a new row
    // needs a case in one of them.
    const Case cases[] = {{"刷钱", 500, 1500}, {"战意", 500, 500},   {"拉野", 100, 500},
                          {"游走", 500, 500},  {"三杀", 1500, 1500}, {"反杀", 300, 300},
                          {"谋略", 500, 800},  {"嘲讽", 400, 300},   {"暴走", 1600, 1700}};
    for (const auto& c : cases) {
        const SpecialMove* m = specialMove(c.value);
        ASSERT_NE(m, nullptr) << c.value;
        EXPECT_EQ(m->e, c.e) << c.value;
        EXPECT_EQ(m->g, c.g) << c.value;
        EXPECT_FALSE(m->pieces.empty()) << c.value;
    }
}

TEST(SpecialMoves, SignatureRowsAreThePhrasesOfTheirCards) {
    struct Case {
        int card, e, g;
    };
    const Case cases[] = {
        {11, 2000, 2000},  {27, 1900, 2100},  {36, 2200, 1800},  {54, 1600, 1600},
        {55, 500, 2500},   {71, 2000, 2500},  {72, 2200, 1000},  {76, 2100, 1500},
        {80, 1500, 1000},  {82, 1000, 1500},  {85, 2500, 2500},  {92, 2000, 2000},
        {94, 1800, 800},   {101, 2500, 2500}, {102, 200, 3000},  {103, 3000, 200},
        {104, 2000, 2000}, {109, 5000, 5000}, {112, 1700, 1000}, {114, 2200, 2200},
        {115, 500, 500},   {116, 2000, 1500}, {121, 200, 200},   {124, 500, 500},
        {125, 100, 100},   {128, 8000, 8000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        // Going through the card checks the link too: if the roster's text and the table's value
        // drift apart, the look-up gives null and the test stops here.
        const SpecialMove* m = specialMove(moveOf(c.card));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->e, c.e);
        EXPECT_EQ(m->g, c.g);
        EXPECT_TRUE(m->pieces.empty());
        EXPECT_EQ(m->usesChu(), c.card == 11);
        // the sentence follows "N分钟,我方" or "N分钟,敌方" and names the player
        for (std::size_t i = 0; i < (m->usesChu() ? 3u : 1u); ++i) {
            std::string_view s = m->sentences[i];
            EXPECT_FALSE(s.empty());
            EXPECT_FALSE(s.starts_with("我方") || s.starts_with("敌方")) << s;
            EXPECT_NE(s.find(rosterRow(c.card)->namea), std::string_view::npos) << s;
        }
    }
}

TEST(SpecialMoves, ValuesWithoutARow) {
    // Besides cards without a usable move, these are near misses of "三杀": a trailing space and a
    // lone first character. The look-up matches whole texts, with no trimming and no prefixes.
    for (std::string_view v :
         {std::string_view("控制"), moveOf(129), moveOf(154), moveOf(153), std::string_view(),
          std::string_view("三杀 "), std::string_view("三")})
        EXPECT_EQ(specialMove(v), nullptr) << v;
}

TEST(SpecialMoves, GenericPhrasesJoinTheMatchTexts) {
    // In order: our player, the opponent, the lane, our side, their side. The "反杀" case uses all
    // five.
    const PhraseTexts ours{"阿甲使用的白鸦", "乙乙使用的雾鸮", "上路", "我方", "敌方"};
    struct Case {
        std::string_view value;
        std::string want;
    };
    // The comparison is exact, down to the commas, which are half-width in some rows and
    // full-width in others.
    const Case cases[] = {
        {"刷钱", "阿甲使用的白鸦补刀做的非常完美,压制了他的对手乙乙使用的雾鸮"},
        {"三杀", "阿甲使用的白鸦在上路,在队友的帮助下以一敌三,将三人击杀"},
        {"游走", "阿甲使用的白鸦游走至上路,毫无防备的乙乙使用的雾鸮被击杀。"},
        {"反杀", "敌方乙乙使用的雾鸮在上路,企图击杀我方阿甲使用的白鸦反被击杀。"},
        {"谋略", "这个游戏不光要动手，还要动脑，以阿甲使用的白鸦超前的意识，发现了对手的意图。"},
        {"暴走", "阿甲使用的白鸦完成了一次暴走，对面5人全被其击杀。"},
    };
    for (const auto& c : cases) {
        int chu = 0;
        EXPECT_EQ(movePhrase(*specialMove(c.value), ours, 40, chu), c.want) << c.value;
        EXPECT_EQ(chu, 0);
    }
}

TEST(SpecialMoves, CardElevenTellsItsFirstPlayApart) {
    const SpecialMove& m = *specialMove(moveOf(11));
    const PhraseTexts texts{};
    int chu = 0;
    // With chu at 0 this is the first play, and minute 25 picks the second sentence. The call sets
    // chu to 1, after which the third sentence comes at any minute tried here, early or late.
    EXPECT_EQ(movePhrase(m, texts, 25, chu), m.sentences[1]);
    EXPECT_EQ(chu, 1);
    EXPECT_EQ(movePhrase(m, texts, 26, chu), m.sentences[2]);
    EXPECT_EQ(movePhrase(m, texts, 45, chu), m.sentences[2]);

    chu = 0;  // a new match
    // The first play's limit lies between 30 and 31: minute 31 gives the first sentence, minute 30
    // below still the second.
    EXPECT_EQ(movePhrase(m, texts, 31, chu), m.sentences[0]);
    chu = 0;
    EXPECT_EQ(movePhrase(m, texts, 30, chu), m.sentences[1]);
    std::set<std::string_view> three(m.sentences.begin(), m.sentences.end());
    EXPECT_EQ(three.size(), 3u);

    // other signature rows ignore the flag
    int other = 0;
    const SpecialMove& legend = *specialMove(moveOf(128));
    EXPECT_EQ(movePhrase(legend, texts, 25, other), legend.sentences[0]);
    EXPECT_EQ(other, 0);
}

}  // namespace
}  // namespace wexo
