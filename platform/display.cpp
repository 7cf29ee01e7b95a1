// The scene: display objects, clips, text fields, hit testing and the stage.
#include "platform/display.h"

#include <algorithm>
#include <cmath>

#include "platform/art.h"
#include "platform/runtime.h"
#include "platform/utf8.h"

namespace wexo {

// ---------------------------------------------------------------- colours and geometry

Color Color::parse(std::string_view hex) {
    // Gives -1 for a character that is no hex digit, which makes parse drop the whole string for a
    // default Color.
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    Color out;
    if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return out;
    // Alpha is preset to 255, so a six-digit colour is opaque; only the nine-character form
    // overwrites it.
    std::uint8_t parts[4] = {0, 0, 0, 255};
    // Each step reads the digit pair at i+1 and i+2. For "#ff8000", i is 0, 2 and 4, giving 255,
    // 128 and 0.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        int hi = nibble(hex[i + 1]);
        int lo = i + 2 < hex.size() ? nibble(hex[i + 2]) : -1;
        if (hi < 0 || lo < 0) return Color{};
        parts[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
}

ColorMatrix ColorMatrix::identity() {
    ColorMatrix c;
    c.m = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    return c;
}

ColorMatrix ColorMatrix::fromSaturationBrightness(double s, double brightness) {
    // The three weights add up to 1, so a grey keeps its value at any s. With s = 1 the colour
    // part is the identity; with s = 0 each colour channel gets the same weighted sum. Brightness
    // is an offset on the 0 to 255 scale that apply works in.
    const double lr = 0.3086, lg = 0.6094, lb = 0.0820;
    const double sr = (1 - s) * lr, sg = (1 - s) * lg, sb = (1 - s) * lb;
    ColorMatrix c;
    c.m = {sr + s, sg,     sb,     0, brightness,  //
           sr,     sg + s, sb,     0, brightness,  //
           sr,     sg,     sb + s, 0, brightness,  //
           0,      0,      0,      1, 0};
    return c;
}

// The result does in one step what applying first and then this matrix does in two, except that
// apply also rounds and clamps after each step.
ColorMatrix ColorMatrix::after(const ColorMatrix& first) const {
    // Rows of 5: out = this * [first; 0 0 0 0 1]
    ColorMatrix out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 5; ++c) {
            double v = 0;
            for (int k = 0; k < 4; ++k) v += m[r * 5 + k] * first.m[k * 5 + c];
            // Only the offset column picks up this matrix's own offset. If first adds 10 and this
            // one doubles and adds 5, the combined offset is 2 * 10 + 5 = 25.
            if (c == 4) v += m[r * 5 + 4];
            out.m[r * 5 + c] = v;
        }
    }
    return out;
}

Color ColorMatrix::apply(Color c) const {
    const double in[4] = {double(c.r), double(c.g), double(c.b), double(c.a)};
    std::uint8_t out[4];
    for (int r = 0; r < 4; ++r) {
        double v = m[r * 5 + 4];
        for (int k = 0; k < 4; ++k) v += m[r * 5 + k] * in[k];
        // The clamp must come before the cast, as converting an out-of-range double to an 8-bit
        // integer is undefined.
        v = std::clamp(std::round(v), 0.0, 255.0);
        out[r] = static_cast<std::uint8_t>(v);
    }
    return Color{out[0], out[1], out[2], out[3]};
}

Rect Rect::united(const Rect& o) const {
    // An empty rectangle is left out of the union, otherwise its position would stretch the
    // result.
    if (empty()) return o;
    if (o.empty()) return *this;
    double x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    double x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

std::optional<Rect> Shape::bounds() const {
    switch (type) {
        case Type::Circle:
            // A circle's x and y are its centre, while the boxes in the default case start at
            // their top left corner.
            return Rect{x - r, y - r, 2 * r, 2 * r};
        case Type::Line:
        case Type::Polygon: {
            if (points.empty()) return std::nullopt;
            double x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
            for (const auto& p : points) {
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
            // A level or upright line has no extent in one direction; the minimum of 1 still gives
            // it a box with some area.
            return Rect{x0, y0, std::max(x1 - x0, 1.0), std::max(y1 - y0, 1.0)};
        }
        default:
            return Rect{x, y, w, h};
    }
}

bool Shape::contains(double px, double py) const {
    if (!hit) return false;
    switch (type) {
        case Type::Circle:
            return (px - x) * (px - x) + (py - y) * (py - y) <= r * r;
        case Type::Ellipse: {
            if (w <= 0 || h <= 0) return false;
            double dx = (px - (x + w / 2)) / (w / 2), dy = (py - (y + h / 2)) / (h / 2);
            // The offset from the centre is measured in half-axes. In a 100 by 50 box at 0,0 the
            // point 50,50 gives dx 0 and dy 1, so it is on the edge and counts as inside.
            return dx * dx + dy * dy <= 1;
        }
        case Type::Line:
            return false;
        default: {
            // Polygons come here too and are tested by their bounding box, so a point in a corner
            // of the box hits even outside the outline.
            auto b = bounds();
            return b && b->contains(px, py);
        }
    }
}

// Counts the bytes that do not have the continuation form 10xxxxxx, so a two-byte letter such as é
// counts once.
std::size_t utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// ---------------------------------------------------------------- display object

DisplayObject::~DisplayObject() = default;

Stage* DisplayObject::stage() const {
    const DisplayObject* p = this;
    while (p->m_parent) p = p->m_parent;
    // Only the topmost ancestor is asked, so a tree that is not attached to a stage gives null.
    return const_cast<Stage*>(p->asStage());
}

void DisplayObject::removeFromParent() {
    if (m_parent) m_parent->removeChild(this);
}

bool DisplayObject::hitsOwn(double lx, double ly) const {
    auto b = ownBounds();
    return b && b->contains(lx, ly);
}

// Applies scale, then offset, at each level from the object up to the root. A point at 10 in an
// object at x 5 with scaleX 2 lands at 25 in its parent.
Point DisplayObject::localToGlobal(Point p) const {
    for (const DisplayObject* o = this; o; o = o->m_parent) {
        p.x = o->x + p.x * o->scaleX;
        p.y = o->y + p.y * o->scaleY;
    }
    return p;
}

// Undoes localToGlobal, so the outermost transform has to come off first; hence the chain is
// collected going up and walked in reverse.
Point DisplayObject::globalToLocal(Point p) const {
    std::vector<const DisplayObject*> chain;
    for (const DisplayObject* o = this; o; o = o->m_parent) chain.push_back(o);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const DisplayObject* o = *it;
        // A zero scale cannot be undone, so it is treated as 1 to avoid dividing by zero.
        p.x = (p.x - o->x) / (o->scaleX == 0 ? 1 : o->scaleX);
        p.y = (p.y - o->y) / (o->scaleY == 0 ? 1 : o->scaleY);
    }
    return p;
}

bool DisplayObject::shownOnStage() const {
    const DisplayObject* o = this;
    for (; o->m_parent; o = o->m_parent)
        if (!o->visible) return false;
    // The loop stops at the root without testing it, so its visibility is checked here, along with
    // its being a stage.
    return o->visible && o->asStage() != nullptr;
}

void DisplayObject::dispatchBubbling(Event& e) {
    // The path is fixed at the start and kept alive, so a handler that removes a screen
    // (even the target itself) never frees an object the dispatch still touches.
    std::vector<std::shared_ptr<DisplayObject>> keep;
    std::vector<DisplayObject*> chain;
    for (DisplayObject* o = this; o; o = o->m_parent) {
        chain.push_back(o);
        // An object that no shared_ptr owns gives an empty lock here; it still joins the chain,
        // but its owner must keep it alive.
        if (auto sp = o->weak_from_this().lock()) keep.push_back(std::move(sp));
    }
    e.target = this;
    for (DisplayObject* o : chain) {
        e.currentTarget = o;
        o->runListeners(e);
        // Checked after the object's listeners have run, so a stopped event goes no further up the
        // parents.
        if (e.stopped) break;
    }
}

void DisplayObject::enterFrameListenersChanged() {
    Runtime::current().subscribeEnterFrame(*this);
}

// ---------------------------------------------------------------- text field

TextField::TextField() = default;

bool TextField::hitsOwn(double lx, double ly) const {
    // The whole box takes touches, so an empty field can still be pressed.
    return Rect{0, 0, width, height}.contains(lx, ly);
}

namespace {

// The well-formed characters of typed text that a field takes: invalid bytes and controls go.
template <class F>
void forEachTypedChar(std::string_view utf8, F f) {
    for (const auto& c : utf8::decode(utf8)) {
        const std::string_view ch = utf8.substr(c.at, c.len);
        // A rejected character is skipped and the walk goes on; f returning false ends it.
        if (c.valid && !utf8::isControl(ch) && !f(ch)) return;
    }
}

}  // namespace

void TextField::insertText(std::string_view utf8) {
    std::size_t len = utf8Length(text);
    forEachTypedChar(utf8, [&](std::string_view ch) {
        // The limit counts characters, not bytes, and 0 means no limit. With maxChars 5 and "abcd"
        // in the field, typing "xy" adds only the x.
        if (maxChars && len >= maxChars) return false;
        text.append(ch);
        ++len;
        return true;
    });
    // The composition is cleared before the event, so Change listeners see the field in its final
    // state. Change is sent even when no character was accepted.
    composition.clear();
    Event e;
    e.type = EventType::Change;
    dispatchBubbling(e);
}

void TextField::backspace() {
    if (!composition.empty()) return;  // the IME owns the key while composing
    if (text.empty()) return;
    // Moves from the last byte back to the lead byte of its character. For "aé", three bytes, i
    // goes from 2 to 1 and the erase leaves "a".
    std::size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    text.erase(i);
    Event e;
    e.type = EventType::Change;
    dispatchBubbling(e);
}

// Each call replaces the whole composition. The text itself is untouched, maxChars is not applied
// and no Change is sent.
void TextField::setComposition(std::string_view utf8) {
    composition.clear();
    forEachTypedChar(utf8, [&](std::string_view ch) {
        composition.append(ch);
        return true;
    });
}

bool TextField::focused() const {
    // The stage holds the focus, so a field that is off the stage never reports being focused.
    auto* s = stage();
    return s && s->focus() == this;
}

// ---------------------------------------------------------------- clip

Clip::Clip() = default;

Clip::Clip(std::string_view symbol) : m_symbolName(symbol) {
    // The clip keeps a plain pointer to the library's symbol, and m_artChildren points at its
    // child definitions, so the symbol must stay in the library as long as the clip lives.
    m_symbol = &ArtLibrary::instance().require(symbol);
    name = m_symbolName;
    buttonMode = m_symbol->buttonMode;
    mouseChildren = m_symbol->mouseChildren;
    buildFromArt();
}

Clip::~Clip() {
    // A child may outlive the clip through another owner; its parent pointer must not be left
    // pointing at freed memory.
    for (auto& c : m_children) c->m_parent = nullptr;
}

void Clip::buildFromArt() {
    auto& lib = ArtLibrary::instance();
    for (const auto& def : m_symbol->children) {
        DisplayPtr obj;
        if (def.kind == ChildDef::Kind::Clip) {
            // Going through the library lets a class registered for the symbol build the child; an
            // empty symbol name gives a bare clip to fill from code.
            obj = def.symbol.empty() ? std::make_shared<Clip>() : lib.create(def.symbol);
        } else {
            auto t = std::make_shared<TextField>();
            t->text = def.text;
            t->style = def.style;
            t->width = def.w;
            t->height = def.h;
            t->editable = def.kind == ChildDef::Kind::Input;
            t->maxChars = def.maxChars;
            obj = t;
        }
        obj->name = def.name;
        obj->x = def.x;
        obj->y = def.y;
        obj->scaleX = def.scaleX;
        obj->scaleY = def.scaleY;
        obj->visible = def.visible;
        obj->alpha = def.alpha;
        obj->mouseEnabled = def.mouse;
        if (auto* c = dynamic_cast<Clip*>(obj.get()); c && def.frame != 1)
            c->gotoAndStop(def.frame);
        // The definition is kept with the child because applyFramePlacement goes back to its
        // values.
        m_artChildren.emplace_back(&def, obj);
        addChild(obj);
    }
    applyFramePlacement();
}

void Clip::applyFramePlacement() {
    if (!m_symbol) return;
    const auto& frames = m_symbol->frames;
    const FrameDef* current = m_frame >= 1 && static_cast<std::size_t>(m_frame) <= frames.size()
                                  ? &frames[m_frame - 1]
                                  : nullptr;
    for (auto& [def, weak] : m_artChildren) {
        auto obj = weak.lock();
        // Art children that were removed and freed are passed over.
        if (!obj) continue;
        const std::string& name = def->name;  // Clang 14 cannot capture a structured binding
        // Only children that some frame places are reset. The others keep whatever position and
        // visibility code has given them.
        bool placedSomewhere =
            std::any_of(frames.begin(), frames.end(),
                        [&name](const FrameDef& f) { return f.place.count(name); });
        if (!placedSomewhere) continue;
        Placement p;
        if (current) {
            auto it = current->place.find(def->name);
            if (it != current->place.end()) p = it->second;
        }
        // What this frame leaves unset returns to the definition, not to the previous frame's
        // value. With x 10 in the definition and 50 on frame 2, a frame 3 without an entry puts
        // the child back at 10.
        obj->x = p.x.value_or(def->x);
        obj->y = p.y.value_or(def->y);
        obj->visible = p.visible.value_or(def->visible);
    }
}

DisplayObject* Clip::addChild(DisplayPtr child) {
    if (!child || child.get() == this) return nullptr;
    // An index past the end is clamped by addChildAt, so the child ends up on top.
    return addChildAt(std::move(child), m_children.size() + 1);
}

DisplayObject* Clip::addChildAt(DisplayPtr child, std::size_t index) {
    if (!child || child.get() == this) return nullptr;
    // A clip can't hold one of its own ancestors.
    if (auto* asClip = dynamic_cast<Clip*>(child.get()); asClip && asClip->contains(this))
        return nullptr;
    DisplayObject* raw = child.get();
    // Moving a child within the same clip skips removeChild, so focus inside it survives. The
    // index counts after the erase: moving a to 2 in a, b, c gives b, c, a.
    if (raw->m_parent == this) {
        auto it = std::find(m_children.begin(), m_children.end(), child);
        m_children.erase(it);
    } else if (raw->m_parent) {
        // The child parameter still holds a reference, so leaving the old parent cannot free the
        // object.
        raw->m_parent->removeChild(raw);
    }
    index = std::min(index, m_children.size());
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    raw->m_parent = this;
    return raw;
}

void Clip::removeChild(DisplayObject* child) {
    if (!child || child->m_parent != this) return;
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [&](const DisplayPtr& p) { return p.get() == child; });
    if (it == m_children.end()) return;
    DisplayPtr keep = *it;  // freed after the bookkeeping, not during it
    child->m_parent = nullptr;
    m_children.erase(it);
    // Focus inside the removed branch is dropped, so typing does not go to a field that has left
    // the stage. The contains check still works because only the child's own link to this clip was
    // cut.
    if (auto* s = stage()) {
        if (auto* f = s->focus(); f && (f == child || (dynamic_cast<Clip*>(child) &&
                                                       static_cast<Clip*>(child)->contains(f))))
            s->setFocus(nullptr);
    }
}

void Clip::removeChildren() {
    // The list is emptied first; children that nobody else owns are freed when kids goes out of
    // scope, after their parent links are cleared.
    auto kids = std::move(m_children);
    m_children.clear();
    for (auto& c : kids) c->m_parent = nullptr;
}

// Walks up from the object, so a clip also contains itself; addChildAt relies on that for its
// ancestor check.
bool Clip::contains(const DisplayObject* obj) const {
    for (const DisplayObject* o = obj; o; o = o->parent())
        if (o == this) return true;
    return false;
}

int Clip::childIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == child) return static_cast<int>(i);
    return -1;
}

// Follows names separated by dots, one level each: "panel.ok" finds panel here and then ok inside
// it. An empty path gives null.
DisplayPtr Clip::findChildPtr(std::string_view path) const {
    const Clip* at = this;
    DisplayPtr found;
    while (!path.empty()) {
        auto dot = path.find('.');
        auto seg = path.substr(0, dot);
        path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
        // The previous name led to something that is not a clip, so nothing can be found beneath
        // it.
        if (!at) return nullptr;
        found = nullptr;
        // Topmost first, as the runtime's getChildByName finds the last added.
        for (auto it = at->m_children.rbegin(); it != at->m_children.rend(); ++it) {
            if ((*it)->name == seg) {
                found = *it;
                break;
            }
        }
        if (!found) return nullptr;
        at = found->asClip();
    }
    return found;
}

DisplayObject* Clip::findChild(std::string_view path) const {
    return findChildPtr(path).get();
}

void Clip::missingChild(std::string_view path) const {
    throw ArtError("clip '" + (m_symbolName.empty() ? name : m_symbolName) + "' has no child '" +
                   std::string(path) + "' of the expected kind");
}

int Clip::totalFrames() const {
    // At least 1, so the clamp in gotoAndStop has a valid range even for a clip without art.
    return m_symbol ? std::max<int>(1, static_cast<int>(m_symbol->frames.size())) : 1;
}

void Clip::gotoAndStop(int frame) {
    m_playing = false;
    frame = std::clamp(frame, 1, totalFrames());
    // Going to the frame already shown leaves the placement alone, so children moved by code stay
    // where they are.
    if (frame != m_frame) {
        m_frame = frame;
        applyFramePlacement();
    }
    // Set even when the frame did not change, so its script runs again. The script is not called
    // here but by the next runFrameScript.
    m_frameScriptPending = true;
    if (!m_frameScripts.empty()) Runtime::current().watchClip(*this);
}

void Clip::gotoAndPlay(int frame) {
    // Must come before play, since gotoAndStop switches playing off.
    gotoAndStop(frame);
    play();
}

void Clip::play() {
    // A single frame has nowhere to advance to, so such a clip never counts as playing.
    if (totalFrames() <= 1) return;
    m_playing = true;
    Runtime::current().watchClip(*this);
}

void Clip::stop() {
    m_playing = false;
}

void Clip::addFrameScript(int frame, std::function<void()> fn) {
    // One script per frame: a second one for the same frame replaces the first.
    m_frameScripts[frame] = std::move(fn);
    Runtime::current().watchClip(*this);
}

void Clip::advancePlayhead() {
    if (!m_playing) return;
    // Wraps round after the last frame: with three frames, 3 is followed by 1.
    int next = m_frame >= totalFrames() ? 1 : m_frame + 1;
    m_frame = next;
    applyFramePlacement();
    m_frameScriptPending = true;
}

void Clip::runFrameScript() {
    if (!m_frameScriptPending) return;
    // Cleared before the script runs, so a gotoAndStop inside the script can mark a new run.
    m_frameScriptPending = false;
    auto it = m_frameScripts.find(m_frame);
    if (it == m_frameScripts.end()) return;
    auto fn = it->second;  // the script may replace itself
    fn();
}

// Gives views, not copies, in the order symbol, current frame, extra shapes. Changing extraShapes
// can invalidate the last one.
std::array<std::span<const Shape>, 3> Clip::currentShapeRuns() const {
    std::array<std::span<const Shape>, 3> runs{};
    if (m_symbol) {
        runs[0] = m_symbol->shapes;
        if (m_frame >= 1 && static_cast<std::size_t>(m_frame) <= m_symbol->frames.size())
            runs[1] = m_symbol->frames[static_cast<std::size_t>(m_frame) - 1].shapes;
    }
    runs[2] = extraShapes;
    return runs;
}

// Same shapes and order as currentShapeRuns, as one flat list of pointers for bounds and hit
// tests; they are only good until extraShapes changes.
std::vector<const Shape*> Clip::currentShapes() const {
    std::vector<const Shape*> out;
    if (m_symbol) {
        for (const auto& s : m_symbol->shapes) out.push_back(&s);
        if (m_frame >= 1 && static_cast<std::size_t>(m_frame) <= m_symbol->frames.size())
            for (const auto& s : m_symbol->frames[m_frame - 1].shapes) out.push_back(&s);
    }
    for (const auto& s : extraShapes) out.push_back(&s);
    return out;
}

std::optional<Rect> Clip::ownBounds() const {
    std::optional<Rect> out;
    for (const Shape* s : currentShapes()) {
        auto b = s->bounds();
        // A line or polygon without points has no bounds and must not affect the result.
        if (!b) continue;
        out = out ? out->united(*b) : *b;
    }
    return out;
}

bool Clip::hitsOwn(double lx, double ly) const {
    for (const Shape* s : currentShapes())
        if (s->contains(lx, ly)) return true;
    return false;
}

std::optional<Rect> Clip::localBounds() const {
    std::optional<Rect> out = ownBounds();
    for (const auto& c : m_children) {
        if (!c->visible) continue;
        auto b = c->localBounds();
        if (!b) continue;
        // Brings the child's box into this clip's coordinates. A child at x 20 with scaleX 2 and a
        // box from 5, 10 wide, gives x 30 and width 20.
        Rect r{c->x + b->x * c->scaleX, c->y + b->y * c->scaleY, b->w * c->scaleX,
               b->h * c->scaleY};
        out = out ? out->united(r) : r;
    }
    return out;
}

// ---------------------------------------------------------------- stage and input

Stage::Stage(double width, double height) : stageWidth(width), stageHeight(height) {
    name = "stage";
}

namespace {

// Keeps apart whether the point is covered and who receives the touch. Covered with a null target
// means that something is there but has not taken the touch.
struct Hit {
    bool geometric = false;
    DisplayObject* target = nullptr;
};

// A touch on a child that takes no touches goes to the nearest ancestor that does, as a
// label inside a button gives its touch to the button.
Hit hitAt(DisplayObject* obj, double px, double py) {
    if (!obj->visible) return {};
    Point local{px, py};
    // A zero scale leaves no area to touch and could not be divided by.
    if (obj->scaleX == 0 || obj->scaleY == 0) return {};
    local.x = (px - obj->x) / obj->scaleX;
    local.y = (py - obj->y) / obj->scaleY;
    if (auto* clip = obj->asClip()) {
        const auto& kids = clip->children();
        // Later children lie on top, so the search runs from the back of the list.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            Hit h = hitAt(it->get(), local.x, local.y);
            if (!h.geometric) continue;
            // A label with its mouse off returns covered without a target, and the button around
            // it then takes the touch. With mouseChildren off the clip takes the touch even from a
            // willing child.
            if (h.target && clip->mouseChildren) return h;
            return Hit{true, obj->mouseEnabled ? obj : nullptr};
        }
    }
    // The clip's own shapes lie beneath its children, so they are tried last.
    if (obj->hitsOwn(local.x, local.y)) return Hit{true, obj->mouseEnabled ? obj : nullptr};
    return {};
}

}  // namespace

DisplayObject* Stage::hitTest(double x, double y) const {
    const auto& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Hit h = hitAt(it->get(), x, y);
        // The topmost covered child ends the search even with a null target, so objects behind it
        // get nothing.
        if (h.geometric) return h.target;
    }
    return nullptr;
}

namespace {
// A pointer event at stage point (x, y), bubbling up from `target`.
void sendPointer(DisplayObject& target, EventType type, double x, double y, double delta = 0) {
    Event e;
    e.type = type;
    e.stageX = x;
    e.stageY = y;
    e.delta = delta;
    target.dispatchBubbling(e);
}
}  // namespace

void Stage::pointerDown(double x, double y) {
    DisplayObject* target = hitTest(x, y);
    // Held weakly, so a press does not keep a removed object alive.
    m_pressed = target ? target->weak_from_this() : std::weak_ptr<DisplayObject>{};
    auto* field = dynamic_cast<TextField*>(target);
    // Focus moves before MouseDown is sent, so a handler sees the new focus and can still change
    // it. Pressing anything but an editable field clears it.
    setFocus(field && field->editable ? field : nullptr);
    if (target) sendPointer(*target, EventType::MouseDown, x, y);
}

void Stage::pointerUp(double x, double y) {
    auto pressed = m_pressed.lock();
    // Reset before any event goes out, so handlers of the release already find nothing pressed.
    m_pressed.reset();
    DisplayObject* target = hitTest(x, y);
    if (!target) return;
    // A MouseUp handler may remove the target; this reference keeps it alive for the Click that
    // can follow.
    auto keep = target->weak_from_this().lock();
    sendPointer(*target, EventType::MouseUp, x, y);
    // A click needs press and release on the same object; sliding off to another one gives only
    // MouseUp there.
    if (pressed.get() == target) sendPointer(*target, EventType::Click, x, y);
}

void Stage::pointerMove(double x, double y) {
    auto pressed = m_pressed.lock();
    // Moves go to the pressed object wherever the pointer is, so a drag continues outside its
    // bounds. Without a press no move is sent.
    if (pressed && pressed->onStage()) sendPointer(*pressed, EventType::MouseMove, x, y);
}

void Stage::wheel(double x, double y, double notches) {
    DisplayObject* target = hitTest(x, y);
    if (target && notches != 0) sendPointer(*target, EventType::MouseWheel, x, y, notches);
}

DisplayObject* Stage::pressed() const {
    // The temporary reference ends with this call, so the pointer is only good while something
    // else owns the object.
    return m_pressed.lock().get();
}

TextField* Stage::focus() const {
    auto f = m_focus.lock();
    // The cast holds because setFocus accepts nothing but a TextField.
    return f ? static_cast<TextField*>(f.get()) : nullptr;
}

void Stage::setFocus(TextField* field) {
    // The field losing focus drops its unfinished composition; setting focus to the same field
    // again keeps it.
    if (auto* old = focus(); old && old != field) old->composition.clear();
    m_focus = field ? field->weak_from_this() : std::weak_ptr<DisplayObject>{};
}

void Stage::textInput(std::string_view utf8) {
    // A focused field that is hidden, itself or through a parent, keeps the focus but receives no
    // text.
    if (auto* f = focus(); f && f->shownOnStage()) f->insertText(utf8);
}

void Stage::textComposition(std::string_view utf8) {
    if (auto* f = focus(); f && f->shownOnStage()) f->setComposition(utf8);
}

void Stage::backspace() {
    if (auto* f = focus(); f && f->shownOnStage()) f->backspace();
}

}  // namespace wexo
