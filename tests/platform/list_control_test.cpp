// The list control: columns of named fields, selection and its Change event, wheel and drag
// scrolling, and how the stage routes moves and wheel turns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/art.h"
#include "platform/display.h"
#include "platform/list_control.h"
#include "platform/runtime.h"

namespace wexo {
namespace {

// A list of 400x260 at (100, 50): a header of 40 and five rows of 44 (y 90..310).
class ListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::reset(30);
        stage = std::make_shared<Stage>(1280, 720);
        list = std::make_shared<ListControl>(400, 260);
        list->x = 100;
        list->y = 50;
        list->setColumns({{"wins", "赢场", 100, Align::Right}, {"name", "名称", 300}});
        stage->addChild(list);
        list->addEventListener(EventType::Change, "count", [this] { ++changes; });
    }
    void TearDown() override {
        stage.reset();
        Runtime::reset(30);
    }
    void fill(int n) {
        for (int i = 0; i < n; ++i) {
            Value item = Value::record();
            item.set("wins", 100 - i);
            item.set("name", "队" + std::to_string(i));
            list->addItem(item);
        }
    }
    // The middle of visible row r (0-based).
    static double rowY(int r) { return 50 + 40 + 44 * r + 22; }
    void tapRow(int r) {
        stage->pointerDown(300, rowY(r));
        stage->pointerUp(300, rowY(r));
    }
    void drag(double fromY, double toY) {
        stage->pointerDown(300, fromY);
        for (int i = 1; i <= 10; ++i) stage->pointerMove(300, fromY + (toY - fromY) * i / 10);
        stage->pointerUp(300, toY);
    }
    std::string shown(int visibleRow, std::size_t column) const {
        const TextField* t = list->cell(visibleRow, column);
        return t && t->shownOnStage() ? t->text : "<hidden>";
    }

    std::shared_ptr<Stage> stage;
    std::shared_ptr<ListControl> list;
    int changes = 0;
};

TEST_F(ListTest, RowsShowTheNamedFieldsInColumnsAndOnlyTheRowsThatFit) {
    fill(3);
    EXPECT_EQ(list->visibleRows(), 5);
    EXPECT_EQ(shown(0, 0), "100");
    EXPECT_EQ(shown(0, 1), "队0");
    EXPECT_EQ(shown(2, 1), "队2");
    EXPECT_EQ(shown(3, 1), "<hidden>") << "rows past the items show nothing";
    EXPECT_EQ(list->maxScroll(), 0);
    const TextField* name = list->cell(0, 1);
    EXPECT_FALSE(name->style.wrap);
    EXPECT_TRUE(name->style.ellipsis) << "a long ID is cut, never spills into the next column";
    EXPECT_EQ(list->cell(0, 0)->style.align, Align::Right);
    // A tap under the last item or on the header selects nothing.
    stage->pointerDown(300, rowY(4));
    stage->pointerUp(300, rowY(4));
    stage->pointerDown(300, 70);
    stage->pointerUp(300, 70);
    EXPECT_EQ(list->selectedIndex(), -1);
    EXPECT_EQ(changes, 0);
}

TEST_F(ListTest, OnlyAChangeOfSelectionIsReported) {
    fill(4);
    tapRow(1);
    EXPECT_EQ(list->selectedIndex(), 1);
    EXPECT_EQ(list->selectedItem().get("name").str(), "队1");
    EXPECT_EQ(changes, 1);
    tapRow(1);
    EXPECT_EQ(changes, 1) << "a tap on the selected row reports nothing";
    tapRow(2);
    tapRow(1);
    EXPECT_EQ(changes, 3) << "another row, then the first again: two changes";
    EXPECT_TRUE(list->cell(0, 1)->style.color != list->cell(1, 1)->style.color)
        << "the selected row is highlighted";
    list->setSelectedIndex(3);
    EXPECT_EQ(changes, 3) << "a selection set from code reports nothing";
    list->enabled = false;
    tapRow(0);
    EXPECT_EQ(list->selectedIndex(), 3) << "a disabled list takes no selection";
    EXPECT_EQ(changes, 3);
}

TEST_F(ListTest, WheelAndDragScrollByWholeRowsWithinTheItems) {
    fill(12);  // rows 0..11, five shown: first row 0..7
    EXPECT_EQ(list->maxScroll(), 7);
    stage->wheel(300, rowY(2), -1);  // toward the user: later rows
    EXPECT_EQ(list->scrollPosition(), ListControl::kWheelRows);
    EXPECT_EQ(shown(0, 1), "队3");
    stage->wheel(300, rowY(2), -5);
    EXPECT_EQ(list->scrollPosition(), 7) << "never past the last item";
    stage->wheel(300, rowY(2), 10);
    EXPECT_EQ(list->scrollPosition(), 0);
    stage->wheel(900, rowY(2), -1);
    EXPECT_EQ(list->scrollPosition(), 0) << "a wheel outside the list leaves it";

    drag(rowY(4), rowY(1));  // up by three rows: three later rows come in
    EXPECT_EQ(list->scrollPosition(), 3);
    EXPECT_EQ(changes, 0) << "a drag selects nothing";
    EXPECT_EQ(list->selectedIndex(), -1);
    drag(rowY(0), rowY(0) + 5);  // a tremble under the threshold is still a tap
    EXPECT_EQ(list->scrollPosition(), 3);
    EXPECT_EQ(list->selectedIndex(), 3);
    EXPECT_EQ(changes, 1);
    drag(rowY(0), rowY(4) + 300);  // far past the top
    EXPECT_EQ(list->scrollPosition(), 0);

    // A tap after scrolling picks the item under the finger.
    stage->wheel(300, rowY(0), -2);
    tapRow(0);
    EXPECT_EQ(list->selectedItem().get("name").str(), "队6");
    EXPECT_TRUE(list->cell(0, 1)->style.bold) << "the selected item is highlighted where it shows";
}

TEST_F(ListTest, RemovingAllItemsClearsTheSelectionAndScroll) {
    fill(9);
    stage->wheel(300, rowY(0), -1);
    tapRow(0);
    list->removeAll();
    EXPECT_EQ(list->length(), 0u);
    EXPECT_EQ(list->selectedIndex(), -1);
    EXPECT_EQ(list->scrollPosition(), 0);
    EXPECT_TRUE(list->selectedItem().isUndefined());
    EXPECT_EQ(shown(0, 1), "<hidden>");
}

// Moves reach only what took the press, and go nowhere without one; a wheel turn goes to the
// topmost object under the pointer and bubbles to its parents.
TEST(StagePointer, MovesGoToThePressedObjectAndTheWheelBubbles) {
    Runtime::reset(30);
    auto stage = std::make_shared<Stage>(1280, 720);
    auto box = [](double x) {
        auto c = std::make_shared<Clip>();
        Shape s;
        s.x = x, s.w = 100, s.h = 100;
        s.fill = Color{255, 0, 0, 255};
        c->extraShapes.push_back(s);
        return c;
    };
    auto parent = std::make_shared<Clip>();
    auto a = box(0), b = box(200);
    parent->addChild(a);
    parent->addChild(b);
    stage->addChild(parent);
    std::vector<std::string> seen;
    a->addEventListener(EventType::MouseMove, "m", [&](Event& e) {
        seen.push_back("a move " + std::to_string(int(e.stageX)));
    });
    b->addEventListener(EventType::MouseMove, "m", [&] { seen.push_back("b move"); });
    b->addEventListener(EventType::MouseWheel, "w", [&](Event& e) {
        seen.push_back("b wheel " + std::to_string(int(e.delta)));
    });
    parent->addEventListener(EventType::MouseWheel, "w", [&] { seen.push_back("parent wheel"); });

    stage->pointerMove(50, 50);  // no press
    stage->pointerDown(50, 50);
    stage->pointerMove(250, 50);  // over b, but a took the press
    stage->pointerUp(250, 50);
    stage->pointerMove(260, 50);  // released
    stage->wheel(250, 50, 2);
    stage->wheel(600, 600, 1);  // nothing there
    EXPECT_EQ(seen, (std::vector<std::string>{"a move 250", "b wheel 2", "parent wheel"}));
}

TEST(ListArt, TakesItsBoxFromTheSymbolAndKeepsTheArt) {
    Runtime::reset(30);
    ArtLibrary::instance().loadJson(
        R"({"symbol": "t.List", "width": 300, "height": 172,
            "shapes": [{"type": "rect", "w": 300, "h": 172, "fill": "#222C42"}]})",
        "list_control_test");
    ListControl list("t.List");
    list.setColumns({{"name", "名称", 300}});
    EXPECT_EQ(list.width(), 300);
    EXPECT_EQ(list.height(), 172);
    EXPECT_EQ(list.visibleRows(), 3);
    ASSERT_FALSE(list.currentShapes().empty());
    EXPECT_EQ(list.currentShapes().front()->fill, Color::parse("#222C42"))
        << "the symbol's own drawing stays under the rows";
}

}  // namespace
}  // namespace wexo
