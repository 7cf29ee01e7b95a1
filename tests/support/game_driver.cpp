// The headless driver set up for the whole game, as the tests use it.
#include "support/game_driver.h"

namespace wexo::testing {

GameDriver::GameDriver(std::uint64_t seed) : Driver(headless::gameOptions(seed, failTest)) {}

void GameDriver::launch() {
    start();
    frames(1);
}

}  // namespace wexo::testing
