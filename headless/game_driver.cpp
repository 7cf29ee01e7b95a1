// The headless driver set up for the whole game.
#include "headless/game_driver.h"

#include "career/index.h"
#include "data/player_fields.h"
#include "data/roster.h"
#include "game_init.h"
#include "headless/pilot.h"
#include "ui/widgets.h"

namespace wexo::headless {

Driver::Options gameOptions(std::uint64_t seed, Pilot::Fail fail) {
    // The art and the symbol factories have to be in place before a root screen is built from
    // these options. Repeated calls cost nothing, as the loading happens once per process.
    loadGameArt();
    Driver::Options o;
    o.classLoad = [](const std::filesystem::path& folder) { classLoad(folder); };
    o.makeRoot = [] { return makeRootScreen(); };
    o.seed = seed;
    o.settle = tapGuardLeft;
    o.fail = std::move(fail);
    return o;
}

GameDriver::GameDriver(std::uint64_t seed, Pilot::Fail fail)
    : Driver(gameOptions(seed, std::move(fail))) {}

void GameDriver::launch() {
    start();
    frames(1);
}

void saveKeys(std::initializer_list<std::pair<const char*, Value>> kv) {
    // Writes through the store that the class load opened, so the driver must have been started. A
    // restart() then reads the keys back.
    for (const auto& [k, v] : kv) index::kksa->set(k, v);
    index::kksa->flush();
}

Value fiveRecords() {
    Value list = Value::list();
    for (int card = 1; card <= 5; ++card) {
        // A fresh set of fields for each card, so nothing of the previous card carries over. Card
        // 1 lands at index 0 of the list.
        PlayerFields f;
        fillFromRoster(f, card);
        list.push(toRecord(f));
    }
    return list;
}

}  // namespace wexo::headless
