// Rectangles filled straight into a software renderer's pixels: translucent ones with the very
// arithmetic of SDL's own blended fill, several times faster (a dimmed backdrop covers the
// whole stage, and SDL's fill takes about 25 instructions a pixel), opaque ones through the
// cache (SDL's fill streams past it, so whatever is drawn over them reads them from memory).
#pragma once

#include <SDL.h>

namespace wexo::sdl {

// Fills `n` rectangles of colour `c` into `target`, the surface that the software renderer `r`
// draws into, inside the renderer's clip rectangle, blended (SDL_BLENDMODE_BLEND) or not
// (SDL_BLENDMODE_NONE): the same pixels SDL_RenderFillRects would give. False when it can't (a
// pixel format or blend mode it does not know, a renderer whose output is not `target`):
// nothing is drawn then, and SDL should draw.
bool fillRects(SDL_Renderer* r, SDL_Surface* target, const SDL_Rect* rects, int n, SDL_Color c,
               SDL_BlendMode mode);

}  // namespace wexo::sdl
