// GAME's hero pools: one array by position, its names hero1..hero5, its look-up and shuffle.
#include "career/hero_pools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/heroes.h"
#include "hub/hub.h"
#include "platform/runtime.h"

namespace wexo {
namespace {

std::vector<std::string> names(const Value& pool) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < pool.size(); ++i) out.push_back(pool.at(i).str());
    return out;
}

TEST(GamePools, APositionIndexesTheArray) {
    resetHeroPools();
    const Value* byName[] = {&GAME::hero1, &GAME::hero2, &GAME::hero3, &GAME::hero4, &GAME::hero5};
    for (int k = 1; k <= 5; ++k) {
        const std::size_t i = static_cast<std::size_t>(k - 1);
        EXPECT_EQ(&positionPool(k), &GAME::heroPools[i]) << k;
        EXPECT_EQ(byName[i], &GAME::heroPools[i]) << k;
        const auto declared = heroPool(k);
        EXPECT_EQ(names(positionPool(k)),
                  std::vector<std::string>(declared.begin(), declared.end()))
            << k;
    }
    // Outside 1..5 the look-up keeps to position 5, as the picks always have.
    for (int k : {0, -1, 6}) EXPECT_EQ(&positionPool(k), &GAME::heroPools[4]) << k;
}

TEST(GamePools, ShuffledInPlaceInPositionOrder) {
    resetHeroPools();
    // The same draws, spent on copies one position after another, give the same orders.
    std::vector<Value> copies;
    for (const Value& pool : GAME::heroPools) copies.push_back(pool.deepCopy());
    rng().seed(77);
    for (Value& copy : copies) rng().shuffle(copy);
    const Value first = GAME::hero1;  // the same list: a shuffle keeps the handle
    rng().seed(77);
    shuffleHeroPools();
    for (std::size_t i = 0; i < copies.size(); ++i)
        EXPECT_EQ(names(GAME::heroPools[i]), names(copies[i])) << i + 1;
    EXPECT_TRUE(first.same(GAME::hero1));
    EXPECT_NE(names(GAME::hero1), std::vector<std::string>(heroPool(1).begin(), heroPool(1).end()));
    resetHeroPools();
}

}  // namespace
}  // namespace wexo
