// A saved career for the squad screens' stories, and what they read off cards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "career/index.h"
#include "data/player_fields.h"
#include "data/roster.h"
#include "support/game_driver.h"
#include "ui/card.h"

namespace wexo::testing {

// The squad record of a roster card, as the purchase stores it.
inline Value rosterRecord(int card) {
    PlayerFields f;
    fillFromRoster(f, card);
    return toRecord(f);
}

class SquadStory : public ::testing::Test {
  protected:
    GameDriver d;

    void SetUp() override { d.launch(); }

    // A career with the players of these roster cards (slots 1..5) and ranks, saved and read
    // back by a restart as a continuing game reads it.
    void saveCareer(const std::vector<int>& cards, const std::vector<std::string>& ranks) {
        Value squad = Value::list();
        for (int card : cards) squad.push(rosterRecord(card));
        Value rankList = Value::list();
        for (const auto& r : ranks) rankList.push(r);
        index::kksa->set("heroarr", squad);
        index::kksa->set("herodjArr", rankList);
        index::kksa->set("gamedyc", 1);
        index::kksa->flush();
        restart();
    }
    void restart() {
        d.restart();
        d.frames(1);
    }
    template <class T>
    std::shared_ptr<T> open() {
        auto screen = std::make_shared<T>();
        d.stage().addChild(screen);
        return screen;
    }
    static std::string handle(int slot) {
        return index::heroArr.at(static_cast<std::size_t>(slot - 1)).get("namea").str();
    }
    static Value record(int slot) { return index::heroArr.at(static_cast<std::size_t>(slot - 1)); }
};

}  // namespace wexo::testing
