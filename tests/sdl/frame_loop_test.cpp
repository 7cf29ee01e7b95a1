// The frame loop sleeps through frames that would only move the clock on, and those frames
// pass as if they had been stepped.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "platform/runtime.h"
#include "platform/sdl/frame_clock.h"
#include "platform/sdl/frame_loop.h"
#include "platform/sdl/house_ads.h"
#include "platform/sdl/native.h"
#include "platform/sdl/text.h"
#include "platform/sdl/window.h"
#include "sdl_env.h"

namespace wexo::sdl {
namespace {

// Checks that frames without work can be skipped with the same outcome as stepping them, first on
// the runtime, then on the frame clock, and last in the real loop. quietFrames tells how many
// coming frames have nothing to do, skipQuietFrames moves the count over them, and step runs the
// next one. The runtime is shared by all tests, so it is reset to 30 frames a second before and
// after each, or leftover calls and handlers would make later frames busy.
class QuietFrames : public ::testing::Test {
  protected:
    void SetUp() override { Runtime::reset(30); }
    void TearDown() override { Runtime::reset(30); }
    Runtime& rt() { return Runtime::current(); }
};

TEST_F(QuietFrames, NothingScheduledIsQuietForEver) {
    EXPECT_EQ(rt().quietFrames(), Runtime::kForever);
    rt().step();
    EXPECT_EQ(rt().quietFrames(), Runtime::kForever);
}

TEST_F(QuietFrames, ACallIsStepped) {
    // Due at 1 s: frame 30 runs it, frames 1..29 do nothing.
    int ran = 0;
    std::uint64_t ranAt = 0;
    rt().delayedCall(1.0, [&] {
        ++ran;
        ranAt = rt().frameCount();
    });
    EXPECT_EQ(rt().quietFrames(), 29u);
    rt().skipQuietFrames(100);  // no further than the quiet ones
    EXPECT_EQ(rt().frameCount(), 29u);
    EXPECT_EQ(rt().quietFrames(), 0u);
    EXPECT_EQ(ran, 0);
    rt().step();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(ranAt, 30u);
    // Skipped frames raise frameCount but not stepsRun, so the call ran on frame 30 after a single
    // step.
    EXPECT_EQ(rt().stepsRun(), 1u);
}

TEST_F(QuietFrames, SkippingGivesTheFramesOfSteppingEveryOne) {
    // The same calls, at odd times, land on the same frames either way.
    auto run = [](bool skip) {
        // Both runs must begin at frame 0 with nothing scheduled, or their frame numbers couldn't
        // be compared.
        Runtime::reset(30);
        std::vector<std::uint64_t> frames;
        auto& r = Runtime::current();
        // At 30 frames a second these fall at 0.3, 15, 15.3, 30, 70.35 and 210 frames, covering
        // whole frames, fractions and two calls close together.
        for (double at : {0.01, 0.5, 0.51, 1.0, 2.345, 7.0})
            r.delayedCall(at, [&frames, &r] { frames.push_back(r.frameCount()); });
        while (frames.size() < 6) {
            // While the loop runs a call is still pending, so quietFrames is a finite number here
            // and the skip stops just before the frame that has work.
            if (skip) r.skipQuietFrames(r.quietFrames());
            r.step();
        }
        return frames;
    };
    EXPECT_EQ(run(true), run(false));
}

TEST_F(QuietFrames, PerFrameWorkIsNeverQuiet) {
    auto clip = std::make_shared<Clip>();
    clip->addEventListener(EventType::EnterFrame, "tick", [] {});
    EXPECT_EQ(rt().quietFrames(), 0u) << "a per-frame handler";
    clip->removeEventListener(EventType::EnterFrame, "tick");
    rt().step();
    EXPECT_EQ(rt().quietFrames(), Runtime::kForever) << "its handler removed";

    tweenTo(*clip, 1.0, TweenProps{.x = 100});
    EXPECT_EQ(rt().quietFrames(), 0u) << "a tween";
    // A one-second tween takes 30 frames; the extra step leaves room for it to finish and be
    // dropped.
    for (int i = 0; i < 31; ++i) rt().step();
    EXPECT_EQ(clip->x, 100);
    EXPECT_EQ(rt().quietFrames(), Runtime::kForever) << "the tween done";
}

TEST_F(QuietFrames, AStoppedClipWithFrameScriptsIsQuietOnceItsScriptRan) {
    auto clip = std::make_shared<Clip>();
    int runs = 0;
    clip->addFrameScript(1, [&] { ++runs; });
    // Going to the frame makes its script due, and the next step runs it. The clip then stays
    // stopped, so the script isn't due again.
    clip->gotoAndStop(1);
    EXPECT_EQ(rt().quietFrames(), 0u) << "its script is due";
    rt().step();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(rt().quietFrames(), Runtime::kForever);
}

TEST(FrameClockSkip, CountsTheQuietFramesAndLeavesTheLastDue) {
    FrameClock clock(30, 4);
    clock.start(0);
    // Ten frames last 333,333.3 microseconds. The wait is rounded up, since waking a fraction
    // early would find the tenth frame not yet due.
    EXPECT_EQ(clock.microsUntil(10, 0), 333'334);
    EXPECT_EQ(clock.skip(20'000, 100), 0) << "no frame due yet";
    EXPECT_EQ(clock.skip(1'000'000, 100), 29) << "30 due, the last left to step";
    EXPECT_EQ(clock.due(1'000'000), 1);
    EXPECT_EQ(clock.skip(2'000'000, 5), 5) << "no more than the runtime's quiet frames";
    // By 2 s, 60 frames have come due and 34 were skipped, so many more than four remain; due
    // answers with 4, the limit given to the constructor.
    EXPECT_EQ(clock.due(2'000'000), 4) << "the rest, caught up as after a stall";
}

// The real loop on SDL's dummy video driver: a screen with nothing scheduled but one call is
// stepped for that call and the first frame, and otherwise slept through.
TEST(FrameLoop, SleepsThroughAQuietScreen) {
    if (!cjkFont()) GTEST_SKIP() << kMissingFontHelp;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS), 0)
        << SDL_GetError();
    Runtime::reset(30);
    {
        // The inner block destroys the window and the other SDL users before the subsystems are
        // shut down below.
        GameWindow window(*cjkFont());
        HouseAds ads;
        SdlNative native(window.sdl());
        auto stage = testing::makeStage();
        auto label = std::make_shared<TextField>();
        label->text = "战队";
        stage->addChild(label);
        std::uint64_t calledAt = 0;
        Runtime::current().delayedCall(0.2, [&] {
            calledAt = Runtime::current().frameCount();
            label->text = "比赛";
        });
        // SDL may run a timer's callback on another thread, so it touches no game state and only
        // pushes an event for the loop to pick up. Returning 0 keeps it from firing again.
        SDL_TimerID quit = SDL_AddTimer(
            600,
            [](Uint32, void*) -> Uint32 {
                SDL_Event e{};
                e.type = SDL_QUIT;
                SDL_PushEvent(&e);
                return 0;
            },
            nullptr);
        EXPECT_EQ(runFrameLoop(window, *stage, ads, native, steadyMicros()), 0);
        SDL_RemoveTimer(quit);
        // 0.2 s at 30 frames a second is frame 6, the same frame it would have with every frame
        // stepped.
        EXPECT_EQ(calledAt, 6u) << "the call on its frame";
        // The quit comes after 600 ms, about 18 frames; asking for 12 leaves slack for a slow
        // start. Stepping them all would far exceed the four steps allowed next.
        EXPECT_GE(Runtime::current().frameCount(), 12u) << "the clock went on while asleep";
        EXPECT_LE(Runtime::current().stepsRun(), 4u) << "the first frame, the call, the quit";
    }
    Runtime::reset(30);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace wexo::sdl
