// Peak memory over hours of play: the game driven headless through its real screens while
// SDL's software renderer draws every frame's changes, as the window would. Prints the peak
// and current RSS at the title, after one match and after each of three seasons (with
// `--bets N`, N bets a season besides), and what the caches hold.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "career/index.h"
#include "game_init.h"
#include "headless/pilot.h"
#include "headless/session.h"
#include "platform/art.h"
#include "platform/events.h"
#include "platform/runtime.h"
#include "platform/sdl/screenshot.h"
#include "platform/services.h"
#include "platform/settings.h"

namespace fs = std::filesystem;
using namespace wexo;

namespace {

// The field is passed with its colon, so what follows it is the number: "VmHWM:   51200 kB" gives
// 51200. Returns -1 when no line starts with the field.
long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
    return -1;
}

// The process figures come in kB and the cache figures in bytes, hence the two divisors: 51200 kB
// prints as 50.0 MB.
void report(const char* when, sdl::SoftwareCanvas& canvas) {
    const auto& t = canvas.scene().text().stats();
    std::printf(
        "%-34s peak RSS %6.1f MB, now %6.1f MB; text: %zu textures %.1f MB, %zu layouts "
        "%.1f MB, frame %llu\n",
        when, statusKb("VmHWM:") / 1024.0, statusKb("VmRSS:") / 1024.0, t.entries,
        t.bytes / 1048576.0, t.layouts, t.layoutBytes / 1048576.0,
        static_cast<unsigned long long>(Runtime::current().frameCount()));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    int bets = 0;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--bets") bets = std::atoi(argv[i + 1]);
    const auto t0 = std::chrono::steady_clock::now();
    const fs::path store = fs::temp_directory_path() /
                           ("wexo-memory-bench-" + std::to_string(t0.time_since_epoch().count()));
    fs::create_directories(store);
    ArtLibrary::instance().loadDirectory(assetsDir() / "art");
    registerGameSymbols();
    // These three stand outside the block below, so they outlive the session that is opened with
    // pointers to them.
    NullAds ads;
    NullNative native;
    NullSound sound;
    int code = 0;
    {
        headless::Session session(store, 11);
        session.open(&ads, &native, &sound);
        Stage* stage = &session.stage();
        sdl::SoftwareCanvas canvas(settings::kStageWidth, settings::kStageHeight);
        // Draws the changes whenever the runtime renders, so the text caches fill as the game is
        // played. The hook holds the canvas and the stage by reference.
        Runtime::current().setRenderHook([&] { canvas.renderChanges(*stage, true); });
        // A failure sets code, which ends both the week loop and the season loop. The report for
        // the season under way is still printed.
        headless::Pilot pilot(*stage, [&code](const std::string& what) {
            std::fprintf(stderr, "sdl_memory_bench: %s\n", what.c_str());
            code = 1;
        });
        headless::advance(2);
        report("title", canvas);
        pilot.newCareer("闪电战队", {1, 2, 3, 4, 5});
        pilot.saveLineUp();
        pilot.playWeek();  // a training week
        pilot.playWeek();  // the first match
        report("after one match", canvas);
        for (int season = 1; season <= 3 && code == 0; ++season) {
            // 60 is only an upper bound. A season normally ends when index::dqz drops below its
            // value from before the week, or when a week cannot be played.
            for (int week = 0; week < 60 && code == 0; ++week) {
                const int before = index::dqz;
                // Spreads the bets over the season: with 10 bets, 52 / 10 = 5, so one is placed in
                // weeks 0, 5, 10 and so on. Above 52 the division gives 0, and max turns that into
                // a bet every week.
                if (bets > 0 && week % std::max(1, 52 / bets) == 0)
                    pilot.placeBet(1 + week % 2, 1 + week % 3);
                if (!pilot.playWeek() || index::dqz < before) break;
            }
            report(("after season " + std::to_string(season)).c_str(), canvas);
        }
        // Cleared before the block ends, since the hook refers to the canvas and the stage, which
        // are about to go.
        Runtime::current().setRenderHook({});
    }
    // Runs after the session is closed, so nothing of it is still using the folder.
    fs::remove_all(store);
    std::printf("%.1f s in all (goal: peak RSS under 60 MB at every point)\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    return code;
}
