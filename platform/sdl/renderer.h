// Draws the scene: clips' shapes, images and text, with alpha, scales and colour filters.
#pragma once

#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display.h"
#include "platform/sdl/sdl_ptr.h"
#include "platform/sdl/text.h"
#include "platform/sdl/viewport.h"

namespace wexo::sdl {

// Solid shapes in output pixels. Straight parts are rectangles on whole pixels; curves,
// slants and small round boxes are sprites: pictures of the shape in its colours with each
// pixel's coverage in its alpha, made once per look and then only copied. The opacity of the
// tree is the sprite's alpha modulation, so a fade makes no new sprites. (Colours are part of
// the sprite rather than a tint: SDL's software renderer copies a tinted texture several
// times slower than a plain one.)
class Painter {
  public:
    explicit Painter(SDL_Renderer* r) : m_r(r) {}
    // The software renderer's own pixels, where translucent fills are blended by us (null:
    // SDL blends them).
    void setTarget(SDL_Surface* target) { m_target = target; }
    // The opacity of what follows: the alpha multiplied down the tree.
    void setOpacity(double opacity);
    void fillRect(double x, double y, double w, double h, SDL_Color c);
    void strokeRect(double x, double y, double w, double h, double width, SDL_Color c);
    // A rectangle with round corners: its fill, its stroke or both (null: none).
    void roundRect(double x, double y, double w, double h, double r, const SDL_Color* fill,
                   const SDL_Color* stroke, double strokeWidth);
    void ellipse(double cx, double cy, double rx, double ry, const SDL_Color* fill,
                 const SDL_Color* stroke, double strokeWidth);
    void line(Point a, Point b, double width, SDL_Color c);
    void polygon(const std::vector<Point>& pts, SDL_Color c);
    void clear();

    std::size_t spriteCount() const { return m_sprites.size(); }
    // Larger round boxes are drawn in parts: the body as rectangles, corners as sprites.
    static constexpr int kSpriteArea = 160 * 160;
    static constexpr std::size_t kMaxSprites = 512;
    static constexpr std::size_t kMaxSpriteBytes = std::size_t(24) << 20;

  private:
    struct Sprite {
        std::string key;
        SdlPtr<SDL_Texture> texture;
        int w = 0, h = 0;
        std::size_t bytes = 0;
    };
    // The sprite under `key`, painted on first use by `paint(x, y)`, each pixel's colour with
    // its alpha (a template: a sprite's pixels are painted one call each).
    template <class Paint>
    const Sprite* sprite(std::string key, int w, int h, const Paint& paint);
    void blit(const Sprite& s, SDL_Rect src, int x, int y);
    // A disc or ring sprite of whole-pixel radius, a quarter at each corner of a box.
    void corners(const Sprite& s, int radius, int x0, int y0, int x1, int y1);
    void fill(const SDL_Rect* rects, int n, SDL_Color c);

    SDL_Renderer* m_r;
    SDL_Surface* m_target = nullptr;
    Uint8 m_opacity = 255;
    std::list<Sprite> m_sprites;  // most recently used first
    std::unordered_map<std::string, std::list<Sprite>::iterator> m_index;
    std::size_t m_bytes = 0;
};

class SceneRenderer {
  public:
    SceneRenderer(SDL_Renderer* renderer, std::optional<FontFile> font);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears the output to black bars, fills the stage with its background and draws the
    // stage's children, then the overlays on top; nothing leaves the stage's box.
    void render(const Stage& stage, const std::vector<const DisplayObject*>& overlays = {});
    // The same into a letterbox chosen by the caller.
    void render(const Stage& stage, const Letterbox& box,
                const std::vector<const DisplayObject*>& overlays);
    // Paints what changed since the last frame drawn and tells whether it painted anything.
    // `keepsPixels`: the target still holds that frame (a software surface), so only the
    // changed places are painted again; otherwise a change repaints the whole stage.
    bool renderChanges(const Stage& stage, const std::vector<const DisplayObject*>& overlays,
                       bool keepsPixels);
    // The next renderChanges paints everything (the target lost its pixels).
    void invalidate();
    // Output pixels the last frame painted (0 when it painted nothing).
    std::int64_t paintedPixels() const { return m_painted; }
    TextRenderer& text() { return m_text; }
    // The surface a software renderer draws into, so translucent fills can be blended in it
    // directly (null: through SDL).
    void setTarget(SDL_Surface* target) { m_paint.setTarget(target); }
    // Drops textures (after the renderer lost them).
    void dropCaches();

    static constexpr Color kStageBackground{0x14, 0x1A, 0x29, 255};

  private:
    struct State;
    struct Op;
    struct Frame;
    enum class Damage { None, Some, All };
    // The frame's paint list: what is hidden under something opaque over the whole stage is
    // left out.
    std::unique_ptr<Frame> collect(const Stage& stage, const Letterbox& box,
                                   const std::vector<const DisplayObject*>& overlays);
    Damage damage(const Frame& last, const Frame& now, std::vector<SDL_Rect>& out);
    // Paints the list inside the rectangles given, or all of the stage when there are none.
    void paint(const Frame& f, const std::vector<SDL_Rect>& rects);
    void drawObject(const DisplayObject& obj, const State& parent);
    void addShape(const DisplayObject& owner, const Shape& s, const State& st);
    void addField(const TextField& field, const State& st);
    TextDraw captionDraw(const Shape& s, const State& st) const;
    SDL_Rect fieldBox(const TextField& field, const State& st) const;
    bool fieldDraw(const TextField& field, const State& st, TextDraw& d, std::string& shown) const;
    static bool caretShown();
    void drawShape(const Shape& s, const State& st);
    void drawImage(const Shape& s, const State& st, double x, double y, double w, double h);
    void drawField(const TextField& field, const State& st);
    SDL_Texture* image(const std::string& name, const ColorMatrix* filter, int& w, int& h);

    SDL_Renderer* m_renderer;
    Painter m_paint;
    TextRenderer m_text;
    const Stage* m_stage = nullptr;
    Letterbox m_box;
    Frame* m_collecting = nullptr;
    SDL_Rect m_pass{};  // the rectangle being painted
    std::unique_ptr<Frame> m_last;
    std::unique_ptr<Frame> m_spare;
    std::int64_t m_painted = 0;
    // While collecting: the last frame's op of the same thing, to reuse what is unchanged.
    const Op* previous(const DisplayObject* owner, const Shape* shape);
    const Frame* m_previous = nullptr;
    std::size_t m_previousAt = 0;
    struct PairHash {
        std::size_t operator()(const std::pair<const DisplayObject*, const Shape*>& p) const {
            return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
        }
    };
    std::unordered_map<std::pair<const DisplayObject*, const Shape*>, std::size_t, PairHash>
        m_previousIndex;
    bool m_indexed = false;

    // What the last collected frame was made of, object by object in the order walked: a scene
    // that is the same again is told by comparing, without making its paint list.
    struct Seen;
    Seen& see(const DisplayObject& obj);
    bool sameScene(const Stage& stage, const std::vector<const DisplayObject*>& overlays, int outW,
                   int outH) const;
    bool seenAgain(const DisplayObject& obj, std::size_t& i) const;
    std::vector<Seen> m_seen;
    std::size_t m_seenCount = 0;
    bool m_seenWhole = false;  // the last collect recorded all of its scene
    const Stage* m_seenStage = nullptr;
    double m_seenStageW = 0, m_seenStageH = 0;
    std::size_t m_seenRoots = 0;
    std::vector<const DisplayObject*> m_seenOverlays;
    mutable const DisplayObject* m_seenPressed = nullptr;  // while comparing
    mutable const TextField* m_seenFocus = nullptr;

    struct Image {
        SdlPtr<SDL_Surface> surface;  // null: the file could not be read
        SdlPtr<SDL_Texture> texture;
    };
    std::map<std::string, Image, std::less<>> m_images;
    // Filtered copies of images, keyed by name and matrix; a few at most in practice.
    std::list<std::pair<std::string, SdlPtr<SDL_Texture>>> m_filtered;
};

// The matrix a pressed button is drawn through.
ColorMatrix pressedDarkening();

}  // namespace wexo::sdl
