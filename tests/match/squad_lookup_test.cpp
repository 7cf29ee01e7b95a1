// The squad by handle: which record a card's handle finds, for every piece of the match.
#include "career/squad_lookup.h"
#include "ui/lineup_cards.h"

#include <gtest/gtest.h>

#include "career/index.h"
#include "support/game_driver.h"
#include "ui/card.h"

namespace wexo {
namespace {

class SquadLookup : public ::testing::Test {
  protected:
    testing::GameDriver d;
    void SetUp() override {
        d.launch();
        index::heroArr = testing::fiveRecords();
    }
    std::string handle(std::size_t slot) const {
        return index::heroArr.at(slot).get("namea").str();
    }
};

TEST_F(SquadLookup, FindsTheSlotAndTheRecordItselfByHandle) {
    for (std::size_t s = 0; s < 5; ++s) {
        EXPECT_EQ(squadSlot(handle(s)), static_cast<int>(s));
        // The squad's own record, not a copy: the sheet shows the career values.
        Value rec = squadRecord(handle(s));
        ASSERT_TRUE(rec.isRecord());
        rec.set("zhf", 99);
        EXPECT_EQ(index::heroArr.at(s).get("zhf").num(), 99);
    }
    EXPECT_EQ(squadSlot("nobody"), -1);
    EXPECT_TRUE(squadRecord("nobody").isUndefined());
}

TEST_F(SquadLookup, TheFirstOfTwoRecordsWithOneHandleIsFound) {
    // Substitute cards repeat a retired player's handle, so a squad may hold one twice.
    const std::string twin = handle(1);
    index::heroArr.at(3).set("namea", twin);
    EXPECT_EQ(squadSlot(twin), 1);
    EXPECT_EQ(squadRecord(twin).get("IDa").toInt(), index::heroArr.at(1).get("IDa").toInt());
}

TEST_F(SquadLookup, AnEmptyHandleOrANameThatIsNoTextFindsNobody) {
    // A card that holds no player has an empty handle, even when a record's name is empty too.
    index::heroArr.at(0).set("namea", "");
    EXPECT_EQ(squadSlot(""), -1);
    EXPECT_TRUE(squadRecord("").isUndefined());
    // Names are text: a number does not read as its digits, nor a missing name as a word.
    index::heroArr.at(1).set("namea", 5);
    EXPECT_EQ(squadSlot("5"), -1);
    index::heroArr.at(2).erase("namea");
    EXPECT_EQ(squadSlot("undefined"), -1);
    // An entry that is no record holds nobody; the records after it are still found.
    index::heroArr.setAt(3, Value("x"));
    EXPECT_EQ(squadSlot("x"), -1);
    EXPECT_EQ(squadSlot(handle(4)), 4);
}

TEST_F(SquadLookup, ALineUpCardTakesTheFirstTwinOrEachInTurn) {
    const std::string twin = handle(1);
    index::heroArr.at(3).set("namea", twin);
    index::zrArr = Value::list({"nobody", Value(twin), ""});
    index::heroArr.at(0).set("namea", "");
    const int first = index::heroArr.at(1).get("IDa").toInt();
    const int last = index::heroArr.at(3).get("IDa").toInt();

    ZHK shown;
    EXPECT_EQ(lineUpCard(shown, 1, PositionViews::Position, LineUpRecords::First), 1);
    EXPECT_EQ(shown.IDa, first);
    ZHK played;
    EXPECT_EQ(lineUpCard(played, 1, PositionViews::Record, LineUpRecords::Every), 3);
    EXPECT_EQ(played.IDa, last);
    EXPECT_EQ(played.namea, twin);

    // No player with the handle, an empty one, none at the position: the card stays as it was.
    ZHK blank;
    for (int position : {0, 2, 3, -1}) {
        EXPECT_EQ(lineUpCard(blank, position, PositionViews::Record, LineUpRecords::Every), -1);
        EXPECT_EQ(blank.IDa, 0);
        EXPECT_EQ(blank.namea, "");
    }
}

}  // namespace
}  // namespace wexo
