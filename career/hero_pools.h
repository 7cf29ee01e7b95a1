// The hub's class-level hero pools (HubState), filled from the declared pools at every class load.
#pragma once

#include "platform/value.h"

namespace wexo {

// hero1..hero5 and allhero of HubState in their declared order (a new run starts from it).
void resetHeroPools();

// The pool of position k (1..5); any other k reads position 5's.
Value& positionPool(int k);

// Shuffles the five pools in place, position 1 first: what every screen that offers the pools
// does before it reads them.
void shuffleHeroPools();

}  // namespace wexo
