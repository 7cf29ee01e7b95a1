// Wiring of the game into the platform: symbol factories, the class load and the root screen.
#pragma once

#include <filesystem>

#include "platform/display.h"

namespace wexo {

// Tells the art library which library symbols are built by game classes. Idempotent.
void registerGameSymbols();

// The game's class load: resets every class-level field to its start value and opens the
// store in `storeFolder`. Runs before the root screen is built (and again on a restart in tests).
void classLoad(const std::filesystem::path& storeFolder);

// Builds the root screen of the game.
DisplayPtr makeRootScreen();

}  // namespace wexo
