// The hub's class-level hero pools.
#include "career/hero_pools.h"

#include "career/hub_state.h"
#include "data/heroes.h"
#include "platform/runtime.h"

namespace wexo {

namespace {
// Copies the declared hero names into the lists of HubState, which the screens then shuffle in
// place; resetHeroPools restores the declared order.
Value poolList(int k) {
    Value list = Value::list();
    for (auto name : heroPool(k)) list.push(name);
    return list;
}
}  // namespace

void resetHeroPools() {
    for (int k = 1; k <= 5; ++k) positionPool(k) = poolList(k);
    HubState::allhero = Value::list();
    for (auto name : allHeroNames()) HubState::allhero.push(name);
}

Value& positionPool(int k) {
    return HubState::heroPools[k >= 1 && k <= 5 ? static_cast<std::size_t>(k - 1) : 4];
}

void shuffleHeroPools() {
    // Uses the shared generator, so the pool order affects which random numbers each gets; allhero
    // is left alone.
    for (Value& pool : HubState::heroPools) rng().shuffle(pool);
}

}  // namespace wexo
