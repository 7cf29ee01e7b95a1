// Wiring of the game's classes into the platform (symbol factories).
#pragma once

namespace wexo {

// Tells the art library which library symbols are built by game classes. Idempotent.
void registerGameSymbols();

}  // namespace wexo
