// Text through SDL_ttf: the CJK font from fontconfig, line wrapping and cached text textures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/display.h"
#include "platform/sdl/sdl_ptr.h"

namespace wexo::sdl {

struct FontFile {
    std::filesystem::path path;
    int index = 0;  // face inside a collection (.ttc)
};

// Looks up "sans-serif:lang=zh-cn" through fontconfig and keeps the first candidate that
// really has Chinese glyphs; none when the system has no CJK font.
std::optional<FontFile> findCjkFont();
// The same, looked up once per process.
const std::optional<FontFile>& cjkFont();
// What to tell the user when there is none.
inline constexpr const char* kMissingFontHelp =
    "No Chinese (CJK) font was found through fontconfig. Install one, for example:\n"
    "    sudo apt-get install fonts-wqy-microhei";

struct FontBytes;

// A line of wrapped text: a byte range, the break itself (newline or dropped blank) excluded.
struct LineRange {
    std::size_t begin = 0, end = 0;
    bool operator==(const LineRange&) const = default;
};

// Breaks text into lines no wider than maxWidth: explicit "\n" always; with `wrap`, where the
// Unicode line-breaking rules allow (between Chinese characters, after blanks, never inside a
// Latin word or a number), except between a number and its unit and inside a short run of
// Chinese characters (a name). A word wider than a line is broken too. Blanks and closing
// punctuation never start a line; they may overhang instead.
std::vector<LineRange> wrapText(std::string_view text, double maxWidth, bool wrap,
                                const std::function<double(char32_t)>& advance);
// The same for one paragraph (text without line breaks): wrapText breaks each paragraph of
// its text alone, so a paragraph's lines never depend on the others.
std::vector<LineRange> wrapParagraph(std::string_view paragraph, double maxWidth, bool wrap,
                                     const std::function<double(char32_t)>& advance);

// A line in fit mode: the size it is drawn at and its text (ending in "…" when even the
// smallest size is too wide). `advance` gives widths at `size`; it never grows past `size`.
struct FittedLine {
    double size = 0;
    std::string text;
    bool operator==(const FittedLine&) const = default;
};
FittedLine fitLine(std::string_view text, double size, double width,
                   const std::function<double(char32_t)>& advance);
// The text cut to fit maxWidth on one line: whole characters and then "…" when it is wider,
// the text itself when it fits (only the first line of text with line breaks is kept).
std::string ellipsize(std::string_view text, double maxWidth,
                      const std::function<double(char32_t)>& advance);

// One text block to draw.
struct TextDraw {
    std::string_view text;  // committed text followed by any IME composition
    std::size_t compositionStart = std::string_view::npos;  // byte where the composition starts
    bool caret = false;
    TextStyle style;                // colour already through the colour filters
    double x = 0, y = 0;            // top-left of the box, output pixels
    double width = 0, height = 0;   // the box, local units
    double scaleX = 1, scaleY = 1;  // output pixels per local unit
    double alpha = 1;
};

// Draws text through SDL_ttf with three caches, so a frame lays out and rasterises only what
// it has not drawn before: the lines of each paragraph (wrapping depends on nothing else, so a
// report that grows by a paragraph wraps one), a texture per line in its colour, and the
// placement of each whole text. Textures are kept while frames show them; of those no frame
// has shown lately, kKeepBytes at most, the least recently shown dropped first.
class TextRenderer {
  public:
    TextRenderer(SDL_Renderer* renderer, std::optional<FontFile> font);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool hasFont() const { return m_font.has_value(); }
    void draw(const TextDraw& d);
    struct Layout;
    // A text as a frame shows it: its layout and the lines visible.
    struct Shown {
        std::shared_ptr<Layout> layout;
        std::size_t first = 0, last = 0;
    };
    // Where draw() would paint, in output pixels (none when it paints nothing). Counts the
    // text, and the lines of it that would be visible, as shown in the current frame, and
    // tells them in `shown`.
    std::optional<SDL_FRect> extent(const TextDraw& d, Shown* shown = nullptr);
    // The same text shown again in the current frame, unchanged.
    void show(const Shown& shown);
    // A new frame: what extent() and draw() touch from here on is what this frame shows; of
    // the textures that the frames before showed and this one no longer does, the least
    // recently shown go once they take more than kKeepBytes.
    void beginFrame();
    // Drops every texture (after the renderer lost them).
    void clear();

    struct Stats {
        std::uint64_t rendered = 0;   // line textures rasterised
        std::uint64_t laidOut = 0;    // paragraphs broken into lines
        std::uint64_t reused = 0;     // draws that rasterised nothing
        std::size_t entries = 0;      // line textures held
        std::size_t bytes = 0;        // their pixels
        std::size_t layouts = 0;      // placements of whole texts held
        std::size_t layoutBytes = 0;  // their size
        std::size_t paragraphs = 0;   // paragraphs' lines held
    };
    const Stats& stats() const { return m_stats; }

    static constexpr std::size_t kKeepBytes = std::size_t(8) << 20;
    static constexpr std::size_t kMaxBytes = std::size_t(32) << 20;
    static constexpr std::size_t kMaxEntries = 4096;
    static constexpr std::size_t kMaxLayouts = 1024;
    static constexpr std::size_t kMaxLayoutBytes = std::size_t(4) << 20;
    static constexpr std::size_t kMaxParagraphs = 8192;
    static constexpr std::size_t kMaxParagraphBytes = std::size_t(2) << 20;
    static constexpr std::size_t kMaxFonts = 24;

    struct Font;
    struct Texture;
    struct Paragraph;

  private:
    // A text laid out and placed in its box, as drawn.
    struct Placed {
        std::shared_ptr<Layout> layout;
        double k = 1, boxL = 0, boxT = 0, bw = 0, blockY = 0;
        SDL_FRect dst{};
    };
    std::optional<Placed> place(const TextDraw& d);
    Font* font(int px, bool bold);
    std::shared_ptr<Layout> layout(std::string_view text, int px, const TextStyle& style,
                                   double wrapWidth);
    const Paragraph* paragraph(std::string_view text, Font& render, Font& measure, double limit,
                               bool wrap, SDL_Color ink);
    // The texture of line i of a layout, rasterised when it has none.
    Texture* lineTexture(Layout& l, std::size_t i);
    std::shared_ptr<Texture> rasterise(std::string_view line, Font& f, SDL_Color ink,
                                       std::string key);
    void touch(Texture& t);
    // Lines [first, last) of a placed text that meet the rectangle (output pixels).
    std::pair<std::size_t, std::size_t> linesWithin(const Placed& p, const SDL_Rect& r) const;
    void drawComposing(const TextDraw& d, const Placed& p, Uint8 alpha);
    void evict();

    // The text's colour is part of its texture: SDL's software renderer copies a tinted
    // texture several times slower than a plain one.
    SDL_Renderer* m_renderer;
    std::optional<FontFile> m_font;
    std::shared_ptr<const FontBytes> m_bytes;
    std::map<std::pair<int, bool>, std::unique_ptr<Font>> m_fonts;
    std::uint64_t m_fontClock = 0;
    std::uint64_t m_frame = 1;

    std::list<std::shared_ptr<Texture>> m_textures;  // most recently shown first
    std::unordered_map<std::string, std::list<std::shared_ptr<Texture>>::iterator> m_textureIndex;
    std::list<std::shared_ptr<Layout>> m_layouts;  // most recently shown first
    std::unordered_map<std::string_view, std::list<std::shared_ptr<Layout>>::iterator>
        m_layoutIndex;                  // keyed by each layout's own key
    std::list<Paragraph> m_paragraphs;  // most recently used first
    std::unordered_map<std::string_view, std::list<Paragraph>::iterator> m_paragraphIndex;
    std::size_t m_paragraphBytes = 0;
    std::string m_key;  // reused for look-ups
    Stats m_stats;
    bool m_warned = false;
    bool m_rasterised = false;  // during one draw
};

}  // namespace wexo::sdl
