// Flushing and opening a career-sized save: one small key changed, or every key.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/store.h"

namespace {

namespace fs = std::filesystem;
using wexo::Store;
using wexo::Value;

// A folder of its own for one benchmark, removed when it ends.
struct TempFolder {
    // Declare the folder before any Store in it: locals are destroyed in reverse, so the store is
    // gone before its files are removed.
    fs::path path;
    explicit TempFolder(const std::string& name)
        : path(fs::temp_directory_path() /
               ("wexo-bench-" + name + "-" + std::to_string(getpid()))) {
        // Clears what an interrupted run with the same process id may have left.
        fs::remove_all(path);
    }
    ~TempFolder() {
        // With an error code remove_all reports failure without throwing, which in a destructor
        // would end the program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Name plus number without "literal" + std::string, on which GCC 12 at -O3 warns falsely.
std::string numbered(std::string name, int n) {
    return name.append(std::to_string(n));
}

Value playerRecord(int slot) {
    Value r = Value::record();
    // With namea and scyx this makes 40 fields. Slot 2, field 3 holds 203.5; the half keeps the
    // numbers fractional, so AMF3 cannot store them as short integers.
    for (int f = 0; f < 38; ++f) r.set(numbered("f", f), slot * 100 + f + 0.5);
    r.set("namea", numbered("选手", slot));
    r.set("scyx", Value::list({"英雄一", "英雄二", "英雄三"}));
    return r;
}

// The 61 keys of a career, with the shapes the game stores.
void fillCareer(Store& store) {
    for (int i = 1; i <= 10; ++i) store.set(numbered("pm", i), numbered("战队", i));
    for (int i = 1; i <= 5; ++i) store.set(numbered("dyint", i), 0);
    for (int i = 1; i <= 5; ++i) store.set(numbered("dyzt", i), "状态：一般");
    Value squad = Value::list();
    for (int slot = 1; slot <= 5; ++slot) squad.push(playerRecord(slot));
    store.set("heroarr", squad);
    store.set("herodjArr", Value::list({"青铜", "白银", "黄金", "白金", "钻石"}));
    store.set("zhiji", 25.3);
    store.set("dsint", 5);
    store.set("gongzi", 5);
    store.set("zdmc", "我的战队");
    store.set("gamedyc", 1);
    store.set("xxArr", Value::list({"转会消息一", "转会消息二", "转会消息三"}));
    store.set("fssl", 1200);
    store.set("zrArr", Value::list({"选手1", "选手2", "选手3", "选手4", "选手5"}));
    Value pool = Value::list();
    for (int i = 0; i < 249; ++i) pool.push(i + 1);
    // Entries 0 to 248 hold 1 to 249; writing index 300 leaves a gap from 249 to 299, so the list
    // is sparse.
    pool.setAt(300, 300);
    store.set("zdArr", pool);
    store.set("xlcs", 0);
    for (int i = 1; i <= 16; ++i) store.set(numbered("zdjf", i), i * 3);
    for (const char* key : {"sj", "lxcc", "lxbc", "scshu", "lxcczg", "lxbczg", "tijs", "jhspm"})
        store.set(key, 1);
    store.set("dqz", 1);
    store.set("tidsarr", Value::list({"IG", "LGD"}));
    store.set("webgame", "wexo-user");
    store.set("win", 3);
    store.set("loss", 2);
}

// Gives every key a new value: scalars replaced, lists and records changed in place.
void changeEverything(Store& store, int n) {
    // Only existing keys are set, so the set of keys stays the same during the walk.
    for (const auto& key : store.keys()) {
        // For lists and records v shares its contents with the store: the edits below reach the
        // save without another set.
        Value v = store.get(key);
        if (v.isNumber()) {
            store.set(key, n);
        } else if (v.isString()) {
            store.set(key, numbered("第", n).append("周"));
        } else if (key == "heroarr") {
            // The squad's elements are records, so one field of each is changed; setAt(0, n) would
            // replace the first player with a number.
            for (std::size_t i = 0; i < v.size(); ++i) v.at(i).set("f0", n);
        } else {
            v.setAt(0, n);
        }
    }
}

void BM_FlushOneSmallKeyChanged(benchmark::State& state) {
    TempFolder folder("one");
    auto store = Store::open("wexo30", folder.path);
    fillCareer(*store);
    // The first full write happens before timing, so the loop measures only later changes.
    store->flush();
    int n = 0;
    for (auto _ : state) {
        // Runs through 1 to 52 and differs from the value before: n = 51 gives 52, n = 52 gives 1.
        store->set("dqz", ++n % 52 + 1);
        benchmark::DoNotOptimize(store->flush(5000));
    }
}
BENCHMARK(BM_FlushOneSmallKeyChanged)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_FlushEveryKeyChanged(benchmark::State& state) {
    TempFolder folder("all");
    auto store = Store::open("wexo30", folder.path);
    fillCareer(*store);
    store->flush();
    int n = 0;
    for (auto _ : state) {
        // This runs inside the timed loop, so its cost is part of the figure. The growing n gives
        // every key a value it did not have on the previous pass.
        changeEverything(*store, ++n);
        benchmark::DoNotOptimize(store->flush(5000));
    }
}
BENCHMARK(BM_FlushEveryKeyChanged)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_OpenCareerSave(benchmark::State& state) {
    TempFolder folder("open");
    {
        // The inner block lets go of the writing store before the timed opens begin.
        auto store = Store::open("wexo30", folder.path);
        fillCareer(*store);
        store->flush();
    }
    // Each opened store is a temporary, so its destruction is timed too and no two are held at
    // once.
    for (auto _ : state) benchmark::DoNotOptimize(Store::open("wexo30", folder.path));
}
BENCHMARK(BM_OpenCareerSave)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
