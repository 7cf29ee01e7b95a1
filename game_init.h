// Wiring of the game into the platform: symbol factories, the class load and the root screen.
#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/display.h"

namespace wexo {

// Tells the art library which library symbols are built by game classes. Idempotent.
void registerGameSymbols();

// The game's class load: resets every class-level field to its start value and opens the
// store in `storeFolder`. Runs before the root screen is built (and again on a restart in tests).
void classLoad(const std::filesystem::path& storeFolder);

// The program's start: the random source seeded from the operating system, the class load
// over the save in `storeFolder` and the user's settings beside it. Returns the seed, which
// is also logged so a report can be replayed. Tests and tools call classLoad alone and keep
// their fixed seeds.
std::uint64_t startGame(const std::filesystem::path& storeFolder);

// Builds the root screen of the game.
DisplayPtr makeRootScreen();

}  // namespace wexo
