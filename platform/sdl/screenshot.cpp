// The stage drawn through SDL's software renderer onto a surface.
#include "platform/sdl/screenshot.h"

#include <SDL_image.h>

#include "platform/log.h"
#include "platform/sdl/house_ads.h"

namespace wexo::sdl {

// Draws a stage through SDL's software renderer into an ARGB surface in memory, whose pixels can
// then be read back or saved as a PNG. The surface is made first, the renderer draws into it and
// the scene draws through that renderer, so each needs the one before it. Both render methods hand
// the stage and the optional banner to the scene and then present. renderToPng does the whole job
// on a canvas that lasts for one call.
SoftwareCanvas::SoftwareCanvas(int width, int height, std::optional<FontFile> font) {
    m_surface.reset(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                   SDL_PIXELFORMAT_ARGB8888));
    if (!m_surface) throw SdlError("cannot make a surface to draw on");
    m_renderer.reset(SDL_CreateSoftwareRenderer(m_surface.get()));
    if (!m_renderer) throw SdlError("cannot make a software renderer");
    m_scene = std::make_unique<SceneRenderer>(m_renderer.get(), std::move(font));
    m_scene->setTarget(m_surface.get());
}

void SoftwareCanvas::render(const Stage& stage, bool withBanner) {
    m_scene->render(stage, overlays(withBanner));
    SDL_RenderPresent(m_renderer.get());
}

bool SoftwareCanvas::renderChanges(const Stage& stage, bool withBanner) {
    // The surface still holds the last frame, so the scene is told that its pixels are kept; an
    // unchanged scene skips the present too.
    if (!m_scene->renderChanges(stage, overlays(withBanner), true)) return false;
    SDL_RenderPresent(m_renderer.get());
    return true;
}

std::vector<const DisplayObject*> SoftwareCanvas::overlays(bool withBanner) {
    std::vector<const DisplayObject*> out;
    if (withBanner) {
        if (!m_banner) m_banner = HouseAds::makeBanner();
        out.push_back(m_banner.get());
    }
    return out;
}

Color SoftwareCanvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) return Color{0, 0, 0, 0};
    // pitch is a row's length in bytes and may be more than w * 4, so the row is found in bytes
    // before x counts 32-bit pixels.
    const auto* row = static_cast<const Uint8*>(m_surface->pixels) + y * m_surface->pitch;
    Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
    Color c;
    SDL_GetRGBA(p, m_surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool SoftwareCanvas::savePng(const std::filesystem::path& out) const {
    if (IMG_SavePNG(m_surface.get(), out.c_str()) != 0) {
        logLine("screenshot: cannot write " + out.string() + ": " + IMG_GetError());
        return false;
    }
    return true;
}

bool renderToPng(Stage& stage, const std::filesystem::path& out, int width, int height,
                 bool withBanner) {
    try {
        SoftwareCanvas canvas(width, height);
        canvas.render(stage, withBanner);
        return canvas.savePng(out);
    } catch (const SdlError& e) {
        logLine(std::string("screenshot: ") + e.what());
        return false;
    }
}

}  // namespace wexo::sdl
