// The hub's class-level hero pools, filled from the declared pools at every class load.
#pragma once

namespace wexo {

// hero1..hero5 and allhero of GAME in their declared order (a new run starts from it).
void resetHeroPools();

}  // namespace wexo
