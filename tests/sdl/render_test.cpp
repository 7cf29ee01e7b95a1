// The renderer through SDL's software renderer: filters, alpha, pressed buttons, shapes, the
// house banner, letterboxing, and a screenshot with Chinese text.
#include <gtest/gtest.h>

#include <ostream>

#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/art.h"
#include "platform/runtime.h"
#include "platform/sdl/house_ads.h"
#include "platform/sdl/screenshot.h"
#include "sdl_env.h"
#include "support/driver.h"

namespace wexo::sdl {
namespace {

using testing::makeStage;
using testing::rectShape;

// The largest difference of the three channels, so one channel that is off cannot be averaged away
// by the others: (127,127,127) against (130,126,127) is 3. Alpha is not compared.
int channelGap(Color a, Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

::testing::AssertionResult near(Color got, Color want, int tolerance = 1) {
    // The default tolerance of 1 allows for rounding a computed channel up or down.
    if (channelGap(got, want) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << "), want ("
           << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
}

// Pixels close to a colour inside a box of the canvas.
int countNear(const SoftwareCanvas& c, Rect box, Color want, int tolerance) {
    // The box is in canvas pixels, not stage units. Its edges are cut to whole pixels and the far
    // ones are left out: y 127.5 with height 27.5 covers rows 127 to 154.
    int n = 0;
    for (int y = int(box.y); y < int(box.y + box.h); ++y)
        for (int x = int(box.x); x < int(box.x + box.w); ++x)
            if (channelGap(c.pixel(x, y), want) <= tolerance) ++n;
    return n;
}

class Render : public ::testing::Test {
  protected:
    void SetUp() override {
        stage = makeStage();
        // The nullopt keeps this fixture free of the font that the text tests below need, so these
        // tests run where cjkFont() finds none.
        canvas = std::make_unique<SoftwareCanvas>(1280, 720, std::nullopt);
    }
    // Each rectangle gets a clip of its own, so a test can set a filter, alpha or buttonMode on
    // just that one. The coordinates are in the clip's own space and move with its parent.
    ClipPtr addRect(double x, double y, double w, double h, const char* fill,
                    Clip* parent = nullptr) {
        auto c = std::make_shared<Clip>();
        c->extraShapes.push_back(rectShape(x, y, w, h, fill));
        if (parent)
            parent->addChild(c);
        else
            stage->addChild(c);
        return c;
    }
    // Draws the scene afresh on every call, so a change made between two calls shows in the
    // second. Tests that probe many points render once and read the canvas directly.
    Color at(int x, int y) {
        canvas->render(*stage, false);
        return canvas->pixel(x, y);
    }
    std::shared_ptr<Stage> stage;
    std::unique_ptr<SoftwareCanvas> canvas;
};

struct FilterCase {
    const char* name;
    const char* fill;
    // 1 and 0 leave a colour as it is; saturation 0 gives grey, and brightness is added to each
    // channel on the 0..255 scale.
    double saturation, brightness;
    Color want;
};
void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.name;
}

class Filters : public Render, public ::testing::WithParamInterface<FilterCase> {};

// Grey for #E5534B is 0.3086 * 229 + 0.6094 * 83 + 0.0820 * 75 = 127, and with brightness -60 it
// is 67. At half saturation each channel goes halfway to the grey: #F2B632 has grey 190, so red is
// (242 + 190) / 2 = 216. Sums past 255 stop there.
TEST_P(Filters, ApplyTheMatrixToTheDrawnColour) {
    const auto& c = GetParam();
    auto clip = addRect(100, 100, 200, 100, c.fill);
    clip->filters.push_back(ColorMatrix::fromSaturationBrightness(c.saturation, c.brightness));
    EXPECT_TRUE(near(at(200, 150), c.want)) << c.name;
}

// Greys by the luminance weights 0.3086, 0.6094, 0.0820.
INSTANTIATE_TEST_SUITE_P(
    Table, Filters,
    ::testing::Values(FilterCase{"identity", "#E5534B", 1, 0, {0xE5, 0x53, 0x4B}},
                      FilterCase{"grey", "#E5534B", 0, 0, {127, 127, 127}},
                      FilterCase{"grey, darker", "#E5534B", 0, -60, {67, 67, 67}},
                      FilterCase{"brighter", "#3A4866", 1, 50, {108, 122, 152}},
                      FilterCase{"half grey", "#F2B632", 0.5, 0, {216, 186, 120}},
                      FilterCase{"clamped", "#F5F7FA", 1, 100, {255, 255, 255}}),
    [](const ::testing::TestParamInfo<FilterCase>& i) { return testing::testName(i.param.name); });

TEST_F(Render, FiltersComposeDownTheTree) {
    auto outer = std::make_shared<Clip>();
    stage->addChild(outer);
    outer->filters.push_back(ColorMatrix::fromSaturationBrightness(1, 40));  // applied last
    auto inner = addRect(100, 100, 200, 100, "#E5534B", outer.get());
    inner->filters.push_back(ColorMatrix::fromSaturationBrightness(0, 0));  // grey first
    addRect(400, 100, 100, 100, "#E5534B", outer.get());  // a sibling: brightness only
    // Grey 127, then 40 more. Brightening first and clamping would stop red at 255 and give a grey
    // of 163 instead.
    EXPECT_TRUE(near(at(200, 150), {167, 167, 167}));
    // 229 + 40 is clamped to 255, while green and blue become 83 + 40 and 75 + 40.
    EXPECT_TRUE(near(at(450, 150), {255, 123, 115}));
}

TEST_F(Render, AlphaMultipliesDownTheTree) {
    auto parent = std::make_shared<Clip>();
    stage->addChild(parent);
    parent->alpha = 0.5;
    auto child = addRect(100, 100, 200, 100, "#FFFFFF", parent.get());
    child->alpha = 0.5;
    // A quarter of white over the stage background #141A29.
    EXPECT_TRUE(near(at(200, 150), {79, 83, 95}, 2));
    // The child's own visible flag is untouched; a hidden parent hides all that is below it.
    parent->visible = false;
    EXPECT_TRUE(near(at(200, 150), SceneRenderer::kStageBackground));
}

TEST_F(Render, APressedButtonIsDarkerUntilReleased) {
    auto button = addRect(100, 100, 200, 100, "#F2B632");
    button->buttonMode = true;
    auto label = addRect(150, 130, 50, 20, "#1A1A1A", button.get());
    EXPECT_TRUE(near(at(120, 120), {0xF2, 0xB6, 0x32}));
    // Straight to the stage in stage units, with no router between. The press lands on a child,
    // yet the whole button must darken.
    stage->pointerDown(160, 140);  // on the label, inside the button
    // The probe is on the button's body, outside the label. Each channel drops to about 0.86 of
    // itself: 242 to 208, 182 to 157, 50 to 43.
    EXPECT_TRUE(near(at(120, 120), {208, 157, 43}));
    stage->pointerUp(160, 140);
    EXPECT_TRUE(near(at(120, 120), {0xF2, 0xB6, 0x32}));
}

TEST_F(Render, TransformsCompose) {
    auto parent = std::make_shared<Clip>();
    parent->x = 100, parent->y = 50;
    parent->scaleX = parent->scaleY = 2;
    stage->addChild(parent);
    auto child = addRect(0, 0, 10, 10, "#3CCB7F", parent.get());
    // The parent's scale applies to the child's offset as well as its size: x is 100 + 2 * 20 =
    // 140, y is 50 + 2 * 30 = 110, and the side is 20. With the offset unscaled it would cover x
    // 120..140, and the probes at 150 and 135 would both fail.
    child->x = 20, child->y = 30;  // drawn at 140..160 x 110..130
    const Color green{0x3C, 0xCB, 0x7F};
    EXPECT_TRUE(near(at(150, 120), green));
    EXPECT_TRUE(near(at(135, 120), SceneRenderer::kStageBackground));
    EXPECT_TRUE(near(at(165, 120), SceneRenderer::kStageBackground));
}

TEST_F(Render, ShapesCoverWhatTheyShouldAndNoMore) {
    auto clip = std::make_shared<Clip>();
    stage->addChild(clip);
    Shape round = rectShape(100, 100, 200, 100, "#F2B632");
    round.r = 30;
    Shape circle;
    // A circle is placed by its centre, unlike an ellipse, which is placed by the corner of its
    // box.
    circle.type = Shape::Type::Circle;
    circle.x = 500, circle.y = 150, circle.r = 50;
    circle.fill = Color::parse("#4A90E2");
    Shape arrow;  // concave: an arrow pointing up
    arrow.type = Shape::Type::Polygon;
    arrow.fill = Color::parse("#3CCB7F");
    // The notches beside the shaft are what make this a test: a fill that only suits convex
    // shapes, such as a fan from the first point, could spill into them.
    arrow.points = {{700, 100}, {800, 200}, {760, 200}, {760, 300},
                    {640, 300}, {640, 200}, {600, 200}};
    Shape ring;
    ring.type = Shape::Type::Rect;
    ring.x = 900, ring.y = 100, ring.w = 200, ring.h = 100, ring.r = 14;
    // No fill is set, so the inside has to show the background.
    ring.stroke = Color::parse("#F5F7FA");
    ring.strokeWidth = 4;
    // The four shapes stand side by side without overlapping, so each probe can be blamed on a
    // single shape.
    clip->extraShapes = {round, circle, arrow, ring};
    canvas->render(*stage, false);
    const Color bg = SceneRenderer::kStageBackground;
    // Points on both sides of each outline. (102, 102) is in the rounded rectangle's box but about
    // 39 from the corner's centre (130, 130), beyond the radius of 30.
    struct Probe {
        const char* what;
        int x, y;
        Color want;
    } probes[] = {
        {"rounded rect middle", 200, 150, {0xF2, 0xB6, 0x32}},
        {"rounded rect edge middle", 101, 150, {0xF2, 0xB6, 0x32}},
        {"rounded rect cut corner", 102, 102, bg},
        {"circle middle", 500, 150, {0x4A, 0x90, 0xE2}},
        {"circle across its middle row", 455, 150, {0x4A, 0x90, 0xE2}},
        {"circle box corner", 455, 105, bg},
        {"arrow shaft", 700, 280, {0x3C, 0xCB, 0x7F}},
        {"arrow head", 700, 150, {0x3C, 0xCB, 0x7F}},
        {"beside the shaft, under the head", 620, 260, bg},
        {"ring stroke", 1000, 100, {0xF5, 0xF7, 0xFA}},
        {"ring hollow", 1000, 150, bg},
    };
    for (const auto& p : probes) EXPECT_TRUE(near(canvas->pixel(p.x, p.y), p.want, 3)) << p.what;
    // Solid inside, without a missing row or seam anywhere.
    int holes = 0;
    // Tests pixel centres, hence the 0.5, and stops 1.5 short of the radius so that the soft edge
    // does not count as a hole.
    for (int y = 100; y <= 200; ++y)
        for (int x = 450; x <= 550; ++x)
            if (std::hypot(x + 0.5 - 500, y + 0.5 - 150) < 48.5 &&
                !near(canvas->pixel(x, y), {0x4A, 0x90, 0xE2}))
                ++holes;
    for (int y = 101; y < 199; ++y)
        for (int x = 101; x < 299; ++x) {
            // Leaves out the four 30x30 corner squares, where the rounding rightly shows
            // background. The loops also stay a pixel inside the box's edges.
            bool corner = (x < 130 || x >= 270) && (y < 130 || y >= 170);
            if (!corner && !near(canvas->pixel(x, y), {0xF2, 0xB6, 0x32})) ++holes;
        }
    EXPECT_EQ(holes, 0);
}

TEST_F(Render, CirclesAndEllipsesAreSolid) {
    struct Disc {
        // Centre and radii. The set takes in small, large, fractional, wide and tall discs, since
        // a gap between rows may appear at some radii and not at others.
        double x, y, rx, ry;
    } discs[] = {{100, 100, 17, 17}, {200, 100, 40, 40}, {500, 150, 50, 50}, {640, 360, 63.5, 63.5},
                 {300, 400, 60, 40}, {900, 300, 25, 80}, {1000, 600, 8, 8}};
    auto clip = std::make_shared<Clip>();
    stage->addChild(clip);
    for (const auto& d : discs) {
        Shape e;
        e.type = Shape::Type::Ellipse;
        // The box's corner and full size, worked out from centre and radii: centre 640 with radius
        // 63.5 starts at 576.5 and is 127 wide.
        e.x = d.x - d.rx, e.y = d.y - d.ry, e.w = 2 * d.rx, e.h = 2 * d.ry;
        e.fill = Color::parse("#4A90E2");
        // Replaces the list instead of adding to it, so each disc is drawn alone.
        clip->extraShapes = {e};
        canvas->render(*stage, false);
        int holes = 0;
        for (int y = int(d.y - d.ry); y <= int(d.y + d.ry); ++y)
            for (int x = int(d.x - d.rx); x <= int(d.x + d.rx); ++x) {
                // Two pixels in from the edge (the soft edge and SDL's whole-pixel corners).
                double dx = (x + 0.5 - d.x) / (d.rx - 2), dy = (y + 0.5 - d.y) / (d.ry - 2);
                // Inside an ellipse with both radii 2 shorter when the sum of squares is below 1.
                // The smallest disc, of radius 8, is thus checked out to 6.
                if (dx * dx + dy * dy < 1 && !near(canvas->pixel(x, y), {0x4A, 0x90, 0xE2}))
                    ++holes;
            }
        EXPECT_EQ(holes, 0) << "at " << d.x << "," << d.y << " radii " << d.rx << "," << d.ry;
    }
}

TEST_F(Render, TheBannerIsDrawnAboveEverything) {
    // White over the whole stage, so that any other colour in the strip must come from the banner,
    // drawn after the scene.
    auto cover = addRect(0, 0, 1280, 720, "#FFFFFF");
    // Centred at the bottom of the stage: (1280 - 320) / 2 = 480 and 720 - 50 = 670.
    const Rect b = HouseAds::bannerRect();
    EXPECT_EQ(b.x, 480);
    EXPECT_EQ(b.y, 670);
    EXPECT_EQ(b.w, 320);
    EXPECT_EQ(b.h, 50);
    canvas->render(*stage, true);
    EXPECT_TRUE(near(canvas->pixel(480 + 160, 672), {0x22, 0x2C, 0x42}));  // the strip's body
    EXPECT_TRUE(near(canvas->pixel(480 + 26, 681), {0xF2, 0xB6, 0x32}));   // its badge
    EXPECT_TRUE(near(canvas->pixel(470, 695), {255, 255, 255}));           // beside it: the scene
    // The same canvas without the banner: a new frame must keep nothing of the last one.
    canvas->render(*stage, false);
    EXPECT_TRUE(near(canvas->pixel(480 + 160, 672), {255, 255, 255}));
}

TEST_F(Render, ImagesComeFromTheArtFolderAndTakeTheFilter) {
    testing::TempDir dir;
    std::filesystem::create_directories(dir.path() / "art");
    // SdlPtr owns the surface, so it is also released if the ASSERT below leaves the test early.
    SdlPtr<SDL_Surface> red(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(red.get(), nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
    ASSERT_EQ(IMG_SavePNG(red.get(), (dir.path() / "art" / "red.png").c_str()), 0);
    auto& lib = ArtLibrary::instance();
    lib.loadDirectory(dir.path() / "art");  // no symbols, only where the art lives

    auto plain = std::make_shared<Clip>();
    Shape pic;
    pic.type = Shape::Type::Image;
    pic.image = "red.png";
    pic.x = 100, pic.y = 100, pic.w = 40, pic.h = 40;  // scaled up from 4x4
    // A copy that differs in name and place. A picture that cannot be found must draw nothing and
    // must not stop the others from being drawn.
    Shape missing = pic;
    missing.image = "no-such.png";
    missing.x = 300;
    plain->extraShapes = {pic, missing};
    stage->addChild(plain);
    auto greyed = std::make_shared<Clip>();
    // The first clip holds its own copy of the shape, so moving this one leaves that picture at x
    // 100.
    pic.x = 200;
    greyed->extraShapes = {pic};
    greyed->filters.push_back(ColorMatrix::fromSaturationBrightness(0, 0));
    stage->addChild(greyed);
    canvas->render(*stage, false);
    // Shapes hold only a file name, so the library must stay loaded until the render is done. It
    // is shared by the whole process, so it is cleared before the checks, and other tests do not
    // see this folder.
    lib.clear();

    // Near the far corner of the 40x40 box; drawn at its own size the picture would end at 104.
    EXPECT_TRUE(near(canvas->pixel(138, 138), {255, 0, 0}));
    // Pure red has the grey 0.3086 * 255 = 79.
    EXPECT_TRUE(near(canvas->pixel(238, 138), {79, 79, 79}));
    EXPECT_TRUE(near(canvas->pixel(320, 120), SceneRenderer::kStageBackground));
}

TEST(FieldText, ShowsTheCompositionAfterTheTextAndACaretWhileFocused) {
    if (!cjkFont()) GTEST_SKIP() << kMissingFontHelp;
    // The caret blinks by the frame count, so the count is set to a known frame; otherwise the
    // caret could be in its off phase when the picture is taken.
    Runtime::reset(30);  // frame 0: the caret's on phase
    auto stage = makeStage();
    auto field = std::make_shared<TextField>();
    field->x = 100, field->y = 100, field->width = 400, field->height = 40;
    field->editable = true;
    field->text = "战队";  // two characters of 22: about 44 wide
    stage->addChild(field);
    SoftwareCanvas canvas(1280, 720);
    const Color white{0xF5, 0xF7, 0xFA};
    const Rect committed{100, 100, 46, 40}, after{146, 100, 120, 40};

    canvas.render(*stage, false);
    EXPECT_GT(countNear(canvas, committed, white, 60), 40);
    // A tolerance of 200 catches even faint ink. The bare background #141A29 is 225 away in red
    // and so does not count.
    EXPECT_EQ(countNear(canvas, after, white, 200), 0) << "nothing after the text";

    stage->setFocus(field.get());
    stage->textComposition("ming");
    canvas.render(*stage, false);
    EXPECT_GT(countNear(canvas, committed, white, 60), 40);
    // The composition: underlined, and above the line dimmer than the text.
    int underline = -1;
    for (int y = 100; y < 140 && underline < 0; ++y) {
        int run = 0, longest = 0;
        for (int x = 146; x < 200; ++x) {
            // Length of the unbroken run of near-white pixels ending at x; any other pixel sets it
            // back to 0.
            run = channelGap(canvas.pixel(x, y), white) <= 20 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        // A line under the whole composition gives a long run, while strokes of letters are far
        // shorter. The loop ends at the first such row.
        if (longest >= 30) underline = y;
    }
    ASSERT_GT(underline, 110) << "an underline below the composition";
    // Stops a row above the underline, so that its near-white pixels cannot pass for letters.
    const Rect glyphs{146, 100, 44, double(underline - 1 - 100)};
    EXPECT_GT(countNear(canvas, glyphs, white, 120), 40) << "the composition is drawn";
    // The two counts go together: the wide tolerance proves there is ink, the narrow one that none
    // of it is as bright as committed text.
    EXPECT_EQ(countNear(canvas, glyphs, white, 20), 0) << "in a lighter shade than the text";

    stage->textInput("名");  // committed: back to one colour, the caret after it
    canvas.render(*stage, false);
    EXPECT_GT(countNear(canvas, {146, 100, 24, 40}, white, 60), 20);
    int caret = 0;
    // Three characters of about 22 end near x 166, so the caret falls in this narrow band. More
    // than 15 bright pixels make an upright line, not a stray edge of the last character.
    for (int y = 100; y < 140; ++y)
        for (int x = 167; x < 175; ++x) caret += channelGap(canvas.pixel(x, y), white) <= 20;
    EXPECT_GT(caret, 15) << "a caret after the last character";
}

// A name in fit mode stays inside its box, shrunk or cut, and is still drawn; the same text
// without fit runs past it.
TEST(FitText, ANameStaysInsideItsBox) {
    if (!cjkFont()) GTEST_SKIP() << kMissingFontHelp;
    const Color white{0xF5, 0xF7, 0xFA};
    for (const char* name :
         {"姓名:   Lumen_Drift.047", "姓名:   LilSeirvroun", "星辰大海无敌超级电子竞技战队"}) {
        SCOPED_TRACE(name);
        // The run without fit is the control: it must overflow, or the run with fit would prove
        // nothing.
        for (bool fit : {false, true}) {
            auto stage = makeStage();
            auto field = std::make_shared<TextField>();
            field->x = 100, field->y = 100, field->width = 144, field->height = 28;
            field->text = name;
            field->style.size = 18;
            // Without this a long name could go on to a second line and not reach past the right
            // edge.
            field->style.wrap = false;
            field->style.fit = fit;
            stage->addChild(field);
            SoftwareCanvas canvas(1280, 720);
            canvas.render(*stage, false);
            const int inside = countNear(canvas, {100, 100, 144, 28}, white, 80);
            // Starts one pixel past the box, which ends at 244, and reaches a few rows above and
            // below it.
            const int past = countNear(canvas, {245, 95, 400, 40}, white, 80);
            EXPECT_GT(inside, 60);
            if (fit)
                EXPECT_EQ(past, 0) << "nothing past the box";
            else
                EXPECT_GT(past, 0) << "the plain text overflows: the case is a real one";
        }
    }
}

// Fitted and cut lines are measured with the font they are drawn in: a window of another size
// draws a smaller pixel size, relatively wider or narrower by its hinting, and the line must
// still keep to its box there (a packed card's line ran under the next card at 1152x648).
TEST(FitText, FitsAsDrawnAtEveryWindowScale) {
    if (!cjkFont()) GTEST_SKIP() << kMissingFontHelp;
    // Scales 1, 0.9 and about 0.78, so a size of 15 is drawn at roughly 15, 13.5 and 11.7 pixels.
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1152, 648}, std::pair{1000, 562}}) {
        for (bool cut : {false, true}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + (cut ? " cut" : " fit"));
            auto stage = makeStage();
            auto field = std::make_shared<TextField>();
            field->x = 100, field->y = 100, field->width = 94, field->height = 20;
            // A packed card's line as it reads: the label, three blanks and the value.
            field->text = cut ? "对线能力:   76 以及更多" : "对线能力:   76";
            field->style.size = 15;
            field->style.wrap = false;
            (cut ? field->style.ellipsis : field->style.fit) = true;
            field->style.color = Color{255, 255, 255, 255};
            stage->addChild(field);
            SoftwareCanvas canvas(w, h);
            canvas.render(*stage, false);
            const double k = w / 1280.0;
            // Rounded up so that a pixel column the box covers only in part counts as inside: 194
            // * 0.9 = 174.6 gives 175.
            const int right = int(std::ceil((field->x + field->width) * k));
            int inside = 0, past = 0;
            for (int y = int(95 * k); y < int(125 * k); ++y) {
                for (int x = int(95 * k); x < int(300 * k); ++x) {
                    // The background's red is 20, so 40 picks up soft edges too and not only full
                    // strokes.
                    const bool ink = canvas.pixel(x, y).r > 40;
                    (x < right ? inside : past) += ink;
                }
            }
            EXPECT_GT(inside, 40) << "the line is drawn";
            EXPECT_EQ(past, 0) << "nothing right of the box, which ends at x " << right;
        }
    }
}

TEST(Letterbox, BarsAreBlackAndTheSceneStaysInsideTheStage) {
    auto stage = makeStage();
    auto clip = std::make_shared<Clip>();
    clip->extraShapes.push_back(
        rectShape(-500, -500, 2280, 1720, "#FFFFFF"));  // far past the stage
    // Scaled by 0.78125 the white still reaches past all four sides of the square canvas, so only
    // clipping to the stage can keep the bars black.
    stage->addChild(clip);
    SoftwareCanvas square(1000, 1000, std::nullopt);  // stage at y 218..780
    square.render(*stage, false);
    EXPECT_TRUE(near(square.pixel(500, 100), {0, 0, 0}));
    EXPECT_TRUE(near(square.pixel(500, 900), {0, 0, 0}));
    EXPECT_TRUE(near(square.pixel(500, 500), {255, 255, 255}));
    EXPECT_TRUE(near(square.pixel(500, 219), {255, 255, 255}));
    // With 219 above, this pins the stage's top edge to within a few rows: (1000 - 562.5) / 2 =
    // 218.75.
    EXPECT_TRUE(near(square.pixel(500, 216), {0, 0, 0}));
    // The stage would be 0.5625 of a pixel high here. The banner is asked for as well, so that its
    // drawing meets the same size.
    SoftwareCanvas tiny(1, 1, std::nullopt);  // under a pixel high: bars only, no crash
    tiny.render(*stage, true);
    EXPECT_TRUE(near(tiny.pixel(0, 0), {0, 0, 0}));
}

TEST(Screenshot, ShowsChineseTextInItsBox) {
    if (!cjkFont()) GTEST_SKIP() << kMissingFontHelp;
    auto stage = makeStage();
    auto panel = std::make_shared<Clip>();
    Shape body = rectShape(80, 80, 720, 400, "#222C42");
    body.r = 14;
    body.stroke = Color::parse("#34405C");
    Shape caption;
    caption.type = Shape::Type::Text;
    caption.x = 112, caption.y = 112, caption.w = 656, caption.h = 40;
    caption.text = "战队名称";
    caption.style.size = 32;
    panel->extraShapes = {body, caption};
    auto field = std::make_shared<TextField>();
    field->x = 112, field->y = 200, field->width = 400, field->height = 40;
    field->text = "本游戏承诺没有内购，请放心游戏。";
    field->style.color = Color::parse("#F2B632");
    // The panel is not moved or scaled, so the field's position is also its place on the stage.
    panel->addChild(field);
    stage->addChild(panel);

    testing::TempDir dir;
    const auto file = dir.path() / "shot.png";
    ASSERT_TRUE(renderToPng(*stage, file));
    SdlPtr<SDL_Surface> png(IMG_Load(file.c_str()));
    // An ASSERT, because the picture's size is read through this pointer next.
    ASSERT_TRUE(png) << IMG_GetError();
    EXPECT_EQ(png->w, 1280);
    EXPECT_EQ(png->h, 720);

    SoftwareCanvas canvas(png->w, png->h);  // the same drawing, to read its pixels
    canvas.render(*stage, true);
    std::set<std::uint32_t> colours;
    // Every third pixel in each direction is enough to tell a drawn scene from an empty one.
    for (int y = 0; y < 720; y += 3)
        for (int x = 0; x < 1280; x += 3) {
            Color c = canvas.pixel(x, y);
            // Packs the three channels into one number, red highest, so that a set can count
            // distinct colours.
            colours.insert(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
        }
    EXPECT_GT(colours.size(), 20u) << "not a blank picture";

    // "战队名称" at 32: four characters of about 32x32 with many white strokes.
    const Color white{0xF5, 0xF7, 0xFA};
    EXPECT_GT(countNear(canvas, {112, 112, 140, 40}, white, 40), 150);
    // Starts after the four characters, which end near 112 + 4 * 32 = 240, with room to spare.
    EXPECT_EQ(countNear(canvas, {260, 112, 500, 40}, white, 40), 0) << "text past the caption";
    const Color amber{0xF2, 0xB6, 0x32};
    EXPECT_GT(countNear(canvas, {112, 200, 400, 40}, amber, 40), 200);
    // Sixteen characters of about 22 take 352 of the 400 units, so the text stays on one line and
    // nothing may appear lower down.
    EXPECT_EQ(countNear(canvas, {112, 245, 600, 200}, amber, 40), 0) << "text below the field";
}

TEST(Screenshot, IsTheSameSceneAtAnySize) {
    if (!cjkFont()) GTEST_SKIP() << kMissingFontHelp;
    auto stage = makeStage();
    auto clip = std::make_shared<Clip>();
    Shape caption;
    caption.type = Shape::Type::Text;
    // A narrow box, about nine Chinese characters of 22 across, so the text has to wrap.
    caption.x = 100, caption.y = 100, caption.w = 200, caption.h = 200;
    caption.text = "战队名称为 WEXO Gaming，点击确认，开始你的生涯。";
    clip->extraShapes = {caption};
    stage->addChild(clip);
    // Twice the pixels (HiDPI): the text fills the same share of the stage.
    SoftwareCanvas one(1280, 720), two(2560, 1440);
    one.render(*stage, false);
    two.render(*stage, false);
    const Color white{0xF5, 0xF7, 0xFA};
    // Line by line (22 * 1.25 apart): ink in the same lines at both sizes, four times as much.
    int lines = 0;
    for (int i = 0; i < 6; ++i) {
        const double top = 100 + i * 27.5;
        int a = countNear(one, {100, top, 240, 27.5}, white, 60);
        // The same part of the stage as for the first canvas, with position and size doubled.
        int b = countNear(two, {200, 2 * top, 480, 55}, white, 60);
        // The threshold grows with the area, 20 to 80. A line broken at another place could leave
        // ink on a line in one size and none in the other.
        EXPECT_EQ(a > 20, b > 80) << "line " << i;
        if (a > 20) {
            ++lines;
            // Twice the pixels each way gives four times the ink. The margin, 2.5 to 5.5, is for
            // soft edges, which make up more of a small character.
            EXPECT_NEAR(double(b) / a, 4.0, 1.5) << "line " << i;
        }
    }
    // Two blank pictures would agree on every line; this makes sure that text was drawn and
    // wrapped.
    EXPECT_GE(lines, 2);
}

}  // namespace
}  // namespace wexo::sdl
