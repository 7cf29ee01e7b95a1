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
    // Draws the stage and, above it, the overlays (the house banner); then present().
    void draw(const Stage& stage, const std::vector<const DisplayObject*>& overlays);
    void present();
    void toggleFullscreen();
    SceneRenderer& scene() { return *m_scene; }

  private:
    SdlPtr<SDL_Window> m_window;
    SdlPtr<SDL_Renderer> m_renderer;
    std::unique_ptr<SceneRenderer> m_scene;
};

}  // namespace wexo::sdl
