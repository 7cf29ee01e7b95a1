// Sleeping on the display connection.
#include "platform/sdl/event_wait.h"

#include <SDL_syswm.h>

#if defined(__unix__)
#include <poll.h>
#endif

namespace wexo::sdl {

// Finds the file descriptor of the window's X11 connection once, at construction, so that wait()
// can poll it for readable data; where none is found it stays -1.
EventWait::EventWait(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(__unix__)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
        info.info.x11.display)
        m_fd = ConnectionNumber(info.info.x11.display);
#else
    (void)window;
#endif
}

bool EventWait::wait(int ms) const {
#if defined(__unix__)
    if (m_fd < 0) return true;
    pollfd p{m_fd, POLLIN, 0};
    // A negative `ms` only looks, as poll would take it for no limit; a failed or interrupted poll
    // (-1) also returns true.
    return poll(&p, 1, ms < 0 ? 0 : ms) != 0;
#else
    (void)ms;
    return true;
#endif
}

}  // namespace wexo::sdl
