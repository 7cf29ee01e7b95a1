// The game's window: resizable, HiDPI-aware, the stage letterboxed into it.
#pragma once

#include <vector>

#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_ptr.h"
#include "platform/sdl/viewport.h"

namespace wexo::sdl {

class GameWindow {
  public:
    // Opens the window titled with the game's name, sized to fit the desktop; throws SdlError
    // when there is no display to open it on.
    explicit GameWindow(const FontFile& font);

    SDL_Window* sdl() const { return m_window.get(); }
    ViewSize viewSize() const;
    // Draws what changed on the stage and, above it, the overlays (the house banner) since the
    // last frame; false when nothing did, so there is nothing to present.
    bool draw(const Stage& stage, const std::vector<const DisplayObject*>& overlays);
    // The next draw repaints everything (the window was exposed or its pixels were lost).
    void invalidate() { m_scene->invalidate(); }
    void present();
    void toggleFullscreen();
    SceneRenderer& scene() { return *m_scene; }

  private:
    SdlPtr<SDL_Window> m_window;
    SdlPtr<SDL_Renderer> m_renderer;
    std::unique_ptr<SceneRenderer> m_scene;
    bool m_keepsPixels = false;  // SDL's software renderer: the window surface keeps its frame
};

// Mesa's software rasterisers (llvmpipe, softpipe, swrast) behind a GL renderer string: SDL's
// own software renderer draws the game for less CPU and memory.
bool isSoftwareGl(const char* glRendererName);

}  // namespace wexo::sdl
