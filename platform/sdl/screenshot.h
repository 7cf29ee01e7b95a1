// The stage drawn through SDL's software renderer onto a surface: screenshots, tests, benches.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_ptr.h"

namespace wexo::sdl {

class SoftwareCanvas {
  public:
    // Needs no window and no video subsystem; throws SdlError when SDL can't make one.
    SoftwareCanvas(int width, int height, std::optional<FontFile> font = cjkFont());

    // Draws the stage letterboxed into the canvas; with the house banner above it.
    void render(const Stage& stage, bool withBanner);
    // Paints only what changed since the last frame; false when nothing did.
    bool renderChanges(const Stage& stage, bool withBanner);
    Color pixel(int x, int y) const;
    bool savePng(const std::filesystem::path& out) const;

    SDL_Surface* surface() const { return m_surface.get(); }
    SceneRenderer& scene() { return *m_scene; }
    int width() const { return m_surface->w; }
    int height() const { return m_surface->h; }

  private:
    std::vector<const DisplayObject*> overlays(bool withBanner);
    SdlPtr<SDL_Surface> m_surface;
    SdlPtr<SDL_Renderer> m_renderer;
    std::unique_ptr<SceneRenderer> m_scene;
    ClipPtr m_banner;
};

// Renders the current scene to a PNG file; false (and a log line) when it can't.
bool renderToPng(Stage& stage, const std::filesystem::path& out, int width = 1280, int height = 720,
                 bool withBanner = true);

}  // namespace wexo::sdl
