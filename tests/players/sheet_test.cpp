// The player sheet: its card number, roster fill, grade marks, texts and the opener's buttons.
#include "ui/sheet.h"

#include <gtest/gtest.h>

#include "data/roster.h"
#include "platform/runtime.h"
#include "support/driver.h"
#include "ui/card.h"
#include "ui/widgets.h"

namespace wexo {
namespace {

// Takes a player sheet through filling and showing, and compares its fields, texts and mark frames
// with the roster and with plain records. Setting dh picks the card, FUZHI copies that card's
// roster values into the sheet's fields, and xianshi turns the fields into texts and grade frames.
// GEIZIz is the other way in: it takes a whole record and shows it in the same call. The game art
// is loaded before each test, ahead of any sheet being built.
class SheetTest : public ::testing::Test {
  protected:
    void SetUp() override { testing::loadGameArt(); }
};

TEST_F(SheetTest, FreshSheetFillsCard23) {
    XUANS sheet;
    EXPECT_EQ(sheet.dh, 23);
    // Building a sheet sets dh to 23 but copies nothing from the roster; the fields stay at their
    // defaults until FUZHI runs.
    EXPECT_EQ(toRecord(sheet), toRecord(PlayerFields{})) << "the sheet's start values";
    sheet.FUZHI();
    PlayerFields want;
    // The expected record comes from the same table, so edits to the roster don't break this test;
    // it checks that the sheet takes the right row.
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
    // This sheet was never filled before, so the blank record doesn't show that a fill clears old
    // values; number 132 in a later test keeps the previous player's.
    sheet.FUZHI();
    EXPECT_EQ(toRecord(sheet), toRecord(PlayerFields{})) << "a blank record";
}

}  // namespace
}  // namespace wexo

namespace wexo {
namespace {

// The 30 attribute texts come first, then d0 to d5 and e1. Expected lists must keep that order, so
// index 30 is d0 and index 36 is e1.
std::vector<std::string> allTexts(const XUANS& s) {
    std::vector<std::string> out;
    for (int n = 1; n <= kAttributeCount; ++n) out.push_back(s.attrText(n).text);
    for (auto* t :
         {s.d0.get(), s.d1.get(), s.d2.get(), s.d3.get(), s.d4.get(), s.d5.get(), s.e1.get()})
        out.push_back(t->text);
    return out;
}

TEST_F(SheetTest, ChildrenAreNamedByColumnAndRow) {
    // Each letter covers ten attributes: the column is (attr - 1) / 10 and the row (attr - 1) % 10
    // + 1, so 20 gives column 1, row 10, "b10", and 21 starts again at "c1".
    const std::pair<int, const char*> names[] = {{1, "a1"},   {10, "a10"}, {11, "b1"},
                                                 {20, "b10"}, {21, "c1"},  {30, "c10"}};
    for (auto [attr, name] : names) {
        EXPECT_EQ(XUANS::attrTextName(attr), name);
        // A mark's name is its text's name with the letter doubled: "a10" has the mark "aa10".
        EXPECT_EQ(XUANS::markName(attr), std::string(1, name[0]) + name);
    }
}

TEST_F(SheetTest, GradeMarksAtTheirThresholds) {
    // Values on both sides of the limits at 60 and 80, plus 135 to show that High has no upper end
    // at 100.
    const std::pair<int, Grade> cases[] = {{0, Grade::Low},     {59, Grade::Low},
                                           {60, Grade::Middle}, {79, Grade::Middle},
                                           {80, Grade::High},   {135, Grade::High}};
    XUANS sheet;
    int attr = 1;
    for (auto [value, grade] : cases) {
        // Steps of six spread the six cases over all attributes: the first value goes to 1, 7, 13,
        // 19 and 25, the second to 2, 8 and so on. The member table counts from 0, hence n - 1.
        for (int n = attr; n <= kAttributeCount; n += 6)
            sheet.*kAttributes[static_cast<std::size_t>(n - 1)].member = value;
        ++attr;
    }
    sheet.xianshi();
    for (int n = 1; n <= kAttributeCount; ++n) {
        auto [value, grade] = cases[(n - 1) % 6];
        EXPECT_EQ(sheet.mark(n).currentFrame(), static_cast<int>(grade))
            << "attribute " << n << " = " << value;
        EXPECT_EQ(sheet.attrText(n).text, std::to_string(value));
        EXPECT_EQ(gradeOf(value), grade);
    }
}

TEST_F(SheetTest, NeverFilledSheetShowsItsStartValues) {
    XUANS sheet;
    sheet.xianshi();
    std::vector<std::string> want(30, "0");
    // In order: overall, name, zd, gj, the two money texts and the joined list. Only gj starts
    // with a word of its own.
    want.insert(want.end(), {"0", "", "", "China", "0 万元", "0 万元", ""});
    EXPECT_EQ(allTexts(sheet), want);
    // Zero grades as Low, and the grade's number is also the frame number, here 3.
    for (int n = 1; n <= kAttributeCount; ++n) EXPECT_EQ(sheet.mark(n).currentFrame(), 3);
}

TEST_F(SheetTest, RecordCopyShowsTheRecordsOwnValues) {
    PlayerFields f;
    fillFromRoster(f, 40);
    f.wz1 += 30;  // trained far past the table
    f.zhf = 2.5;
    f.yux = 0.3;
    f.pzz = 12;  // the stored overall, never recomputed by the sheet
    f.scyx = Value::list({"独行者"});
    XUANS sheet;
    // The default show mode sets both texts and marks, so no xianshi call is needed. The record
    // also brings its own card number, which replaces the initial 23.
    GEIZIz(sheet, toRecord(f));
    EXPECT_EQ(sheet.dh, 40);
    EXPECT_EQ(sheet.attrText(6).text, std::to_string(f.wz1));
    EXPECT_EQ(sheet.mark(6).currentFrame(), static_cast<int>(gradeOf(f.wz1)));
    EXPECT_EQ(sheet.d0->text, "12");
    EXPECT_EQ(sheet.d1->text, f.namea);
    EXPECT_EQ(sheet.d2->text, f.zd);
    EXPECT_EQ(sheet.d3->text, f.gj);
    EXPECT_EQ(sheet.d4->text, "0.3 万元");
    EXPECT_EQ(sheet.d5->text, "2.5 万元");
    EXPECT_EQ(sheet.e1->text, "独行者") << "one name, no comma";

    // From the roster instead: the table's values for that card number.
    sheet.FUZHI();
    sheet.xianshi();
    PlayerFields t;
    fillFromRoster(t, 40);
    EXPECT_EQ(sheet.attrText(6).text, std::to_string(t.wz1));
    // formatNumber keeps fractions short; std::to_string would write 2.5 as 2.500000.
    EXPECT_EQ(sheet.d5->text, formatNumber(t.zhf) + " 万元");
    std::string joined;
    for (std::size_t i = 0; i < t.scyx.size(); ++i) joined += (i ? "," : "") + t.scyx.at(i).str();
    EXPECT_EQ(sheet.e1->text, joined);
    // Makes sure card 40 really lists several names, or the comma joining above would go untested.
    EXPECT_NE(joined.find(','), std::string::npos);
}

TEST_F(SheetTest, TextsOnlyKeepTheTrainingsMarksUntilTheNextFullShow) {
    PlayerFields f;
    fillFromRoster(f, 12);
    XUANS sheet;
    // Raised and Lowered are frames 4 and 5, which the value grades don't use, so a mark redrawn
    // from its value would show up at once.
    sheet.mark(4).gotoAndStop(static_cast<int>(Grade::Raised));
    sheet.mark(17).gotoAndStop(static_cast<int>(Grade::Lowered));
    GEIZIz(sheet, toRecord(f), SheetShow::SjxsFun);
    EXPECT_EQ(sheet.mark(4).currentFrame(), 4);
    EXPECT_EQ(sheet.mark(17).currentFrame(), 5);
    EXPECT_EQ(sheet.attrText(4).text, std::to_string(f.ysl));
    sheet.xianshi();
    EXPECT_EQ(sheet.mark(4).currentFrame(), static_cast<int>(gradeOf(f.ysl)));
    EXPECT_EQ(sheet.mark(17).currentFrame(), static_cast<int>(gradeOf(f.zz)));
}

TEST_F(SheetTest, NumberWithoutARowShowsThePreviousPlayerAgain) {
    XUANS sheet;
    sheet.dh = 40;
    sheet.FUZHI();
    sheet.xianshi();
    auto before = allTexts(sheet);
    // FUZHI finds no row for 132 and leaves the fields alone, so the sheet shows card 40's values
    // while dh says 132.
    sheet.dh = 132;
    sheet.FUZHI();
    sheet.xianshi();
    EXPECT_EQ(allTexts(sheet), before);
}

TEST_F(SheetTest, OpenerButtonsStayTheOpenersAcrossShowsAndReopenings) {
    Runtime::reset(30);
    auto stage = std::make_shared<Stage>(1280, 720);
    auto screen = std::make_shared<Clip>();
    stage->addChild(screen);
    screen->addChild(std::make_shared<Clip>());
    auto sheet = std::make_shared<XUANS>();
    auto anngb = makeSheetCloseButton(*sheet);
    auto anngm = std::make_shared<ANN>();
    anngm->setLabel("购买");
    int bought = 0;
    onClick(*anngm, "buy", [&] { ++bought; });

    // The second round reuses the same sheet and buttons. A click handler added again on reopening
    // would push bought past 2.
    for (int round = 0; round < 2; ++round) {
        sheet->openOn(*screen);
        sheet->placeButtons(anngb, anngm);
        sheet->dh = 30 + round;
        sheet->FUZHI();
        sheet->xianshi();
        EXPECT_EQ(screen->children().back().get(), sheet.get()) << "on top of the opener";
        EXPECT_EQ(anngb->wz().text, "关闭");
        EXPECT_EQ(anngm->wz().text, "购买");
        EXPECT_EQ(anngb->x, 840);
        EXPECT_EQ(anngb->y, 535);
        EXPECT_LT(anngm->y, anngb->y) << "the action above the close button";
        // Pointer events take stage coordinates, so a point inside the button is converted first.
        // The buy click has to come before the close click, which takes the sheet off the stage.
        Point m = anngm->localToGlobal({20, 20});
        stage->pointerDown(m.x, m.y);
        stage->pointerUp(m.x, m.y);
        Point c = anngb->localToGlobal({20, 20});
        stage->pointerDown(c.x, c.y);
        stage->pointerUp(c.x, c.y);
        EXPECT_EQ(sheet->parent(), nullptr) << "the close button detaches the sheet";
        EXPECT_EQ(anngb->parent(), sheet.get()) << "the buttons stay on the sheet";
    }
    EXPECT_EQ(bought, 2);
    EXPECT_EQ(sheet->IDa, 31);
}

}  // namespace
}  // namespace wexo
