// Our fills give SDL's own pixels, bit for bit: blended for every alpha and many colours, over
// every channel value, and opaque, in both pixel formats the windows and canvases use.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/sdl/blend.h"
#include "platform/sdl/sdl_ptr.h"

namespace wexo::sdl {
namespace {

// A 256x4 picture whose every channel takes every value 0..255 along each row.
SdlPtr<SDL_Surface> pattern(Uint32 format) {
    SdlPtr<SDL_Surface> s(SDL_CreateRGBSurfaceWithFormat(0, 256, 4, 32, format));
    for (int y = 0; y < s->h; ++y) {
        // The pitch counts bytes and may exceed the visible width, so the row offset is added to a
        // byte pointer before the cast to pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            // Red climbs while green falls. Blue moves by 3 a pixel and alpha by 7, both odd, so
            // each still meets all 256 values in a row: at x 100, y 1 blue is 300 + 85 = 385,
            // masked to 129.
            const Uint32 r = Uint32(x), g = Uint32(255 - x), b = Uint32(x * 3 + y * 85) & 0xFF;
            const Uint32 a = Uint32(x * 7 + y * 64) & 0xFF;
            // The top byte is written for the format without alpha as well, and the comparison
            // includes it, so our fill must leave there what SDL leaves.
            row[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    return s;
}

// Two equal pictures, one filled by SDL and one by us. The surfaces are declared before the
// renderers because the renderers are built on them and must be destroyed first; members go in
// reverse order.
struct Pair {
    SdlPtr<SDL_Surface> sdlSide, ourSide;
    SdlPtr<SDL_Renderer> sdlRenderer, ourRenderer;
    explicit Pair(Uint32 format)
        : sdlSide(pattern(format)),
          ourSide(pattern(format)),
          sdlRenderer(SDL_CreateSoftwareRenderer(sdlSide.get())),
          ourRenderer(SDL_CreateSoftwareRenderer(ourSide.get())) {}
    // Both sides filled alike; false when our fill declined.
    bool fill(const std::vector<SDL_Rect>& rects, SDL_Color c,
              SDL_BlendMode mode = SDL_BLENDMODE_BLEND) {
        SDL_SetRenderDrawBlendMode(sdlRenderer.get(), mode);
        SDL_SetRenderDrawColor(sdlRenderer.get(), c.r, c.g, c.b, c.a);
        SDL_RenderFillRects(sdlRenderer.get(), rects.data(), int(rects.size()));
        // SDL may queue drawing commands, so without the flush the pixels could be compared before
        // they are painted.
        SDL_RenderFlush(sdlRenderer.get());
        // Colour and mode go in as arguments; the drawing state set above belongs to SDL's
        // renderer alone.
        return fillRects(ourRenderer.get(), ourSide.get(), rects.data(), int(rects.size()), c,
                         mode);
    }
    // Counts rows that differ, not pixels, so the result runs from 0 to 4. Only the 4 bytes of
    // each visible pixel are compared, leaving out padding at the row's end.
    int differing() const {
        int n = 0;
        for (int y = 0; y < sdlSide->h; ++y)
            n += std::memcmp(static_cast<Uint8*>(sdlSide->pixels) + y * sdlSide->pitch,
                             static_cast<Uint8*>(ourSide->pixels) + y * ourSide->pitch,
                             std::size_t(sdlSide->w) * 4) != 0;
        return n;
    }
};

// Every alpha here is 0 and only a filler; the tests set their own before filling.
std::vector<SDL_Color> colours() {
    std::vector<SDL_Color> out = {{0, 0, 0, 0},       {255, 255, 255, 0}, {1, 128, 254, 0},
                                  {0x14, 0x1A, 0x29}, {0x22, 0x2C, 0x42}, {255, 0, 127, 0}};
    // The fixed seed gives the same 24 colours on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int i = 0; i < 24; ++i)
        out.push_back(SDL_Color{Uint8(rng()), Uint8(rng()), Uint8(rng()), 0});
    return out;
}

class BlendFill : public ::testing::TestWithParam<Uint32> {};

TEST_P(BlendFill, GivesSdlsPixelsForEveryAlpha) {
    for (SDL_Color c : colours()) {
        // The counter is an int because a Uint8 would wrap from 255 to 0 and the loop would never
        // end.
        for (int a = 0; a <= 255; ++a) {
            c.a = Uint8(a);
            // A new pair for each alpha brings back the full pattern; on a shared one, strong
            // fills would soon wipe out the variety beneath.
            Pair p(GetParam());
            // A fill over all of it, another over a part, on top.
            ASSERT_TRUE(p.fill({{0, 0, 256, 4}}, c));
            // The second fill blends over the first one's result, with channels swapped and the
            // opposite alpha, 255 against 0 for instance. It leaves a border untouched, so both
            // layers are compared.
            ASSERT_TRUE(p.fill({{3, 1, 250, 2}}, SDL_Color{c.b, c.r, c.g, Uint8(255 - a)}));
            ASSERT_EQ(p.differing(), 0)
                << "colour " << int(c.r) << "," << int(c.g) << "," << int(c.b) << " alpha " << a;
        }
    }
}

TEST_P(BlendFill, OpaqueFillsAreSdlsToo) {
    Pair p(GetParam());
    for (SDL_Color c : colours()) {
        c.a = Uint8(c.r ^ c.b);
        // The colour also sets the place and size: {1, 128, 254} starts at column 1 and is 128
        // wide, black has no width, and large values run off the right edge.
        ASSERT_TRUE(p.fill({{c.r, 1, c.g, 2}, {5, 0, 7, 4}}, c, SDL_BLENDMODE_NONE));
        ASSERT_TRUE(p.fill({{c.g, 0, 30, 3}}, c));
    }
    EXPECT_EQ(p.differing(), 0);
}

TEST_P(BlendFill, KeepsToTheClipAndTheSurface) {
    Pair p(GetParam());
    // Leaves columns 10 to 109 of rows 1 and 2. The first rectangle is cut to columns 10 to 44,
    // the second to 90 to 109, and the third lies outside.
    const SDL_Rect clip{10, 1, 100, 2};
    SDL_RenderSetClipRect(p.sdlRenderer.get(), &clip);
    SDL_RenderSetClipRect(p.ourRenderer.get(), &clip);
    ASSERT_TRUE(p.fill({{-5, -5, 50, 50}, {90, 0, 400, 3}, {200, 2, 0, 5}}, {200, 30, 90, 140}));
    EXPECT_EQ(p.differing(), 0);
    SDL_RenderSetClipRect(p.sdlRenderer.get(), nullptr);
    SDL_RenderSetClipRect(p.ourRenderer.get(), nullptr);
    // With the clip gone the surface is the limit: of this rectangle, columns 250 to 255 of rows 0
    // and 1 remain.
    ASSERT_TRUE(p.fill({{250, -2, 40, 4}}, {9, 200, 33, 77}));
    EXPECT_EQ(p.differing(), 0);
    // No width or height: SDL paints one pixel's worth.
    for (SDL_BlendMode mode : {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND})
        ASSERT_TRUE(p.fill({{2, 0, 0, 1}, {6, 1, -3, 1}, {10, 2, 1, 0}, {12, 3, -2, -2}},
                           {250, 1, 9, 90}, mode));
    EXPECT_EQ(p.differing(), 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, BlendFill,
                         ::testing::Values(SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888),
                         [](const auto& info) {
                             return info.param == SDL_PIXELFORMAT_ARGB8888 ? "ARGB8888"
                                                                           : "XRGB8888";
                         });

TEST(BlendFillFormats, DeclinesWhatItDoesNotKnow) {
    // Same size of pixel but red and blue change places, so packing the colour as for the two
    // known formats would be wrong.
    SdlPtr<SDL_Surface> s(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888));
    SdlPtr<SDL_Renderer> r(SDL_CreateSoftwareRenderer(s.get()));
    const SDL_Rect all{0, 0, 8, 8};
    EXPECT_FALSE(fillRects(r.get(), s.get(), &all, 1, {1, 2, 3, 100}, SDL_BLENDMODE_BLEND));
    SdlPtr<SDL_Surface> other(
        SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
    SdlPtr<SDL_Surface> bigger(
        SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_ARGB8888));
    SdlPtr<SDL_Renderer> r2(SDL_CreateSoftwareRenderer(bigger.get()));
    // Both surfaces have a format the fill accepts, so the refusal comes from the renderer's
    // target not being the surface passed in.
    EXPECT_FALSE(fillRects(r2.get(), other.get(), &all, 1, {1, 2, 3, 100}, SDL_BLENDMODE_BLEND))
        << "the renderer draws elsewhere";
    SdlPtr<SDL_Renderer> r3(SDL_CreateSoftwareRenderer(other.get()));
    // Renderer, surface and format all fit here, which leaves the blend mode as the reason to
    // decline.
    EXPECT_FALSE(fillRects(r3.get(), other.get(), &all, 1, {1, 2, 3, 100}, SDL_BLENDMODE_ADD));
}

}  // namespace
}  // namespace wexo::sdl
