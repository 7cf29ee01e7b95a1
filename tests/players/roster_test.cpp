// The roster table's content: keys, blocks, team ranges, telling rows and every count it keeps.
#include "data/roster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "content_support.h"
#include "data/heroes.h"
#include "data/special_moves.h"

namespace wexo {
namespace {

using testing::codePointCount;
using testing::hasChinese;
using testing::rosterKeys;

// The overall rating is not read from the row; fillFromRoster() sets it in the player's fields, so
// these checks cover that step as well as the table.
int overall(int card) {
    PlayerFields f;
    fillFromRoster(f, card);
    return f.pzz;
}

bool oneDecimal(double v) {
    return std::abs(v * 10 - std::round(v * 10)) < 1e-9;
}

// Records a failure for a missing card and returns an empty row, so the test can go on without a
// null pointer. The fallback is static because a reference to it is returned.
const RosterRow& row(int card) {
    const RosterRow* r = rosterRow(card);
    EXPECT_NE(r, nullptr) << card;
    static const RosterRow kNone{};
    return r ? *r : kNone;
}

TEST(RosterTable, KeysAreExactly1To131And151To156) {
    std::set<int> keys;
    for (int c : rosterKeys()) keys.insert(c);
    // Sweeps well past both ends and through the gap from 132 to 150. The comparison works both
    // ways: a missing key fails just as an extra one does.
    for (int c = -300; c <= 400; ++c) {
        const RosterRow* r = rosterRow(c);
        EXPECT_EQ(r != nullptr, keys.count(c) == 1) << c;
        if (r) {
            EXPECT_EQ(r->IDa, c);
        }
    }
    // 131 cards plus the six from 151 to 156. Collecting the keys in a set means a repeated key
    // would lower this count.
    EXPECT_EQ(keys.size(), 137u);
    for (int c : {INT32_MIN, INT32_MAX, 249, 300}) EXPECT_EQ(rosterRow(c), nullptr) << c;
}

TEST(RosterTable, BlocksHoldTheirTeams) {
    for (int c : rosterKeys()) {
        // Teams own consecutive blocks of five. Card 47 gives 46 / 5 = 9, the tenth team. Cards
        // 121 to 125 have no team, and the remaining ones, 151 to 156 included, are retired.
        std::string_view want = c <= 120   ? kTeams[static_cast<std::size_t>((c - 1) / 5)].zd
                                : c <= 125 ? kNoTeam
                                           : kRetired;
        EXPECT_EQ(row(c).zd, want) << c;
    }
}

// Expected figures of one team, with k counted from 1. Each Lo and Hi is a value that some player
// of the team has, not just a limit. The nations are a multiset, so how often each occurs matters
// too.
struct TeamCase {
    int k;
    std::string_view zd;
    int pzzLo, pzzHi;
    double feeLo, feeHi, wageLo, wageHi;
    int fansLo, fansHi;
    std::multiset<std::string> nations;
};

// Spells out counted names: China with 4 and Macao with 1 become five entries, ready to compare
// with the five players of a team.
std::multiset<std::string> times(std::initializer_list<std::pair<const char*, int>> counts) {
    std::multiset<std::string> out;
    for (auto [name, n] : counts)
        for (int i = 0; i < n; ++i) out.insert(name);
    return out;
}

TEST(RosterTable, EachTeamReachesBothEndsOfItsRanges) {
    const TeamCase cases[] = {
        {1, "DK", 69, 76, 2, 5, 0.4, 0.8, 100, 2000, times({{"China", 5}})},
        {2, "VG.P", 70, 73, 1, 5, 0.3, 0.5, 300, 500, times({{"China", 5}})},
        {3, "HGT", 65, 76, 1, 5, 0.5, 0.7, 500, 15000, times({{"China", 5}})},
        {4, "TongFu", 70, 77, 2, 8, 0.3, 1, 100, 5000, times({{"China", 5}})},
        {5, "CDEC", 68, 72, 1.5, 2.5, 0.5, 0.8, 500, 1000, times({{"China", 5}})},
        {6, "OB", 81, 90, 25, 300, 3, 10, 1000, 50000, times({{"China", 5}})},
        {7, "MVP", 70, 76, 1, 1, 0.5, 0.5, 100, 100, times({{"Korea", 4}, {"Australia", 1}})},
        {8, "IMG", 71, 78, 1, 20, 0.5, 5, 500, 35000, times({{"China", 5}})},
        {9, "EP", 71, 73, 1, 1, 0.5, 0.5, 100, 100, times({{"China", 5}})},
        {10, "NV", 78, 89, 8, 500, 2, 30, 1000, 200000,
         times({{"Ukraine", 3}, {"Russian Federation", 2}})},
        {11, "EHOME", 75, 85, 5, 25, 1.5, 3, 3000, 25000, times({{"China", 4}, {"Macao", 1}})},
        {12, "NEWBEE", 67, 78, 3, 100, 1, 8, 2000, 18000, times({{"China", 5}})},
        {13, "Rave", 76, 78, 2, 5, 1, 2, 1000, 1500,
         times({{"Philippines", 4}, {"United States", 1}})},
        {14, "Hellraisers", 63, 84, 1, 25, 0.5, 5, 500, 18000,
         times({{"Russian Federation", 3}, {"Ukraine", 1}, {"Kazakhstan", 1}})},
        {15, "ALLIANCE", 78, 91, 5, 350, 1.5, 35, 2000, 100000,
         times({{"Sweden", 4}, {"France", 1}})},
        {16, "NiP", 73, 84, 10, 15, 2, 3, 5000, 10000, times({{"Sweden", 4}, {"Ukraine", 1}})},
        {17, "LGD", 76, 84, 3, 200, 1, 10, 10000, 30000, times({{"China", 5}})},
        {18, "TE", 76, 82, 5, 15, 1, 3, 1000, 5000,
         times({{"Ukraine", 3}, {"Russian Federation", 2}})},
        {19, "C9", 79, 83, 3, 30, 1, 12, 5000, 15000,
         times({{"Denmark", 2}, {"Canada", 1}, {"Romania", 1}, {"Germany", 1}})},
        {20, "ASUS", 77, 82, 3, 50, 1, 4, 2000, 10000, times({{"Malaysia", 5}})},
        {21, "IG", 79, 82, 15, 300, 2.5, 10, 5000, 55000, times({{"China", 4}, {"Malaysia", 1}})},
        {22, "EG", 80, 90, 5, 80, 1, 50, 1000, 250000,
         times({{"United States", 3}, {"Pakistan", 1}, {"Canada", 1}})},
        {23, "VG", 72, 81, 7.5, 50, 1.5, 3, 10000, 25000, times({{"China", 4}, {"Singapore", 1}})},
        {24, "TS", 82, 85, 10, 60, 2, 8, 5000, 15000,
         times({{"Sweden", 2}, {"Estonia", 1}, {"Germany", 1}, {"Canada", 1}})},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(std::string(t.zd));
        // Ties the case to its position in kTeams, which the block arithmetic depends on.
        EXPECT_EQ(kTeams[static_cast<std::size_t>(t.k - 1)].zd, t.zd);
        std::vector<int> pzz, fans;
        std::vector<double> fee, wage;
        std::multiset<std::string> nations;
        // Team 10 covers 5 * 10 - 4 = 46 to 50.
        for (int c = 5 * t.k - 4; c <= 5 * t.k; ++c) {
            pzz.push_back(overall(c));
            fee.push_back(row(c).zhf);
            wage.push_back(row(c).yux);
            fans.push_back(row(c).fssl);
            nations.insert(std::string(row(c).gj));
        }
        // Returns the smallest and largest value as a pair. Comparing for equality is stricter
        // than a range check: a team whose best fee dropped below the stated top would fail even
        // though it stayed in range. The list must not be empty, and here it has five entries.
        auto span = [](const auto& v) {
            auto [lo, hi] = std::minmax_element(v.begin(), v.end());
            return std::pair(*lo, *hi);
        };
        EXPECT_EQ(span(pzz), std::pair(t.pzzLo, t.pzzHi));
        EXPECT_EQ(span(fee), std::pair(t.feeLo, t.feeHi));
        EXPECT_EQ(span(wage), std::pair(t.wageLo, t.wageHi));
        EXPECT_EQ(span(fans), std::pair(t.fansLo, t.fansHi));
        EXPECT_EQ(nations, t.nations);
    }
}

// Tells whether a player's special move is one of the shared generic words or a phrase outside
// that list.
enum class MoveKind { Phrase, Generic };

TEST(RosterTable, RowsWithoutATeamMatchTheirOwnFigures) {
    struct Case {
        int card;
        std::string_view zd, gj;
        int pzz;
        double wage, fee;
        int fans;
        std::size_t heroes;
        MoveKind move;
    };
    const auto P = MoveKind::Phrase;
    const auto G = MoveKind::Generic;
    // Substitutes stand next to the retired row they repeat, so a change to one has to be made in
    // the other. Card 156 repeats the figures of 130; card 153 stands alone.
    const Case cases[] = {
        {121, "无", "China", 73, 15, 0, 85000, 1, P},
        {122, "无", "China", 75, 5, 0, 10000, 1, G},
        {123, "无", "China", 76, 35, 0, 85000, 5, G},
        {124, "无", "China", 65, 3500, 0, 155000, 1, P},
        {125, "无", "China", 55, 0.1, 0, 15000, 1, P},
        {126, "退役", "China", 68, 0.8, 0, 15000, 5, G},
        {151, "退役", "China", 68, 0.8, 0, 15000, 5, G},
        {127, "退役", "俄罗斯", 85, 50, 0, 15000, 7, G},
        {152, "退役", "俄罗斯", 85, 50, 0, 15000, 7, G},
        {128, "退役", "中国", 105, 500, 5000, 150000, 7, P},
        {129, "退役", "美国", 81, 4, 0, 15000, 6, P},
        {154, "退役", "美国", 81, 4, 0, 15000, 6, P},
        {130, "退役", "中国", 87, 18, 0, 15000, 6, G},
        {155, "退役", "中国", 87, 18, 0, 15000, 6, G},
        {156, "退役", "中国", 87, 18, 0, 15000, 6, G},
        {131, "退役", "马来西亚", 108, 600, 6000, 15000, 11, G},
        {153, "退役", "中国", 84, 18, 0, 15000, 6, P},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        const RosterRow& r = row(c.card);
        EXPECT_EQ(r.zd, c.zd);
        EXPECT_EQ(r.gj, c.gj);
        EXPECT_EQ(overall(c.card), c.pzz);
        EXPECT_EQ(r.yux, c.wage);
        EXPECT_EQ(r.zhf, c.fee);
        EXPECT_EQ(r.fssl, c.fans);
        EXPECT_EQ(r.heroCount(), c.heroes);
        // Membership in kGenericWords decides the kind, so adding a word to that list can turn a
        // phrase into a generic move here.
        bool generic = std::find(moves::kGenericWords.begin(), moves::kGenericWords.end(),
                                 r.dazhao) != moves::kGenericWords.end();
        EXPECT_EQ(generic, c.move == G) << r.dazhao;
    }
    // These two cards have no best hero, yet their list is not empty: it holds the single entry 无.
    // Code that counts heroes therefore sees one.
    for (int c : {124, 125}) {
        ASSERT_EQ(row(c).heroCount(), 1u);
        EXPECT_STREQ(row(c).scyx[0], "无");
    }
}

// Compares two rows field by field except for the card number, which differs by design and is
// checked by the callers. sameHandle works in both directions: when false, equal handles are a
// failure.
void expectSameRow(const RosterRow& a, const RosterRow& b, bool sameHandle) {
    EXPECT_EQ(a.namea == b.namea, sameHandle) << a.namea << " / " << b.namea;
    EXPECT_EQ(a.zd, b.zd);
    EXPECT_EQ(a.gj, b.gj);
    EXPECT_EQ(a.attrs, b.attrs);
    EXPECT_EQ(a.yux, b.yux);
    // Must be fatal, because the loop below indexes both lists by the length of the first.
    ASSERT_EQ(a.heroCount(), b.heroCount());
    // The names are C strings, so their text is compared; plain equality would compare addresses.
    for (std::size_t i = 0; i < a.heroCount(); ++i) EXPECT_STREQ(a.scyx[i], b.scyx[i]);
    EXPECT_EQ(a.zhf, b.zhf);
    EXPECT_EQ(a.fssl, b.fssl);
    EXPECT_EQ(a.dazhao, b.dazhao);
}

TEST(RosterTable, SubstitutesRepeatTheirRetiredRows) {
    // Each pair is a substitute and its source. Card 153 is left out because it repeats no retired
    // row, and 156 is handled below because its handle differs from that of card 130.
    const std::pair<int, int> same[] = {{151, 126}, {152, 127}, {154, 129}, {155, 130}};
    for (auto [sub, src] : same) {
        SCOPED_TRACE(sub);
        EXPECT_EQ(row(sub).IDa, sub);
        expectSameRow(row(sub), row(src), true);
    }
    SCOPED_TRACE(156);
    EXPECT_EQ(row(156).IDa, 156);
    expectSameRow(row(156), row(130), false);
}

TEST(RosterTable, HandlesAreDistinctAndFitTheSheet) {
    std::set<std::string_view> distinct;
    std::vector<int> own;
    // Leaves out 151, 152, 154 and 155, which repeat a handle on purpose. Cards 1 to 131 plus 153
    // and 156 make the 133 distinct handles.
    for (int c = 1; c <= 131; ++c) own.push_back(c);
    own.push_back(153);
    own.push_back(156);
    for (int c : own) EXPECT_TRUE(distinct.insert(row(c).namea).second) << c << row(c).namea;
    EXPECT_EQ(distinct.size(), 133u);

    int chinese = 0;
    for (int c : rosterKeys()) {
        std::string_view h = row(c).namea;
        // Length is counted in code points, not bytes, since a Chinese character takes three bytes
        // in UTF-8 and would use up the limit of 15 too quickly.
        std::size_t n = codePointCount(h);
        EXPECT_GE(n, 1u) << c;
        EXPECT_LE(n, 15u) << c << " " << h;
        if (hasChinese(h)) {
            ++chinese;
        } else {
            // Handles without Chinese must be printable ASCII with no spaces. The test on ch > ' '
            // also rejects bytes of other scripts where char is signed, and ch < 0x7F rejects them
            // where it is not.
            for (char ch : h) EXPECT_TRUE(ch > ' ' && ch < 0x7F) << c << " " << h;
        }
    }
    EXPECT_EQ(chinese, 24);
}

TEST(RosterTable, AttributesStayInTheirBounds) {
    for (int c : rosterKeys()) {
        SCOPED_TRACE(c);
        // The higher floor of 20 applies to the six retired rows themselves; all other cards,
        // substitutes included, are held to 1.
        bool retired = c >= 126 && c <= 131;
        int lo = retired ? 20 : 1;
        // Cards 128 and 131 alone may pass 99, up to 135.
        int hi = (c == 128 || c == 131) ? 135 : 99;
        for (int v : row(c).attrs) {
            EXPECT_GE(v, lo);
            EXPECT_LE(v, hi);
        }
    }
    auto count = [](int card, auto pred) {
        return std::count_if(row(card).attrs.begin(), row(card).attrs.end(), pred);
    };
    EXPECT_EQ(count(128, [](int v) { return v >= 100; }), 16);
    // The same count above 100 and above 99 means that no attribute of card 131 is exactly 100.
    // For card 128 the limit includes 100.
    EXPECT_EQ(count(131, [](int v) { return v > 100; }), 22);
    EXPECT_EQ(count(131, [](int v) { return v > 99; }), 22);
}

TEST(RosterTable, OverallRatingsOfTheTeamsAndTheTwoLegends) {
    // The starting values lie outside the ratings seen here, so the first card replaces both.
    int lo = 1000, hi = 0;
    for (int c = 1; c <= 120; ++c) {
        lo = std::min(lo, overall(c));
        hi = std::max(hi, overall(c));
    }
    EXPECT_EQ(lo, 63);
    EXPECT_EQ(hi, 91);
    // Searches all cards, not just the teams. The two found are those whose attributes may exceed
    // 99, with ratings of 105 and 108.
    std::vector<int> above99;
    for (int c : rosterKeys())
        if (overall(c) > 99) above99.push_back(c);
    EXPECT_EQ(above99, (std::vector<int>{128, 131}));
}

TEST(RosterTable, FeesAndWagesKeepThePurchaseCaps) {
    int cheap = 0, fee25 = 0, wage5 = 0;
    std::vector<int> topFee, topWage;
    for (int c = 1; c <= 120; ++c) {
        const RosterRow& r = row(c);
        EXPECT_GE(r.zhf, 1) << c;
        EXPECT_LE(r.zhf, 500) << c;
        EXPECT_GE(r.yux, 0.3) << c;
        EXPECT_LE(r.yux, 50) << c;
        // The same condition that the purchase tests use to choose buyable cards, so 88 is the
        // size of their list.
        if (r.zhf < 25 && r.yux < 5) ++cheap;
        // The purchase tests look for a card at exactly each cap, so these counts must not fall to
        // zero.
        if (r.zhf == 25) ++fee25;
        if (r.yux == 5) ++wage5;
        if (r.zhf == 500) topFee.push_back(c);
        if (r.yux == 50) topWage.push_back(c);
    }
    EXPECT_EQ(cheap, 88);
    EXPECT_EQ(fee25, 4);
    EXPECT_EQ(wage5, 9);
    EXPECT_EQ(topFee, std::vector<int>{47});
    EXPECT_EQ(topWage, std::vector<int>{109});

    for (int c : rosterKeys()) {
        const RosterRow& r = row(c);
        EXPECT_TRUE(oneDecimal(r.zhf) && oneDecimal(r.yux)) << c;
        // Card 131 is kept out because its fee of 6000 exceeds the limit. Both limits are reached:
        // 5000 by card 128 and 3500 by the wage of card 124.
        if (c <= 130) {
            EXPECT_LE(r.zhf, 5000) << c;
            EXPECT_LE(r.yux, 3500) << c;
        }
        // Cards outside the teams cost nothing except 128 and 131, which cost 5000 and 6000.
        double fee = c == 128 ? 5000 : c == 131 ? 6000 : 0;
        if (c > 120) {
            EXPECT_EQ(r.zhf, fee) << c;
        }
    }
}

TEST(RosterTable, FansTakeTwentyFiveRoundValues) {
    std::set<int> fans;
    for (int c : rosterKeys()) fans.insert(row(c).fssl);
    // The set drops repeats, so this counts the different values across all 137 cards. Being
    // sorted, it also gives the smallest and largest at its two ends.
    EXPECT_EQ(fans.size(), 25u);
    EXPECT_EQ(*fans.begin(), 100);
    EXPECT_EQ(*fans.rbegin(), 250000);
    for (int v : fans) EXPECT_EQ(v % 100, 0) << v;
}

TEST(RosterTable, NationalitiesCountAsDeclared) {
    // The counts add up to 137, one per card. English and Chinese spellings are separate keys, so
    // 中国 is not counted under China. Because whole maps are compared, a nation missing from this
    // table fails as well.
    const std::map<std::string, int> want = {
        {"China", 69},   {"Sweden", 10},    {"Ukraine", 8},     {"Russian Federation", 7},
        {"Malaysia", 6}, {"Korea", 4},      {"Philippines", 4}, {"United States", 4},
        {"Canada", 3},   {"Germany", 2},    {"Denmark", 2},     {"Australia", 1},
        {"Macao", 1},    {"Kazakhstan", 1}, {"France", 1},      {"Romania", 1},
        {"Pakistan", 1}, {"Singapore", 1},  {"Estonia", 1},     {"中国", 5},
        {"俄罗斯", 2},   {"美国", 2},       {"马来西亚", 1}};
    std::map<std::string, int> got;
    for (int c : rosterKeys()) ++got[std::string(row(c).gj)];
    EXPECT_EQ(got, want);
}

TEST(RosterTable, BestHeroListsUseTheirNames) {
    std::map<std::size_t, int> lengths;
    std::vector<int> eleven, single;
    std::set<std::string_view> names;
    for (int c : rosterKeys()) {
        const RosterRow& r = row(c);
        ++lengths[r.heroCount()];
        if (r.heroCount() == 11) eleven.push_back(c);
        if (r.heroCount() == 1) single.push_back(c);
        std::set<std::string_view> own;
        for (const char* h : r.heroes()) {
            // insert() reports whether the name was new, so a hero listed twice by the same player
            // is caught; the same hero in two players' lists is fine.
            EXPECT_TRUE(own.insert(h).second) << c << " lists " << h << " twice";
            names.insert(h);
        }
    }
    // The numbers of cards add up to 137: 4 + 96 + 24 + 8 + 3 + 2. A player who gains or loses a
    // hero moves from one length to another and changes two entries.
    EXPECT_EQ(lengths,
              (std::map<std::size_t, int>{{1, 4}, {5, 96}, {6, 24}, {7, 8}, {8, 3}, {11, 2}}));
    EXPECT_EQ(eleven, (std::vector<int>{103, 131}));
    EXPECT_EQ(single, (std::vector<int>{121, 122, 124, 125}));

    auto pool = allHeroNames();
    std::set<std::string_view> poolNames(pool.begin(), pool.end());
    int inPool = 0;
    // Of the 114 different names used, 97 are in the hero pool and 17 are not. The entry 无 is one
    // of the 17, so code that looks up a best hero must expect names the pool does not have.
    for (auto n : names) inPool += poolNames.count(n) ? 1 : 0;
    EXPECT_EQ(names.size(), 114u);
    EXPECT_EQ(inPool, 97);
    EXPECT_EQ(names.size() - static_cast<std::size_t>(inPool), 17u);
    EXPECT_TRUE(names.count("无"));
    EXPECT_FALSE(poolNames.count("无"));
}

TEST(RosterTable, SpecialMovesAreHeldByTheirCards) {
    using namespace moves;
    // Lists the holders of each generic word in ascending order. Vectors compare in order, so
    // rosterKeys() has to run upwards for this to match. These lists cover 108 cards and the
    // phrase list 29, together all 137.
    const std::map<std::string_view, std::vector<int>> generic = {
        {kShuaqian, {1, 5, 25, 31, 37, 52}},
        {kZhanyi, {2, 3, 14, 74, 81}},
        {kLaye, {4, 10, 12, 19, 40, 42, 43, 65, 69}},
        {kYouzou, {6,  7,  18, 21, 22, 30, 32, 38, 39, 41, 44, 45,  57, 60,
                   61, 62, 64, 67, 75, 78, 79, 86, 87, 89, 95, 108, 118}},
        {kSansha, {8,  15, 16, 23, 24,  29,  33,  51,  59,  63,  70,  73,  84,  88,
                   90, 91, 97, 98, 105, 107, 111, 117, 126, 130, 131, 151, 155, 156}},
        {kFansha, {9, 34, 35, 99, 100, 110}},
        {kMoulue, {13, 17, 28, 50, 53, 58, 66}},
        {kChaofeng, {20}},
        {kBaozou, {26, 46, 47, 56, 68, 83, 93, 96, 106, 113, 119, 120, 122, 123, 127, 152}},
        {kKongzhi, {48, 49, 77}},
    };
    const std::vector<int> phraseCards = {11,  27,  36,  54,  55,  71,  72,  76,  80,  82,
                                          85,  92,  94,  101, 102, 103, 104, 109, 112, 114,
                                          115, 116, 121, 124, 125, 128, 129, 153, 154};
    std::map<std::string_view, std::vector<int>> held;
    std::vector<int> phrases;
    std::set<std::string_view> values, phraseValues;
    for (int c : rosterKeys()) {
        std::string_view v = row(c).dazhao;
        values.insert(v);
        if (generic.count(v)) {
            held[v].push_back(c);
        } else {
            phrases.push_back(c);
            phraseValues.insert(v);
            // Only phrases are measured, from 3 to 22 code points; the generic words are exempt.
            std::size_t n = testing::codePointCount(v);
            EXPECT_GE(n, 3u) << c;
            EXPECT_LE(n, 22u) << c;
        }
    }
    EXPECT_EQ(held, generic);
    EXPECT_EQ(phrases, phraseCards);
    // One fewer than the 29 phrase cards, because 129 and 154 share a phrase. With the ten generic
    // words that makes the 38 values below.
    EXPECT_EQ(phraseValues.size(), 28u);
    EXPECT_EQ(values.size(), 38u);
    EXPECT_EQ(row(129).dazhao, row(154).dazhao);
}

TEST(RosterTable, EverySpecialMoveHasARowButTheThreeThatHaveNone) {
    // Taken from the cards themselves, so a reworded phrase is followed. Six cards hold these
    // three moves: 48, 49 and 77 the generic word, 129 and 154 one phrase, and 153 the other.
    const std::set<std::string_view> noRow = {moves::kKongzhi, row(129).dazhao, row(153).dazhao};
    EXPECT_EQ(noRow.size(), 3u);
    std::set<std::string_view> held;
    for (int c : rosterKeys()) {
        std::string_view v = row(c).dazhao;
        held.insert(v);
        // Checks both ways: a listed move must have no row and any other must have one. Callers of
        // specialMove() therefore have to handle null for real players.
        EXPECT_EQ(specialMove(v) == nullptr, noRow.count(v) == 1) << c << " " << v;
    }
    // and every row of the table is some player's move
    for (const SpecialMove& m : specialMoveTable()) EXPECT_TRUE(held.count(m.value)) << m.value;
}

TEST(RosterTable, BaseSlotsOfTheGroupStage) {
    // Names are matched by exact spelling, case included: RAVE has slot 60 while Rave and nv have
    // none. Unknown teams, the empty name and teams such as DK and EP give -1.
    const std::pair<std::string_view, int> cases[] = {
        {"NV", 45},       {"EHOME", 50},      {"NEWBEE", 55}, {"RAVE", 60}, {"HELLRAISERS", 65},
        {"ALLIANCE", 70}, {"NiP", 75},        {"LGD", 80},    {"TE", 85},   {"C9", 90},
        {"ASUS", 95},     {"IG", 100},        {"EG", 105},    {"VG", 110},  {"TS", 115},
        {"DK", -1},       {"EP", -1},         {"Rave", -1},   {"nv", -1},   {"我的战队", -1},
        {"", -1},         {"Hellraisers", -1}};
    for (auto [name, slot] : cases) {
        EXPECT_EQ(baseSlotOfTeam(name), slot) << name;
        // A negative slot has no block of cards, and using it below would index outside kTeams.
        if (slot < 0) continue;
        // slot i holds card i + 1 when a career starts: the block is the team's five cards
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(kTeams[static_cast<std::size_t>(slot / 5)].zd, row(slot + i + 1).zd);
    }
}

}  // namespace
}  // namespace wexo
