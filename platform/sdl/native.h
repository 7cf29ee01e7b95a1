// Native services on the desktop: SDL's message box for the yes/no dialog, and exit.
#pragma once

#include <SDL.h>

#include <functional>
#include <optional>

#include "platform/services.h"

namespace wexo::sdl {

class SdlNative : public Native {
  public:
    // Shows a message box and sets the pressed button's id; below 0 when it could not.
    using ShowFn = std::function<int(const SDL_MessageBoxData&, int& buttonId)>;

    explicit SdlNative(SDL_Window* window = nullptr, ShowFn show = {});
    void setWindow(SDL_Window* window) { m_window = window; }

    bool supported() const override { return true; }
    // Modal: returns after the user's choice, which `done` receives. A dialog that can't be
    // shown counts as the second button.
    void confirm(std::string_view title, std::string_view message, std::string_view yes,
                 std::string_view no, std::function<void(bool)> done) override;
    // Ends the frame loop; the process returns the code.
    void exit(int code) override { m_exit = code; }
    std::optional<int> exitRequested() const { return m_exit; }

  private:
    SDL_Window* m_window;
    ShowFn m_show;
    std::optional<int> m_exit;
};

}  // namespace wexo::sdl
