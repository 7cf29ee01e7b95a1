// The hub's class-level fields.
#include "career/hub_state.h"

namespace wexo {

// Holds the storage of the hub's shared fields; classLoad zeroes the hand-over ones and leaves
// allhero and the pools alone.
RefreshRequest HubState::newxs;
int HubState::bsjs = 0;
int HubState::bsjg[9] = {};
std::array<Value, 5> HubState::heroPools = {Value::list(), Value::list(), Value::list(),
                                            Value::list(), Value::list()};
// The five names are references into heroPools, so assigning hero1 changes heroPools[0] as well.
Value& HubState::hero1 = HubState::heroPools[0];
Value& HubState::hero2 = HubState::heroPools[1];
Value& HubState::hero3 = HubState::heroPools[2];
Value& HubState::hero4 = HubState::heroPools[3];
Value& HubState::hero5 = HubState::heroPools[4];
Value HubState::allhero = Value::list();

void HubState::classLoad() {
    newxs.reset();
    bsjs = 0;
    for (auto& b : bsjg) b = 0;
}

}  // namespace wexo
