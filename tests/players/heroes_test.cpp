// The hero table's content and look-up: pools, stat ranges, skills, items, roles, related lists.
#include "data/heroes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "content_support.h"

namespace wexo {
namespace {

// Searches the pools in order and gives the position from 1 to 5, or 0 for a name in none of them.
int poolOf(std::string_view name) {
    for (int k = 1; k <= 5; ++k) {
        auto p = heroPool(k);
        if (std::find(p.begin(), p.end(), name) != p.end()) return k;
    }
    return 0;
}

TEST(HeroPools, SizesAndOrder) {
    // The sizes add up to the total checked below: 29 + 25 + 22 + 17 + 12 = 105.
    const std::size_t sizes[] = {29, 25, 22, 17, 12};
    std::vector<std::string_view> joined;
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(heroPool(k).size(), sizes[k - 1]) << k;
        for (auto n : heroPool(k)) joined.push_back(n);
    }
    // heroPool answers a position outside 1 to 5 with an empty pool, so callers can loop over the
    // result without a range check.
    for (int k : {0, -1, 6, 100}) EXPECT_TRUE(heroPool(k).empty()) << k;
    auto all = allHeroNames();
    ASSERT_EQ(all.size(), 105u);
    EXPECT_TRUE(std::equal(all.begin(), all.end(), joined.begin(), joined.end()));
    // A set drops repeats, so 105 distinct names mean that no hero stands in two pools or twice in
    // one.
    EXPECT_EQ(std::set<std::string_view>(all.begin(), all.end()).size(), 105u);
}

TEST(HeroTable, KeysAreExactlyThePoolNames) {
    auto table = heroTable();
    auto all = allHeroNames();
    // The loop below indexes both sequences with the same i, so equal sizes have to be settled
    // first. The table must also keep the order of the pools, not just the same names.
    ASSERT_EQ(table.size(), all.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].name, all[i]);
        const HeroEntry* e = heroEntry(all[i]);
        ASSERT_NE(e, nullptr) << all[i];
        EXPECT_EQ(e->name, all[i]);
    }
}

TEST(HeroTable, LookUpIsByExactText) {
    std::string name(allHeroNames()[3]);
    auto cps = testing::codePoints(name);
    std::string oneLess = name.substr(0, name.size() - 3);  // CJK: three bytes a character
    // Confirms that cutting three bytes removed exactly one whole character, so the miss is a
    // shorter valid name and not broken UTF-8.
    ASSERT_EQ(testing::codePointCount(oneLess), cps.size() - 1);
    for (const std::string& miss : {std::string(), name + "x", name + "者", oneLess, " " + name,
                                    name + " ", std::string("无"), std::string("古井蛙王")})
        EXPECT_EQ(heroEntry(miss), nullptr) << miss;
}

// Both ends of each range must be reached by some hero, not merely respected. Changing the one
// hero that holds a minimum or maximum fails the test even if the new value lies inside the range.
TEST(HeroTable, StatsStayInTheRangesOfTheirPool) {
    struct Range {
        int lo, hi;
    };
    struct Case {
        int pool;
        Range sm, sh, xdl;
    };
    const Case cases[] = {
        {1, {7, 18}, {6, 19}, {1, 8}},  {2, {5, 20}, {9, 20}, {1, 5}},
        {3, {3, 18}, {10, 22}, {1, 4}}, {4, {5, 18}, {5, 14}, {1, 2}},
        {5, {4, 15}, {10, 14}, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pool);
        std::vector<int> sm, sh, xdl;
        for (auto n : heroPool(c.pool)) {
            const HeroEntry* e = heroEntry(n);
            ASSERT_NE(e, nullptr);
            sm.push_back(e->sm);
            sh.push_back(e->sh);
            xdl.push_back(e->xdl);
        }
        auto ends = [](const std::vector<int>& v) {
            // minmax_element returns iterators that are dereferenced at once, so v must not be
            // empty. Each of the five pools has heroes, which guarantees this.
            auto [lo, hi] = std::minmax_element(v.begin(), v.end());
            return std::pair(*lo, *hi);
        };
        EXPECT_EQ(ends(sm), std::pair(c.sm.lo, c.sm.hi));
        EXPECT_EQ(ends(sh), std::pair(c.sh.lo, c.sh.hi));
        EXPECT_EQ(ends(xdl), std::pair(c.xdl.lo, c.xdl.hi));
    }
}

TEST(HeroTable, SkillsAndItemsAreCountedAsDeclared) {
    std::map<std::string_view, int> skills;
    std::set<std::string_view> items;
    for (const HeroEntry& e : heroTable()) {
        // Four distinct names mean that no hero lists the same skill twice; the set of items below
        // does the same for five.
        std::set<std::string_view> own(e.jnArr.begin(), e.jnArr.end());
        EXPECT_EQ(own.size(), 4u) << e.name;
        for (auto s : e.jnArr) {
            EXPECT_FALSE(s.empty()) << e.name;
            ++skills[s];
        }
        std::set<std::string_view> kit(e.zbArr.begin(), e.zbArr.end());
        EXPECT_EQ(kit.size(), 5u) << e.name;
        for (auto it : e.zbArr) EXPECT_FALSE(it.empty()) << e.name;
        items.insert(kit.begin(), kit.end());
    }
    // With 105 heroes there are 105 * 4 = 420 skill places. As 414 names are distinct and none
    // occurs more than twice, exactly 6 skills are shared by two heroes.
    EXPECT_EQ(skills.size(), 414u);
    for (auto [name, n] : skills) EXPECT_LE(n, 2) << name;
    EXPECT_EQ(items.size(), 41u);
}

TEST(HeroTable, PassiveSkillsStandWhereDeclared) {
    int without = 0;
    int at[4] = {0, 0, 0, 0};
    // Remembers the flag each skill had when first met, so that a skill shared by two heroes must
    // be passive for both or for neither.
    std::map<std::string_view, int> flagOfSkill;
    for (const HeroEntry& e : heroTable()) {
        bool any = false, active = false;
        for (std::size_t i = 0; i < 4; ++i) {
            int f = e.jnbdArr[i];
            EXPECT_TRUE(f == 0 || f == 1) << e.name;
            any = any || f == 1;
            active = active || f == 0;
            at[i] += f;
            // emplace leaves an existing entry alone and reports fresh as false; the stored flag
            // is then compared with this hero's.
            auto [it, fresh] = flagOfSkill.emplace(e.jnArr[i], f);
            EXPECT_TRUE(fresh || it->second == f) << "skill " << e.jnArr[i] << " changes kind";
        }
        if (!any) ++without;
        EXPECT_TRUE(active) << e.name << " has no skill to use";
    }
    // The four counts below add up to 3 + 14 + 56 + 6 = 79 passive skills, spread over the 105 -
    // 42 = 63 heroes that have one.
    EXPECT_EQ(without, 42);
    EXPECT_EQ(at[0], 3);
    EXPECT_EQ(at[1], 14);
    EXPECT_EQ(at[2], 56);
    EXPECT_EQ(at[3], 6);
}

TEST(HeroTable, RolesCountAsDeclared) {
    std::map<std::size_t, int> sizes;
    std::set<std::string_view> words(kRoleWords.begin(), kRoleWords.end());
    std::map<int, std::map<std::string_view, int>> byPool;
    for (const HeroEntry& e : heroTable()) {
        auto roles = e.roles();
        ++sizes[roles.size()];
        std::set<std::string_view> own(roles.begin(), roles.end());
        EXPECT_EQ(own.size(), roles.size()) << e.name;
        for (auto r : roles) {
            EXPECT_TRUE(words.count(r)) << e.name << " " << r;
            ++byPool[poolOf(e.name)][r];
        }
        // Places after the last role must be empty strings, so the roles fill the array from the
        // front without gaps.
        for (std::size_t i = roles.size(); i < e.zsArr.size(); ++i)
            EXPECT_TRUE(e.zsArr[i].empty()) << e.name;
    }
    // The sizes cover the whole table: 10 + 62 + 30 + 3 = 105 heroes.
    EXPECT_EQ(sizes, (std::map<std::size_t, int>{{1, 10}, {2, 62}, {3, 30}, {4, 3}}));

    struct Case {
        int pool;
        // The roles that share the highest count in the pool. Position 4 has two of them, tied at
        // 11.
        std::set<std::string_view> top;
        int count;
    };
    const Case cases[] = {{1, {"成为核心"}, 28},
                          {2, {"成为核心"}, 20},
                          {3, {"团战"}, 14},
                          {4, {"团战", "后手掩护"}, 11},
                          {5, {"保护核心"}, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pool);
        const auto& counts = byPool[c.pool];
        for (auto [role, n] : counts) {
            if (c.top.count(role))
                EXPECT_EQ(n, c.count) << role;
            else
                EXPECT_LT(n, c.count) << role;
        }
        // The loop above visits only roles that occur in the pool, so a top role missing
        // altogether would slip through it. This line catches that case.
        for (auto role : c.top) EXPECT_TRUE(counts.count(role)) << role;
    }
    EXPECT_FALSE(byPool[1].count("保护核心"));
    EXPECT_FALSE(byPool[2].count("保护核心"));
}

TEST(HeroTable, RelatedAndCounterListsNameOtherHeroes) {
    int names = 0, outsidePools = 0;
    for (const HeroEntry& e : heroTable()) {
        for (const auto* list : {&e.xsArr, &e.hpArr}) {
            std::set<std::string_view> own(list->begin(), list->end());
            EXPECT_EQ(own.size(), 4u) << e.name;
            EXPECT_FALSE(own.count(e.name)) << e.name << " names itself";
            for (auto n : *list) {
                EXPECT_FALSE(n.empty()) << e.name;
                ++names;
                // A listed name need not be a hero of the table, so a failed look-up is counted
                // and not treated as an error.
                if (!heroEntry(n)) ++outsidePools;
            }
        }
    }
    EXPECT_GT(outsidePools, 0);
    // Four names in each of two lists for 105 heroes make 840 names, so at most 83 of them may lie
    // outside the pools.
    EXPECT_LT(outsidePools * 10, names);
}

}  // namespace
}  // namespace wexo
