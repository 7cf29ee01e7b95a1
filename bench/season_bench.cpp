// A whole season auto-played headless through the real screens, and one match tick with its
// event.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "career/index.h"
#include "game_init.h"
#include "headless/driver.h"
#include "headless/pilot.h"
#include "headless/session.h"
#include "platform/art.h"
#include "platform/events.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "screens/match/career_match.h"

namespace fs = std::filesystem;
using namespace wexo;

namespace {

// A new game on a fresh store and clock, with its services.
struct Game {
    fs::path store;
    NullAds ads;
    NullNative native;
    NullSound sound;
    std::unique_ptr<headless::Session> session;
    Stage* stage = nullptr;

    explicit Game(std::uint64_t seed) {
        headless::loadGameArt();
        auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        store = fs::temp_directory_path() / ("wexo-bench-" + std::to_string(stamp));
        fs::create_directories(store);
        session = std::make_unique<headless::Session>(store, seed);
        session->open(&ads, &native, &sound);
        stage = &session->stage();
    }
    ~Game() {
        session.reset();
        index::kksa.reset();
        fs::remove_all(store);
    }
};

void BM_WholeSeason(benchmark::State& state) {
    std::uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<Game>(seed++);
        // A problem the pilot reports marks the benchmark as failed instead of leaving a
        // misleading time. The pilot refers to the game's stage, so it must not be used after
        // game.reset().
        headless::Pilot pilot(
            *game->stage, [&state](const std::string& what) { state.SkipWithError(what.c_str()); });
        pilot.newCareer("测试战队", {1, 2, 3, 4, 5});
        pilot.saveLineUp();
        state.ResumeTiming();
        // The season ends when a week cannot be played or when dqz falls, as from 30 back to 1.
        // The cap of 60 stops a career that does neither.
        for (int weeks = 0; weeks < 60; ++weeks) {
            const int before = index::dqz;
            if (!pilot.playWeek() || index::dqz < before) break;
        }
        state.PauseTiming();
        game.reset();
        // The timer has to run again here, because the next pass begins by pausing it.
        state.ResumeTiming();
    }
}
// Five fixed iterations play seeds 1 to 5, so every run times the same seasons.
BENCHMARK(BM_WholeSeason)->Unit(benchmark::kMillisecond)->Iterations(5);

// One tick of a real career match (the squad's cards, the picks made, the resolver's every
// kind past minute 20) with its report update.
void BM_TickWithEvent(benchmark::State& state) {
    Game game(7);
    headless::Pilot pilot(*game.stage,
                          [&state](const std::string& what) { state.SkipWithError(what.c_str()); });
    pilot.newCareer("测试战队", {1, 2, 3, 4, 5});
    pilot.saveLineUp();
    pilot.playWeek();  // week 1 trains; week 2 plays
    auto* match = pilot.startMatch()
                      ? dynamic_cast<BISHAI*>(headless::findPath(*game.stage, "GAME.BISHAI"))
                      : nullptr;
    if (!match) {
        state.SkipWithError("no match");
        return;
    }
    match->st.replay = [] {};  // no pause: the next tick is called at once below
    for (auto _ : state) {
        match->st.Zzdhh = 21;  // past minute 20: every kind, never the end
        match->shpdFrameHandler();
        benchmark::DoNotOptimize(match->st.Zjyc);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TickWithEvent)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
