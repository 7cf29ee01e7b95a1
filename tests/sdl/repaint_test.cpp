// Painting only what changed must give the very pixels of a full repaint, and an unchanged
// frame paints nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/text.h"
#include "platform/sdl/window.h"
#include "sdl_env.h"

namespace wexo::sdl {
namespace {

using testing::makeStage;
using testing::rectShape;

// Checks partial repainting by keeping two 1280x720 canvases on one stage: after each change
// `incremental` repaints through renderChanges, `full` redraws everything, and expectSame compares
// them pixel by pixel. SetUp builds the background and twelve cards and gives `incremental` its
// first complete picture, on which the later partial paints build. The step table alters that one
// stage in sequence, so a step starts from what the earlier ones left and reordering them changes
// their meaning. The renderer-name and tail-text tests further down stand alone, without this
// fixture.
class Repaint : public ::testing::Test {
  protected:
    void SetUp() override {
        stage = makeStage();
        bg = std::make_shared<Clip>();
        bg->extraShapes.push_back(rectShape(0, 0, 1280, 720, "#141A29"));
        stage->addChild(bg);
        for (int i = 0; i < 12; ++i) {
            auto card = std::make_shared<Clip>();
            // Six cards to a row: i = 7 is column 1 of row 1, so x = 40 + 200 = 240 and y = 60 +
            // 300 = 360.
            card->x = 40 + (i % 6) * 200, card->y = 60 + (i / 6) * 300;
            Shape panel = rectShape(0, 0, 170, 240, "#222C42");
            panel.r = 12;
            panel.stroke = Color::parse("#34405C");
            card->extraShapes.push_back(panel);
            auto t = std::make_shared<TextField>();
            t->x = 10, t->y = 180, t->width = 150, t->height = 50;
            t->style.size = 20;
            t->text = "选手" + std::to_string(i) + " 训练中";
            card->addChild(t);
            // Filled in step with `texts`, so texts[3] is the field on cards[3]. The steps rely on
            // these creation indices even after the stage order changes.
            cards.push_back(card);
            texts.push_back(t);
            stage->addChild(card);
        }
        incremental = std::make_unique<SoftwareCanvas>(1280, 720);
        full = std::make_unique<SoftwareCanvas>(1280, 720);
        // The starting picture must be complete before the first renderChanges, which paints only
        // differences. `full` needs no such start, since expectSame redraws it whole each time.
        incremental->render(*stage, true);
    }

    // After a change, the incremental canvas paints something and matches a full repaint.
    void expectSame(const char* what) {
        SCOPED_TRACE(what);
        // A true result means something was painted, so a step that alters nothing on the screen
        // would fail here.
        EXPECT_TRUE(incremental->renderChanges(*stage, true));
        full->render(*stage, true);
        // Counting first gives one failure with a total, not up to 921600 separate ones.
        int differing = 0;
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x)
                if (!(incremental->pixel(x, y) == full->pixel(x, y))) ++differing;
        EXPECT_EQ(differing, 0);
        EXPECT_FALSE(incremental->renderChanges(*stage, true)) << "a second, unchanged frame";
    }

    std::shared_ptr<Stage> stage;
    ClipPtr bg;
    std::vector<ClipPtr> cards;
    std::vector<std::shared_ptr<TextField>> texts;
    std::unique_ptr<SoftwareCanvas> incremental, full;
};

TEST_F(Repaint, UnchangedFramePaintsNothing) {
    EXPECT_FALSE(incremental->renderChanges(*stage, true));
    texts[0]->text = texts[0]->text;  // the same text again is no change
    EXPECT_FALSE(incremental->renderChanges(*stage, true));
}

TEST_F(Repaint, ChangedPlacesMatchAFullRepaint) {
    // The change is a stored lambda that runs in the loop below, not while the table is built; so
    // stage->children().back() finds whatever the step before has just added.
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"a text changes", [&] { texts[3]->text = "选手3 状态：一般"; }},
        {"a longer text", [&] { texts[4]->text = "这是一段很长的文字，会换行并超出它的框"; }},
        {"a card moves", [&] { cards[1]->x += 37, cards[1]->y += 11; }},
        {"a card fades", [&] { cards[2]->alpha = 0.4; }},
        {"a card greys",
         [&] { cards[5]->filters.push_back(ColorMatrix::fromSaturationBrightness(0.1, -50)); }},
        {"a card hides", [&] { cards[6]->visible = false; }},
        {"a popup opens over all",
         [&] {
             auto pop = std::make_shared<Clip>();
             pop->extraShapes.push_back(rectShape(0, 0, 1280, 720, "#0000008C"));
             pop->extraShapes.push_back(rectShape(340, 200, 600, 320, "#2A3550"));
             stage->addChild(pop);
         }},
        {"the popup closes", [&] { stage->removeChild(stage->children().back().get()); }},
        {"a card comes to the top", [&] { stage->addChild(cards[0]); }},
        {"an opaque screen covers the stage",
         [&] {
             auto screen = std::make_shared<Clip>();
             screen->extraShapes.push_back(rectShape(0, 0, 1280, 720, "#101010"));
             screen->extraShapes.push_back(rectShape(100, 100, 200, 200, "#F2C94C"));
             stage->addChild(screen);
         }},
        {"and goes", [&] { stage->removeChild(stage->children().back().get()); }},
        {"a shape of a card changes",
         [&] { cards[7]->extraShapes[0].fill = Color::parse("#4A90E2"); }},
        {"a text changes colour", [&] { texts[5]->style.color = Color::parse("#F2C94C"); }},
        {"a text's box narrows", [&] { texts[8]->width = 60; }},
        {"a hidden card moves and shows",
         [&] {
             // Moved while still hidden, from x 40 to 90, and shown in the same step: the card
             // must appear at the new place only.
             cards[6]->x += 50;
             cards[6]->visible = true;
         }},
        {"a group appears",
         [&] {
             auto group = std::make_shared<Clip>();
             auto first = std::make_shared<Clip>(), second = std::make_shared<Clip>();
             first->x = 200;
             first->extraShapes.push_back(rectShape(0, 600, 40, 40, "#E24A4A"));
             second->extraShapes.push_back(rectShape(60, 600, 40, 40, "#4AE24A"));
             group->addChild(first);
             group->addChild(second);
             stage->addChild(group);
         }},
        {"its second part moves into its first (walked in the same order)",
         [&] {
             // The walk order stays group, first, second, but the parent of the second part
             // changes. Its square stood at x 60 and now also takes the first part's offset of
             // 200, so it must be repainted at x 260. Comparing the order of objects alone would
             // miss this.
             auto* group = stage->children().back()->asClip();
             auto second = group->children().back();
             group->children().front()->asClip()->addChild(second);
         }},
        {"a button is pressed",
         [&] {
             cards[9]->buttonMode = true;
             stage->pointerDown(cards[9]->x + 20, cards[9]->y + 20);
         }},
        {"and released", [&] { stage->pointerUp(0, 0); }},
        {"a field takes the focus and composes",
         [&] {
             // The focus has to last into the next step: without a focused field there would be no
             // caret to blink and nothing to repaint.
             texts[10]->editable = true;
             stage->setFocus(texts[10].get());
             texts[10]->setComposition("zhong");
         }},
        {"the caret blinks", [&] { Runtime::current().skipQuietFrames(15); }},
    };
    for (const auto& s : steps) {
        s.change();
        expectSame(s.what);
    }
}

}  // namespace
}  // namespace wexo::sdl

namespace wexo::sdl {
namespace {

TEST(RendererChoice, SoftwareGlIsRecognised) {
    // The AMD row carries "LLVM" in a hardware renderer's name, so looking for that word alone
    // would give a wrong answer. Empty and null names count as not software.
    struct Case {
        const char* name;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI Intel(R) HD Graphics 620 (KBL GT2)", false},
        {"Software Rasterizer", true},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.7, DRM 3.49)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSoftwareGl(c.name), c.software) << (c.name ? c.name : "(null)");
}

}  // namespace
}  // namespace wexo::sdl

namespace wexo::sdl {
namespace {

// A battle report longer than its panel: it stays inside the box and shows its newest lines.
TEST(TailText, StaysInItsBoxAndShowsTheNewestLines) {
    auto stage = testing::makeStage();
    auto log = std::make_shared<TextField>();
    log->x = 100, log->y = 100, log->width = 300, log->height = 100;
    log->style.size = 20;
    log->style.tail = true;
    // Twelve numbered lines and the final one make 13. Even at 20 units a line they need 260, far
    // more than the box height of 100, so the older ones have to go.
    for (int i = 1; i <= 12; ++i)
        log->text += (i > 1 ? "\n" : "") + std::string("第") + std::to_string(i) + "行";
    log->text += "\n最新的一行战报";
    stage->addChild(log);
    SoftwareCanvas canvas(1280, 720);
    // Counts pixels that differ from the one at (5, 5), a background sample well outside the box.
    // The right and lower limits are exclusive.
    auto inked = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!(canvas.pixel(x, y) == canvas.pixel(5, 5))) ++n;
        return n;
    };
    canvas.render(*stage, false);
    EXPECT_EQ(inked(90, 0, 420, 100), 0) << "nothing above the box";
    EXPECT_EQ(inked(90, 200, 420, 720), 0) << "nothing below the box";
    EXPECT_GT(inked(100, 170, 400, 200), 0) << "the newest line at the bottom";

    log->text = "一行";  // short again: from the top, as ever
    canvas.render(*stage, false);
    EXPECT_GT(inked(100, 100, 400, 125), 0);
    // One line of size 20 placed at the top cannot reach the lower half; ink here would mean
    // bottom placement or leftovers of the long text.
    EXPECT_EQ(inked(100, 150, 400, 200), 0);
}

}  // namespace
}  // namespace wexo::sdl
