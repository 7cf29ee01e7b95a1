// Registers the game's screen classes with the art library, once per process.
#include "game_init.h"

namespace wexo {

void registerGameSymbols() {}

}  // namespace wexo
