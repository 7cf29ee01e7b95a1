// Shared setup of the SDL tests: no display and no sound card needed.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/display.h"

namespace wexo::testing {

// Points SDL at its dummy video and audio drivers (before any subsystem starts).
void useDummyDrivers();

// A stage of 1280x720 owned the way the app owns it.
std::shared_ptr<Stage> makeStage();

// A table case's description as a test name ("1x1, inside" -> "1x1_inside").
std::string testName(std::string_view description);

// A rectangle shape in stage units.
Shape rectShape(double x, double y, double w, double h, const char* fill);

}  // namespace wexo::testing
