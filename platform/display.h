// The scene: display objects, clips with frames and art, text fields and the stage.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events.h"

namespace wexo {

struct SymbolDef;
struct ChildDef;
class Clip;
class Stage;
class TextField;

// A missing symbol or child: names both, so broken art is found at once.
class ArtError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    // "#RRGGBB" or "#RRGGBBAA"; anything else gives opaque black.
    static Color parse(std::string_view hex);
    bool operator==(const Color&) const = default;
};

// A 4x5 colour matrix on 0..255 channels (offsets in the fifth column).
struct ColorMatrix {
    std::array<double, 20> m{};
    static ColorMatrix identity();
    // Saturation 1 keeps colours, 0 greys them (luminance 0.3086, 0.6094, 0.0820); brightness
    // is added to each colour channel, in 0..255 units.
    static ColorMatrix fromSaturationBrightness(double saturation, double brightness);
    // this applied after `first`.
    ColorMatrix after(const ColorMatrix& first) const;
    Color apply(Color c) const;
};

struct Point {
    double x = 0, y = 0;
};

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    bool contains(double px, double py) const {
        return px >= x && py >= y && px < x + w && py < y + h;
    }
    bool empty() const { return w <= 0 || h <= 0; }
    Rect united(const Rect& o) const;
};

enum class Align { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    double size = 22;
    Color color{0xF5, 0xF7, 0xFA, 255};
    Align align = Align::Left;
    VAlign valign = VAlign::Top;
    bool bold = false;
    bool wrap = true;
    bool ellipsis = false;     // without wrap: a line wider than its box ends in "…" at the edge
    double lineHeight = 1.25;  // times the size
    // One line that must stay in its box (names): it shrinks down to kMinFitSize, then ends in
    // an ellipsis.
    bool fit = false;
    // A log (a battle report): kept inside its box, and once it is taller than the box its
    // newest lines show at the bottom.
    bool tail = false;
};
inline constexpr double kMinFitSize = 15;

// One drawn shape of a clip's art.
struct Shape {
    enum class Type { Rect, Circle, Ellipse, Line, Polygon, Text, Image };
    Type type = Type::Rect;
    double x = 0, y = 0, w = 0, h = 0;  // rect/ellipse/text/image box; circle: centre x,y and r
    double r = 0;                       // circle radius, rect corner radius
    std::optional<Color> fill;
    std::optional<Color> stroke;
    double strokeWidth = 1;
    std::vector<Point> points;  // line (2 points) or polygon
    std::string text;           // static caption
    TextStyle style;
    std::string image;  // file under assets/art
    bool hit = true;    // takes touches as part of its clip
    double alpha = 1;

    std::optional<Rect> bounds() const;
    bool contains(double px, double py) const;
};

class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
  public:
    DisplayObject() = default;
    ~DisplayObject() override;

    std::string name;
    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1;
    double alpha = 1;
    bool visible = true;
    bool mouseEnabled = true;
    // Colour filters on this object's whole subtree; empty means none.
    std::vector<ColorMatrix> filters;

    Clip* parent() const { return m_parent; }
    Stage* stage() const;
    bool onStage() const { return stage() != nullptr; }
    // Detaches from the parent; does nothing without one.
    void removeFromParent();

    // What kind of object this is, without a dynamic_cast (scene walks ask on every frame).
    virtual Clip* asClip() { return nullptr; }
    virtual const Clip* asClip() const { return nullptr; }
    virtual const TextField* asTextField() const { return nullptr; }
    virtual const Stage* asStage() const { return nullptr; }

    // Own content, in local coordinates (children not included).
    virtual std::optional<Rect> ownBounds() const { return std::nullopt; }
    virtual bool hitsOwn(double lx, double ly) const;
    // Own content and every visible descendant, in local coordinates.
    virtual std::optional<Rect> localBounds() const { return ownBounds(); }

    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;
    // Visible itself and through every ancestor, and on a stage.
    bool shownOnStage() const;

    // Dispatches on this object and bubbles to the root; listeners run over a snapshot.
    void dispatchBubbling(Event& e);

  protected:
    void enterFrameListenersChanged() override;

  private:
    friend class Clip;
    Clip* m_parent = nullptr;
};

using DisplayPtr = std::shared_ptr<DisplayObject>;

class TextField : public DisplayObject {
  public:
    TextField();
    std::string text;
    TextStyle style;
    double width = 200, height = 30;
    bool editable = false;
    std::size_t maxChars = 0;  // 0: no cap (in characters, not bytes)
    std::string composition;   // IME text being composed, shown but not yet committed

    const TextField* asTextField() const override { return this; }
    std::optional<Rect> ownBounds() const override { return Rect{0, 0, width, height}; }
    bool hitsOwn(double lx, double ly) const override;

    // Text input: keeps the cap, drops control characters and invalid UTF-8.
    void insertText(std::string_view utf8);
    void backspace();
    void setComposition(std::string_view utf8);
    bool focused() const;
};

// A container with numbered frames (1-based), built from a library symbol's art.
class Clip : public DisplayObject {
  public:
    Clip();
    // Builds the symbol's shapes and named children; an unknown symbol throws ArtError.
    explicit Clip(std::string_view symbol);
    ~Clip() override;

    bool mouseChildren = true;
    bool buttonMode = false;  // darkens while pressed

    Clip* asClip() override { return this; }
    const Clip* asClip() const override { return this; }

    const std::string& symbolName() const { return m_symbolName; }
    const SymbolDef* symbol() const { return m_symbol; }

    // Children. addChild detaches from any old parent and puts the child on top.
    DisplayObject* addChild(DisplayPtr child);
    DisplayObject* addChildAt(DisplayPtr child, std::size_t index);
    void removeChild(DisplayObject* child);
    void removeChildren();
    bool contains(const DisplayObject* obj) const;  // itself or a descendant
    std::size_t numChildren() const { return m_children.size(); }
    const std::vector<DisplayPtr>& children() const { return m_children; }
    int childIndex(const DisplayObject* child) const;  // -1 when not a child

    // Named children from the art, also nested ("a2.wz"). find* returns null when missing;
    // child<T> throws ArtError naming the clip and the path.
    DisplayObject* findChild(std::string_view path) const;
    DisplayPtr findChildPtr(std::string_view path) const;
    template <class T = DisplayObject>
    std::shared_ptr<T> child(std::string_view path) const {
        auto p = std::dynamic_pointer_cast<T>(findChildPtr(path));
        if (!p) missingChild(path);
        return p;
    }
    TextField& text(std::string_view path) const { return *child<TextField>(path); }

    // Frames.
    int currentFrame() const { return m_frame; }
    int totalFrames() const;
    void gotoAndStop(int frame);
    void gotoAndPlay(int frame);
    void play();
    void stop();
    bool playing() const { return m_playing; }
    // Runs `fn` in the frame loop each time the clip shows `frame`.
    void addFrameScript(int frame, std::function<void()> fn);

    std::optional<Rect> ownBounds() const override;
    bool hitsOwn(double lx, double ly) const override;
    std::optional<Rect> localBounds() const override;
    // Shapes drawn on the current frame: the symbol's own, then the frame's.
    std::vector<const Shape*> currentShapes() const;
    // The same as three runs, the symbol's, the frame's and the code's, without making a list
    // (scene walks run on every frame).
    std::array<std::span<const Shape>, 3> currentShapeRuns() const;
    // Shapes that code adds (drawn after the art's).
    std::vector<Shape> extraShapes;

  private:
    friend class Runtime;
    void buildFromArt();
    void applyFramePlacement();
    [[noreturn]] void missingChild(std::string_view path) const;
    void advancePlayhead();  // one frame of a playing clip
    void runFrameScript();   // the script of the frame just entered, once

    std::string m_symbolName;
    const SymbolDef* m_symbol = nullptr;
    std::vector<DisplayPtr> m_children;
    std::vector<std::pair<const ChildDef*, std::weak_ptr<DisplayObject>>> m_artChildren;
    int m_frame = 1;
    bool m_playing = false;
    bool m_frameScriptPending = true;
    std::map<int, std::function<void()>> m_frameScripts;
};

using ClipPtr = std::shared_ptr<Clip>;

// The root of the display list: the stage of 1280x720 units, pointer input and focus.
class Stage : public Clip {
  public:
    Stage(double width, double height);
    double stageWidth, stageHeight;
    const Stage* asStage() const override { return this; }

    // Pointer input in stage coordinates: a click is a press and release on the same object.
    void pointerDown(double x, double y);
    void pointerUp(double x, double y);
    // A move of the pressed pointer goes to the object that took the press (a drag); moves
    // without a press go nowhere.
    void pointerMove(double x, double y);
    // A wheel turn over a point goes to the topmost touchable object there, and bubbles.
    void wheel(double x, double y, double notches);
    // The topmost visible, touchable object at a point (null: nothing takes it).
    DisplayObject* hitTest(double x, double y) const;
    DisplayObject* pressed() const;

    TextField* focus() const;
    void setFocus(TextField* field);

    // Text input for the focused field (the front end's keyboard events).
    void textInput(std::string_view utf8);
    void textComposition(std::string_view utf8);
    void backspace();

  private:
    std::weak_ptr<DisplayObject> m_pressed;
    std::weak_ptr<DisplayObject> m_focus;
};

// Number of Unicode characters in UTF-8 text (invalid bytes count one each).
std::size_t utf8Length(std::string_view s);

// Whether two texts are the same, compared in place: screens that write their labels back on
// every frame compare dozens of short texts a frame, and a call to memcmp costs more than that.
inline bool sameText(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const char *p = a.data(), *q = b.data();
    auto word = [](const char* at, std::size_t bytes) {
        std::uint64_t w = 0;
        std::memcpy(&w, at, bytes);
        return w;
    };
    if (n > 16) return std::memcmp(p, q, n) == 0;
    if (n >= 8) return ((word(p, 8) ^ word(q, 8)) | (word(p + n - 8, 8) ^ word(q + n - 8, 8))) == 0;
    if (n >= 4) return ((word(p, 4) ^ word(q, 4)) | (word(p + n - 4, 4) ^ word(q + n - 4, 4))) == 0;
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != q[i]) return false;
    return true;
}

// Sets a text to `want` unless it reads so already (an unchanged text keeps its buffer).
inline void syncText(std::string& text, std::string_view want) {
    if (!sameText(text, want)) text.assign(want);
}

}  // namespace wexo
