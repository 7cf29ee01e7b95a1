// The career state with nothing above it: this program links the data and career layers only,
// so it fails to link when either reaches up for a widget, a screen or the hub.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "career/fixtures.h"
#include "career/hero_pools.h"
#include "career/hub_state.h"
#include "career/index.h"
#include "career/season.h"
#include "career/season_results.h"
#include "career/squad_lookup.h"
#include "data/heroes.h"
#include "data/player_fields.h"
#include "data/roster.h"
#include "data/teams.h"

namespace wexo {
namespace {

namespace fs = std::filesystem;

// Builds a player's record from his roster row by filling a blank PlayerFields and turning it into
// a Value. Card numbers start at 1, so the saved squad and the expected names below come from the
// same rows.
Value rosterRecord(int card) {
    PlayerFields f;
    fillFromRoster(f, card);
    return toRecord(f);
}

class CareerAlone : public ::testing::Test {
  protected:
    // The clock's count gives each fixture object a folder name of its own, so a test does not
    // load a save left by an earlier one.
    fs::path folder = fs::temp_directory_path() /
                      ("wexo-career-alone-" +
                       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));

    void SetUp() override {
        fs::create_directories(folder);
        // The career and hub fields are static and outlive a test, so the class loads and the pool
        // reset run again before each one. The folder is created first because the save lives in
        // it.
        index::classLoad(folder);
        HubState::classLoad();
        resetHeroPools();
    }
    void TearDown() override {
        // Lets go of the save object before its folder is removed. Errors land in ec, so a failed
        // clean-up does not throw out of TearDown.
        index::kksa.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

TEST_F(CareerAlone, ASavedCareerLoadsBackIntoTheFields) {
    Value squad = Value::list();
    for (int card = 1; card <= 5; ++card) squad.push(rosterRecord(card));
    index::put("heroarr", squad);
    index::put("zdmc", "闪电战队");
    index::put("zhiji", 12.5);
    index::put("dqz", 7);
    index::put("dyzt3", "状态：极佳");
    index::put("fssl", "not a number");
    index::save();

    // Loading the class again from the same folder stands for a new run of the program; loadCareer
    // then fills the fields from what save wrote.
    index::classLoad(folder);
    index::loadCareer();
    EXPECT_EQ(index::ZDMC, "闪电战队");
    EXPECT_EQ(index::zhiji, 12.5);
    EXPECT_EQ(index::dqz, 7);
    EXPECT_EQ(index::dyzt[3], "状态：极佳");
    EXPECT_EQ(index::fssl, 0) << "a value of the wrong kind takes its start value";
    ASSERT_EQ(index::heroArr.size(), 5u);
    const std::string third = rosterRecord(3).get("namea").str();
    // Slots count from 0 while cards count from 1: card 3 was pushed third, so it sits in slot 2.
    // An empty name finds no slot and gives -1.
    EXPECT_EQ(squadSlot(third), 2);
    EXPECT_EQ(squadRecord(third).get("IDa").toInt(), 3);
    EXPECT_EQ(squadSlot(""), -1);
}

TEST_F(CareerAlone, TheCareersTeamListsAreTheDataLayers) {
    ASSERT_EQ(index::lsJBa.size(), teams::kCup.size());
    for (std::size_t i = 0; i < teams::kCup.size(); ++i)
        EXPECT_EQ(index::lsJBa.at(i).str(), teams::kCup[i]);
    ASSERT_EQ(index::lsJBb.size(), teams::kGroup.size());
    for (std::size_t i = 0; i < teams::kGroup.size(); ++i)
        EXPECT_EQ(index::lsJBb.at(i).str(), teams::kGroup[i]);
    EXPECT_EQ(index::lsJBa.at(teams::kCup.size() - 1).str(), season::kUserTeam);
    EXPECT_EQ(baseSlotOfTeam(teams::kGroup[0]), 45);
}

TEST_F(CareerAlone, AMatchsCloseSavesTheRoundsPointsAndTheStageEndItLeavesDue) {
    // The cup's last round, week 18, is scored in week 19: every left team won.
    index::dqz = season::kCupLastWeek + 1;
    HubState::bsjs = 1;
    for (int k = 1; k <= fixtures::kCupPairings; ++k) HubState::bsjg[k] = 1;
    season::putHandOver();
    const Round* round = fixtures::pointsRound(index::dqz);
    ASSERT_NE(round, nullptr);
    // The pairings hold team indexes from 0 and the saved keys count from 1, so index 0 is read
    // from zdjf1. A win is worth 1 point, a loss 0.
    for (const Pairing& p : round->pairings) {
        EXPECT_EQ(index::read("zdjf" + std::to_string(p.left + 1)).num(), 1);
        EXPECT_EQ(index::read("zdjf" + std::to_string(p.right + 1)).num(), 0);
    }
    EXPECT_EQ(index::scjs, 1) << "the cup's end is due";
    EXPECT_EQ(index::read("scjs").toInt(), 1);
    EXPECT_EQ(index::zdjf[10], 0) << "the close saves; the hub's refresh applies";
}

TEST_F(CareerAlone, AWonPlayoffFinalPaysTheTitle) {
    index::dqz = 51;
    auto outcome = season::playoffOutcome(true);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->over);
    EXPECT_EQ(outcome->prize, 500);
    EXPECT_EQ(outcome->wage, 50);
    // Week 30 has no playoff match to settle, so the returned optional is empty even for a win.
    index::dqz = 30;
    EXPECT_FALSE(season::playoffOutcome(true));
}

TEST_F(CareerAlone, TheHeroPoolsStartFromTheDeclaredPools) {
    for (int k = 1; k <= 5; ++k) {
        const auto declared = heroPool(k);
        ASSERT_EQ(positionPool(k).size(), declared.size());
        for (std::size_t i = 0; i < declared.size(); ++i)
            EXPECT_EQ(positionPool(k).at(i).str(), declared[i]);
    }
    // Comparing addresses shows that positionPool hands out the hub's own list and not a copy, so
    // a change made through it reaches HubState.
    EXPECT_EQ(&positionPool(2), &HubState::hero2);
    EXPECT_EQ(HubState::allhero.size(), allHeroNames().size());
}

}  // namespace
}  // namespace wexo
