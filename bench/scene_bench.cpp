// One frame of a busy scene: 500 clips with per-frame handlers, tweens and delayed calls.
#include <benchmark/benchmark.h>

#include "platform/display.h"
#include "platform/runtime.h"

using namespace wexo;

static void BM_FrameOf500Clips(benchmark::State& state) {
    // The library may call this function several times while it settles on an iteration count, so
    // each call starts from a reset runtime.
    Runtime::reset(30);
    auto stage = std::make_shared<Stage>(1280, 720);
    std::vector<std::shared_ptr<Clip>> clips;
    long counter = 0;
    for (int i = 0; i < 500; ++i) {
        auto c = std::make_shared<Clip>();
        c->x = i;
        // The raw pointer avoids a cycle: a listener holding a copy of c would keep its own clip
        // alive.
        c->addEventListener(EventType::EnterFrame, "shpdFrameHandler", [&counter, raw = c.get()] {
            ++counter;
            raw->y = static_cast<double>(counter % 720);
        });
        stage->addChild(c);
        clips.push_back(c);
    }
    // At 30 fps a delay of 0.5 s is 15 frames, so ten new calls a frame level off at about 150
    // pending.
    for (auto _ : state) {
        // Keep some timed work in flight as screens do.
        for (int i = 0; i < 10; ++i) delayedCall(*clips[i], 0.5, [] {});
        Runtime::current().tweenTo(*clips[state.iterations() % 500], 0.2, TweenProps{.x = 100});
        Runtime::current().step();
    }
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_FrameOf500Clips);

static void BM_HitTestBusyScene(benchmark::State& state) {
    Runtime::reset(30);
    auto stage = std::make_shared<Stage>(1280, 720);
    for (int i = 0; i < 500; ++i) {
        auto c = std::make_shared<Clip>();
        Shape s;
        s.w = 40;
        s.h = 40;
        c->extraShapes.push_back(s);
        // The remainders keep each 40 by 40 square inside the 1280 by 720 stage: x stays below
        // 1240 and y below 680. Clip 40, for example, lands at (240, 80).
        c->x = (i * 37) % 1240;
        c->y = (i * 53) % 680;
        stage->addChild(c);
    }
    for (auto _ : state) benchmark::DoNotOptimize(stage->hitTest(640, 360));
}
BENCHMARK(BM_HitTestBusyScene);

BENCHMARK_MAIN();
