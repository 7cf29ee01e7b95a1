// The player sheet: its card number and the roster fill through it.
#include "players/sheet.h"

#include <gtest/gtest.h>

#include "players/roster.h"
#include "support/driver.h"

namespace wexo {
namespace {

class SheetTest : public ::testing::Test {
protected:
    void SetUp() override { testing::loadGameArt(); }
};

TEST_F(SheetTest, FreshSheetFillsCard23) {
    XUANS sheet;
    EXPECT_EQ(sheet.dh, 23);
    EXPECT_EQ(toRecord(sheet), toRecord(PlayerFields{})) << "the sheet's start values";
    sheet.FUZHI();
    PlayerFields want;
    fillFromRoster(want, 23);
    EXPECT_EQ(toRecord(sheet), toRecord(want));
    EXPECT_EQ(sheet.IDa, 23);
    EXPECT_EQ(sheet.dh, 23) << "the fill never touches dh";
}

TEST_F(SheetTest, MissingValueStoredIntoTheCardNumberIsZero) {
    Value pool = Value::list({7});
    XUANS sheet;
    sheet.setDh(pool.at(0));
    EXPECT_EQ(sheet.dh, 7);
    sheet.setDh(pool.at(5));  // past the end
    EXPECT_EQ(sheet.dh, 0);
    sheet.setDh(Value::null());
    EXPECT_EQ(sheet.dh, 0);
    sheet.FUZHI();
    EXPECT_EQ(toRecord(sheet), toRecord(PlayerFields{})) << "a blank record";
}

}  // namespace
}  // namespace wexo
