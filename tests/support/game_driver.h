// The headless driver set up for the whole game: its art, class load and root screen.
#pragma once

#include "support/driver.h"

namespace wexo::testing {

class GameDriver : public Driver {
public:
    explicit GameDriver(std::uint64_t seed = 1);
    // Starts the game and shows the title (its buttons are wired on the first frame).
    void launch();
};

// The squad records of roster cards 1 to 5.
Value fiveRecords();

}  // namespace wexo::testing
