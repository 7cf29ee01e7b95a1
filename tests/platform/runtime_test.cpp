// The frame loop: order of work in a frame, delayed calls, timers, tweens and the random source.
#include "platform/runtime.h"

#include <gtest/gtest.h>

#include "platform/display.h"

namespace wexo {
namespace {

// Steps the runtime by hand at 30 frames a second and checks what runs in each frame and in which
// order. Handlers, timers, delayed calls and tweens leave their marks in local counters and lists,
// which the tests read between steps. Several tests free or detach a clip between steps to pin
// down what the runtime may still do with it. The runtime is reset before and after each test,
// because the callbacks refer to locals that die with the test body.
class RuntimeTest : public ::testing::Test {
  protected:
    void SetUp() override { Runtime::reset(30); }
    void TearDown() override { Runtime::reset(30); }
    Runtime& rt() { return Runtime::current(); }
    // Steps whole frames until the clock reaches or passes the target: from a fresh runtime
    // advance(0.1) takes three frames. Adding 0.5 rounds to the nearest microsecond, since cutting
    // the product off could set the target one too early.
    void advance(double seconds) {
        auto target = rt().nowMicros() + static_cast<std::int64_t>(seconds * 1e6 + 0.5);
        while (rt().nowMicros() < target) rt().step();
    }
};

// Neither clip is ever put on a stage, so frame events can't depend on being shown. After
// removeChild the local pointer is the last owner, and resetting it frees the clip with its
// handler.
TEST_F(RuntimeTest, PerFrameHandlersReachDetachedClipsUntilTheyAreFreed) {
    auto parent = std::make_shared<Clip>();
    auto child = std::make_shared<Clip>();
    int ticks = 0;
    child->addEventListener(EventType::EnterFrame, "tick", [&] { ++ticks; });
    parent->addChild(child);
    rt().step();
    parent->removeChild(child.get());
    rt().step();
    EXPECT_EQ(ticks, 2) << "a clip off screen still gets its frames";
    child.reset();
    rt().step();
    EXPECT_EQ(ticks, 2);
}

TEST_F(RuntimeTest, ListenerAddedTwiceUnderOneNameRunsOnce) {
    auto clip = std::make_shared<Clip>();
    int runs = 0;
    clip->addEventListener(EventType::EnterFrame, "h", [&] { ++runs; });
    // The count tells the outcomes apart: 1 if the first handler stays, 100 if the second replaces
    // it, 101 if both run.
    clip->addEventListener(EventType::EnterFrame, "h", [&] { runs += 100; });
    rt().step();
    EXPECT_EQ(runs, 1);
    clip->removeEventListener(EventType::EnterFrame, "h");
    rt().step();
    EXPECT_EQ(runs, 1);
}

TEST_F(RuntimeTest, HandlerRemovedDuringDispatchStopsAtOnce) {
    auto a = std::make_shared<Clip>();
    auto b = std::make_shared<Clip>();
    std::vector<std::string> order;
    a->addEventListener(EventType::EnterFrame, "a", [&] {
        order.push_back("a");
        // Whether b's handler still stands has to be checked when its turn comes, not once at the
        // start of the frame.
        b->removeEventListener(EventType::EnterFrame, "b");
    });
    b->addEventListener(EventType::EnterFrame, "b", [&] { order.push_back("b"); });
    rt().step();
    EXPECT_EQ(order, std::vector<std::string>{"a"});
}

TEST_F(RuntimeTest, DelayedCallOfAFreedOwnerIsSkippedAndOfARemovedOneRuns) {
    auto parent = std::make_shared<Clip>();
    auto gone = std::make_shared<Clip>();
    auto removed = std::make_shared<Clip>();
    parent->addChild(removed);
    int calls = 0;
    delayedCall(*gone, 0.5, [&] { ++calls; });
    // The raw pointer keeps the callback from owning the clip; the local shared_ptr keeps it alive
    // after it leaves its parent.
    delayedCall(*removed, 0.5, [&, r = removed.get()] {
        ++calls;
        r->x = 7;  // the clip is only detached, so touching it is fine
    });
    gone.reset();
    removed->removeFromParent();
    advance(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(removed->x, 7);
}

TEST_F(RuntimeTest, CallbackThatDropsTheLastReferenceToItsOwnerRunsToTheEnd) {
    auto holder = std::make_shared<Clip>();
    auto screen = std::make_shared<Clip>();
    holder->addChild(screen);
    Clip* raw = screen.get();
    // Leaves the holder as the only owner, so the callback would destroy its own clip halfway
    // unless a reference is held for the length of the call.
    screen.reset();
    bool finished = false;
    delayedCall(*raw, 0.1, [&, raw] {
        raw->removeFromParent();  // the last owner lets go of the screen here
        raw->x = 1;               // still alive until the callback returns
        finished = true;
    });
    advance(0.1);
    EXPECT_TRUE(finished);
    EXPECT_EQ(holder->numChildren(), 0u);
}

// Calls and timers run by due time, and those due together in the order they were scheduled; the
// tween completes after them.
TEST_F(RuntimeTest, OrderInsideOneFrame) {
    std::vector<std::string> order;
    auto clip = std::make_shared<Clip>();
    clip->addEventListener(EventType::EnterFrame, "frame", [&] { order.push_back("frame"); });
    Timer timer(100, 1);
    timer.onTimer([&] { order.push_back("timer"); });
    rt().delayedCall(0.1, [&] { order.push_back("call-1"); });
    timer.start();  // scheduled after call-1, same due time
    rt().delayedCall(0.05, [&] { order.push_back("call-early"); });
    rt().delayedCall(0.1, [&] {
        order.push_back("call-2");
        // A zero delay waits for the next frame, so a call that schedules itself again can't hold
        // one frame forever.
        rt().delayedCall(0, [&] { order.push_back("call-next-frame"); });
    });
    rt().tweenTo(*clip, 0.1, TweenProps{.x = 10}, Ease::Linear,
                 [&] { order.push_back("tween-done"); });
    advance(0.1);
    order.erase(std::remove(order.begin(), order.end(), "frame"), order.end());
    // Three frames pass by 0.1 s; the early call fires on the second frame.
    EXPECT_EQ(order,
              (std::vector<std::string>{"call-early", "call-1", "timer", "call-2", "tween-done"}));
    order.clear();
    rt().step();
    EXPECT_EQ(order, (std::vector<std::string>{"call-next-frame", "frame"}));
}

// Ticks fall due at 0.2 s and 0.4 s; running on to 1.2 s adds no third tick and no second
// completion.
TEST_F(RuntimeTest, TimerRepeatsAndCompletes) {
    Timer t(200, 2);
    int ticks = 0, done = 0;
    t.onTimer([&] { ++ticks; });
    t.onComplete([&] { ++done; });
    t.start();
    advance(0.1);
    EXPECT_EQ(ticks, 0);
    advance(0.1);
    EXPECT_EQ(ticks, 1);
    advance(1);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t.running());
}

TEST_F(RuntimeTest, TweenLandsExactlyOnTargetWithCubicEasing) {
    auto clip = std::make_shared<Clip>();
    clip->x = 1280;
    // The tween takes six frames. After the first, cubic easing has covered 4 * (1/6)^3, about 1.9
    // % of the way, which leaves x near 1256; after the third, x is (1280 + 0.3) / 2 = 640.15.
    rt().tweenTo(*clip, 0.2, TweenProps{.x = 0.3, .alpha = 0.5});
    rt().step();
    EXPECT_GT(clip->x, 1200) << "cubic easing starts slowly";
    rt().step();
    rt().step();
    EXPECT_NEAR(clip->x, 640.15, 1e-6) << "half way at half time";
    advance(0.2);
    // Compared without tolerance: the target itself must be stored at the end, as 1280 + (0.3 -
    // 1280) can miss 0.3 by rounding.
    EXPECT_EQ(clip->x, 0.3);
    EXPECT_EQ(clip->alpha, 0.5);
    EXPECT_FALSE(rt().tweening(*clip));
}

TEST_F(RuntimeTest, NewTweenOfAPropertyReplacesTheRunningOne) {
    auto clip = std::make_shared<Clip>();
    clip->x = 1000;
    clip->y = 50;
    bool firstDone = false;
    rt().tweenTo(*clip, 0.5, TweenProps{.x = 0, .y = 100}, Ease::CubicInOut,
                 [&] { firstDone = true; });
    advance(0.2);
    // Takes over x alone; the first tween goes on with y and still completes, so its callback
    // isn't lost.
    rt().tweenTo(*clip, 0.5, TweenProps{.x = 500});
    advance(1);
    EXPECT_EQ(clip->x, 500);
    EXPECT_EQ(clip->y, 100) << "y keeps its own tween";
    EXPECT_TRUE(firstDone);
}

TEST_F(RuntimeTest, TweenOfAFreedClipIsDropped) {
    auto clip = std::make_shared<Clip>();
    auto other = std::make_shared<Clip>();
    bool completed = false;
    rt().tweenTo(*clip, 0.5, TweenProps{.x = 100}, Ease::Linear, [&] { completed = true; });
    rt().tweenTo(*other, 0.5, TweenProps{.x = 100});
    ASSERT_EQ(rt().tweenCount(), 2u);
    clip.reset();
    rt().step();  // must not touch the freed clip (ASan would tell)
    EXPECT_EQ(rt().tweenCount(), 1u) << "the freed clip's tween is gone at the next frame";
    EXPECT_TRUE(rt().tweening(*other));
    advance(1);
    EXPECT_FALSE(completed) << "nor does it complete";
    EXPECT_EQ(other->x, 100);
    EXPECT_EQ(rt().tweenCount(), 0u);
}

TEST_F(RuntimeTest, DrawsStayInsideTheirRangeAtTheEdgesOfTheSource) {
    auto& r = rt().random();
    // The expected draws follow 1 + floor(source * n): 0.0 gives 1, 0.5 of 2 gives 2, and the
    // largest double below 1 gives 500 of 500, not 501.
    r.script({0.0, std::nextafter(1.0, 0.0), 0.5, 0.999999});
    EXPECT_EQ(r.draw(500), 1);
    EXPECT_EQ(r.draw(500), 500);
    EXPECT_EQ(r.draw(2), 2);
    EXPECT_EQ(r.draw(13), 13);
    for (int i = 0; i < 2000; ++i) {
        int d = r.draw(5);
        ASSERT_GE(d, 1);
        ASSERT_LE(d, 5);
    }
}

TEST_F(RuntimeTest, ShuffleIsAPermutationAndSeedable) {
    auto make = [] {
        Value v = Value::list();
        for (int i = 0; i < 30; ++i) v.push(i);
        return v;
    };
    Value a = make(), b = make();
    rt().random().seed(7);
    rt().random().shuffle(a);
    rt().random().seed(7);
    rt().random().shuffle(b);
    EXPECT_EQ(a, b);
    std::vector<int> seen;
    for (std::size_t i = 0; i < a.size(); ++i) seen.push_back(a.at(i).toInt());
    std::sort(seen.begin(), seen.end());
    for (int i = 0; i < 30; ++i) EXPECT_EQ(seen[i], i);
    // A shuffle that did nothing would pass the checks above, so the order must also differ from
    // the start.
    EXPECT_NE(a, make());
}

TEST_F(RuntimeTest, ClockIsExactAtThirtyFrames) {
    // A frame is 33333.33 microseconds; adding a rounded 33333 each time would end at 999,990.
    for (int i = 0; i < 30; ++i) rt().step();
    EXPECT_EQ(rt().nowMicros(), 1'000'000);
}

}  // namespace
}  // namespace wexo
