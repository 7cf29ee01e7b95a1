// The game window's frame loop: events, fixed steps of the runtime at 30 a second, drawing.
#pragma once

#include <cstdint>

#include "platform/display.h"
#include "platform/sdl/house_ads.h"
#include "platform/sdl/native.h"
#include "platform/sdl/window.h"

namespace wexo::sdl {

// Microseconds of a steady clock (the loop's real time).
std::int64_t steadyMicros();

// Runs until the window closes (0) or the game exits through `native` (its code). Steps the
// current runtime once per 1/30 s of real time, a few frames at most to catch up after a
// stall, and draws the stage with the house banner above it after the last step of each turn.
// `startedAt` (steadyMicros) is only for the log line of the first frame.
int runFrameLoop(GameWindow& window, Stage& stage, const HouseAds& ads, const SdlNative& native,
                 std::int64_t startedAt);

}  // namespace wexo::sdl
