// The hub's class-level hero pools.
#include "players/hero_pools.h"

#include "career/hub.h"
#include "players/heroes.h"

namespace wexo {

namespace {
// Copies the declared hero names into new lists on GAME, one per pool and one of all, so a reset
// drops whatever the previous lists had gained or lost.
Value poolList(int k) {
    Value list = Value::list();
    for (auto name : heroPool(k)) list.push(name);
    return list;
}
}  // namespace

void resetHeroPools() {
    GAME::hero1 = poolList(1);
    GAME::hero2 = poolList(2);
    GAME::hero3 = poolList(3);
    GAME::hero4 = poolList(4);
    GAME::hero5 = poolList(5);
    GAME::allhero = Value::list();
    for (auto name : allHeroNames()) GAME::allhero.push(name);
}

}  // namespace wexo
