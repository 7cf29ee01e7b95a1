// Fixed time steps of the frame loop.
#include "platform/sdl/frame_clock.h"

#include <algorithm>

namespace wexo::sdl {

// Turns elapsed microseconds into whole frames: due() hands out those reached beyond m_done, and
// microsUntil() and skip() count from the same m_done.
int FrameClock::due(std::int64_t now) {
    if (now < m_start) {  // the clock went back: start over from here
        start(now);
        return 0;
    }
    std::int64_t reached = (now - m_start) * m_fps / 1'000'000;
    std::int64_t n = reached - m_done;
    if (n <= 0) return 0;
    // At 30 fps with a limit of 4, 200 ms make 6 frames: 4 are returned and the count restarts at
    // `now`, dropping 2.
    if (n > m_maxCatchUp) {
        start(now);
        return m_maxCatchUp;
    }
    m_done = reached;
    return static_cast<int>(n);
}

std::int64_t FrameClock::microsUntil(std::int64_t n, std::int64_t now) const {
    std::int64_t next = dueAt(m_done + std::max<std::int64_t>(n, 1));
    return next > now ? next - now : 0;
}

std::int64_t FrameClock::skip(std::int64_t now, std::int64_t most) {
    if (now < m_start) return 0;
    const std::int64_t reached = (now - m_start) * m_fps / 1'000'000;
    // With 5 frames due and `most` 10, 4 are counted and one stays for due().
    const std::int64_t n = std::min(reached - m_done - 1, most);
    if (n <= 0) return 0;
    m_done += n;
    return n;
}

}  // namespace wexo::sdl
