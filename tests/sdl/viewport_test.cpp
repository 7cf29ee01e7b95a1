// Letterboxing and the mapping of window points to the stage, at any window size and HiDPI.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/sdl/frame_clock.h"
#include "platform/sdl/viewport.h"
#include "sdl_env.h"

namespace wexo::sdl {
namespace {

// Checks the letterbox arithmetic in both directions and the pacing of frames, with tables of
// fixed numbers. The mapping tests go from window points to the stage and back through the same
// view sizes, which hold the window in points and the drawable in pixels. fitStage is tested by
// itself for scale, bars and size. The clock is handed its times in microseconds, so nothing
// waits, but its steps build on one another and must stay in order.
struct MapCase {
    const char* name;
    ViewSize view;
    Point window;
    std::optional<Point> stage;  // none: in a bar, or no area
};
void PrintTo(const MapCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowToStage : public ::testing::TestWithParam<MapCase> {};

TEST_P(WindowToStage, MapsThroughTheLetterbox) {
    const auto& c = GetParam();
    auto p = windowToStage(c.view, c.window.x, c.window.y);
    // Compares presence first, so that below this line both points exist or neither does.
    ASSERT_EQ(p.has_value(), c.stage.has_value()) << c.name;
    if (!p) return;
    // The tolerance covers rounded table values such as 888.8889 for half the stage width in the
    // wide view.
    EXPECT_NEAR(p->x, c.stage->x, 1e-3) << c.name;
    EXPECT_NEAR(p->y, c.stage->y, 1e-3) << c.name;
}

constexpr Point kCentre{640, 360};

// Bars are rounded down to whole pixels, which is why some centres look odd. In the HiDPI square
// the scale is 2000/1280 = 1.5625 and the stage is 1125 high, so its bar is 437 and not 437.5. The
// point 499.75 is pixel 999.5, and (999.5 - 437) / 1.5625 = 360. The right and bottom edges are
// outside: 1279.5 maps, 1280 does not. A view with no window or no drawable gives no point.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowToStage,
    ::testing::Values(
        MapCase{"same size, corner", {1280, 720, 1280, 720}, {0, 0}, Point{0, 0}},
        MapCase{"same size, centre", {1280, 720, 1280, 720}, {640, 360}, kCentre},
        MapCase{
            "same size, last pixel", {1280, 720, 1280, 720}, {1279.5, 719.5}, Point{1279.5, 719.5}},
        MapCase{"same size, past the edge", {1280, 720, 1280, 720}, {1280, 720}, std::nullopt},
        MapCase{"1920x1080, centre", {1920, 1080, 1920, 1080}, {960, 540}, kCentre},
        MapCase{"1920x1080, button", {1920, 1080, 1920, 1080}, {1260, 802.5}, Point{840, 535}},
        // 1000x1000: scale 0.78125, the stage 562.5 high from y 218.
        MapCase{"square, centre", {1000, 1000, 1000, 1000}, {500, 499.25}, kCentre},
        MapCase{"square, top bar", {1000, 1000, 1000, 1000}, {500, 100}, std::nullopt},
        MapCase{"square, bottom bar", {1000, 1000, 1000, 1000}, {500, 900}, std::nullopt},
        // 800x600: scale 0.625, the stage 450 high from y 75.
        MapCase{"800x600, centre", {800, 600, 800, 600}, {400, 300}, kCentre},
        MapCase{"800x600, top bar", {800, 600, 800, 600}, {400, 50}, std::nullopt},
        // 1x1: the whole stage in one pixel.
        MapCase{"1x1, inside", {1, 1, 1, 1}, {0.5, 0.25}, Point{640, 320}},
        MapCase{"1x1, below the stage", {1, 1, 1, 1}, {0.5, 0.9}, std::nullopt},
        // 4000x1000: scale 1000/720, bars left and right from x 1111.
        MapCase{"wide, centre", {4000, 1000, 4000, 1000}, {1111 + 888.8889, 500}, kCentre},
        MapCase{"wide, left bar", {4000, 1000, 4000, 1000}, {500, 500}, std::nullopt},
        MapCase{"wide, right bar", {4000, 1000, 4000, 1000}, {3500, 500}, std::nullopt},
        // HiDPI: twice as many pixels as points.
        MapCase{"HiDPI 1280x720, centre", {1280, 720, 2560, 1440}, {640, 360}, kCentre},
        MapCase{"HiDPI 1280x720, corner", {1280, 720, 2560, 1440}, {0.25, 0.25}, Point{0.25, 0.25}},
        MapCase{
            "HiDPI 1920x1080, button", {1920, 1080, 3840, 2160}, {1260, 802.5}, Point{840, 535}},
        MapCase{"HiDPI square, centre", {1000, 1000, 2000, 2000}, {500, 499.75}, kCentre},
        MapCase{"HiDPI square, top bar", {1000, 1000, 2000, 2000}, {500, 200}, std::nullopt},
        MapCase{"HiDPI 800x600, centre", {800, 600, 1600, 1200}, {400, 300}, kCentre},
        MapCase{"HiDPI wide, left bar", {4000, 1000, 8000, 2000}, {1000, 500}, std::nullopt},
        MapCase{"minimised window", {0, 0, 0, 0}, {0, 0}, std::nullopt},
        MapCase{"no drawable yet", {1280, 720, 0, 0}, {10, 10}, std::nullopt}),
    [](const ::testing::TestParamInfo<MapCase>& i) { return testing::testName(i.param.name); });

TEST(StageToWindow, IsTheInverseOfTheTapMapping) {
    // The last view is tall, with a scale of 666/1280, so rounding errors would show there.
    const ViewSize views[] = {{1280, 720, 1280, 720},   {1920, 1080, 1920, 1080},
                              {1000, 1000, 1000, 1000}, {800, 600, 800, 600},
                              {4000, 1000, 4000, 1000}, {1280, 720, 2560, 1440},
                              {1000, 1000, 2000, 2000}, {333, 777, 666, 1554}};
    // The points stay below 1280 and 720, because the far edges are outside and would not map
    // back.
    const Point points[] = {{0, 0}, {1, 1}, {640, 360}, {840, 535}, {1279, 719}};
    for (const auto& v : views) {
        for (const auto& p : points) {
            Point w = stageToWindow(v, p);
            auto back = windowToStage(v, w.x, w.y);
            ASSERT_TRUE(back) << v.windowW << "x" << v.windowH << " at " << p.x << "," << p.y;
            EXPECT_NEAR(back->x, p.x, 1e-6);
            EXPECT_NEAR(back->y, p.y, 1e-6);
        }
    }
}

TEST(FitStage, KeepsTheAspectOnWholePixels) {
    struct Case {
        // The smaller of the two ratios gives the scale. For 4000x1000 that is 1000/720, the stage
        // is 1777.78 wide, and half of the remaining 2222.22 is cut to a bar of 1111.
        int w, h;
        Letterbox want;
    } cases[] = {
        {1280, 720, {1.0, 0, 0, 1280, 720}},
        {2560, 1440, {2.0, 0, 0, 2560, 1440}},
        {1000, 1000, {0.78125, 0, 218, 1000, 562.5}},
        {4000, 1000, {1000.0 / 720, 1111, 0, 1777.7778, 1000}},
    };
    for (const auto& c : cases) {
        Letterbox b = fitStage(c.w, c.h);
        EXPECT_NEAR(b.scale, c.want.scale, 1e-6) << c.w << "x" << c.h;
        // Compared exactly, since the bars must be whole pixels, while the scale and the size may
        // be fractions.
        EXPECT_EQ(b.x, c.want.x) << c.w << "x" << c.h;
        EXPECT_EQ(b.y, c.want.y) << c.w << "x" << c.h;
        EXPECT_NEAR(b.w, c.want.w, 1e-3);
        EXPECT_NEAR(b.h, c.want.h, 1e-3);
        EXPECT_FALSE(b.empty());
    }
    EXPECT_TRUE(fitStage(0, 0).empty());
    // The mapping table still finds stage points in a 1x1 view, so windowToStage must not give up
    // just because this box is empty.
    EXPECT_TRUE(fitStage(1, 1).empty());  // under a pixel high: nothing to draw
}

TEST(FrameClock, StepsOncePerThirtiethAndCatchesUpALittle) {
    // Thirty frames a second, and at most four handed out by one call.
    FrameClock clock(30, 4);
    clock.start(0);
    struct Step {
        std::int64_t at;
        int frames;
    } steps[] = {
        {10'000, 0},                                   // too early
        {33'333, 0},                                   // a microsecond before frame 1 (33 333.3 us)
        {33'334, 1},    {40'000, 0},    {100'000, 2},  // frames 2 and 3
        {5'000'000, 4},  // a long stall: a few frames, then the clock starts over
        {5'010'000, 0}, {5'034'000, 1},
    };
    // Frames are counted from the start and not from the last call: number 3 is due at exactly
    // 100'000. The stall at 5'000'000 hands out four and drops the rest, and the next frame is
    // then due a thirtieth later, at 5'033'333.3.
    for (const auto& s : steps) EXPECT_EQ(clock.due(s.at), s.frames) << "at " << s.at;
    // The second frame after the restart is due at 5'066'666.7. Rounding up gives a wait of 32'667
    // us, so a sleeper does not wake just before its frame.
    EXPECT_EQ(clock.microsUntilNext(5'034'000), 5'066'667 - 5'034'000);
    // An overdue frame gives 0, not a negative wait.
    EXPECT_EQ(clock.microsUntilNext(6'000'000), 0);
}

}  // namespace
}  // namespace wexo::sdl
