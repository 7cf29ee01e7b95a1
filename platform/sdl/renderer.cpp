// Draws the scene through an SDL renderer: rectangles, cached shape sprites, text, images.
#include "platform/sdl/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/art.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/sdl/blend.h"

namespace wexo::sdl {

namespace {

// Paints the stage through an SDL renderer and repaints only what changed. renderChanges()
// compares the scene with what the last walk noted; if something differs, collect() flattens the
// tree into Ops with a box and a hash, damage() compares them with the last frame's, and paint()
// redraws the Ops touching the changed rectangles. Painter keeps finished shapes as textures in a
// bounded cache; text goes to m_text, and images have caches of their own. m_last must stay in
// place until collect() returns, since the walk reuses places and text layouts from it.
Uint8 scaled(Uint8 a, double k) {
    return static_cast<Uint8>(std::clamp(std::lround(a * k), 0L, 255L));
}

Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}
Point operator-(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}

// Two equal points give a zero vector, which is returned as it is and not divided by 0.
Point unit(Point p) {
    double l = std::hypot(p.x, p.y);
    return l > 0 ? Point{p.x / l, p.y / l} : Point{0, 0};
}

int ipx(double v) {
    return static_cast<int>(std::lround(v));
}

// A stroke width in whole pixels (crisp), or one pixel at a lower alpha when thinner.
int strokePixels(double width, SDL_Color& c) {
    // The alpha is lowered in the caller's colour: a width of 0.25 at alpha 200 gives one pixel at
    // alpha 50. A caller that passes the result on as a width must not dim it again.
    if (width < 1) {
        c.a = scaled(c.a, std::max(0.0, width));
        return 1;
    }
    return std::max(1, ipx(width));
}

}  // namespace

// ---------------------------------------------------------------- painter

namespace {

// Coverage of a pixel by a shape given as an inside test, from 4x4 samples.
template <class Inside>
float sampled(int px, int py, const Inside& inside) {
    // The samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel on both axes. The result is a
    // multiple of 1/16, which a float holds exactly; OverTable and CoverageAlpha rely on that to
    // find their slots.
    int n = 0;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) n += inside(px + (i + 0.5) / 4, py + (j + 0.5) / 4);
    return n / 16.0f;
}

// Coverage by an ellipse ring (inner radii 0 or less: a filled ellipse) centred at (cx, cy):
// pixels far from both edges are decided at once, the rest sampled.
float ellipseCoverage(int px, int py, double cx, double cy, double rx, double ry, double irx,
                      double iry) {
    if (rx <= 0 || ry <= 0) return 0;
    // Both inner radii must be positive: a stroke so wide that it leaves no hole is painted solid.
    const bool ring = irx > 0 && iry > 0;
    auto inside = [&](double x, double y) {
        double ox = (x - cx) / rx, oy = (y - cy) / ry;
        if (ox * ox + oy * oy > 1) return false;
        if (!ring) return true;
        double ix = (x - cx) / irx, iy = (y - cy) / iry;
        return ix * ix + iy * iy > 1;
    };
    const double x = px + 0.5, y = py + 0.5;
    const double margin = 1.0;  // more than half a pixel's diagonal
    // Most pixels lie well inside or outside every edge: told from squared distances, with a
    // safety margin, before anything finer (the big discs of the title are a million pixels).
    auto clearOf = [margin](double ox, double oy, double a, double b) {
        // `t` is the margin as a share of the radius. For a circle of radius 10 it is 0.1, so
        // squared distances under 0.81 are inside, over 1.21 outside, and only the band between
        // needs the finer test. Unequal radii widen the band, as one unit then stands for
        // different pixel distances along the two axes.
        const double t = (margin + std::abs(a - b)) / std::min(a, b);
        const double d2 = ox * ox + oy * oy, lo = 1 - t, hi = 1 + t;
        // With a radius no larger than the margin, `lo` is 0 or negative. Its square would be
        // positive again and wrongly call pixels near the centre clear, so the sign is tested
        // first.
        if (lo > 0 && d2 < lo * lo * (1 - 1e-9)) return -1;  // inside, away from the edge
        if (d2 > hi * hi * (1 + 1e-9)) return 1;             // outside, away from the edge
        return 0;
    };
    const int outerSide = clearOf((x - cx) / rx, (y - cy) / ry, rx, ry);
    if (outerSide != 0) {
        if (!ring) return outerSide < 0 ? 1.0f : 0.0f;
        // In a ring the outer side alone decides nothing, since the pixel may lie in the hole.
        // When the inner edge is too near to tell, the finer test below takes over.
        const int innerSide = clearOf((x - cx) / irx, (y - cy) / iry, irx, iry);
        if (innerSide != 0) return outerSide < 0 && innerSide > 0 ? 1.0f : 0.0f;
    }
    double d = std::hypot((x - cx) / rx, (y - cy) / ry);
    // The distance from the edge is judged in pixels by scaling with the smaller radius. With both
    // radii 10, d = 1.05 is half a pixel off and is sampled; d = 1.2 is two pixels off and is
    // decided without samples.
    bool nearOuter = std::abs((d - 1) * std::min(rx, ry)) < margin + std::abs(rx - ry);
    bool nearInner = false, insideInner = false;
    if (ring) {
        double di = std::hypot((x - cx) / irx, (y - cy) / iry);
        nearInner = std::abs((di - 1) * std::min(irx, iry)) < margin + std::abs(irx - iry);
        insideInner = di < 1;
    }
    if (!nearOuter && !nearInner) return d <= 1 && !insideInner ? 1.0f : 0.0f;
    return sampled(px, py, inside);
}

// Coverage by the box [x0, x1) x [y0, y1) with corners of radius r.
float roundBoxCoverage(int px, int py, double x0, double y0, double x1, double y1, double r) {
    if (x1 <= x0 || y1 <= y0) return 0;
    if (px + 1 <= x0 || px >= x1 || py + 1 <= y0 || py >= y1) return 0;
    // The radius is held to half the shorter side, so opposite corners can't overlap: a box of 20
    // x 10 asked for radius 8 gets 5.
    r = std::clamp(r, 0.0, std::min(x1 - x0, y1 - y0) / 2);
    // An arc can only pass through pixels that lie in both a corner column and a corner row. Other
    // pixels wholly within the box are fully covered; what remains, corners and fractional edges,
    // is sampled.
    const bool inCornerColumn = px < x0 + r || px + 1 > x1 - r;
    const bool inCornerRow = py < y0 + r || py + 1 > y1 - r;
    const bool whole = px >= x0 && px + 1 <= x1 && py >= y0 && py + 1 <= y1;
    if (whole && !(inCornerColumn && inCornerRow)) return 1;
    return sampled(px, py, [&](double x, double y) {
        if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
        // Clamping finds the closest point of the box shrunk by `r` on each side. Along the
        // straight sides that point is at most `r` away, so the test cuts nothing there; in a
        // corner it is the centre of the arc.
        double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    });
}

// `top` at coverage ct over `under` at coverage cu (colours not premultiplied).
SDL_Color over(const SDL_Color* top, float ct, const SDL_Color* under, float cu) {
    // At least one of the two colours must be given, because the base colour is read from one of
    // them. An opaque `top` at coverage 0.5 over an opaque `under` at coverage 1 gives at = 0.5,
    // au = 1 and a = 1, so each channel is the mean of the two.
    double at = top ? top->a / 255.0 * ct : 0, au = under ? under->a / 255.0 * cu : 0;
    double a = at + au * (1 - at);
    const SDL_Color& base = top && (at > 0 || !under) ? *top : *under;
    // Returning here keeps the division by `a` in mix() away from 0. The transparent pixel keeps
    // the colour of its shape and does not turn black.
    if (a <= 0) return SDL_Color{base.r, base.g, base.b, 0};
    auto mix = [&](Uint8 t, Uint8 u) {
        return static_cast<Uint8>(std::lround(((top ? t : 0) * at + u * au * (1 - at)) / a));
    };
    SDL_Color out;
    out.r = under ? mix(top ? top->r : 0, under->r) : top->r;
    out.g = under ? mix(top ? top->g : 0, under->g) : top->g;
    out.b = under ? mix(top ? top->b : 0, under->b) : top->b;
    out.a = static_cast<Uint8>(std::lround(a * 255));
    return out;
}

// over() of two colours for coverages in sixteenths (samples give nothing else), worked out
// once each: a sprite's pixels are painted one at a time.
class OverTable {
  public:
    // Keeps the pointers and not the colours, so both colours must outlive the table and stay
    // unchanged while it is in use.
    OverTable(const SDL_Color* top, const SDL_Color* under) : m_top(top), m_under(under) {}
    SDL_Color operator()(float ct, float cu) {
        const float ft = ct * 16, fu = cu * 16;
        const int t = static_cast<int>(ft), u = static_cast<int>(fu);
        // A slot is used only if both coverages are exact sixteenths from 0 to 1; others are
        // worked out directly. Coverages 0.5 and 1 give t = 8 and u = 16, so slot 8 * 17 + 16 =
        // 152.
        if (float(t) != ft || float(u) != fu || t < 0 || t > 16 || u < 0 || u > 16)
            return over(m_top, ct, m_under, cu);
        auto& slot = m_table[static_cast<std::size_t>(t * 17 + u)];
        if (!slot) slot = over(m_top, ct, m_under, cu);
        return *slot;
    }

  private:
    const SDL_Color *m_top, *m_under;
    std::array<std::optional<SDL_Color>, 17 * 17> m_table{};
};

// An alpha scaled by coverages in sixteenths, worked out once each.
class CoverageAlpha {
  public:
    // Fills all 17 steps at once: for alpha 200, slot 4 holds 50 and slot 16 holds 200. A coverage
    // that is no exact sixteenth goes through scaled() and still gets its right value.
    explicit CoverageAlpha(Uint8 alpha) {
        for (int n = 0; n <= 16; ++n) m_table[std::size_t(n)] = scaled(alpha, n / 16.0);
        m_alpha = alpha;
    }
    Uint8 operator()(double coverage) const {
        const double f = coverage * 16;
        const int n = static_cast<int>(f);
        return double(n) == f && n >= 0 && n <= 16 ? m_table[std::size_t(n)]
                                                   : scaled(m_alpha, coverage);
    }

  private:
    std::array<Uint8, 17> m_table{};
    Uint8 m_alpha = 0;
};

// A missing colour is written as -1, which no packed colour can equal, as those run from 0 to 2^32
// - 1. An absent fill thus never shares a sprite with a present one.
void keyColour(std::string& key, const SDL_Color* c) {
    appendKey(key,
              c ? (std::int64_t(c->r) << 24 | std::int64_t(c->g) << 16 | c->b << 8 | c->a) : -1);
}

double quarter(double v) {
    return std::round(v * 4) / 4;
}

}  // namespace

// The opacity of the tree is applied when a sprite is copied or a rectangle filled, and stays out
// of the sprite keys. A fading object therefore reuses one texture for all its steps.
void Painter::setOpacity(double opacity) {
    m_opacity = scaled(255, std::clamp(opacity, 0.0, 1.0));
}

void Painter::clear() {
    m_index.clear();
    m_sprites.clear();
    m_bytes = 0;
}

// Returns the cached texture for `key`, or paints one pixel by pixel through `paint` and uploads
// it. The key must name everything that decides the pixels, since a hit never calls `paint`.
// m_sprites runs from the latest used to the longest unused. The pointer holds until a later call
// evicts the sprite; it is null for an empty size or when SDL fails.
template <class Paint>
const Painter::Sprite* Painter::sprite(std::string key, int w, int h, const Paint& paint) {
    if (auto it = m_index.find(key); it != m_index.end()) {
        // splice moves the list node itself, so the iterator kept in m_index stays valid.
        m_sprites.splice(m_sprites.begin(), m_sprites, it->second);
        return &m_sprites.front();
    }
    if (w <= 0 || h <= 0) return nullptr;
    SdlPtr<SDL_Surface> surface(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return nullptr;
    SDL_LockSurface(surface.get());
    for (int y = 0; y < h; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < w; ++x) {
            SDL_Color c = paint(x, y);
            row[x] = Uint32(c.a) << 24 | Uint32(c.r) << 16 | Uint32(c.g) << 8 | c.b;
        }
    }
    SDL_UnlockSurface(surface.get());
    Sprite s;
    s.key = std::move(key);
    s.texture.reset(SDL_CreateTextureFromSurface(m_r, surface.get()));
    if (!s.texture) return nullptr;
    SDL_SetTextureBlendMode(s.texture.get(), SDL_BLENDMODE_BLEND);
    s.w = w, s.h = h;
    // Counts 4 bytes a pixel, the length of the key and a fixed 64. A sprite of 100 x 50 counts as
    // 20064 bytes plus its key. The sum is stored so that eviction takes off exactly what was
    // added.
    s.bytes = std::size_t(w) * std::size_t(h) * 4 + s.key.size() + 64;
    m_bytes += s.bytes;
    m_sprites.push_front(std::move(s));
    // Indexed only after the move into the list: the iterator must point at the stored node, and
    // the local `s` has given its key away.
    m_index[m_sprites.front().key] = m_sprites.begin();
    // Evicts from the back until both limits hold. The new sprite at the front stays even if it
    // exceeds the byte limit alone, because the caller is about to draw it.
    while (m_sprites.size() > 1 && (m_sprites.size() > kMaxSprites || m_bytes > kMaxSpriteBytes)) {
        m_bytes -= m_sprites.back().bytes;
        m_index.erase(m_sprites.back().key);
        m_sprites.pop_back();
    }
    return &m_sprites.front();
}

void Painter::blit(const Sprite& s, SDL_Rect src, int x, int y) {
    if (src.w <= 0 || src.h <= 0 || m_opacity == 0) return;
    // The alpha belongs to the texture and not to the copy, so it is set each time: the same
    // sprite may last have been drawn at another opacity.
    SDL_SetTextureAlphaMod(s.texture.get(), m_opacity);
    SDL_Rect dst{x, y, src.w, src.h};
    SDL_RenderCopy(m_r, s.texture.get(), &src, &dst);
}

// One picture of 2r x 2r serves all four corners, each quarter copied to its own. x1 and y1 are
// exclusive ends: with radius 6 and x1 = 100 the right-hand quarters start at 94.
void Painter::corners(const Sprite& s, int radius, int x0, int y0, int x1, int y1) {
    const int r = radius;
    blit(s, {0, 0, r, r}, x0, y0);
    blit(s, {r, 0, r, r}, x1 - r, y0);
    blit(s, {r, r, r, r}, x1 - r, y1 - r);
    blit(s, {0, r, r, r}, x0, y1 - r);
}

void Painter::fill(const SDL_Rect* rects, int n, SDL_Color c) {
    c.a = scaled(c.a, m_opacity / 255.0);
    if (c.a == 0 || n <= 0) return;
    // Blending an opaque colour gives the colour itself, so it is written without blending, which
    // saves reading the target.
    const SDL_BlendMode mode = c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    // When fillRects answers true the rectangles count as painted; otherwise, or without m_target,
    // SDL paints them with the same colour and mode.
    if (m_target && fillRects(m_r, m_target, rects, n, c, mode)) return;
    SDL_SetRenderDrawBlendMode(m_r, mode);
    SDL_SetRenderDrawColor(m_r, c.r, c.g, c.b, c.a);
    SDL_RenderFillRects(m_r, rects, n);
}

void Painter::fillRect(double x, double y, double w, double h, SDL_Color c) {
    // A negative size, as a mirrored object has, extends the other way: x = 10 with w = -4 becomes
    // x = 6 with w = 4.
    if (w < 0) x += w, w = -w;
    if (h < 0) y += h, h = -h;
    if (c.a == 0 || w <= 0 || h <= 0) return;
    // Both edges are rounded, never the size, so boxes that share an edge meet without gap or
    // overlap: 0 to 10.4 and 10.4 to 20 both use pixel edge 10.
    int x0 = ipx(x), y0 = ipx(y), x1 = ipx(x + w), y1 = ipx(y + h);
    // Thinner than a pixel: one pixel, fainter.
    if (x1 == x0) c.a = scaled(c.a, w), x1 = x0 + 1;
    // A box thin in both directions is dimmed twice: 0.4 x 0.25 at (3, 3) with alpha 200 becomes
    // one pixel at 200 * 0.4 * 0.25 = 20.
    if (y1 == y0) c.a = scaled(c.a, h), y1 = y0 + 1;
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    fill(&r, 1, c);
}

namespace {
// The outer box of a stroke of `lw` whole pixels centred on the edges of [x, x+w) x [y, y+h):
// the centre line moves half a pixel inward for odd widths so the stroke covers whole pixels.
SDL_Rect strokeBox(double x, double y, double w, double h, int lw) {
    // For edges at 10 and 20, a width of 1 gives an outer box from 10 to 20, so the stroke lies on
    // pixels 10 and 19. Widths 2 and 3 both give 9 to 21.
    double inset = lw % 2 ? 0.5 : 0;
    int ox0 = ipx(ipx(x) + inset - lw / 2.0), oy0 = ipx(ipx(y) + inset - lw / 2.0);
    int ox1 = ipx(ipx(x + w) - inset + lw / 2.0), oy1 = ipx(ipx(y + h) - inset + lw / 2.0);
    return SDL_Rect{ox0, oy0, ox1 - ox0, oy1 - oy0};
}
}  // namespace

void Painter::strokeRect(double x, double y, double w, double h, double width, SDL_Color c) {
    if (w < 0) x += w, w = -w;
    if (h < 0) y += h, h = -h;
    int lw = strokePixels(width, c);
    if (c.a == 0) return;
    SDL_Rect o = strokeBox(x, y, w, h, lw);
    // The strokes of facing sides would meet or overlap, leaving no hole, so the outer box is
    // filled once.
    if (o.w <= 2 * lw || o.h <= 2 * lw) {
        fill(&o, 1, c);
        return;
    }
    // The upright sides start below the top stroke and stop above the bottom one. No pixel is
    // painted twice, which would show as darker corners in a translucent stroke.
    SDL_Rect parts[4] = {{o.x, o.y, o.w, lw},
                         {o.x, o.y + o.h - lw, o.w, lw},
                         {o.x, o.y + lw, lw, o.h - 2 * lw},
                         {o.x + o.w - lw, o.y + lw, lw, o.h - 2 * lw}};
    fill(parts, 4, c);
}

void Painter::roundRect(double x, double y, double w, double h, double r,
                        const SDL_Color* fillColour, const SDL_Color* strokeColour,
                        double strokeWidth) {
    if (w < 0) x += w, w = -w;
    if (h < 0) y += h, h = -h;
    SDL_Color sc = strokeColour ? *strokeColour : SDL_Color{};
    // strokePixels() dims the copy in `sc`, not the caller's colour. A stroke faded to alpha 0 is
    // then dropped two lines below, as if none had been given.
    const int lw = strokeColour ? strokePixels(strokeWidth, sc) : 0;
    const SDL_Color* fc = fillColour && fillColour->a ? fillColour : nullptr;
    const SDL_Color* stroke = strokeColour && sc.a ? &sc : nullptr;
    if (!fc && !stroke) return;

    const SDL_Rect f{ipx(x), ipx(y), ipx(x + w) - ipx(x), ipx(y + h) - ipx(y)};
    // Whole-pixel radii, held to half of each side. The stroke's outer radius is larger by half
    // its width so that its middle follows the edge of the fill: r = 8 with lw = 2 gives ro = 9.
    const int rf = std::min({ipx(r), f.w / 2, f.h / 2});
    const SDL_Rect o = stroke ? strokeBox(x, y, w, h, lw) : f;
    const int ro = stroke ? std::min({ipx(r + lw / 2.0), o.w / 2, o.h / 2}) : 0;
    const SDL_Rect box = stroke ? o : f;
    if (box.w <= 0 || box.h <= 0) return;

    if (box.w * box.h <= kSpriteArea) {
        // The whole box in one picture: fill, then stroke over it.
        std::string key = "R";
        // Positions enter the key relative to the box, so the same shape elsewhere on the stage
        // finds the same picture. The leading letter differs for each kind of sprite, keeping
        // their keys apart.
        for (int v : {f.w, f.h, rf, f.x - box.x, f.y - box.y, o.w, o.h, ro, lw}) appendKey(key, v);
        keyColour(key, fc);
        keyColour(key, stroke);
        const double fx = f.x - box.x, fy = f.y - box.y;
        OverTable mix(stroke, fc);
        const Sprite* s = sprite(std::move(key), box.w, box.h, [&](int px, int py) {
            float cf = fc ? roundBoxCoverage(px, py, fx, fy, fx + f.w, fy + f.h, rf) : 0;
            float cs = 0;
            if (stroke) {
                // The ring is the outer box less the inner one, whose corner radius is smaller by
                // the stroke width. If the stroke leaves no inner box, its coverage is 0 and the
                // result is solid.
                cs = roundBoxCoverage(px, py, 0, 0, o.w, o.h, ro) -
                     roundBoxCoverage(px, py, lw, lw, o.w - lw, o.h - lw, std::max(0, ro - lw));
            }
            return mix(std::max(cs, 0.0f), cf);
        });
        if (s) blit(*s, {0, 0, box.w, box.h}, box.x, box.y);
        return;
    }

    // In parts: the body as rectangles, corners as quarters of a disc or ring.
    if (fc) {
        if (rf < 1) {
            fill(&f, 1, *fc);
        } else {
            SDL_Rect body[3] = {{f.x + rf, f.y, f.w - 2 * rf, f.h},
                                {f.x, f.y + rf, rf, f.h - 2 * rf},
                                {f.x + f.w - rf, f.y + rf, rf, f.h - 2 * rf}};
            // When the height is exactly 2 * rf the side pieces have no height, and the middle one
            // alone is filled.
            fill(body, f.h > 2 * rf ? 3 : 1, *fc);
            std::string key = "d";
            appendKey(key, rf);
            keyColour(key, fc);
            const SDL_Color c = *fc;
            const CoverageAlpha alpha(c.a);
            // The disc depends on radius and colour only, so large boxes of different sizes share
            // it.
            const Sprite* s = sprite(std::move(key), 2 * rf, 2 * rf, [&](int px, int py) {
                SDL_Color out = c;
                out.a = alpha(ellipseCoverage(px, py, rf, rf, rf, rf, 0, 0));
                return out;
            });
            if (s) corners(*s, rf, f.x, f.y, f.x + f.w, f.y + f.h);
        }
    }
    if (stroke) {
        // No ring fits when the stroke is wider than the outer radius, so it gets square corners.
        // `lw` is at least 1 here and `sc` already dimmed, so strokeRect() doesn't dim it a second
        // time.
        if (ro < 1 || ro < lw) {
            strokeRect(x, y, w, h, lw, sc);
            return;
        }
        // The straight pieces end where the corner quarters begin, so the two never overlap and a
        // translucent stroke keeps one even tone.
        SDL_Rect sides[4] = {{o.x + ro, o.y, o.w - 2 * ro, lw},
                             {o.x + ro, o.y + o.h - lw, o.w - 2 * ro, lw},
                             {o.x, o.y + ro, lw, o.h - 2 * ro},
                             {o.x + o.w - lw, o.y + ro, lw, o.h - 2 * ro}};
        fill(sides, 4, sc);
        std::string key = "o";
        appendKey(key, ro);
        appendKey(key, lw);
        keyColour(key, stroke);
        const CoverageAlpha alpha(sc.a);
        const Sprite* s = sprite(std::move(key), 2 * ro, 2 * ro, [&](int px, int py) {
            SDL_Color out = sc;
            out.a = alpha(ellipseCoverage(px, py, ro, ro, ro, ro, ro - lw, ro - lw));
            return out;
        });
        if (s) corners(*s, ro, o.x, o.y, o.x + o.w, o.y + o.h);
    }
}

void Painter::ellipse(double cx, double cy, double rx, double ry, const SDL_Color* fillColour,
                      const SDL_Color* strokeColour, double strokeWidth) {
    // Radii go to quarter pixels and the centre to whole pixels when the picture is copied, so an
    // ellipse that only moves keeps its sprite. The sign of a mirrored radius is dropped, as the
    // shape is symmetric.
    rx = quarter(std::abs(rx)), ry = quarter(std::abs(ry));
    SDL_Color sc = strokeColour ? *strokeColour : SDL_Color{};
    double lw = 0;
    if (strokeColour) {
        lw = strokeWidth;
        // From a width of 1 up the stroke stays fractional here, unlike that of boxes, because
        // sampling can show it. Below 1 it becomes one pixel, fainter.
        if (lw < 1) sc.a = scaled(sc.a, std::max(0.0, lw)), lw = 1;
    }
    const SDL_Color* fc = fillColour && fillColour->a ? fillColour : nullptr;
    const SDL_Color* stroke = strokeColour && sc.a ? &sc : nullptr;
    if (!fc && !stroke) return;
    const double orx = rx + lw / 2, ory = ry + lw / 2;
    // An ellipse less than a pixel across on either axis is drawn as a box of the same extent;
    // fillRect() makes it fainter where it rounds to no pixels.
    if (orx < 0.5 || ory < 0.5) {
        fillRect(cx - orx, cy - ory, 2 * orx, 2 * ory, stroke ? sc : *fc);
        return;
    }
    // An even-sized picture with the centre on a pixel corner.
    const int W = 2 * int(std::ceil(orx + 1)), H = 2 * int(std::ceil(ory + 1));
    std::string key = "E";
    for (double v : {rx, ry, lw}) appendKey(key, std::llround(v * 4));
    keyColour(key, fc);
    keyColour(key, stroke);
    const double mx = W / 2.0, my = H / 2.0;
    OverTable mix(stroke, fc);
    const Sprite* s = sprite(std::move(key), W, H, [&](int px, int py) {
        float cf = fc ? ellipseCoverage(px, py, mx, my, rx, ry, 0, 0) : 0;
        float cs = stroke ? ellipseCoverage(px, py, mx, my, orx, ory, rx - lw / 2, ry - lw / 2) : 0;
        return mix(cs, cf);
    });
    // An outer radius of 10 gives a picture 22 pixels wide, one spare on each side. With cx = 50.3
    // it starts at 50 - 11 = 39.
    if (s) blit(*s, {0, 0, W, H}, ipx(cx) - W / 2, ipx(cy) - H / 2);
}

void Painter::line(Point a, Point b, double width, SDL_Color c) {
    if (c.a == 0) return;
    if (std::abs(a.y - b.y) < 1e-9 || std::abs(a.x - b.x) < 1e-9) {
        // Level and upright lines as rectangles on whole pixels.
        int lw = strokePixels(width, c);
        // Odd widths are centred on the middle of a pixel, even ones on an edge between pixels. At
        // y = 10.2, width 1 is centred on 10.5 and fills row 10; width 2 is centred on 10 and
        // fills rows 9 and 10.
        double inset = lw % 2 ? 0.5 : 0;
        if (std::abs(a.y - b.y) < 1e-9) {
            double y = std::round(a.y - inset) + inset;
            // The length is at least one pixel, so a line whose ends coincide still shows as a
            // dot.
            fillRect(std::min(a.x, b.x), y - lw / 2.0, std::max(std::abs(b.x - a.x), 1.0), lw, c);
        } else {
            double x = std::round(a.x - inset) + inset;
            fillRect(x - lw / 2.0, std::min(a.y, b.y), lw, std::max(std::abs(b.y - a.y), 1.0), c);
        }
        return;
    }
    double lw = width;
    if (lw < 1) c.a = scaled(c.a, std::max(0.0, lw)), lw = 1;
    // `n` is half the width at right angles to the line. Added and taken off at both ends, it
    // gives the four corners of the stroke, whose ends are cut flat.
    Point d = unit(b - a), n{-d.y * lw / 2, d.x * lw / 2};
    polygon({a + n, b + n, b - n, a - n}, c);
}

// Paints an outline of three or more points, which may cross itself, as one sprite. The last point
// is joined to the first. Fractions of a position stay in the key, so a polygon that moves by less
// than a pixel may need a new picture.
void Painter::polygon(const std::vector<Point>& pts, SDL_Color c) {
    if (pts.size() < 3 || c.a == 0) return;
    double minX = pts[0].x, minY = pts[0].y, maxX = minX, maxY = minY;
    for (const auto& p : pts) {
        minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    const int ox = int(std::floor(minX)), oy = int(std::floor(minY));
    const int W = int(std::ceil(maxX)) - ox + 1, H = int(std::ceil(maxY)) - oy + 1;
    if (W > 8192 || H > 8192) return;
    // The outline relative to the picture, in quarter pixels, names it.
    std::vector<Point> rel;
    std::string key = "P";
    for (const auto& p : pts) {
        // The outline is rounded itself, and not only in the key, so the pixels follow from the
        // key alone: two outlines that share a key would paint the same picture.
        rel.push_back({quarter(p.x - ox), quarter(p.y - oy)});
        appendKey(key, std::llround(rel.back().x * 4));
        appendKey(key, std::llround(rel.back().y * 4));
    }
    keyColour(key, &c);
    // Even-odd fill of 4x4 samples a pixel, one row of samples at a time.
    std::vector<std::uint16_t> hits;
    // The counting waits until the first pixel is asked for. A cache hit never calls the painter,
    // so it skips the counting altogether.
    bool counted = false;
    auto count = [&] {
        hits.assign(std::size_t(W) * std::size_t(H), 0);
        std::vector<double> xs;
        for (int sy = 0; sy < H * 4; ++sy) {
            const double y = (sy + 0.5) / 4;
            xs.clear();
            for (std::size_t i = 0; i < rel.size(); ++i) {
                const Point& p = rel[i];
                const Point& q = rel[(i + 1) % rel.size()];
                // An edge counts when its ends lie on different sides of the row, with a point on
                // the row always put on the same side. A vertex between two edges is then not
                // counted twice by mistake, level edges are skipped, so q.y - p.y is never 0, and
                // the number of crossings is even.
                if ((p.y <= y) != (q.y <= y))
                    xs.push_back(p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y));
            }
            std::sort(xs.begin(), xs.end());
            for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
                // Sample sx sits at (sx + 0.5) / 4, so the first one not left of a crossing is
                // ceil(x * 4 - 0.5). Crossings at 1.0 and 2.0 give s0 = 4 and s1 = 8: samples 4 to
                // 7, the whole of pixel 1.
                int s0 = std::max(0, int(std::ceil(xs[k] * 4 - 0.5)));
                int s1 = std::min(W * 4, int(std::ceil(xs[k + 1] * 4 - 0.5)));
                for (int sx = s0; sx < s1; ++sx)
                    ++hits[std::size_t(sy / 4) * std::size_t(W) + std::size_t(sx / 4)];
            }
        }
        counted = true;
    };
    const CoverageAlpha alpha(c.a);
    const Sprite* s = sprite(std::move(key), W, H, [&](int px, int py) {
        if (!counted) count();
        SDL_Color out = c;
        out.a = alpha(hits[std::size_t(py) * std::size_t(W) + std::size_t(px)] / 16.0);
        return out;
    });
    if (s) blit(*s, {0, 0, W, H}, ox, oy);
}

// ---------------------------------------------------------------- scene

ColorMatrix pressedDarkening() {
    // Entries 0, 6 and 12 are the diagonal ones for red, green and blue in a matrix of five
    // entries a row. The rest stays as in the identity, so alpha is untouched.
    ColorMatrix m = ColorMatrix::identity();
    m.m[0] = m.m[6] = m.m[12] = 0.86;
    return m;
}

// Where and how an object is painted, gathered from the root down. Each child works on a copy of
// its parent's State, so siblings don't affect each other. A point is scaled first and then moved,
// without rotation: with ox = 100 and sx = 2, x = 10 lands at 120.
struct SceneRenderer::State {
    double ox = 0, oy = 0, sx = 1, sy = 1;
    double alpha = 1;
    bool filtered = false;
    ColorMatrix matrix = ColorMatrix::identity();

    Point at(double x, double y) const { return {ox + x * sx, oy + y * sy}; }
    Color color(Color c) const { return filtered ? matrix.apply(c) : c; }
    // The colour as drawn, with the shape's own alpha (the tree's is the painter's opacity).
    SDL_Color sdl(Color c, double shapeAlpha) const {
        c = color(c);
        return SDL_Color{c.r, c.g, c.b, scaled(c.a, shapeAlpha)};
    }
};

// One thing to paint: a shape of a clip or a text field, where and how it is painted, and a
// hash of everything that decides its pixels.
struct SceneRenderer::Op {
    // The pointers lead into the tree and own nothing. In the last frame's list they may be stale
    // and serve only to be compared; paint() follows them in the list just collected.
    const DisplayObject* owner = nullptr;
    const Shape* shape = nullptr;  // null: the owner is a text field
    State st;
    SDL_Rect box{};  // output pixels it may touch
    std::uint64_t hash = 0;
    TextRenderer::Shown shown;  // a text's layout and visible lines
    // Says whether two Ops stand for the same thing, whether or not it changed. A clip has an Op
    // for each shape painted, so its address alone would not do.
    bool key(const Op& o) const { return owner == o.owner && shape == o.shape; }
};

struct SceneRenderer::Frame {
    std::vector<Op> ops;
    Letterbox box;
    SDL_Rect clip{};
    int outW = 0, outH = 0;
    bool background = true;  // nothing opaque covers the whole stage
};

// Everything of one object that its paint list is made from.
struct SceneRenderer::Seen {
    const DisplayObject* obj = nullptr;
    double x = 0, y = 0, sx = 1, sy = 1, alpha = 1;
    bool visible = true;
    bool ended = false;  // its walk stopped here (hidden, transparent or scaled to nothing)
    bool darkened = false;
    std::vector<ColorMatrix> filters;
    // A clip: its art's shapes (its symbol and frame: the art never changes), the code's
    // shapes and its children.
    const SymbolDef* symbol = nullptr;
    int frame = 0;
    // Copies, because code may change a clip's shapes in place, which a reference would not show.
    std::vector<Shape> extra;
    // The count is enough: the children have entries of their own right after this one, in walk
    // order, so two that swapped places show up by their addresses.
    std::size_t children = 0;
    // A text field.
    std::string text, composition;
    TextStyle style;
    double width = 0, height = 0;
    bool focused = false, caret = false;
};

namespace {

// Words are mixed in one after another, so the same values in another order give another hash. The
// last shift folds high bits down, since a multiplication carries changes only upwards.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void word(std::uint64_t w) {
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    // Eight bytes at a time: every shape and text of the stage is hashed on every frame.
    void bytes(const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (; n >= 8; c += 8, n -= 8) {
            std::uint64_t w;
            std::memcpy(&w, c, 8);
            word(w);
        }
        if (n) {
            std::uint64_t w = n;
            std::memcpy(&w, c, n);  // the count stays in the bytes not overwritten
            word(w ^ (std::uint64_t(n) << 56));
        }
    }
    // Hashes the raw bytes, so T must be a plain value without padding; strings, colours and
    // styles have overloads. 0.0 and -0.0 compare equal but hash apart, which costs at most a
    // needless repaint.
    template <class T>
    void add(const T& v) {
        bytes(&v, sizeof v);
    }
    void add(std::string_view s) {
        // The length goes first, so "ab" followed by "c" does not hash like "a" followed by "bc".
        add(s.size());
        bytes(s.data(), s.size());
    }
    void add(const Color& c) { add(std::uint32_t(c.r) << 24 | c.g << 16 | c.b << 8 | c.a); }
    void add(const std::optional<Color>& c) { c ? add(*c) : add(-1); }
    void add(const TextStyle& t) {
        add(t.size), add(t.color), add(int(t.align)), add(int(t.valign)), add(t.bold), add(t.wrap);
        add(t.lineHeight), add(t.ellipsis), add(t.fit), add(t.tail);
    }
};

// Has to take in each field that drawShape() reads: a change in a field left out would give an
// equal hash, and the old pixels would stay. sameShape() must be extended along with it.
void hashShape(Hasher& k, const Shape& s) {
    k.add(int(s.type)), k.add(s.x), k.add(s.y), k.add(s.w), k.add(s.h), k.add(s.r);
    k.add(s.fill), k.add(s.stroke), k.add(s.strokeWidth), k.add(s.alpha);
    for (const auto& p : s.points) k.add(p.x), k.add(p.y);
    k.add(std::string_view(s.text)), k.add(s.style), k.add(std::string_view(s.image));
}

// The whole-pixel box around two corners given in either order, grown by `pad` and rounded
// outward: 10.2 to 20.1 with pad 2 gives 8 to 23.
SDL_Rect outer(double x0, double y0, double x1, double y1, double pad) {
    const int l = int(std::floor(std::min(x0, x1) - pad));
    const int t = int(std::floor(std::min(y0, y1) - pad));
    const int r = int(std::ceil(std::max(x0, x1) + pad));
    const int b = int(std::ceil(std::max(y0, y1) + pad));
    return SDL_Rect{l, t, std::max(0, r - l), std::max(0, b - t)};
}

// The ends are exclusive: boxes from 0 to 10 and from 10 to 20 touch but do not overlap.
bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// An empty rectangle adds nothing, so a union can start from SDL_Rect{} without drawing the corner
// (0, 0) into the result.
SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    const int l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    const int r = std::max(a.x + a.w, b.x + b.w), bt = std::max(a.y + a.h, b.y + b.h);
    return SDL_Rect{l, t, r - l, bt - t};
}

// Uses 64 bits, since the areas are summed and multiplied further; a negative size counts as 0.
std::int64_t area(const SDL_Rect& r) {
    return std::int64_t(std::max(0, r.w)) * std::max(0, r.h);
}

bool sameMatrices(const std::vector<ColorMatrix>& a, const std::vector<ColorMatrix>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const ColorMatrix& p, const ColorMatrix& q) { return p.m == q.m; });
}

// Names the same members as Hasher's overload for TextStyle. A member missing here would let
// sameScene() report no change, and the new style would not reach the screen.
bool sameStyle(const TextStyle& a, const TextStyle& b) {
    return a.size == b.size && a.color == b.color && a.align == b.align && a.valign == b.valign &&
           a.bold == b.bold && a.wrap == b.wrap && a.ellipsis == b.ellipsis &&
           a.lineHeight == b.lineHeight && a.fit == b.fit && a.tail == b.tail;
}

// Alike in everything a shape is drawn from (what hashShape reads).
bool sameShape(const Shape& a, const Shape& b) {
    return a.type == b.type && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h && a.r == b.r &&
           a.fill == b.fill && a.stroke == b.stroke && a.strokeWidth == b.strokeWidth &&
           a.alpha == b.alpha &&
           std::equal(a.points.begin(), a.points.end(), b.points.begin(), b.points.end(),
                      [](const Point& p, const Point& q) { return p.x == q.x && p.y == q.y; }) &&
           sameText(a.text, b.text) && sameStyle(a.style, b.style) && sameText(a.image, b.image);
}

bool sameShapes(const std::vector<Shape>& a, const std::vector<Shape>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameShape);
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::optional<FontFile> font)
    : m_renderer(renderer), m_paint(renderer), m_text(renderer, std::move(font)) {}

SceneRenderer::~SceneRenderer() = default;

// Drops the textures and both paint lists, so the next render builds everything anew; the frame
// loop calls it when SDL reports its textures or device reset. The lists go too because their Ops
// hold text layouts that came from m_text.
void SceneRenderer::dropCaches() {
    m_text.clear();
    m_paint.clear();
    m_images.clear();
    m_filtered.clear();
    m_last.reset();
    m_spare.reset();
}

void SceneRenderer::render(const Stage& stage, const std::vector<const DisplayObject*>& overlays) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    render(stage, fitStage(w, h, stage.stageWidth, stage.stageHeight), overlays);
}

void SceneRenderer::render(const Stage& stage, const Letterbox& box,
                           const std::vector<const DisplayObject*>& overlays) {
    auto frame = collect(stage, box, overlays);
    // An empty list of rectangles stands for the whole output, bars included.
    paint(*frame, {});
    // The order matters: collect() reads m_last, so the list is replaced only afterwards. The one
    // before it moves to m_spare, where the next collect() takes its storage.
    m_spare = std::move(m_last);
    m_last = std::move(frame);
}

// Paints what differs from the last picture and returns whether it painted. sameScene() only reads
// the tree; if that finds a difference, a new list is built and damage() may still find that no
// pixel changed. `keepsPixels` tells whether the target still holds the last picture; if not, a
// change repaints everything.
bool SceneRenderer::renderChanges(const Stage& stage,
                                  const std::vector<const DisplayObject*>& overlays,
                                  bool keepsPixels) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    // Most frames change nothing: told by comparing, it costs a small part of a new paint list.
    if (sameScene(stage, overlays, w, h)) {
        m_painted = 0;
        return false;
    }
    auto frame = collect(stage, fitStage(w, h, stage.stageWidth, stage.stageHeight), overlays);
    const Frame* last = m_last.get();
    // Rectangles make sense only against a picture of the same layout. If the output size, the
    // stage's place or the background flag differ, `rects` stays empty and all is painted.
    const bool comparable = last && last->outW == frame->outW && last->outH == frame->outH &&
                            last->clip.x == frame->clip.x && last->clip.y == frame->clip.y &&
                            last->clip.w == frame->clip.w && last->clip.h == frame->clip.h &&
                            last->background == frame->background;
    std::vector<SDL_Rect> rects;
    if (comparable) {
        const Damage d = damage(*last, *frame, rects);
        if (d == Damage::None) {
            m_painted = 0;
            // The new list replaces the last one though nothing is painted, because m_seen now
            // describes this walk and the pointers in the old list may be out of date.
            m_spare = std::move(m_last);
            m_last = std::move(frame);
            return false;
        }
        if (d == Damage::All) rects.clear();
    }
    // This comes after damage() on purpose: a scene without changes has returned by now, even on a
    // target that loses its pixels.
    if (!keepsPixels) rects.clear();
    paint(*frame, rects);
    m_spare = std::move(m_last);
    m_last = std::move(frame);
    return true;
}

// Forgets the last picture but keeps the textures, so the next renderChanges() repaints everything
// without making the sprites again. That suits a resized or exposed window, for which the frame
// loop calls it.
void SceneRenderer::invalidate() {
    m_last.reset();
    m_spare.reset();
    m_seenWhole = false;
}

// Takes the next entry for `obj`. Entries are reused from walk to walk, so their strings and
// vectors keep their memory, but also their old values: drawObject() must set what is not set
// here. The reference must not be held across another call, which may grow m_seen.
SceneRenderer::Seen& SceneRenderer::see(const DisplayObject& obj) {
    if (m_seenCount == m_seen.size()) m_seen.emplace_back();
    Seen& s = m_seen[m_seenCount++];
    s.obj = &obj;
    s.x = obj.x, s.y = obj.y, s.sx = obj.scaleX, s.sy = obj.scaleY, s.alpha = obj.alpha;
    s.visible = obj.visible;
    s.ended = false;
    return s;
}

// Follows the same path as collect(), roots first and then overlays, and stops at the first
// difference. It answers false until a walk has been completed, or when the list it belongs to was
// dropped.
bool SceneRenderer::sameScene(const Stage& stage, const std::vector<const DisplayObject*>& overlays,
                              int outW, int outH) const {
    if (!m_last || !m_seenWhole || m_seenStage != &stage || m_last->outW != outW ||
        m_last->outH != outH || m_seenStageW != stage.stageWidth ||
        m_seenStageH != stage.stageHeight || m_seenRoots != stage.children().size() ||
        m_seenOverlays != overlays)
        return false;
    // Read once: each is a weak reference locked.
    m_seenPressed = stage.pressed();
    m_seenFocus = stage.focus();
    std::size_t i = 0;
    for (const auto& child : stage.children())
        if (!seenAgain(*child, i)) return false;
    for (const DisplayObject* o : overlays)
        if (o && !seenAgain(*o, i)) return false;
    // Entries left over mean that the last walk saw more than this one.
    return i == m_seenCount;
}

// `i` is shared by the whole walk: an object takes one entry and its descendants the ones after
// it, just as drawObject() filled them. The cheap numbers are compared before texts and shapes.
bool SceneRenderer::seenAgain(const DisplayObject& obj, std::size_t& i) const {
    if (i >= m_seenCount) return false;
    const Seen& s = m_seen[i++];
    if (s.obj != &obj || s.visible != obj.visible || s.alpha != obj.alpha || s.x != obj.x ||
        s.y != obj.y || s.sx != obj.scaleX || s.sy != obj.scaleY)
        return false;
    // The walk stopped here last time, and the values that made it stop, its own and its
    // ancestors', were just found equal. The rest of the entry was not filled then, so it must not
    // be compared.
    if (s.ended) return true;
    if (!sameMatrices(s.filters, obj.filters)) return false;
    const Clip* clip = obj.asClip();
    const DisplayObject* pressed = m_seenPressed;
    // The pressed look depends on another object, so the outcome is compared. A press or release
    // thus shows up though no field of this clip changed.
    if (s.darkened != (clip && clip->buttonMode && pressed && clip->contains(pressed)))
        return false;
    if (const TextField* field = obj.asTextField()) {
        const bool focused = m_seenFocus == field && field->editable;
        if (focused != s.focused || !sameText(field->text, s.text) || field->width != s.width ||
            field->height != s.height || !sameStyle(field->style, s.style))
            return false;
        // Composition and caret show only with the focus, so they are compared only then. The
        // caret makes a focused field differ at each blink.
        return !focused || (sameText(field->composition, s.composition) && caretShown() == s.caret);
    }
    if (!clip) return true;
    if (clip->symbol() != s.symbol || clip->currentFrame() != s.frame ||
        !sameShapes(clip->extraShapes, s.extra) || clip->children().size() != s.children)
        return false;
    for (const auto& child : clip->children())
        if (!seenAgain(*child, i)) return false;
    return true;
}

std::unique_ptr<SceneRenderer::Frame> SceneRenderer::collect(
    const Stage& stage, const Letterbox& box, const std::vector<const DisplayObject*>& overlays) {
    // The frame before last lends its lists, so a frame allocates nothing for them.
    std::unique_ptr<Frame> f = m_spare ? std::move(m_spare) : std::make_unique<Frame>();
    f->ops.clear();
    f->background = true;
    SDL_GetRendererOutputSize(m_renderer, &f->outW, &f->outH);
    f->box = box;
    f->clip = SDL_Rect{ipx(box.x), ipx(box.y), std::max(1, ipx(box.w)), std::max(1, ipx(box.h))};
    // Stays false until the walk below is complete. An empty letterbox returns early without one,
    // and the old entries must not pass for this scene.
    m_seenWhole = false;
    if (box.empty()) return f;
    m_stage = &stage;
    m_box = box;
    m_seenCount = 0;
    m_collecting = f.get();
    m_previous = m_last.get();
    // The cursor and the index belong to one list, so both start afresh for each walk.
    m_previousAt = 0;
    m_previousIndex.clear();
    m_indexed = false;
    m_text.beginFrame();
    State root;
    root.ox = box.x, root.oy = box.y, root.sx = root.sy = box.scale;
    for (const auto& child : stage.children()) drawObject(*child, root);
    // Drawn after the stage's children with the same root State, so overlays lie above the scene
    // and use stage coordinates.
    for (const DisplayObject* o : overlays)
        if (o) drawObject(*o, root);
    m_collecting = nullptr;
    m_previous = nullptr;
    m_seenWhole = true;
    m_seenStage = &stage;
    m_seenStageW = stage.stageWidth, m_seenStageH = stage.stageHeight;
    m_seenRoots = stage.children().size();
    m_seenOverlays = overlays;
    return f;
}

// Finds the last frame's Op for the same thing, so that a text's place and layout can be used
// again. Null means the thing was not in that list. The caller must still compare the hashes, as
// only the identity is matched here.
const SceneRenderer::Op* SceneRenderer::previous(const DisplayObject* owner, const Shape* shape) {
    if (!m_previous) return nullptr;
    const auto& ops = m_previous->ops;
    // Frames mostly walk the same things in the same order: the next one is the guess.
    if (m_previousAt < ops.size() && ops[m_previousAt].owner == owner &&
        ops[m_previousAt].shape == shape)
        return &ops[m_previousAt++];
    // The guess failed, so the whole list is indexed, once a walk at most. The cursor is then set
    // behind the Op found, and guessing goes on from there.
    if (!m_indexed) {
        for (std::size_t i = 0; i < ops.size(); ++i)
            m_previousIndex.emplace(std::pair{ops[i].owner, ops[i].shape}, i);
        m_indexed = true;
    }
    auto it = m_previousIndex.find(std::pair{owner, shape});
    if (it == m_previousIndex.end()) return nullptr;
    m_previousAt = it->second + 1;
    return &ops[it->second];
}

// Fills `out` with the rectangles to repaint. A new thing adds its box, a vanished one its old
// box, a changed one both. On All the caller must ignore `out`, which may be partly filled. Both
// frames must have the same output size, stage rectangle and background flag.
SceneRenderer::Damage SceneRenderer::damage(const Frame& last, const Frame& now,
                                            std::vector<SDL_Rect>& out) {
    // Nothing changed, the common case: the same things, in the same order, alike.
    if (last.ops.size() == now.ops.size() &&
        std::equal(last.ops.begin(), last.ops.end(), now.ops.begin(), [](const Op& a, const Op& b) {
            return a.key(b) && a.hash == b.hash && a.box.x == b.box.x && a.box.y == b.box.y &&
                   a.box.w == b.box.w && a.box.h == b.box.h;
        }))
        return Damage::None;
    // What stays must keep its order: then every pixel that no changed thing touches shows the
    // same things in the same order as before.
    auto keyOf = [](const Op& o) {
        return std::hash<const void*>()(o.owner) * 31 + std::hash<const void*>()(o.shape);
    };
    // Different keys can share a hash, so each bucket holds a list and key() decides below.
    std::unordered_map<std::size_t, std::vector<std::size_t>> lastAt;
    lastAt.reserve(last.ops.size());
    for (std::size_t i = 0; i < last.ops.size(); ++i) lastAt[keyOf(last.ops[i])].push_back(i);
    // Marks the old Ops already paired, so one of them never serves for two new ones. Those left
    // unmarked at the end have vanished.
    std::vector<char> kept(last.ops.size(), 0);
    std::size_t prev = 0;
    bool ordered = true;
    auto add = [&](const SDL_Rect& r) {
        if (r.w > 0 && r.h > 0) out.push_back(r);
    };
    for (const Op& op : now.ops) {
        const Op* before = nullptr;
        std::size_t at = 0;
        if (auto it = lastAt.find(keyOf(op)); it != lastAt.end())
            for (std::size_t i : it->second)
                if (!kept[i] && last.ops[i].key(op)) {
                    before = &last.ops[i], at = i;
                    break;
                }
        if (!before) {
            add(op.box);
            continue;
        }
        kept[at] = 1;
        // Old order A B C and new order A C B: C is found at 2, then B at 1, so the order broke.
        // Overlapping things may now be stacked differently though no hash changed, which the
        // boxes can't express.
        if (at < prev) ordered = false;
        prev = at;
        if (before->hash != op.hash || before->box.x != op.box.x || before->box.y != op.box.y ||
            before->box.w != op.box.w || before->box.h != op.box.h) {
            add(before->box);
            add(op.box);
        }
    }
    for (std::size_t i = 0; i < last.ops.size(); ++i)
        if (!kept[i]) add(last.ops[i].box);
    if (!ordered) return Damage::All;
    std::int64_t total = 0;
    std::vector<SDL_Rect> inStage;
    for (const auto& r : out) {
        SDL_Rect c;
        if (SDL_IntersectRect(&r, &now.clip, &c)) inStage.push_back(c);
    }
    out.swap(inStage);
    // All changes lay outside the stage, so nothing needs painting.
    if (out.empty()) return Damage::None;
    // A few rectangles at most: overlapping ones merged, many replaced by their union.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < out.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < out.size(); ++j)
                if (overlaps(out[i], out[j])) {
                    out[i] = unite(out[i], out[j]);
                    out.erase(out.begin() + std::ptrdiff_t(j));
                    // The larger rectangle may now overlap one that was compared before, so the
                    // search starts over. It ends because each merge removes a rectangle.
                    merged = true;
                    break;
                }
    }
    if (out.size() > 6) {
        SDL_Rect u{};
        for (const auto& r : out) u = unite(u, r);
        out.assign(1, u);
    }
    for (const auto& r : out) total += area(r);
    // Most of the stage changed: one pass over all of it costs less than several.
    if (total * 10 > area(now.clip) * 7) return Damage::All;
    return Damage::Some;
}

// Paints the given rectangles, or everything if there are none. Each pass clips to its rectangle,
// lays the background and redraws the Ops touching it in list order. Everything under a
// translucent thing is thus laid down again before it, and nothing blends over its own old pixels.
void SceneRenderer::paint(const Frame& f, const std::vector<SDL_Rect>& rects) {
    m_painted = 0;
    if (rects.empty())
        m_painted = std::int64_t(f.outW) * f.outH;
    else
        for (const auto& r : rects) m_painted += area(r);
    // The clip is state of the renderer and may be left over from earlier drawing; the bars lie
    // outside the stage and need it off.
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    if (f.box.empty()) {
        SDL_RenderClear(m_renderer);
        return;
    }
    m_box = f.box;
    const SDL_Rect& clip = f.clip;
    std::vector<SDL_Rect> passes = rects;
    if (passes.empty()) {
        // Black bars around the stage; the stage itself is painted over below. (Filling the
        // whole output first would cost a full frame of memory traffic for nothing.)
        const SDL_Rect bars[4] = {{0, 0, f.outW, clip.y},
                                  {0, clip.y + clip.h, f.outW, f.outH - clip.y - clip.h},
                                  {0, clip.y, clip.x, clip.h},
                                  {clip.x + clip.w, clip.y, f.outW - clip.x - clip.w, clip.h}};
        for (const auto& b : bars)
            if (b.w > 0 && b.h > 0) SDL_RenderFillRect(m_renderer, &b);
        passes.push_back(clip);
    }
    for (const SDL_Rect& pass : passes) {
        // drawField() narrows the clip for its own text and needs the pass to put it back.
        m_pass = pass;
        SDL_RenderSetClipRect(m_renderer, &pass);
        // False when addShape() met an opaque rectangle over the whole stage, which will cover the
        // background.
        if (f.background) {
            const Color bg = kStageBackground;
            m_paint.setOpacity(1);
            m_paint.fillRect(pass.x, pass.y, pass.w, pass.h, SDL_Color{bg.r, bg.g, bg.b, 255});
        }
        for (const Op& op : f.ops) {
            if (!overlaps(op.box, pass)) continue;
            // A null shape marks an Op made by addField(), whose owner is a TextField, so the cast
            // below holds.
            if (op.shape)
                drawShape(*op.shape, op.st);
            else
                drawField(*static_cast<const TextField*>(op.owner), op.st);
        }
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
}

// Draws nothing yet: it notes the object in m_seen, works out its State from the parent's, and
// adds Ops for its own shapes and then its children, so children lie above their parent's shapes.
// seenAgain() repeats this order and must change with it.
void SceneRenderer::drawObject(const DisplayObject& obj, const State& parent) {
    // Indexed, not held: the walk below adds to m_seen.
    const std::size_t seen = m_seenCount;
    see(obj);
    if (!obj.visible || obj.alpha <= 0) {
        m_seen[seen].ended = true;
        return;
    }
    State st = parent;
    // With a parent at ox = 100 and scale 2, an object at x = 10 with scaleX 0.5 has its origin at
    // 120 and scale 1.
    st.ox = parent.ox + obj.x * parent.sx;
    st.oy = parent.oy + obj.y * parent.sy;
    st.sx = parent.sx * obj.scaleX;
    st.sy = parent.sy * obj.scaleY;
    // An alpha above 1 is cut to 1, so a child can't undo the fading of its parent.
    st.alpha = parent.alpha * std::min(obj.alpha, 1.0);
    if (st.sx == 0 || st.sy == 0 || st.alpha <= 0) {
        m_seen[seen].ended = true;
        return;
    }

    const Clip* clip = obj.asClip();
    // This object's filters apply to its output, its descendants' filters before them.
    std::optional<ColorMatrix> own;
    // Folds the filters into one matrix in list order, the first applied first.
    for (const auto& f : obj.filters) own = own ? f.after(*own) : f;
    bool darkened = false;
    if (clip && clip->buttonMode && m_stage) {
        const DisplayObject* pressed = m_stage->pressed();
        if (pressed && clip->contains(pressed)) {
            // The darkening comes after the object's own filters, and as part of its matrix it
            // reaches all its descendants.
            own = own ? pressedDarkening().after(*own) : pressedDarkening();
            darkened = true;
        }
    }
    {
        Seen& s = m_seen[seen];
        s.filters = obj.filters;
        s.darkened = darkened;
        if (const TextField* field = obj.asTextField()) {
            s.focused = m_stage && m_stage->focus() == field && field->editable;
            s.text = field->text;
            s.width = field->width, s.height = field->height;
            s.style = field->style;
            // Emptied without the focus, as the entry may still hold a composition from an earlier
            // walk.
            s.composition = s.focused ? field->composition : std::string();
            s.caret = s.focused && caretShown();
        } else if (clip) {
            s.symbol = clip->symbol();
            s.frame = clip->currentFrame();
            s.extra = clip->extraShapes;
            s.children = clip->children().size();
        }
    }
    if (own) {
        // The object's own matrix works first and the parent's on its result, so a colour passes
        // through the filters from the innermost object outwards.
        st.matrix = parent.filtered ? parent.matrix.after(*own) : *own;
        st.filtered = true;
    }

    if (const TextField* field = obj.asTextField()) {
        addField(*field, st);
        return;
    }
    if (!clip) return;
    for (const auto& run : clip->currentShapeRuns())
        for (const Shape& s : run) addShape(obj, s, st);
    for (const auto& child : clip->children()) drawObject(*child, st);
}

namespace {

// Takes in the inherited part of the look. The position is included, so a thing that moved counts
// as changed; the matrix only when it applies.
template <class S>
void hashState(Hasher& k, const S& st) {
    k.add(st.ox), k.add(st.oy), k.add(st.sx), k.add(st.sy), k.add(st.alpha), k.add(st.filtered);
    if (st.filtered)
        for (double v : st.matrix.m) k.add(v);
}

}  // namespace

// Adds a shape to the list with the box of pixels it may touch. The box may be too large but never
// too small: pixels painted outside it would stay behind when the shape moves or vanishes.
void SceneRenderer::addShape(const DisplayObject& owner, const Shape& s, const State& st) {
    if (s.alpha <= 0) return;
    Op op;
    op.owner = &owner, op.shape = &s, op.st = st;
    const double k = std::min(std::abs(st.sx), std::abs(st.sy));
    // A stroke scales with the smaller axis: width 1.5 at scales 2 and 3 gives 3 pixels. A width
    // of 0 or less cancels the scale, 1 / k * k, and gives one pixel at usual scales. drawShape()
    // has the same formula, and the box depends on both agreeing.
    const double strokeW = (s.strokeWidth <= 0 ? 1.0 / std::max(k, 1e-9) : s.strokeWidth) * k;
    Hasher h;
    hashShape(h, s);
    hashState(h, st);
    op.hash = h.h;
    if (s.type == Shape::Type::Text) {
        if (s.text.empty()) return;
        // Unchanged since the last frame: its place too, without laying it out again.
        if (const Op* before = previous(&owner, &s); before && before->hash == op.hash) {
            op.box = before->box;
            op.shown = before->shown;
            m_text.show(op.shown);
        } else {
            auto e = m_text.extent(captionDraw(s, st), &op.shown);
            if (!e) return;
            op.box = outer(e->x, e->y, e->x + e->w, e->y + e->h, 2);
        }
    } else if (auto b = s.bounds();
               b && !(s.type == Shape::Type::Image && (s.w <= 0 || s.h <= 0))) {
        Point p0 = st.at(b->x, b->y), p1 = st.at(b->x + b->w, b->y + b->h);
        // Padded by the whole stroke width, though only about half lies outside the edge, and by 2
        // more for the rounding to pixels.
        op.box = outer(p0.x, p0.y, p1.x, p1.y, strokeW + 2);
    } else {
        op.box = m_collecting->clip;  // its size is known only when drawn: the whole stage
    }
    SDL_Rect visible;
    // A shape off the stage gets no Op. One that has just left counts as vanished in damage(),
    // which repaints its old box.
    if (!SDL_IntersectRect(&op.box, &m_collecting->clip, &visible)) return;
    // Something opaque over the whole stage hides everything painted before it.
    if (s.type == Shape::Type::Rect && s.fill && s.fill->a == 255 && s.alpha >= 1 &&
        st.alpha >= 1 && !st.filtered && s.r * k < 0.5) {
        // The corners are sorted below because a negative scale swaps them.
        Point p0 = st.at(s.x, s.y), p1 = st.at(s.x + s.w, s.y + s.h);
        const Letterbox& bx = m_collecting->box;
        if (std::min(p0.x, p1.x) <= bx.x && std::min(p0.y, p1.y) <= bx.y &&
            std::max(p0.x, p1.x) >= bx.x + bx.w && std::max(p0.y, p1.y) >= bx.y + bx.h) {
            // Clears what was collected so far, from whichever object, before this shape is added
            // as the first Op. m_seen still holds the hidden objects, so a change in one costs a
            // new list, in which damage() then finds nothing.
            m_collecting->ops.clear();
            m_collecting->background = false;
        }
    }
    m_collecting->ops.push_back(std::move(op));
}

// Adds a field as one Op with a null shape. The hash is taken from the finished TextDraw, after
// focus, composition, caret and filtered colour are settled, so a blink changes it while the field
// itself stays the same.
void SceneRenderer::addField(const TextField& field, const State& st) {
    TextDraw d;
    std::string shown;
    if (!fieldDraw(field, st, d, shown)) return;
    Op op;
    op.owner = &field, op.st = st;
    Hasher h;
    h.add(d.text), h.add(d.compositionStart), h.add(d.caret), h.add(d.style);
    h.add(d.width), h.add(d.height);
    hashState(h, st);
    op.hash = h.h;
    // Unchanged since the last frame: its place too, without laying it out again.
    if (const Op* before = previous(&field, nullptr); before && before->hash == op.hash) {
        op.box = before->box;
        op.shown = before->shown;
        m_text.show(op.shown);
    } else {
        auto e = m_text.extent(d, &op.shown);
        if (!e) return;
        op.box = outer(e->x, e->y, e->x + e->w, e->y + e->h, 2);
        // drawField() clips such a field to its box, so the Op's box is cut the same way. If the
        // text lies wholly outside, the empty box fails the stage test below and no Op is added.
        if (field.style.tail) {
            SDL_Rect box = fieldBox(field, st), inside;
            op.box = SDL_IntersectRect(&op.box, &box, &inside) ? inside : SDL_Rect{0, 0, 0, 0};
        }
    }
    SDL_Rect visible;
    if (!SDL_IntersectRect(&op.box, &m_collecting->clip, &visible)) return;
    m_collecting->ops.push_back(std::move(op));
}

// The position is already in output pixels, while width and height stay in the shape's own units
// beside the scale. A caption joins the shape's alpha with the tree's here, as Painter's opacity
// does not reach text.
TextDraw SceneRenderer::captionDraw(const Shape& s, const State& st) const {
    TextDraw d;
    d.text = s.text;
    d.style = s.style;
    d.style.color = st.color(s.style.color);
    Point p = st.at(s.x, s.y);
    d.x = p.x, d.y = p.y;
    d.width = s.w, d.height = s.h;
    d.scaleX = st.sx, d.scaleY = st.sy;
    d.alpha = st.alpha * s.alpha;
    return d;
}

// Fills `d` for both the paint list and the drawing, so the two agree; false when there is nothing
// to show. `shown` belongs to the caller because `d.text` may refer to it, so it must live as long
// as `d`.
bool SceneRenderer::fieldDraw(const TextField& field, const State& st, TextDraw& d,
                              std::string& shown) const {
    const bool focused = m_stage && m_stage->focus() == &field && field.editable;
    // The field's own text unless a composition follows it: no copy on every frame.
    d.text = field.text;
    if (focused && !field.composition.empty()) {
        shown = field.text;
        // Marks where the composition begins: text "ab" with composition "cd" gives "abcd" and a
        // start of 2.
        d.compositionStart = shown.size();
        shown += field.composition;
        d.text = shown;
    }
    // An empty field is still drawn while it has the focus, for the sake of its caret.
    if (d.text.empty() && !focused) return false;
    d.style = field.style;
    d.style.color = st.color(field.style.color);
    d.x = st.ox, d.y = st.oy;
    d.width = field.width, d.height = field.height;
    d.scaleX = st.sx, d.scaleY = st.sy;
    d.alpha = st.alpha;
    d.caret = focused && caretShown();
    return true;
}

bool SceneRenderer::caretShown() {
    // The caret blinks on the game's clock: half a second on, half off.
    const auto fps = static_cast<std::uint64_t>(std::max(1, Runtime::current().fps()));
    // At 30 fps the divisor is 15: frames 0 to 14 show the caret, 15 to 29 hide it. At 1 fps half
    // would be 0, so the divisor becomes 1.
    return (Runtime::current().frameCount() / (fps / 2 ? fps / 2 : 1)) % 2 == 0;
}

// Paints a shape in the current pass. It has to stay within the box that addShape() worked out for
// it, so a change to the geometry here needs one there.
void SceneRenderer::drawShape(const Shape& s, const State& st) {
    if (s.alpha <= 0) return;
    const double k = std::min(std::abs(st.sx), std::abs(st.sy));
    const double strokeW = (s.strokeWidth <= 0 ? 1.0 / std::max(k, 1e-9) : s.strokeWidth) * k;

    m_paint.setOpacity(st.alpha);
    switch (s.type) {
        case Shape::Type::Rect: {
            Point p = st.at(s.x, s.y);
            double w = s.w * st.sx, h = s.h * st.sy, r = s.r * k;
            // Corners under half a pixel would hardly show, and plain rectangles need no sprite.
            // addShape() uses the same limit when it decides whether a rectangle hides all before
            // it.
            if (r >= 0.5) {
                std::optional<SDL_Color> fill, stroke;
                if (s.fill) fill = st.sdl(*s.fill, s.alpha);
                if (s.stroke) stroke = st.sdl(*s.stroke, s.alpha);
                m_paint.roundRect(p.x, p.y, w, h, r, fill ? &*fill : nullptr,
                                  stroke ? &*stroke : nullptr, strokeW);
                break;
            }
            if (s.fill) m_paint.fillRect(p.x, p.y, w, h, st.sdl(*s.fill, s.alpha));
            if (s.stroke) m_paint.strokeRect(p.x, p.y, w, h, strokeW, st.sdl(*s.stroke, s.alpha));
            break;
        }
        case Shape::Type::Circle:
        case Shape::Type::Ellipse: {
            const bool circle = s.type == Shape::Type::Circle;
            // A circle's x and y are its centre, an ellipse's the corner of its box. Unequal
            // scales turn a circle into an ellipse, hence two radii.
            Point c = circle ? st.at(s.x, s.y) : st.at(s.x + s.w / 2, s.y + s.h / 2);
            double rx = (circle ? s.r : s.w / 2) * st.sx, ry = (circle ? s.r : s.h / 2) * st.sy;
            std::optional<SDL_Color> fill, stroke;
            if (s.fill) fill = st.sdl(*s.fill, s.alpha);
            if (s.stroke) stroke = st.sdl(*s.stroke, s.alpha);
            m_paint.ellipse(c.x, c.y, rx, ry, fill ? &*fill : nullptr, stroke ? &*stroke : nullptr,
                            strokeW);
            break;
        }
        case Shape::Type::Line: {
            // A line takes the fill colour when it has no stroke colour, and is not drawn with
            // neither.
            auto colour = s.stroke ? s.stroke : s.fill;
            if (!colour) break;
            SDL_Color c = st.sdl(*colour, s.alpha);
            if (s.points.size() >= 2) {
                for (std::size_t i = 0; i + 1 < s.points.size(); ++i)
                    m_paint.line(st.at(s.points[i].x, s.points[i].y),
                                 st.at(s.points[i + 1].x, s.points[i + 1].y), strokeW, c);
            } else {
                // With fewer than two points the line runs from (x, y) to the opposite corner of
                // the w x h box.
                m_paint.line(st.at(s.x, s.y), st.at(s.x + s.w, s.y + s.h), strokeW, c);
            }
            break;
        }
        case Shape::Type::Polygon: {
            std::vector<Point> pts;
            pts.reserve(s.points.size());
            for (const auto& p : s.points) pts.push_back(st.at(p.x, p.y));
            if (s.fill) m_paint.polygon(pts, st.sdl(*s.fill, s.alpha));
            if (s.stroke && pts.size() >= 2) {
                SDL_Color c = st.sdl(*s.stroke, s.alpha);
                // The modulo joins the last point to the first and closes the outline.
                for (std::size_t i = 0; i < pts.size(); ++i)
                    m_paint.line(pts[i], pts[(i + 1) % pts.size()], strokeW, c);
            }
            break;
        }
        case Shape::Type::Text: {
            if (s.text.empty()) break;
            m_text.draw(captionDraw(s, st));
            break;
        }
        case Shape::Type::Image: {
            Point p = st.at(s.x, s.y);
            drawImage(s, st, p.x, p.y, s.w, s.h);
            break;
        }
    }
}

void SceneRenderer::drawField(const TextField& field, const State& st) {
    TextDraw d;
    std::string shown;
    if (!fieldDraw(field, st, d, shown)) return;
    if (!field.style.tail) {
        m_text.draw(d);
        return;
    }
    // A log stays inside its box.
    SDL_Rect box = fieldBox(field, st), inside;
    // The clip is cut to the pass as well as to the field. The field's box alone would let text
    // blend a second time over pixels outside the pass, which were not laid down anew.
    if (!SDL_IntersectRect(&box, &m_pass, &inside)) return;
    SDL_RenderSetClipRect(m_renderer, &inside);
    m_text.draw(d);
    // Put back for the Ops that follow in this pass.
    SDL_RenderSetClipRect(m_renderer, &m_pass);
}

SDL_Rect SceneRenderer::fieldBox(const TextField& field, const State& st) const {
    return outer(st.ox, st.oy, st.ox + field.width * st.sx, st.oy + field.height * st.sy, 0);
}

// Returns the texture of an art file, filtered if asked, and sets `w` and `h` to its size; null if
// it can't be read. A failure is stored too, as an entry without a surface, so the file is tried
// and logged once until the caches are dropped.
SDL_Texture* SceneRenderer::image(const std::string& name, const ColorMatrix* filter, int& w,
                                  int& h) {
    auto it = m_images.find(name);
    if (it == m_images.end()) {
        Image img;
        std::filesystem::path dir = ArtLibrary::instance().directory();
        if (dir.empty()) dir = assetsDir() / "art";
        std::filesystem::path file = dir / name;
        // Only relative names without ".." are opened. An absolute name would replace `dir`
        // altogether in the join above.
        bool safe = !name.empty() && std::filesystem::path(name).is_relative() &&
                    name.find("..") == std::string::npos;
        if (safe) {
            if (SDL_Surface* raw = IMG_Load(file.c_str())) {
                // Brought to one known format, so the filter loop below can take pixels apart by
                // shifts.
                img.surface.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
                SDL_FreeSurface(raw);
            }
        }
        if (img.surface) {
            img.texture.reset(SDL_CreateTextureFromSurface(m_renderer, img.surface.get()));
            if (img.texture) SDL_SetTextureBlendMode(img.texture.get(), SDL_BLENDMODE_BLEND);
        } else {
            logLine("art: cannot read image '" + name + "'");
        }
        it = m_images.emplace(name, std::move(img)).first;
    }
    const Image& img = it->second;
    if (!img.surface || !img.texture) return nullptr;
    w = img.surface->w, h = img.surface->h;
    if (!filter) return img.texture.get();

    // A filtered copy, made once per image and matrix.
    std::string key = name;
    // The zero byte divides the name from the numbers, as no file name contains one.
    key += '\0';
    // Entries are rounded to 1/4096, so 0.86 becomes 3523 and matrices that differ by less share a
    // copy.
    for (double v : filter->m) appendKey(key, std::llround(v * 4096));
    // A plain search is enough for a list of at most 32 entries; a hit moves to the front, so the
    // longest unused is dropped first.
    for (auto f = m_filtered.begin(); f != m_filtered.end(); ++f) {
        if (f->first == key) {
            m_filtered.splice(m_filtered.begin(), m_filtered, f);
            return m_filtered.front().second.get();
        }
    }
    SdlPtr<SDL_Surface> copy(
        SDL_ConvertSurfaceFormat(img.surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    // Without a copy the unfiltered picture is shown. Nothing is stored, so the next draw tries
    // again.
    if (!copy) return img.texture.get();
    SDL_LockSurface(copy.get());
    for (int y = 0; y < copy->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) + y * copy->pitch);
        for (int x = 0; x < copy->w; ++x) {
            Uint32 p = row[x];
            Color c{Uint8(p >> 16), Uint8(p >> 8), Uint8(p), Uint8(p >> 24)};
            c = filter->apply(c);
            row[x] = (Uint32(c.a) << 24) | (Uint32(c.r) << 16) | (Uint32(c.g) << 8) | c.b;
        }
    }
    SDL_UnlockSurface(copy.get());
    SdlPtr<SDL_Texture> tex(SDL_CreateTextureFromSurface(m_renderer, copy.get()));
    if (!tex) return img.texture.get();
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    m_filtered.emplace_front(std::move(key), std::move(tex));
    // The entry dropped is the last one, never the one just put in front and returned below.
    if (m_filtered.size() > 32) m_filtered.pop_back();
    return m_filtered.front().second.get();
}

void SceneRenderer::drawImage(const Shape& s, const State& st, double x, double y, double w,
                              double h) {
    int iw = 0, ih = 0;
    SDL_Texture* tex = image(s.image, st.filtered ? &st.matrix : nullptr, iw, ih);
    if (!tex) return;
    // A width or height of 0 or less means the picture's own, known only once it is loaded. That
    // is why addShape() gives such an image the whole stage as its box.
    if (w <= 0) w = iw;
    if (h <= 0) h = ih;
    double dw = w * st.sx, dh = h * st.sy;
    int flip = SDL_FLIP_NONE;
    // A negative size becomes a mirrored copy: x = 100 with dw = -40 covers 60 to 100, flipped.
    if (dw < 0) x += dw, dw = -dw, flip |= SDL_FLIP_HORIZONTAL;
    if (dh < 0) y += dh, dh = -dh, flip |= SDL_FLIP_VERTICAL;
    // Left unrounded, unlike the boxes of shapes, so an image can lie between pixels.
    SDL_FRect dst{float(x), float(y), float(dw), float(dh)};
    // Textures are shared by the shapes that show the same image, so the alpha is set anew for
    // each copy.
    SDL_SetTextureAlphaMod(tex, scaled(255, st.alpha * s.alpha));
    SDL_RenderCopyExF(m_renderer, tex, nullptr, &dst, 0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

}  // namespace wexo::sdl
