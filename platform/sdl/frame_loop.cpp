// The game window's frame loop.
#include "platform/sdl/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/sdl/event_wait.h"
#include "platform/sdl/frame_clock.h"
#include "platform/sdl/input.h"
#include "platform/settings.h"

namespace wexo::sdl {

// Each turn of the loop waits for an event or for the next frame's time, hands the pending events
// to the input router, steps the runtime as often as the frame clock says, and presents only if
// something was drawn. Drawing is reached through a hook that the runtime calls inside step(), so
// `drawThisStep` carries the permission into that hook and `drawn` carries the result back.
std::int64_t steadyMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

int runFrameLoop(GameWindow& window, Stage& stage, const HouseAds& ads, const SdlNative& native,
                 std::int64_t startedAt) {
    InputRouter input(stage);
    TextInputSwitch textInput;
    std::vector<const DisplayObject*> overlays;
    bool drawn = false;
    // Only what changed is drawn; a frame where nothing did presents nothing.
    auto draw = [&] {
        overlays.clear();
        if (ads.banner()) overlays.push_back(ads.banner());
        if (window.draw(stage, overlays)) drawn = true;
    };
    // The runtime draws at the end of its step; when it catches up, only the last step draws.
    bool drawThisStep = true;
    Runtime::current().setRenderHook([&] {
        if (drawThisStep) draw();
    });
    struct Unhook {
        ~Unhook() { Runtime::current().setRenderHook({}); }
    } unhook;

    FrameClock clock(settings::kFramesPerSecond, 4);
    clock.start(steadyMicros());
    Runtime::current().step();  // the first frame at once
    if (drawn) window.present();
    logLine("first frame after " + std::to_string((steadyMicros() - startedAt) / 1000) + " ms");

    // While frames are stepped one after another, the loop sleeps on the display connection
    // and has SDL look for events only when something came; also after each present (its
    // round trip may have read events), when SDL's own queue holds some (pushed by its
    // threads) and a few times a second whatever happens, for SDL's own upkeep.
    const EventWait display(window.sdl());
    constexpr int kPumpEvery = 8;
    int sincePump = 0;
    bool pumpNext = true;
    bool redraw = false;
    bool woken = false;
    while (true) {
        // Frames in which the game would only move its clock on are slept through: the wait
        // ends at the next event or when scheduled work falls due. After an event the next
        // frame is stepped, so what it changed is drawn; a focused field's caret blinks.
        std::uint64_t quiet = Runtime::current().quietFrames();
        if (const TextField* f = stage.focus(); woken || (f && f->editable)) quiet = 0;
        woken = false;
        constexpr std::uint64_t kLongest = std::uint64_t(1) << 40;
        SDL_Event e;
        bool have = false;
        if (quiet == Runtime::kForever) {
            have = SDL_WaitEvent(&e);
        } else {
            const auto n = static_cast<std::int64_t>(std::min(quiet, kLongest)) + 1;
            // Rounded up: a wait that ends before the frame is due would only come round again.
            const std::int64_t us = clock.microsUntil(n, steadyMicros());
            const auto ms = static_cast<int>(std::min<std::int64_t>((us + 999) / 1000, 1 << 30));
            if (quiet == 0 && display.available() && !pumpNext && sincePump < kPumpEvery) {
                ++sincePump;
                const bool arrived = display.wait(ms);
                // SDL's marker of the end of a poll is no event.
                if (arrived || SDL_HasEvents(SDL_FIRSTEVENT, SDL_POLLSENTINEL - 1) ||
                    SDL_HasEvents(SDL_POLLSENTINEL + 1, SDL_LASTEVENT)) {
                    have = SDL_PollEvent(&e);
                    // Data that made no event: SDL waits next time, so it is not polled again.
                    pumpNext = !have;
                    sincePump = 0;
                }
            } else {
                have = ms > 0 ? SDL_WaitEventTimeout(&e, ms) : SDL_PollEvent(&e);
                pumpNext = false;
                sincePump = 0;
            }
        }
        if (quiet > 0) {
            const auto most = static_cast<std::int64_t>(std::min(quiet, kLongest));
            Runtime::current().skipQuietFrames(
                static_cast<std::uint64_t>(clock.skip(steadyMicros(), most)));
        }
        if (have) woken = true;
        for (; have; have = SDL_PollEvent(&e)) {
            input.setCovered(ads.banner() ? std::optional<Rect>(HouseAds::bannerRect())
                                          : std::nullopt);
            const InputAction action = input.handle(e, window.viewSize());
            if (e.type == SDL_TEXTEDITING_EXT) SDL_free(e.editExt.text);
            if (action == InputAction::Quit) return 0;
            if (action == InputAction::ToggleFullscreen) window.toggleFullscreen();
            if (auto code = native.exitRequested()) return *code;
            if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
                window.scene().dropCaches();
                window.invalidate();
                redraw = true;
            }
            if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                              e.window.event == SDL_WINDOWEVENT_EXPOSED)) {
                window.invalidate();
                redraw = true;
            }
        }

        const int frames = clock.due(steadyMicros());
        drawn = false;
        for (int i = 0; i < frames; ++i) {
            drawThisStep = i + 1 == frames;
            Runtime::current().step();
            if (auto code = native.exitRequested()) return *code;
        }
        if (!drawn && redraw) draw();
        if (drawn) {
            window.present();
            redraw = false;
            pumpNext = true;
        }
        textInput.update(stage, window.viewSize());
    }
}

}  // namespace wexo::sdl
