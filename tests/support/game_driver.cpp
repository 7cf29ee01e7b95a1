// The headless driver set up for the whole game.
#include "support/game_driver.h"

#include "game_init.h"

namespace wexo::testing {

namespace {
Driver::Options gameOptions(std::uint64_t seed) {
    loadGameArt();
    Driver::Options o;
    o.classLoad = [](const std::filesystem::path& folder) { classLoad(folder); };
    o.makeRoot = [] { return makeRootScreen(); };
    o.seed = seed;
    return o;
}
}  // namespace

GameDriver::GameDriver(std::uint64_t seed) : Driver(gameOptions(seed)) {}

void GameDriver::launch() {
    start();
    frames(1);
}

Value fiveRecords() {
    Value list = Value::list();
    for (int i = 1; i <= 5; ++i) {
        Value r = Value::record();
        r.set("IDa", i);
        r.set("namea", "player" + std::to_string(i));
        list.push(r);
    }
    return list;
}

}  // namespace wexo::testing
