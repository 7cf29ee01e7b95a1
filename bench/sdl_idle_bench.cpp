// CPU per second of real time on a static screen: the game's own frame loop and window, the
// process's own CPU time (CLOCK_PROCESS_CPUTIME_ID) over a few seconds of nothing happening.
// Needs an X display: DISPLAY, else an Xvfb of its own when one is installed.
#include <SDL.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "career/index.h"
#include "game_init.h"
#include "headless/pilot.h"
#include "headless/session.h"
#include "platform/art.h"
#include "platform/events.h"
#include "platform/runtime.h"
#include "platform/sdl/frame_loop.h"
#include "platform/sdl/house_ads.h"
#include "platform/sdl/native.h"
#include "platform/sdl/text.h"
#include "platform/sdl/window.h"
#include "platform/services.h"
#include "platform/settings.h"

namespace fs = std::filesystem;
using namespace wexo;

namespace {

// Covers all threads of this process but not its children, so an Xvfb started below does not count
// towards the figures.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// An Xvfb of our own on a free display number, stopped at the end.
struct OwnDisplay {
    pid_t pid = -1;
    bool start() {
        // Tries displays 90 to 109. An existing socket file means that the number is taken, or was
        // left behind, and it is passed over.
        for (int n = 90; n < 110; ++n) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (fs::exists(socket)) continue;
            pid = fork();
            // Only the child enters here. execlp returns only when it fails, for example when Xvfb
            // is not installed.
            if (pid == 0) {
                const std::string display = ":" + std::to_string(n);
                execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1920x1080x24", "-nolisten",
                       "tcp", static_cast<char*>(nullptr));
                // _exit rather than exit: the child must not run the parent's exit handlers or
                // flush its copies of the parent's output buffers.
                _exit(127);
            }
            // The socket appears once the server is up. It is polled every 20 ms, up to 100 times,
            // so the wait is about 2 seconds at most.
            for (int i = 0; i < 100 && !fs::exists(socket); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // pid stays set here, so the destructor still ends a server that was too slow to
            // appear.
            if (!fs::exists(socket)) return false;
            // Has to be set before SDL_Init, which reads DISPLAY to find the server.
            setenv("DISPLAY", (":" + std::to_string(n)).c_str(), 1);
            return true;
        }
        return false;
    }
    ~OwnDisplay() {
        // The check matters: kill with a pid of -1 would signal every process that this user may
        // signal. waitpid then reaps the server, so no zombie stays behind.
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

// One line of the results: open drives a freshly opened session from its first screen to the one
// to be measured.
struct Screen {
    const char* name;
    std::function<void(headless::Pilot&)> open;
};

double stepsPerSecond = 0;  // of the last loop: frames the game stepped rather than slept through

// Runs the real frame loop for `seconds` and returns the CPU milliseconds it used per second.
double loopCpuPerSecond(sdl::GameWindow& window, Stage& stage, const sdl::HouseAds& ads,
                        const sdl::SdlNative& native, double seconds) {
    // The loop runs until it is told to quit, so a one-shot timer posts the quit event. The
    // callback runs on SDL's timer thread, from which SDL_PushEvent may be called. It returns 0 so
    // that the timer does not repeat.
    SDL_TimerID timer = SDL_AddTimer(
        Uint32(seconds * 1000),
        [](Uint32, void*) -> Uint32 {
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
            return 0;
        },
        nullptr);
    const double cpu0 = cpuSeconds();
    const std::uint64_t steps0 = Runtime::current().stepsRun();
    const auto wall0 = std::chrono::steady_clock::now();
    sdl::runFrameLoop(window, stage, ads, native, sdl::steadyMicros());
    // The real length of the run, not the requested one, is the divisor for both rates, so a loop
    // that ends late or early does not skew them.
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    // If the loop ended before the timer fired, this keeps a late quit event from cutting short
    // the next run.
    SDL_RemoveTimer(timer);
    stepsPerSecond = double(Runtime::current().stepsRun() - steps0) / wall;
    // For example, 0.015 s of CPU over 5 s of real time gives 3 ms per second.
    return (cpuSeconds() - cpu0) * 1000 / wall;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 5;
    int repeats = 3;
    std::string only;  // --screen: the one screen whose name starts so
    // Stops one short of the end because each option reads the argument after it. An option
    // without a value, like an unknown one, is passed over silently.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--screen") only = argv[i + 1];
        if (std::string(argv[i]) == "--seconds") seconds = std::atof(argv[i + 1]);
        if (std::string(argv[i]) == "--repeats") repeats = std::atoi(argv[i + 1]);
    }
    // Declared before SDL starts and destroyed as main returns, so on a full run the display
    // outlasts SDL_Quit.
    OwnDisplay own;
    if (!getenv("DISPLAY") && !own.start()) {
        std::fprintf(stderr,
                     "sdl_idle_bench: no DISPLAY and no Xvfb to start (apt-get install xvfb)\n");
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "sdl_idle_bench: %s\n", SDL_GetError());
        return 1;
    }
    const auto& font = sdl::cjkFont();
    if (!font) {
        std::fprintf(stderr, "sdl_idle_bench: %s\n", sdl::kMissingFontHelp);
        return 1;
    }
    ArtLibrary::instance().loadDirectory(assetsDir() / "art");
    registerGameSymbols();

    const Screen screens[] = {
        {"title", [](headless::Pilot&) {}},
        {"hub",
         [](headless::Pilot& p) {
             p.newCareer("闪电战队", {1, 2, 3, 4, 5});
             p.saveLineUp();
         }},
        {"pre-match (the start view)",
         [](headless::Pilot& p) {
             p.newCareer("闪电战队", {1, 2, 3, 4, 5});
             p.saveLineUp();
             p.playWeek();
             p.tap("GAME.xlan");
             // This clip is not there on every path, so it is tapped only when found. The same
             // goes for the summary further down.
             if (p.find("GAME.BLDZ")) p.tap("GAME.BLDZ");
             p.answerPress();
             p.pick();
             headless::advance(0.6);
             p.tap("GAME.BISHAI.kaisi.a2");
             headless::advance(0.6);
             if (p.find("GAME.BISHAI.zongjie")) p.tap("GAME.BISHAI.zongjie.a2");
         }},
    };
    std::printf("CPU per second of a static screen, window %s (median of %d runs of %.0f s)\n",
                getenv("DISPLAY"), repeats, seconds);
    int code = 0;
    for (const Screen& screen : screens) {
        if (!only.empty() && std::string(screen.name).rfind(only, 0) != 0) continue;
        // Each screen gets a new folder named by the clock, so no career saved for one screen
        // carries over to the next.
        const fs::path store =
            fs::temp_directory_path() / ("wexo-idle-bench-" + std::to_string(sdl::steadyMicros()));
        fs::create_directories(store);
        std::vector<double> runs;
        double steps = 0;
        {
            // The inner block ends the session first, then the services and the window it was
            // opened with, and all of them before the store folder is removed.
            sdl::GameWindow window(*font);
            sdl::HouseAds ads;
            sdl::SdlNative native(window.sdl());
            NullSound sound;
            headless::Session session(store, 5);
            session.open(&ads, &native, &sound);
            Stage* stage = &session.stage();
            // A failed step is printed and makes the exit code 1, but the remaining runs and
            // screens still go ahead.
            headless::Pilot pilot(*stage, [&code](const std::string& what) {
                std::fprintf(stderr, "sdl_idle_bench: %s\n", what.c_str());
                code = 1;
            });
            screen.open(pilot);
            headless::advance(3);  // whatever the screen does as it opens is over
            loopCpuPerSecond(window, *stage, ads, native, 1);  // the first frames paint it all
            for (int r = 0; r < repeats; ++r) {
                runs.push_back(loopCpuPerSecond(window, *stage, ads, native, seconds));
                // Only the last run's figure survives, so the printed frame rate is not a median
                // like the CPU time.
                steps = stepsPerSecond;
            }
        }
        // Sorted to bring the median to the middle, which also means that the runs are listed from
        // least to most, not in the order they were made.
        std::sort(runs.begin(), runs.end());
        std::printf("  %-28s %6.2f ms CPU per second (runs:", screen.name, runs[runs.size() / 2]);
        for (double r : runs) std::printf(" %.2f", r);
        std::printf("), %.0f frames stepped a second\n", steps);
        // Shows each screen's line as soon as it is done, even when the output goes to a pipe or a
        // file.
        std::fflush(stdout);
        fs::remove_all(store);
    }
    std::printf("goal: title and hub under 3 ms, pre-match under 6 ms\n");
    SDL_Quit();
    return code;
}
