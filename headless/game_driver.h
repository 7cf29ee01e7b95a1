// The headless driver set up for the whole game: its art, class load and root screen.
#pragma once

#include <initializer_list>
#include <utility>

#include "headless/driver.h"
#include "platform/value.h"

namespace wexo::headless {

// The options of the whole game: its art loaded, its class load and root screen.
Driver::Options gameOptions(std::uint64_t seed, Pilot::Fail fail = {});

class GameDriver : public Driver {
  public:
    explicit GameDriver(std::uint64_t seed = 1, Pilot::Fail fail = {});
    // Starts the game and shows the title (its buttons are wired on the first frame).
    void launch();
};

// Writes keys straight into the save and flushes, as an earlier run would have.
void saveKeys(std::initializer_list<std::pair<const char*, Value>> kv);

// The squad records of roster cards 1 to 5.
Value fiveRecords();

}  // namespace wexo::headless
