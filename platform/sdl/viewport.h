// Letterboxing of the stage into a window: scale, bars, and the mapping of points both ways.
#pragma once

#include <optional>

#include "platform/display.h"
#include "platform/settings.h"

namespace wexo::sdl {

// Where the stage lies in an output of pixels.
struct Letterbox {
    double scale = 0;     // output pixels per stage unit
    double x = 0, y = 0;  // top-left of the stage, whole pixels
    double w = 0, h = 0;  // size of the stage in pixels
    // Nothing to draw: the output has no area, or the stage would be under a pixel.
    bool empty() const { return scale <= 0 || w < 1 || h < 1; }
};

// The largest stage that fits the output keeping its aspect, centred.
Letterbox fitStage(int outputW, int outputH, double stageW = settings::kStageWidth,
                   double stageH = settings::kStageHeight);

// A window in SDL's two measures: points (mouse coordinates) and pixels (the drawable).
struct ViewSize {
    int windowW = 0, windowH = 0;
    int drawableW = 0, drawableH = 0;
};

// A point in window coordinates to stage coordinates; none in the bars, or when the window
// has no area.
std::optional<Point> windowToStage(const ViewSize& view, double wx, double wy,
                                   double stageW = settings::kStageWidth,
                                   double stageH = settings::kStageHeight);

// A stage point to window coordinates (for the IME's candidate window).
Point stageToWindow(const ViewSize& view, Point p, double stageW = settings::kStageWidth,
                    double stageH = settings::kStageHeight);

}  // namespace wexo::sdl
