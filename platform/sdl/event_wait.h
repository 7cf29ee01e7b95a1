// Sleeping until the window system sends something, without SDL's looking for events: SDL's
// wait reads the display connection twice a call and its queue once more, which on a screen
// stepped 30 times a second costs more than the game's own frame.
#pragma once

#include <SDL.h>

namespace wexo::sdl {

class EventWait {
  public:
    // Finds the window's display connection (X11); without one, available() is false.
    explicit EventWait(SDL_Window* window);
    bool available() const { return m_fd >= 0; }
    // Sleeps until data arrives on the display connection or `ms` milliseconds pass (0: only
    // looks); true when data arrived, for SDL to read as events.
    bool wait(int ms) const;

  private:
    int m_fd = -1;
};

}  // namespace wexo::sdl
