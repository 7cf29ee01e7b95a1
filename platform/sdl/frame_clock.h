// Fixed time steps of the frame loop against real time.
#pragma once

#include <cstdint>

namespace wexo::sdl {

class FrameClock {
  public:
    // `maxCatchUp`: the most frames stepped at once; after a longer stall the clock skips
    // ahead instead of racing.
    FrameClock(int fps, int maxCatchUp)
        : m_fps(fps > 0 ? fps : 30), m_maxCatchUp(maxCatchUp > 0 ? maxCatchUp : 1) {}

    void start(std::int64_t nowMicros) {
        m_start = nowMicros;
        m_done = 0;
    }
    // How many frames to step now.
    int due(std::int64_t nowMicros);
    // Time left until the next frame is due (0 when one is due already).
    std::int64_t microsUntilNext(std::int64_t nowMicros) const { return microsUntil(1, nowMicros); }
    // Time left until the n-th frame from the last one stepped is due.
    std::int64_t microsUntil(std::int64_t n, std::int64_t nowMicros) const;
    // Counts up to `most` of the frames due by now as done without stepping them, always leaving
    // the last one due to be stepped; returns how many it counted.
    std::int64_t skip(std::int64_t nowMicros, std::int64_t most);

  private:
    std::int64_t dueAt(std::int64_t frame) const {
        return m_start + (frame * 1'000'000 + m_fps - 1) / m_fps;
    }
    int m_fps, m_maxCatchUp;
    std::int64_t m_start = 0;
    std::int64_t m_done = 0;  // frames stepped since the start
};

}  // namespace wexo::sdl
