// AMF3 encode and decode of a career-sized save: the store writes this on every flush.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/amf3.h"

namespace {

using wexo::Value;

// Appending (rather than literal + string) keeps GCC 12's -Wrestrict false alarm away at -O3.
std::string numbered(std::string prefix, int n) {
    prefix += std::to_string(n);
    return prefix;
}

// About 60 scalar keys, a squad of five 40-field players each with a 5-string list, and a
// 301-day calendar of numbers with holes.
Value careerSave() {
    Value save = Value::record();
    for (int i = 0; i < 60; ++i) {
        std::string key = numbered("key", i);
        if (i % 3 == 0)
            save.set(key, numbered("战队名称", i));
        else if (i % 3 == 1)
            save.set(key, i * 37);
        else
            save.set(key, i * 1234.5 + 0.1);
    }
    Value squad = Value::list();
    for (int p = 0; p < 5; ++p) {
        Value player = Value::record();
        for (int f = 0; f < 39; ++f) {
            std::string key = numbered("f", f);
            if (f % 5 == 0)
                player.set(key, numbered("选手", p * 100 + f));
            else
                player.set(key, f % 2 ? Value(f * 3) : Value(f * 0.75));
        }
        player.set("scyx", Value::list({"团战", "推进", "运营", "单杀", "支援"}));
        squad.push(player);
    }
    save.set("squad", squad);
    Value calendar = Value::list();
    for (int d = 0; d < 301; ++d)
        if (d % 4 != 3) calendar.setAt(d, d % 7 == 0 ? Value(d * 0.5) : Value(d));
    save.set("calendar", calendar);
    return save;
}

void BM_EncodeCareerSave(benchmark::State& state) {
    Value save = careerSave();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto out = wexo::amf3::encode(save);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeCareerSave)->Unit(benchmark::kMicrosecond);

void BM_DecodeCareerSave(benchmark::State& state) {
    auto bytes = wexo::amf3::encode(careerSave());
    for (auto _ : state) {
        auto value = wexo::amf3::decode(bytes);
        if (!value) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(value);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeCareerSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
