// The game's window.
#include "platform/sdl/window.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/settings.h"

namespace wexo::sdl {

GameWindow::GameWindow(const FontFile& font) {
    int w = settings::kStageWidth, h = settings::kStageHeight;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // The stage's own size when it fits, else the largest 16:9 window that does.
        double k = std::min({1.0, usable.w * 0.9 / w, usable.h * 0.9 / h});
        w = std::max(320, int(w * k));
        h = std::max(180, int(h * k));
    }
    m_window.reset(SDL_CreateWindow(settings::kGameTitle, SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, w, h,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!m_window) throw SdlError("cannot open the game's window");
    m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1,
                                        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!m_renderer) {
        logLine(std::string("window: no accelerated renderer, drawing in software: ") +
                SDL_GetError());
        m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!m_renderer) throw SdlError("cannot draw into the game's window");
    m_scene = std::make_unique<SceneRenderer>(m_renderer.get(), font);
}

ViewSize GameWindow::viewSize() const {
    ViewSize v;
    SDL_GetWindowSize(m_window.get(), &v.windowW, &v.windowH);
    if (SDL_GetRendererOutputSize(m_renderer.get(), &v.drawableW, &v.drawableH) != 0) {
        v.drawableW = v.windowW;
        v.drawableH = v.windowH;
    }
    return v;
}

void GameWindow::draw(const Stage& stage, const std::vector<const DisplayObject*>& overlays) {
    m_scene->render(stage, overlays);
}

void GameWindow::present() {
    SDL_RenderPresent(m_renderer.get());
}

void GameWindow::toggleFullscreen() {
    const bool full = SDL_GetWindowFlags(m_window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(m_window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace wexo::sdl
