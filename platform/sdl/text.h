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

// A line of wrapped text: a byte range, the break itself (newline or dropped blank) excluded.
struct LineRange {
    std::size_t begin = 0, end = 0;
    bool operator==(const LineRange&) const = default;
};

// Breaks text into lines no wider than maxWidth: explicit "\n" always; with `wrap`, between
// any two Chinese characters, and at blanks for Latin words (a word wider than a line is
// broken too). Closing punctuation never starts a line; it may overhang instead.
std::vector<LineRange> wrapText(std::string_view text, double maxWidth, bool wrap,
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

class TextRenderer {
  public:
    TextRenderer(SDL_Renderer* renderer, std::optional<FontFile> font);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool hasFont() const { return m_font.has_value(); }
    void draw(const TextDraw& d);
    // Drops every texture (after the renderer lost them).
    void clear();

    struct Stats {
        std::uint64_t rendered = 0;  // blocks laid out and turned into textures
        std::uint64_t reused = 0;    // draws served from the cache
        std::size_t entries = 0;
        std::size_t bytes = 0;
    };
    const Stats& stats() const { return m_stats; }

    static constexpr std::size_t kMaxEntries = 1024;
    static constexpr std::size_t kMaxBytes = std::size_t(48) << 20;
    static constexpr std::size_t kMaxFonts = 24;

  private:
    struct Font;
    struct Line {
        std::size_t begin, end;
        int x, width;  // inside the texture
    };
    struct Block {
        std::string key;
        SdlPtr<SDL_Texture> texture;  // the text in its colour; null when there is nothing to show
        int texW = 0, texH = 0;
        double step = 0;  // line advance
        double top = 0;   // texture top relative to the first line's box
        int fontHeight = 0, ascent = 0;
        int px = 0;
        bool bold = false;
        std::vector<Line> lines;
        std::size_t bytes = 0;
    };

    Font* font(int px, bool bold);
    Block* block(std::string_view text, int px, const TextStyle& style, double wrapWidth);
    SdlPtr<SDL_Texture> renderBlock(Block& b, Font& f, std::string_view text, SDL_Color ink);
    void evict();

    // The text's colour is part of its texture: SDL's software renderer copies a tinted
    // texture several times slower than a plain one.
    SDL_Renderer* m_renderer;
    std::optional<FontFile> m_font;
    std::map<std::pair<int, bool>, std::unique_ptr<Font>> m_fonts;
    std::uint64_t m_fontClock = 0;
    std::list<Block> m_lru;  // most recently used first
    std::unordered_map<std::string, std::list<Block>::iterator> m_index;
    Stats m_stats;
    bool m_warned = false;
};

}  // namespace wexo::sdl
