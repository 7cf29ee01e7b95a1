// The art library: reads symbol files and builds clips from them.
#include "platform/art.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/settings.h"

namespace wexo {

using nlohmann::json;

namespace {

// Every rejection in the parsers below ends here as an ArtError. [[noreturn]] lets callers use it
// as the last branch of a type or kind chain without a return after it.
[[noreturn]] void fail(std::string_view origin, const std::string& what) {
    throw ArtError("art " + std::string(origin) + ": " + what);
}

// Missing keys and wrong types are treated alike: the default is used and nothing is reported.
// Integers and fractions both count as numbers, but {"x": "12"} holds a string, so num(j, "x", 0)
// gives 0.
double num(const json& j, const char* key, double def) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : def;
}

std::string str(const json& j, const char* key, std::string def = {}) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : def;
}

bool flag(const json& j, const char* key, bool def) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : def;
}

// An absent or non-string colour gives nullopt, which lets parseStyle keep the colour it already
// has and leaves a shape's fill or stroke unset.
std::optional<Color> color(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return std::nullopt;
    return Color::parse(it->get<std::string>());
}

// Overlays the JSON on the style passed in: each field falls back to its current value in s, so a
// partial style changes only what it names. An unrecognised align or valign matches no branch and
// keeps the earlier setting.
TextStyle parseStyle(const json& j, TextStyle s = {}) {
    if (!j.is_object()) return s;
    s.size = num(j, "size", s.size);
    if (auto c = color(j, "color")) s.color = *c;
    auto a = str(j, "align", "");
    if (a == "center") s.align = Align::Center;
    if (a == "right") s.align = Align::Right;
    if (a == "left") s.align = Align::Left;
    auto v = str(j, "valign", "");
    if (v == "middle") s.valign = VAlign::Middle;
    if (v == "bottom") s.valign = VAlign::Bottom;
    if (v == "top") s.valign = VAlign::Top;
    s.bold = flag(j, "bold", s.bold);
    s.wrap = flag(j, "wrap", s.wrap);
    s.ellipsis = flag(j, "ellipsis", s.ellipsis);
    s.lineHeight = num(j, "lineHeight", s.lineHeight);
    s.fit = flag(j, "fit", s.fit);
    // Must come after wrap is read, because fit wins: {"wrap": true, "fit": true} ends with wrap
    // off.
    if (s.fit) s.wrap = false;
    s.tail = flag(j, "tail", s.tail);
    return s;
}

// Skips malformed entries instead of failing, so [[0,0],[5],[10,20]] yields two points. The
// remaining points keep their order.
std::vector<Point> parsePoints(const json& j) {
    std::vector<Point> out;
    if (!j.is_array()) return out;
    for (const auto& p : j)
        if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
            out.push_back(Point{p[0].get<double>(), p[1].get<double>()});
    return out;
}

// Strict about structure, lenient about values: a non-object or an unknown type name throws, while
// a bad number or flag takes its default. A missing type, or one that isn't a string, means
// "rect".
Shape parseShape(const json& j, std::string_view origin) {
    if (!j.is_object()) fail(origin, "a shape is not an object");
    Shape s;
    auto type = str(j, "type", "rect");
    if (type == "rect")
        s.type = Shape::Type::Rect;
    else if (type == "circle")
        s.type = Shape::Type::Circle;
    else if (type == "ellipse")
        s.type = Shape::Type::Ellipse;
    else if (type == "line")
        s.type = Shape::Type::Line;
    else if (type == "polygon")
        s.type = Shape::Type::Polygon;
    else if (type == "text")
        s.type = Shape::Type::Text;
    else if (type == "image")
        s.type = Shape::Type::Image;
    else
        fail(origin, "unknown shape type '" + type + "'");
    s.x = num(j, "x", 0);
    s.y = num(j, "y", 0);
    s.w = num(j, "w", 0);
    s.h = num(j, "h", 0);
    s.r = num(j, "r", 0);
    s.fill = color(j, "fill");
    s.stroke = color(j, "stroke");
    s.strokeWidth = num(j, "strokeWidth", 1);
    if (auto it = j.find("points"); it != j.end()) s.points = parsePoints(*it);
    s.text = str(j, "text");
    if (auto it = j.find("style"); it != j.end()) s.style = parseStyle(*it);
    s.image = str(j, "image");
    // Captions and lines never take touches unless the art says so.
    bool defaultHit = s.type != Shape::Type::Text && s.type != Shape::Type::Line;
    s.hit = flag(j, "hit", defaultHit);
    s.alpha = num(j, "alpha", 1);
    return s;
}

// An absent key is an empty list, but a key that is present with another type throws. One bad
// shape rejects the whole list.
std::vector<Shape> parseShapes(const json& j, const char* key, std::string_view origin) {
    std::vector<Shape> out;
    auto it = j.find(key);
    if (it == j.end()) return out;
    if (!it->is_array()) fail(origin, std::string("'") + key + "' is not a list");
    for (const auto& s : *it) out.push_back(parseShape(s, origin));
    return out;
}

ChildDef parseChild(const json& j, std::string_view origin) {
    if (!j.is_object()) fail(origin, "a child is not an object");
    ChildDef c;
    c.name = str(j, "name");
    // The name has to be present because parseSymbol uses it to tell siblings apart, and the
    // errors below quote it.
    if (c.name.empty()) fail(origin, "a child has no name");
    auto kind = str(j, "kind", "clip");
    if (kind == "clip")
        c.kind = ChildDef::Kind::Clip;
    else if (kind == "text")
        c.kind = ChildDef::Kind::Text;
    else if (kind == "input")
        c.kind = ChildDef::Kind::Input;
    else
        fail(origin, "child '" + c.name + "' has unknown kind '" + kind + "'");
    c.symbol = str(j, "symbol");
    c.x = num(j, "x", 0);
    c.y = num(j, "y", 0);
    c.scaleX = num(j, "scaleX", 1);
    c.scaleY = num(j, "scaleY", 1);
    c.w = num(j, "w", 200);
    c.h = num(j, "h", 30);
    c.text = str(j, "text");
    if (auto it = j.find("style"); it != j.end()) c.style = parseStyle(*it);
    c.mouse = flag(j, "mouse", true);
    c.visible = flag(j, "visible", true);
    c.alpha = num(j, "alpha", 1);
    // The cast drops any fraction, so 2.9 becomes frame 2.
    c.frame = static_cast<int>(num(j, "frame", 1));
    // Clamped before the cast because converting a negative double to an unsigned type is
    // undefined; -5 becomes 0.
    c.maxChars = static_cast<std::size_t>(std::max(0.0, num(j, "maxChars", 0)));
    return c;
}

SymbolDef parseSymbol(const json& j, std::string_view origin) {
    if (!j.is_object()) fail(origin, "a symbol is not an object");
    SymbolDef s;
    s.name = str(j, "symbol");
    if (s.name.empty()) fail(origin, "a symbol has no name");
    // Nested errors carry the symbol as well as the source: origin "hud.json" and symbol "Panel"
    // report as "hud.json (Panel)".
    std::string where = std::string(origin) + " (" + s.name + ")";
    s.width = num(j, "width", 0);
    s.height = num(j, "height", 0);
    s.buttonMode = flag(j, "buttonMode", false);
    s.mouseChildren = flag(j, "mouseChildren", true);
    s.shapes = parseShapes(j, "shapes", where);
    if (auto it = j.find("frames"); it != j.end()) {
        if (!it->is_array()) fail(where, "'frames' is not a list");
        for (const auto& f : *it) {
            // An entry that isn't an object still adds an empty frame, so the frames after it keep
            // their positions in the list.
            FrameDef fd;
            if (f.is_object()) {
                fd.shapes = parseShapes(f, "shapes", where);
                if (auto p = f.find("place"); p != f.end() && p->is_object()) {
                    // The keys of "place" are names, and each entry sets only the fields it gives
                    // with the right type; the others stay as Placement initialises them. The
                    // names are not checked against the symbol's children, which are parsed later.
                    for (auto e = p->begin(); e != p->end(); ++e) {
                        Placement pl;
                        if (e->contains("x") && (*e)["x"].is_number())
                            pl.x = (*e)["x"].get<double>();
                        if (e->contains("y") && (*e)["y"].is_number())
                            pl.y = (*e)["y"].get<double>();
                        if (e->contains("visible") && (*e)["visible"].is_boolean())
                            pl.visible = (*e)["visible"].get<bool>();
                        fd.place[e.key()] = pl;
                    }
                }
            }
            s.frames.push_back(std::move(fd));
        }
    }
    // Guarantees at least one frame, so code using a parsed symbol can rely on frames not being
    // empty, even when the file has no "frames" or an empty list.
    if (s.frames.empty()) s.frames.emplace_back();
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) fail(where, "'children' is not a list");
        for (const auto& c : *it) {
            auto def = parseChild(c, where);
            // Compares with every child accepted so far, so a repeated name throws instead of
            // hiding a sibling.
            for (const auto& other : s.children)
                if (other.name == def.name) fail(where, "two children named '" + def.name + "'");
            s.children.push_back(std::move(def));
        }
    }
    return s;
}

// A function-local static is built on first use, so it works even when called during static
// initialisation. An empty path means that no override is set.
std::filesystem::path& assetsOverride() {
    static std::filesystem::path p;
    return p;
}

}  // namespace

ArtLibrary& ArtLibrary::instance() {
    static ArtLibrary lib;
    return lib;
}

// Accepts either one symbol object or an array of them. Everything is parsed and checked before
// the maps are touched, so a throw leaves the library as it was.
void ArtLibrary::loadJson(std::string_view text, std::string_view origin) {
    // The false argument turns off the parser's exceptions; bad text, including an empty string,
    // comes back as a discarded value and is reported as an ArtError naming the origin.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) fail(origin, "not valid JSON");
    std::vector<SymbolDef> defs;
    if (j.is_array()) {
        for (const auto& s : j) defs.push_back(parseSymbol(s, origin));
    } else {
        defs.push_back(parseSymbol(j, origin));
    }
    // A name defined twice would let one file silently replace another's symbol. Loading the
    // same origin again replaces its own symbols.
    for (std::size_t i = 0; i < defs.size(); ++i) {
        for (std::size_t k = 0; k < i; ++k)
            if (defs[k].name == defs[i].name)
                fail(origin, "symbol '" + defs[i].name + "' is defined twice");
        auto it = m_origins.find(defs[i].name);
        if (it != m_origins.end() && it->second != origin)
            fail(origin, "symbol '" + defs[i].name + "' is already defined in " + it->second);
    }
    // Commit step: no check is left to fail here. The name serves as the key in both maps before
    // the move assignment empties def.
    for (auto& def : defs) {
        m_origins[def.name] = std::string(origin);
        m_symbols[def.name] = std::move(def);
    }
}

// Loads the .json files directly inside dir, without descending into subfolders. Each file is
// committed on its own, so when one throws, symbols from earlier files stay loaded and m_dir keeps
// its previous value.
void ArtLibrary::loadDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) fail(dir.string(), "is not a folder");
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory iteration order is unspecified; sorting makes the load order, and so which of two
    // clashing files is named in the error, the same on every run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        // The origin is the bare file name, which is what loadJson compares when deciding between
        // a reload and a clash.
        loadJson(ss.str(), f.filename().string());
    }
    m_dir = dir;
}

// Registered factories are kept, so create() still uses them after the symbols are gone and
// reloaded.
void ArtLibrary::clear() {
    m_symbols.clear();
    m_origins.clear();
    m_dir.clear();
}

// The pointer refers to the entry inside m_symbols: it must not be used after clear(), and loading
// the same name again overwrites the definition it points to. Use require() where a missing symbol
// should throw.
const SymbolDef* ArtLibrary::find(std::string_view name) const {
    auto it = m_symbols.find(name);
    return it == m_symbols.end() ? nullptr : &it->second;
}

const SymbolDef& ArtLibrary::require(std::string_view name) const {
    if (auto* s = find(name)) return *s;
    throw ArtError("unknown library symbol '" + std::string(name) + "'");
}

std::vector<std::string> ArtLibrary::symbolNames() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : m_symbols) out.push_back(k);
    return out;
}

// Registering a symbol again replaces its earlier factory. The symbol need not be loaded, as
// m_symbols isn't consulted.
void ArtLibrary::registerFactory(std::string symbol, std::function<DisplayPtr()> make) {
    m_factories[std::move(symbol)] = std::move(make);
}

// A registered factory takes precedence, and its result is returned as is; any other name goes to
// a plain Clip built from the symbol.
DisplayPtr ArtLibrary::create(std::string_view symbol) const {
    auto it = m_factories.find(symbol);
    if (it != m_factories.end()) return it->second();
    return std::make_shared<Clip>(symbol);
}

std::filesystem::path assetsDir() {
    if (!assetsOverride().empty()) return assetsOverride();
    return settings::kSourceAssetsDir;
}

// Passing an empty path removes the override, so assetsDir() returns the built-in folder again.
// Symbols already loaded are unaffected.
void setAssetsDir(std::filesystem::path dir) {
    assetsOverride() = std::move(dir);
}

}  // namespace wexo
