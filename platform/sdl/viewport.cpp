// Letterboxing of the stage into a window.
#include "platform/sdl/viewport.h"

#include <algorithm>
#include <cmath>

namespace wexo::sdl {

Letterbox fitStage(int outputW, int outputH, double stageW, double stageH) {
    Letterbox box;
    // The default box keeps scale 0, which windowToStage checks before dividing by it.
    if (outputW <= 0 || outputH <= 0 || stageW <= 0 || stageH <= 0) return box;
    // The tighter axis decides: 1920x1200 pixels for a 1280x720 stage gives min(1.5, 1.67) = 1.5,
    // leaving 60-pixel bars above and below.
    box.scale = std::min(outputW / stageW, outputH / stageH);
    box.w = stageW * box.scale;
    box.h = stageH * box.scale;
    // Whole-pixel origin keeps text and one-pixel borders crisp.
    box.x = std::floor((outputW - box.w) / 2);
    box.y = std::floor((outputH - box.h) / 2);
    return box;
}

namespace {
// Pixels per window point on each axis (2 on a typical HiDPI screen).
bool pixelRatio(const ViewSize& v, double& rx, double& ry) {
    if (v.windowW <= 0 || v.windowH <= 0 || v.drawableW <= 0 || v.drawableH <= 0) return false;
    rx = double(v.drawableW) / v.windowW;
    ry = double(v.drawableH) / v.windowH;
    return true;
}
}  // namespace

std::optional<Point> windowToStage(const ViewSize& view, double wx, double wy, double stageW,
                                   double stageH) {
    double rx, ry;
    if (!pixelRatio(view, rx, ry)) return std::nullopt;
    Letterbox box = fitStage(view.drawableW, view.drawableH, stageW, stageH);
    if (box.scale <= 0) return std::nullopt;
    // The box is in drawable pixels, so window points are scaled by the pixel ratio before the
    // bars come off.
    Point p{(wx * rx - box.x) / box.scale, (wy * ry - box.y) / box.scale};
    // The right and bottom edges count as outside, so x == stageW gives none; the negated test
    // also rejects NaN.
    if (!(p.x >= 0 && p.y >= 0 && p.x < stageW && p.y < stageH)) return std::nullopt;
    return p;
}

Point stageToWindow(const ViewSize& view, Point p, double stageW, double stageH) {
    double rx, ry;
    if (!pixelRatio(view, rx, ry)) return {};
    Letterbox box = fitStage(view.drawableW, view.drawableH, stageW, stageH);
    // Undoes windowToStage's steps in reverse, without its bounds check: a point off the stage
    // maps into the bars or beyond.
    return Point{(box.x + p.x * box.scale) / rx, (box.y + p.y * box.scale) / ry};
}

}  // namespace wexo::sdl
