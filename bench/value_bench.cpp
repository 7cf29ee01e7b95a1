// Deep copy of a career-sized list of player records.
#include <benchmark/benchmark.h>

#include "platform/value.h"

static void BM_DeepCopySquad(benchmark::State& state) {
    wexo::Value squad = wexo::Value::list();
    for (int p = 0; p < 5; ++p) {
        wexo::Value r = wexo::Value::record();
        for (int f = 0; f < 39; ++f) {
            std::string key = "f";
            key += std::to_string(f);
            r.set(key, f * 1.5);
        }
        // The nested list makes the copy go three levels deep: squad, player, strings. In all it
        // covers 11 containers, 195 numbers and 25 strings, and the source stays unchanged between
        // passes.
        r.set("scyx", wexo::Value::list({"a", "b", "c", "d", "e"}));
        squad.push(r);
    }
    for (auto _ : state) benchmark::DoNotOptimize(squad.deepCopy());
}
BENCHMARK(BM_DeepCopySquad);
BENCHMARK_MAIN();
