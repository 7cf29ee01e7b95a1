// The headless driver set up for the whole game, as the tests use it.
#pragma once

#include <cstdint>

#include "headless/game_driver.h"
#include "support/driver.h"

namespace wexo::testing {

using headless::fiveRecords;
using headless::saveKeys;

class GameDriver : public Driver {
  public:
    explicit GameDriver(std::uint64_t seed = 1);
    // Starts the game and shows the title (its buttons are wired on the first frame).
    void launch();
};

}  // namespace wexo::testing
