// A saved career in the hub with the betting table at hand, and a scripted draw of the table.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "support/game_driver.h"

namespace wexo {

class DZT;
class DCZJ;

namespace testing {

class BettingTest : public ::testing::Test {
  protected:
    GameDriver d{7};
    Value squad;

    void SetUp() override;

    // A saved career in `week` with funds `funds` (and any other keys), then the hub.
    void career(int week, double funds,
                std::initializer_list<std::pair<const char*, Value>> extra = {});
    void intoHub();
    // The hub's betting button; the table or null.
    DZT* openTable();
    // The rules' 确定 with the draw scripted so that the shuffled rows begin with `first`.
    void drawWith(const std::vector<std::string>& first);
    // The pairing popup, 2 s after the rules.
    void waitForPairing();
    // A team button (1: A, 2: B) and a stake (1..3): the watched match on top of the table.
    DCZJ* bet(int team = 1, int stake = 1);
    // Runs the watched match on show to its result: the leads decide (test 1 or test 4), or,
    // with `natural`, the match plays out on its own draws.
    void playToResult(DCZJ& m, int leads, bool natural = false);
    // Ends a watched match on show (a top-row win) and closes the table.
    void leave();
    // Table, pairing and one bet on `a` against `b`, to the match's start view.
    DCZJ* watch(const std::string& a, const std::string& b, int team = 1, int stake = 1);
};

// The Fisher-Yates draws that turn the table's rows into an order beginning with `first`.
std::vector<double> drawScript(const std::vector<std::string>& first);

}  // namespace testing
}  // namespace wexo
