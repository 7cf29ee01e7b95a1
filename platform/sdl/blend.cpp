// Blended rectangles in a software renderer's pixels.
#include "platform/sdl/blend.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wexo::sdl {

namespace {

// SDL's rounding: a product of two channels divided by 255, rounded down.
constexpr unsigned mul255(unsigned a, unsigned b) {
    return a * b / 255;
}

// Each byte b of a pixel becomes b * keep / 255 plus the same byte of `add`; `mask` clears
// what the format does not keep. No byte carries into the next: b * keep / 255 + add stays
// within 255 for every b.
void blendRow(Uint32* p, int n, unsigned keep, Uint32 add, Uint32 mask) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i k = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i one = _mm_set1_epi16(1);
    const __m128i addv = _mm_set1_epi32(static_cast<int>(add));
    const __m128i maskv = _mm_set1_epi32(static_cast<int>(mask));
    // x / 255 for 0 <= x <= 255 * 255 is (x + 1 + (x >> 8)) >> 8, exactly.
    auto div255 = [&](__m128i x) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        __m128i lo = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(px, zero), k));
        __m128i hi = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(px, zero), k));
        px = _mm_and_si128(_mm_add_epi8(_mm_packus_epi16(lo, hi), addv), maskv);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), px);
    }
#endif
    for (; i < n; ++i) {
        const Uint32 v = p[i];
        Uint32 out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |= (mul255((v >> shift) & 0xFF, keep) + ((add >> shift) & 0xFF)) << shift;
        p[i] = out & mask;
    }
}

}  // namespace

bool fillRects(SDL_Renderer* r, SDL_Surface* target, const SDL_Rect* rects, int n, SDL_Color c,
               SDL_BlendMode mode) {
    if (!r || !target || !target->format || !target->pixels || n < 0) return false;
    if (mode != SDL_BLENDMODE_NONE && mode != SDL_BLENDMODE_BLEND) return false;
    const SDL_PixelFormat& f = *target->format;
    // The two layouts SDL blends with its own 32-bit code: ARGB8888 and XRGB8888.
    if (f.BytesPerPixel != 4 || f.Rmask != 0x00FF0000 || f.Gmask != 0x0000FF00 ||
        f.Bmask != 0x000000FF || (f.Amask != 0 && f.Amask != 0xFF000000))
        return false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w != target->w || h != target->h) return false;
    SDL_Rect viewport;
    SDL_RenderGetViewport(r, &viewport);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(r, &sx, &sy);
    if (viewport.x != 0 || viewport.y != 0 || sx != 1 || sy != 1) return false;
    // What the renderer has queued lands first.
    SDL_RenderFlush(r);

    SDL_Rect bounds{0, 0, target->w, target->h};
    if (SDL_RenderIsClipEnabled(r)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(r, &clip);
        if (!SDL_IntersectRect(&bounds, &clip, &bounds)) return true;
    }
    const Uint32 solid = SDL_MapRGBA(target->format, c.r, c.g, c.b, c.a);
    // The colour premultiplied by its alpha, as SDL does before blending.
    const unsigned a = c.a, keep = 255 - a;
    const Uint32 add =
        Uint32(a) << 24 | mul255(c.r, a) << 16 | mul255(c.g, a) << 8 | mul255(c.b, a);
    const Uint32 mask = f.Amask ? 0xFFFFFFFF : 0x00FFFFFF;
    const bool lock = SDL_MUSTLOCK(target);
    if (lock && SDL_LockSurface(target) != 0) return false;
    for (int i = 0; i < n; ++i) {
        // SDL draws a rectangle of no width or height as one pixel wide or high.
        const SDL_Rect want{rects[i].x, rects[i].y, std::max(rects[i].w, 1),
                            std::max(rects[i].h, 1)};
        SDL_Rect part;
        if (!SDL_IntersectRect(&want, &bounds, &part)) continue;
        auto* row = static_cast<Uint8*>(target->pixels) + part.y * target->pitch + part.x * 4;
        for (int y = 0; y < part.h; ++y, row += target->pitch) {
            auto* px = reinterpret_cast<Uint32*>(row);
            if (mode == SDL_BLENDMODE_NONE)
                std::fill_n(px, part.w, solid);
            else
                blendRow(px, part.w, keep, add, mask);
        }
    }
    if (lock) SDL_UnlockSurface(target);
    return true;
}

}  // namespace wexo::sdl
