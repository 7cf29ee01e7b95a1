// Frame cost of the renderer on a busy scene (SDL's software renderer), cold start, peak memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game_init.h"
#include "platform/art.h"
#include "platform/runtime.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/text.h"
#include "platform/settings.h"

namespace {

using namespace wexo;

Shape rect(double x, double y, double w, double h, const char* fill, double r = 0) {
    Shape s;
    s.type = Shape::Type::Rect;
    s.x = x, s.y = y, s.w = w, s.h = h, s.r = r;
    s.fill = Color::parse(fill);
    return s;
}

// About a screenful of cards: 200 clips with a panel, an avatar disc, a badge and a rule, and
// 100 text fields of Chinese text (a third of them wrapping over two lines); every fifth card
// greyed by a colour filter.
std::shared_ptr<Stage> busyScene(std::vector<std::shared_ptr<TextField>>& fields) {
    auto stage = std::make_shared<Stage>(settings::kStageWidth, settings::kStageHeight);
    auto bg = std::make_shared<Clip>();
    bg->extraShapes.push_back(rect(0, 0, 1280, 720, "#141A29"));
    stage->addChild(bg);
    const char* names[] = {"战队名称", "青铜", "白银", "黄金", "白金", "钻石", "训练", "比赛"};
    for (int i = 0; i < 200; ++i) {
        auto card = std::make_shared<Clip>();
        card->x = 10 + (i % 20) * 63;
        card->y = 10 + (i / 20) * 70;
        Shape panel = rect(0, 0, 58, 64, "#222C42", 12);
        panel.stroke = Color::parse("#34405C");
        Shape avatar;
        avatar.type = Shape::Type::Circle;
        avatar.x = 29, avatar.y = 22, avatar.r = 14;
        avatar.fill = Color::parse(i % 2 ? "#4A90E2" : "#F5A623");
        Shape badge = rect(40, 2, 16, 10, "#F2C94C", 4);
        Shape rule;
        rule.type = Shape::Type::Line;
        rule.points = {{6, 44}, {52, 44}};
        rule.stroke = Color::parse("#5A6378");
        card->extraShapes = {panel, avatar, badge, rule};
        if (i % 5 == 0) card->filters.push_back(ColorMatrix::fromSaturationBrightness(0, -30));
        if (i < 100) {
            auto t = std::make_shared<TextField>();
            t->y = 46;
            t->width = 58;
            t->height = i % 3 == 0 ? 40 : 18;
            t->style.size = 15;
            t->style.align = Align::Center;
            t->text =
                i % 3 == 0 ? std::string("第") + std::to_string(i) + "周训练比赛" : names[i % 8];
            card->addChild(t);
            fields.push_back(t);
        }
        stage->addChild(card);
    }
    return stage;
}

void BM_BusyFrame(benchmark::State& state) {
    std::vector<std::shared_ptr<TextField>> fields;
    auto stage = busyScene(fields);
    const int w = int(state.range(0)), h = int(state.range(1));
    sdl::SoftwareCanvas canvas(w, h);
    canvas.render(*stage, true);  // text laid out once, as on the game's first frame
    for (auto _ : state) canvas.render(*stage, true);
    state.counters["text blocks rendered"] = double(canvas.scene().text().stats().rendered);
}
// The least of the repetitions: the figure least disturbed by whatever else the machine runs.
double least(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_BusyFrame)
    ->ComputeStatistics("min", least)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Args({2560, 1440})
    ->Unit(benchmark::kMillisecond);

// Ten of the texts change every frame, as counters and clocks do.
void BM_BusyFrameChangingText(benchmark::State& state) {
    std::vector<std::shared_ptr<TextField>> fields;
    auto stage = busyScene(fields);
    sdl::SoftwareCanvas canvas(1280, 720);
    canvas.render(*stage, true);
    int n = 0;
    for (auto _ : state) {
        for (int k = 0; k < 10; ++k) fields[std::size_t(k * 7)]->text = std::to_string(n++) + "万";
        canvas.render(*stage, true);
    }
}
BENCHMARK(BM_BusyFrameChangingText)->ComputeStatistics("min", least)->Unit(benchmark::kMillisecond);

long peakRssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// From nothing to the game's first frame drawn: font lookup, art, class load, root screen,
// one frame of the runtime, one frame drawn and presented.
double coldStartMs() {
    const auto t0 = std::chrono::steady_clock::now();
    const auto& font = sdl::cjkFont();
    std::filesystem::path store = std::filesystem::temp_directory_path() / "wexo-bench-store";
    std::filesystem::create_directories(store);
    // As the game starts: the art library before the screens that are built from it.
    ArtLibrary::instance().loadDirectory(assetsDir() / "art");
    registerGameSymbols();
    Runtime::reset(settings::kFramesPerSecond);
    classLoad(store);
    auto stage = std::make_shared<Stage>(settings::kStageWidth, settings::kStageHeight);
    stage->addChild(makeRootScreen());
    sdl::SoftwareCanvas canvas(1280, 720, font);
    Runtime::current().setRenderHook([&] { canvas.render(*stage, true); });
    Runtime::current().step();
    const auto t1 = std::chrono::steady_clock::now();
    Runtime::reset(settings::kFramesPerSecond);
    std::filesystem::remove_all(store);
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    const double cold = coldStartMs();
    std::printf("cold start to first presented frame: %.1f ms (software renderer, 1280x720)\n",
                cold);
    std::printf("peak RSS after cold start: %ld kB\n", peakRssKb());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("peak RSS: %ld kB (target under 80 MB)\n", peakRssKb());
    return 0;
}
