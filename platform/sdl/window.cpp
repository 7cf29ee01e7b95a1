// The game's window.
#include "platform/sdl/window.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/log.h"
#include "platform/settings.h"

namespace wexo::sdl {

namespace {

// On Linux a GPU shows as a DRM render node; without one, GL can only draw on the CPU, and
// loading a GL driver for that costs start-up time and tens of megabytes.
bool gpuLikely() {
#ifdef __linux__
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

// The GL_RENDERER string of an OpenGL renderer of SDL's; null for other renderers.
const char* glRendererName(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6))
        return nullptr;
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    return get ? reinterpret_cast<const char*>(get(kGlRenderer)) : nullptr;
}

}  // namespace

bool isSoftwareGl(const char* name) {
    if (!name) return false;
    std::string n(name);
    for (char& c : n) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (n.find(soft) != std::string::npos) return true;
    return false;
}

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
    std::string why;
    if (!gpuLikely()) {
        why = "no GPU device";
    } else {
        m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1,
                                            SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        if (!m_renderer) {
            why = std::string("no accelerated renderer (") + SDL_GetError() + ")";
        } else if (const char* gl = glRendererName(m_renderer.get()); gl && isSoftwareGl(gl)) {
            why = std::string("OpenGL draws on the CPU (") + gl + ")";
            m_renderer.reset();
        }
    }
    if (!m_renderer) {
        // Else SDL backs the window's surface with a GL texture of its own whenever the GL
        // driver does not call itself "Software Rasterizer": llvmpipe again, by another door.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1, SDL_RENDERER_SOFTWARE));
        m_keepsPixels = true;
    }
    if (!m_renderer) throw SdlError("cannot draw into the game's window");
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(m_renderer.get(), &info);
    logLine(std::string("window: drawing with SDL's ") + (info.name ? info.name : "?") +
            " renderer" + (why.empty() ? "" : ", as " + why));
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

bool GameWindow::draw(const Stage& stage, const std::vector<const DisplayObject*>& overlays) {
    // SDL's software renderer draws into the window's surface (made anew after a resize).
    m_scene->setTarget(m_keepsPixels ? SDL_GetWindowSurface(m_window.get()) : nullptr);
    return m_scene->renderChanges(stage, overlays, m_keepsPixels);
}

void GameWindow::present() {
    SDL_RenderPresent(m_renderer.get());
}

void GameWindow::toggleFullscreen() {
    const bool full = SDL_GetWindowFlags(m_window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(m_window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace wexo::sdl
