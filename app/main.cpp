// The game's program: starts SDL and the services, builds the root screen, runs the 30 fps loop.
#include <SDL.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "game_init.h"
#include "platform/art.h"
#include "platform/events.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/sdl/frame_loop.h"
#include "platform/sdl/house_ads.h"
#include "platform/sdl/native.h"
#include "platform/sdl/sound.h"
#include "platform/sdl/text.h"
#include "platform/sdl/window.h"
#include "platform/services.h"
#include "platform/settings.h"

namespace fs = std::filesystem;
using namespace wexo;

namespace {

// Exit codes besides 0, for whoever starts the game from a script.
constexpr int kNoDisplay = 1;
constexpr int kNoFont = 2;
constexpr int kBrokenGame = 3;

// A fatal problem: on standard error, and in a message box when there is a display for one.
int fail(int code, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", settings::kGameTitle, message.c_str());
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, settings::kGameTitle, message.c_str(),
                                 nullptr);
    return code;
}

// The assets beside the program when it has a copy, else those of the source tree.
void chooseAssets() {
    if (char* base = SDL_GetBasePath()) {
        fs::path beside = fs::path(base) / "assets";
        SDL_free(base);
        std::error_code ec;
        if (fs::is_directory(beside, ec)) {
            setAssetsDir(beside);
            return;
        }
    }
    setAssetsDir(settings::kSourceAssetsDir);
}

void loadArt() {
    const fs::path dir = assetsDir() / "art";
    std::error_code ec;
    if (!fs::is_directory(dir, ec) || fs::is_empty(dir, ec)) {
        logLine("art: no art in " + dir.string() + ", going on without it");
        return;
    }
    ArtLibrary::instance().loadDirectory(dir);
}

fs::path storeFolder() {
    char* pref = SDL_GetPrefPath("wexo", "wexo");
    if (!pref) throw std::runtime_error(std::string("no folder for the save: ") + SDL_GetError());
    fs::path p(pref);
    SDL_free(pref);
    return p;
}

int runGame(const sdl::FontFile& font, const std::int64_t startedAt) {
    loadArt();
    registerGameSymbols();
    Runtime::reset(settings::kFramesPerSecond);
    startGame(storeFolder());

    sdl::GameWindow window(font);
    sdl::HouseAds ads;
    sdl::SdlNative native(window.sdl());
    sdl::SdlSound sound(assetsDir() / "sounds");
    installServices(&ads, &native, &sound);
    // Game objects and their callbacks go before the services and the window they may call,
    // also when an error ends the loop.
    struct Teardown {
        ~Teardown() {
            Application::instance().reset();
            Runtime::reset(settings::kFramesPerSecond);
            installServices(nullptr, nullptr, nullptr);
        }
    } teardown;

    auto stage = std::make_shared<Stage>(settings::kStageWidth, settings::kStageHeight);
    stage->addChild(makeRootScreen());

    return sdl::runFrameLoop(window, *stage, ads, native, startedAt);
}

}  // namespace

int main(int, char**) {
    const std::int64_t startedAt = sdl::steadyMicros();
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::string why = SDL_GetError();
        return fail(kNoDisplay,
                    "cannot start: no display to open the game's window on (" + why + ").");
    }
    // Without a display SDL may fall back to drawing nowhere; a game nobody sees is no use.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") {
        SDL_Quit();
        return fail(kNoDisplay,
                    "cannot start: no display to open the game's window on (only SDL's '" + driver +
                        "' video driver is available).");
    }
    int code = 0;
    try {
        chooseAssets();
        const auto& font = sdl::cjkFont();
        if (!font) {
            code = fail(kNoFont, sdl::kMissingFontHelp);
        } else {
            code = runGame(*font, startedAt);
        }
    } catch (const sdl::SdlError& e) {
        code = fail(kNoDisplay, e.what());
    } catch (const std::exception& e) {
        code = fail(kBrokenGame, std::string("stopped by an error: ") + e.what());
    }
    SDL_Quit();
    return code;
}
