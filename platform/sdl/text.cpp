// Text through SDL_ttf: font lookup, wrapping, and the caches of lines, textures and placements.
#include "platform/sdl/text.h"

#include <fontconfig/fontconfig.h>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/log.h"
#include "platform/utf8.h"

namespace wexo::sdl {

// Turns a text and its style into placed lines and draws them through SDL_ttf, one texture per
// line unless text is being composed. draw and extent both start at place, which picks the pixel
// size and shortens text that must fit; layout then breaks the paragraphs, and rasterise makes
// line textures. Paragraphs, layouts and textures sit in lists with the latest used in front,
// indexed by keys of raw bytes. beginFrame raises the frame number by which evict tells recent
// textures from old ones, so it belongs before a frame's draws.
bool ensureTtf() {
    static const bool ok = TTF_Init() == 0;
    return ok;
}

// ---------------------------------------------------------------- font lookup

namespace {

// Opens the face itself instead of relying on fontconfig's word: all three sample characters need
// a glyph, and a file that can't be opened counts as having none.
bool hasChineseGlyphs(const FontFile& f) {
    SdlPtr<TTF_Font> font(TTF_OpenFontIndex(f.path.c_str(), 16, f.index));
    if (!font) return false;
    for (char32_t c : {U'中', U'战', U'队'})
        if (!TTF_GlyphIsProvided32(font.get(), c)) return false;
    return true;
}

// The string fontconfig returns belongs to the pattern, so the path is copied into the FontFile
// before the caller destroys the pattern. index stays 0 when the pattern names none; in a
// collection it selects the face.
std::optional<FontFile> fileOf(FcPattern* p) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
    int index = 0;
    FcPatternGetInteger(p, FC_INDEX, 0, &index);
    return FontFile{reinterpret_cast<const char*>(file), index};
}

}  // namespace

std::optional<FontFile> findCjkFont() {
    if (!ensureTtf()) return std::nullopt;
    // A configuration of our own, freed at the end, so fontconfig keeps nothing behind.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return std::nullopt;
    std::vector<FontFile> candidates;
    if (FcPattern* pattern =
            FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn"))) {
        // Both substitutions have to run before matching: the first applies the configuration's
        // rules, the second fills in defaults for what the pattern leaves open.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            if (auto f = fileOf(match)) candidates.push_back(*f);
            FcPatternDestroy(match);
        }
        // The best match may be a Latin face when no CJK font is configured for zh-cn; look
        // through the sorted list for one that covers Chinese.
        if (FcFontSet* set = FcFontSort(config, pattern, FcFalse, nullptr, &result)) {
            for (int i = 0; i < set->nfont; ++i) {
                FcCharSet* chars = nullptr;
                // fontconfig's own coverage data is a cheap first filter. A face that passes for
                // this one character must still pass hasChineseGlyphs below.
                if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &chars) != FcResultMatch ||
                    !FcCharSetHasChar(chars, 0x4E2D))
                    continue;
                if (auto f = fileOf(set->fonts[i])) candidates.push_back(*f);
            }
            FcFontSetDestroy(set);
        }
        FcPatternDestroy(pattern);
    }
    // The candidates hold copies of their paths, so the configuration can go before any of the
    // files is opened.
    FcConfigDestroy(config);

    // The list runs from the best match down, so the first face that passes wins and the files
    // after it are not opened.
    for (const auto& c : candidates)
        if (hasChineseGlyphs(c)) return c;
    return std::nullopt;
}

const std::optional<FontFile>& cjkFont() {
    // Looked up once per process. A failed lookup is remembered as well, so a font installed later
    // is found only after a restart.
    static const std::optional<FontFile> font = findCjkFont();
    return font;
}

// ---------------------------------------------------------------- wrapping

namespace {

using utf8::Char;
using utf8::decode;

bool isIdeograph(char32_t c) {
    // These ranges leave out signs such as 、 and 。 and the full-width digits, so any of those ends
    // a run of Chinese characters in breakOpportunities.
    return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

bool isDigit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'０' && c <= U'９');
}

// A run of at most this many Chinese characters between other signs is a name or a word
// ("焰尾灵狐", "万元") and is never split; a longer run breaks between any two characters.
constexpr std::size_t kShortRun = 5;

// Signs that must not begin a line.
bool isClosing(char32_t c) {
    // wrapLines lets these signs hang past the edge instead of moving them to the next line, so a
    // line can be wider than its limit by the signs it ends with.
    switch (c) {
        case U',':
        case U'.':
        case U'!':
        case U'?':
        case U';':
        case U':':
        case U')':
        case U']':
        case U'}':
        case U'%':
        case U'、':
        case U'。':
        case U'，':
        case U'．':
        case U'！':
        case U'？':
        case U'；':
        case U'：':
        case U'）':
        case U'》':
        case U'〉':
        case U'」':
        case U'』':
        case U'】':
        case U'”':
        case U'’':
        case U'…':
        case U'％':
            return true;
        default:
            return false;
    }
}

}  // namespace

namespace {

// Where a line may break before each character of one paragraph (no hard breaks in it): the
// Unicode line-breaking rules (ICU), with two rules of ours on top: a number keeps the unit
// after it ("30万元"), and a short run of Chinese characters stays whole.
std::vector<bool> breakOpportunities(const std::vector<Char>& cs, std::size_t from,
                                     std::size_t to) {
    // out[k] speaks of a break before character from + k. out[0] stays false on every path, since
    // the start of the paragraph is not a break, and a paragraph of one character has none at all.
    std::vector<bool> out(to - from, false);
    if (to - from < 2) return out;
    // Making an iterator is costly, so one is made on first use and kept. setText replaces the
    // text of the call before, which makes it shared state: this function is for one thread at a
    // time.
    static std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createLineInstance(icu::Locale::getChinese(), status));
        // A failed start leaves the pointer null for the rest of the process, and the simpler rule
        // below takes over.
        if (U_FAILURE(status)) it.reset();
        return it;
    }();
    icu::UnicodeString u;
    std::vector<std::int32_t> unitOf;  // UTF-16 offset of each character
    for (std::size_t i = from; i < to; ++i) {
        // ICU counts in UTF-16 units, and a character above 0xFFFF takes two. For "A", a character
        // at 0x20000 and "B" the offsets are 0, 1 and 3, so ICU's boundary at 3 leads back to
        // character 2.
        unitOf.push_back(u.length());
        u.append(static_cast<UChar32>(cs[i].cp));
    }
    if (iterator) {
        iterator->setText(u);
        std::size_t k = 0;
        // Boundaries and offsets both rise, so k only moves forward and one pass matches them. The
        // boundary at the end of the text runs k off the list and marks nothing.
        for (std::int32_t b = iterator->first(); b != icu::BreakIterator::DONE;
             b = iterator->next()) {
            while (k < unitOf.size() && unitOf[k] < b) ++k;
            if (k < unitOf.size() && unitOf[k] == b && k > 0) out[k] = true;
        }
    } else {
        // Without ICU's data: between any two characters but inside Latin words.
        for (std::size_t k = 1; k < out.size(); ++k)
            out[k] = !(cs[from + k - 1].cp > 0x20 && cs[from + k - 1].cp < 0x7F &&
                       cs[from + k].cp > 0x20 && cs[from + k].cp < 0x7F);
    }
    // This pass and the next only take breaks away, so their order makes no difference. Here one
    // pair is judged at a time: in "30万元" the break before 万 goes, while keeping 元 with 万 is left
    // to the run rule.
    for (std::size_t k = 1; k < out.size(); ++k) {
        const char32_t prev = cs[from + k - 1].cp, cur = cs[from + k].cp;
        if (isDigit(prev) && (isIdeograph(cur) || cur == U'%' || cur == U'％')) out[k] = false;
    }
    for (std::size_t k = 0; k < out.size();) {
        if (!isIdeograph(cs[from + k].cp)) {
            ++k;
            continue;
        }
        std::size_t end = k;
        while (end < out.size() && isIdeograph(cs[from + end].cp)) ++end;
        // Starts at k + 1, so the break before the run's first character stays as it was. A run of
        // four at 2 to 5 loses the breaks at 3, 4 and 5; a run of six is left alone.
        if (end - k <= kShortRun)
            for (std::size_t m = k + 1; m < end; ++m) out[m] = false;
        k = end;
    }
    return out;
}

}  // namespace

namespace {

// The lines of one paragraph, characters [para, end) of `cs` (no hard break inside), appended
// to `out` as byte ranges of the text.
template <class Advance>
void wrapLines(const std::vector<Char>& cs, std::size_t para, std::size_t end, std::size_t textSize,
               double maxWidth, bool wrap, const Advance& advance, std::vector<LineRange>& out) {
    const std::size_t n = cs.size();
    // A line's end is exclusive and may be n, where there is no character to ask, so the size of
    // the text stands in.
    auto byteAt = [&](std::size_t i) { return i < n ? cs[i].at : textSize; };
    // A line that ends at a soft break drops the blanks it ends with.
    auto pushTrimmed = [&](std::size_t from, std::size_t to) {
        while (to > from && cs[to - 1].cp == U' ') --to;
        out.push_back({byteAt(from), byteAt(to)});
    };
    // A negative advance counts as zero: otherwise width could shrink along the line and let in
    // characters that don't fit.
    auto adv = [&](char32_t c) { return std::max(0.0, advance(c)); };
    if (!wrap) {
        out.push_back({byteAt(para), byteAt(end)});
        return;
    }
    // The flags are counted from the paragraph's start, hence at - para when they are read.
    const auto may = breakOpportunities(cs, para, end);
    std::size_t lineStart = para;
    double width = 0;
    for (std::size_t i = para; i < end; ++i) {
        const char32_t c = cs[i].cp;
        const double a = adv(c);
        // Blanks and closing signs may hang past the edge; neither starts a line.
        if (i > lineStart && width + a > maxWidth && c != U' ' && !isClosing(c)) {
            // Goes back to the last allowed break. With a limit of 40 and advances of 10, "ab
            // cdef" overflows at d (index 4); the walk stops at c (index 3), "ab" is pushed
            // without its blank, and c and d go on to the next line. The test i > lineStart above
            // gives each line at least one character, so the loop moves on even when a single one
            // is wider than the limit.
            std::size_t at = i;
            while (at > lineStart && !may[at - para]) --at;
            if (at == lineStart) at = i;  // one word wider than the line
            pushTrimmed(lineStart, at);
            lineStart = at;
            width = 0;
            // The characters from the break up to i were measured for the old line but now stand
            // on the new one, so their advances are summed again before c is added.
            for (std::size_t k = at; k < i; ++k) width += adv(cs[k].cp);
        }
        width += a;
    }
    // The last line keeps its trailing blanks. It is pushed for an empty paragraph too, so every
    // paragraph has at least one line.
    out.push_back({byteAt(lineStart), byteAt(end)});
}

// Calls `paragraph(begin, end)` with the byte range of each paragraph of the text, and
// `trailing()` when it ends in a line break (an empty last line).
template <class Paragraph, class Trailing>
void forEachParagraph(std::string_view text, const Paragraph& paragraph, const Trailing& trailing) {
    std::size_t para = 0;
    const std::size_t n = text.size();
    // With <= rather than <, an empty text still gives one empty paragraph, which layout counts on
    // to have a line.
    while (para <= n) {
        std::size_t end = para;
        while (end < n && text[end] != '\n' && text[end] != '\r') ++end;
        paragraph(para, end);
        if (end >= n) break;
        // A "\r\n" pair is one break: in "a\r\nb" end moves from 1 to 2 and the next paragraph
        // starts at 3. A lone '\r' or '\n' is a break as well.
        if (text[end] == '\r' && end + 1 < n && text[end + 1] == '\n') ++end;
        para = end + 1;
        // For "a\n" the paragraph (0, 1) is followed by trailing() rather than by an empty
        // paragraph, so the caller adds that last line itself.
        if (para == n) {
            trailing();
            break;
        }
    }
}

}  // namespace

// The ranges count from the start of the paragraph given, which must hold no line break. wrapText
// and layout add the paragraph's place in the whole text, so a cached paragraph serves wherever
// the same words stand.
std::vector<LineRange> wrapParagraph(std::string_view paragraph, double maxWidth, bool wrap,
                                     const std::function<double(char32_t)>& advance) {
    const auto cs = decode(paragraph);
    std::vector<LineRange> out;
    wrapLines(cs, 0, cs.size(), paragraph.size(), maxWidth, wrap, advance, out);
    return out;
}

std::vector<LineRange> wrapText(std::string_view text, double maxWidth, bool wrap,
                                const std::function<double(char32_t)>& advance) {
    std::vector<LineRange> out;
    forEachParagraph(
        text,
        [&](std::size_t begin, std::size_t end) {
            for (const auto& r :
                 wrapParagraph(text.substr(begin, end - begin), maxWidth, wrap, advance))
                out.push_back({begin + r.begin, begin + r.end});
        },
        [&] {
            out.push_back({text.size(), text.size()});
        });
    return out;
}

// Works on the first line: a hard break ends the text, and a first line that fits is returned
// without "…" whatever follows it. Advances and maxWidth must be in the same unit.
std::string ellipsize(std::string_view text, double maxWidth,
                      const std::function<double(char32_t)>& advance) {
    const auto cs = decode(text);
    auto adv = [&](char32_t c) { return std::max(0.0, advance(c)); };
    std::size_t end = cs.size();
    double width = 0;
    for (std::size_t i = 0; i < cs.size(); ++i) {
        if (cs[i].cp == U'\n' || cs[i].cp == U'\r') {
            end = i;
            break;
        }
        width += adv(cs[i].cp);
    }
    auto byteAt = [&](std::size_t i) { return i < cs.size() ? cs[i].at : text.size(); };
    if (width <= maxWidth) return std::string(text.substr(0, byteAt(end)));
    // With maxWidth 50 and advances of 10, "abcdefg" leaves room for 40, so the result is "abcd…",
    // exactly 50 wide. In a box narrower than the "…" room is negative, no character is kept and
    // the "…" stands alone.
    const double room = maxWidth - adv(U'…');
    std::size_t keep = 0;
    for (double w = 0; keep < end && w + adv(cs[keep].cp) <= room; ++keep) w += adv(cs[keep].cp);
    while (keep > 0 && cs[keep - 1].cp == U' ') --keep;  // no blank before the "…"
    return std::string(text.substr(0, byteAt(keep))) + "…";
}

FittedLine fitLine(std::string_view text, double size, double width,
                   const std::function<double(char32_t)>& advance) {
    const auto cs = decode(text);
    auto adv = [&](char32_t c) { return std::max(0.0, advance(c)); };
    double full = 0;
    for (const auto& c : cs) full += adv(c.cp);
    // Also guards the divisions below: size is a divisor, and so is full, which can't be 0 past
    // this point as long as width is not negative.
    if (full <= width || size <= 0) return {size, std::string(text)};
    // Half-unit steps keep the number of text sizes (and font objects) small.
    double s = std::floor(size * width / full * 2) / 2;
    // A text 150 wide at size 20 in a box of 100 would need 13.33, which was rounded down to 13.
    // The smallest size may lift that again, but the outer min keeps a text that was asked for
    // even smaller at its own size.
    s = std::min(size, std::max(kMinFitSize, s));
    const double scale = s / size;
    // Widths are taken as proportional to the size. As s was rounded down, this fails only when
    // the smallest size lifted it.
    if (full * scale <= width) return {s, std::string(text)};
    // Even the smallest size is too wide: cut at that size.
    return {s, ellipsize(text, width, [&](char32_t c) { return adv(c) * scale; })};
}

// ---------------------------------------------------------------- renderer

// The font file's bytes, mapped once per process and shared by every size opened from it:
// FreeType then reads glyphs from memory instead of seeking in the file.
struct FontBytes {
    // Points into the mapping or into copy, whichever holds the file. The fonts read through it
    // for as long as they are open, so this object has to outlive them.
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    void* mapped = nullptr;
    std::vector<unsigned char> copy;  // when the file can't be mapped
    ~FontBytes() {
        if (mapped) munmap(mapped, size);
    }
};

namespace {

std::shared_ptr<const FontBytes> loadFontBytes(const std::filesystem::path& path) {
    static std::mutex guard;
    // Weak pointers, so the table keeps no file in memory by itself: once the last user is gone,
    // the next call loads the file again. The lock is held through the loading, so two threads
    // can't both load the same path.
    static std::map<std::filesystem::path, std::weak_ptr<const FontBytes>> loaded;
    std::lock_guard<std::mutex> lock(guard);
    if (auto known = loaded[path].lock()) return known;
    auto bytes = std::make_shared<FontBytes>();
    if (int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        struct stat st {};
        if (fstat(fd, &st) == 0 && st.st_size > 0) {
            void* m = mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (m != MAP_FAILED) {
                // The mapping outlives the descriptor, which is closed below. size must stay what
                // was mapped, since the destructor unmaps by it.
                bytes->mapped = m;
                bytes->size = std::size_t(st.st_size);
                bytes->data = static_cast<const unsigned char*>(m);
            }
        }
        ::close(fd);
    }
    if (!bytes->data) {
        std::size_t size = 0;
        // The bytes are copied so that SDL's own buffer can be freed here; copy then goes with the
        // FontBytes.
        if (void* all = SDL_LoadFile(path.c_str(), &size)) {
            bytes->copy.assign(static_cast<unsigned char*>(all),
                               static_cast<unsigned char*>(all) + size);
            SDL_free(all);
            bytes->size = size;
            bytes->data = bytes->copy.data();
        }
    }
    if (!bytes->data) return nullptr;
    loaded[path] = bytes;
    return bytes;
}

// Puts the exact bits into the key: two values that differ in the last place get separate entries,
// unlike the rounded numbers in layout's key.
void appendDouble(std::string& key, double v) {
    std::int64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    appendKey(key, bits);
}

// The share of the free space that goes before the content: of 100 free pixels, 0, 50 or 100.
double alignFactor(Align a) {
    return a == Align::Left ? 0 : a == Align::Center ? 0.5 : 1;
}
double valignFactor(VAlign a) {
    return a == VAlign::Top ? 0 : a == VAlign::Middle ? 0.5 : 1;
}

}  // namespace

// One open size and weight with the advances measured so far. font() hands out raw pointers to it,
// and opening another size can evict it, so a pointer has to be fetched again after other sizes
// were asked for.
struct TextRenderer::Font {
    SdlPtr<TTF_Font> font;
    std::unordered_map<char32_t, int> advances;
    std::uint64_t used = 0;
    int px = 0;
    bool bold = false;

    double advance(char32_t c) {
        auto it = advances.find(c);
        if (it != advances.end()) return it->second;
        int minx, maxx, miny, maxy, adv = 0;
        if (TTF_GlyphMetrics32(font.get(), c, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = px / 2;
        advances.emplace(c, adv);
        return adv;
    }
    // Measures the string as SDL_ttf sets it, so kerning can make it differ from the sum of the
    // advances. The copy supplies the ending zero byte that a string_view lacks. Gives 0 on
    // failure.
    int width(std::string_view s) const {
        if (s.empty()) return 0;
        int w = 0, h = 0;
        std::string copy(s);
        if (TTF_SizeUTF8(font.get(), copy.c_str(), &w, &h) != 0) return 0;
        return w;
    }
};

// One line of text in one colour and size.
struct TextRenderer::Texture {
    std::string key;
    SdlPtr<SDL_Texture> texture;  // null: nothing to show
    int w = 0, h = 0;
    std::size_t bytes = 0;
    std::uint64_t frame = 0;  // the last frame that showed it
    // Its own place in m_textures, so that it can be moved to the front without a search. Valid
    // only while held is true.
    std::list<std::shared_ptr<Texture>>::iterator at;
    bool held = false;  // in the cache
};

// The lines of one paragraph at one size and width: byte ranges inside it, with their widths.
struct TextRenderer::Paragraph {
    std::string key;
    struct Line {
        std::size_t begin, end;
        int width;
    };
    std::vector<Line> lines;
    std::size_t bytes = 0;
};

// A whole text laid out: its lines inside the box the texture of a block of them would have.
struct TextRenderer::Layout {
    std::string key;  // the text, then what else decides the layout
    // The text is stored once, as the beginning of key; this says where it ends.
    std::size_t textSize = 0;
    int px = 0;
    bool bold = false;
    SDL_Color ink{};
    double step = 0;  // line advance
    double top = 0;   // top of the block relative to the first line's box
    int fontHeight = 0, ascent = 0;
    int texW = 0, texH = 0;  // the block; texW 0 when it shows nothing
    struct Line {
        std::size_t begin, end;
        int x, width;  // inside the block
        // A shortcut into the texture cache that doesn't own: eviction frees the texture, and
        // lineTexture finds or makes it again.
        std::weak_ptr<Texture> texture;
    };
    std::vector<Line> lines;
    std::size_t bytes = 0;
    std::uint64_t frame = 0;
    std::list<std::shared_ptr<Layout>>::iterator at;
    bool held = false;

    std::string_view text() const { return std::string_view(key).substr(0, textSize); }
    std::string_view line(std::size_t i) const {
        return text().substr(lines[i].begin, lines[i].end - lines[i].begin);
    }
    // Rounded from the product, not added up row by row, so a fractional step doesn't drift: at
    // 22.5 the rows start at 0, 23, 45 and 68.
    int rowTop(std::size_t i) const { return static_cast<int>(std::lround(i * step)); }
};

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::optional<FontFile> font)
    : m_renderer(renderer), m_font(std::move(font)) {
    // Without SDL_ttf there is no font either; place() then returns nothing, which keeps font()
    // from reading an empty m_font. A null m_bytes, though, is allowed: font() opens the path
    // instead.
    if (m_font && !ensureTtf()) m_font.reset();
    if (m_font) m_bytes = loadFontBytes(m_font->path);
}

TextRenderer::~TextRenderer() = default;

void TextRenderer::clear() {
    // held is cleared before the lists go, because a layout can live on in a Shown: show() must
    // see that its list position is gone. Fonts and paragraphs stay, as they hold sizes and byte
    // ranges but nothing made by the renderer.
    for (auto& t : m_textures) t->held = false;
    m_textureIndex.clear();
    m_textures.clear();
    for (auto& l : m_layouts) l->held = false;
    m_layoutIndex.clear();
    m_layouts.clear();
    m_stats.entries = m_stats.bytes = m_stats.layouts = m_stats.layoutBytes = 0;
}

void TextRenderer::beginFrame() {
    // The number rises before evicting: when it becomes 8, textures of frame 7 still count as
    // shown and those of frame 6 don't.
    ++m_frame;
    evict();
}

TextRenderer::Font* TextRenderer::font(int px, bool bold) {
    auto key = std::make_pair(px, bold);
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        SdlPtr<TTF_Font> f;
        if (m_bytes) {
            // Every size reads the one copy of the file in memory.
            SDL_RWops* rw = SDL_RWFromConstMem(m_bytes->data, static_cast<int>(m_bytes->size));
            // The 1 hands rw to SDL_ttf, which closes it with the font or when opening fails. That
            // doesn't free the bytes behind it.
            if (rw) f.reset(TTF_OpenFontIndexRW(rw, 1, px, m_font->index));
        } else {
            f.reset(TTF_OpenFontIndex(m_font->path.c_str(), px, m_font->index));
        }
        if (!f) {
            // place() uses the same flag, so font trouble is logged once per renderer and not on
            // every draw.
            if (!m_warned) logLine(std::string("text: cannot open font: ") + TTF_GetError());
            m_warned = true;
            return nullptr;
        }
        TTF_SetFontStyle(f.get(), bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        // The new font is not in the map yet, so it can't be the one thrown out. Any pointer still
        // held to the evicted font is dead from here on.
        if (m_fonts.size() >= kMaxFonts) {
            auto oldest = std::min_element(
                m_fonts.begin(), m_fonts.end(),
                [](const auto& a, const auto& b) { return a.second->used < b.second->used; });
            m_fonts.erase(oldest);
        }
        auto entry = std::make_unique<Font>();
        entry->font = std::move(f);
        entry->px = px;
        entry->bold = bold;
        it = m_fonts.emplace(key, std::move(entry)).first;
    }
    // A clock of uses, not of frames, so fonts used within the same frame are ordered too.
    it->second->used = ++m_fontClock;
    return it->second.get();
}

void TextRenderer::touch(Texture& t) {
    t.frame = m_frame;
    // Moving the node keeps t.at valid. The list thus stays ordered by last use, which evict()
    // relies on when it stops at the first recent texture from the back.
    if (t.held) m_textures.splice(m_textures.begin(), m_textures, t.at);
}

// Puts an entry in the cache even when drawing the glyphs failed, so a bad line is not tried again
// on each draw. The key must not be in the index yet: emplace would keep the old entry, so callers
// look there first.
std::shared_ptr<TextRenderer::Texture> TextRenderer::rasterise(std::string_view line, Font& f,
                                                               SDL_Color ink, std::string key) {
    auto t = std::make_shared<Texture>();
    t->key = std::move(key);
    if (!line.empty()) {
        std::string s(line);
        SdlPtr<SDL_Surface> glyphs(TTF_RenderUTF8_Blended(f.font.get(), s.c_str(), ink));
        // Blended onto transparent ink, as a block of lines is: SDL's blending of the glyph
        // edges is what the screens have always shown.
        SdlPtr<SDL_Surface> surface;
        if (glyphs)
            surface.reset(SDL_CreateRGBSurfaceWithFormat(0, glyphs->w, glyphs->h, 32,
                                                         SDL_PIXELFORMAT_ARGB8888));
        if (surface) {
            SDL_FillRect(surface.get(), nullptr,
                         SDL_MapRGBA(surface->format, ink.r, ink.g, ink.b, 0));
            SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(glyphs.get(), nullptr, surface.get(), nullptr);
            t->texture.reset(SDL_CreateTextureFromSurface(m_renderer, surface.get()));
            if (t->texture) SDL_SetTextureBlendMode(t->texture.get(), SDL_BLENDMODE_BLEND);
            t->w = surface->w;
            t->h = surface->h;
        } else {
            // No picture, but the measured width still lets the layout leave room for the line.
            t->w = f.width(line);
        }
    }
    // An estimate for the cache limits: four bytes a pixel, the key and a flat extra. The same
    // number is subtracted on eviction, so it must not change afterwards.
    t->bytes = std::size_t(t->w) * std::size_t(t->h) * 4 + t->key.size() + 96;
    t->frame = m_frame;
    ++m_stats.rendered;
    m_rasterised = true;
    m_textures.push_front(t);
    t->at = m_textures.begin();
    t->held = true;
    m_textureIndex.emplace(t->key, t->at);
    m_stats.bytes += t->bytes;
    m_stats.entries = m_textures.size();
    // evict() leaves at least one texture, and this one is in front, so it is still held when
    // returned.
    evict();
    return t;
}

namespace {
// Size, weight and colour decide the picture, so they follow the line after a zero byte. Opacity
// is not part of it: it is set as alpha modulation when drawing, so a fade uses the same texture.
void textureKey(std::string& key, std::string_view line, int px, bool bold, SDL_Color ink) {
    key.assign(line);
    key += '\0';
    appendKey(key, px);
    appendKey(key, bold);
    appendKey(key, std::int64_t(ink.r) << 16 | std::int64_t(ink.g) << 8 | ink.b);
}
}  // namespace

// ink is not in the key: it picks which line textures are made or found, while the widths are
// shared by all colours. The pointer is good until a later call evicts the entry, so layout copies
// the lines at once.
const TextRenderer::Paragraph* TextRenderer::paragraph(std::string_view text, Font& render,
                                                       Font& measure, double limit, bool wrap,
                                                       SDL_Color ink) {
    std::string key(text);
    key += '\0';
    appendKey(key, render.px);
    appendKey(key, measure.px);
    appendKey(key, render.bold);
    appendKey(key, wrap);
    // Without wrapping the width has no effect, so it counts as 0 and the paragraph is found again
    // at any box width.
    appendDouble(key, wrap ? limit : 0);
    if (auto it = m_paragraphIndex.find(key); it != m_paragraphIndex.end()) {
        m_paragraphs.splice(m_paragraphs.begin(), m_paragraphs, it->second);
        return &*it->second;
    }
    Paragraph p;
    p.key = std::move(key);
    std::string lineKey;
    for (const auto& r :
         wrapParagraph(text, limit, wrap, [&measure](char32_t c) { return measure.advance(c); })) {
        const std::string_view line = text.substr(r.begin, r.end - r.begin);
        int width = 0;
        if (!line.empty()) {
            // The line's texture gives its width: it is shaped once, to be drawn.
            textureKey(lineKey, line, render.px, render.bold, ink);
            if (auto it = m_textureIndex.find(lineKey); it != m_textureIndex.end())
                width = (*it->second)->w;
            else
                width = rasterise(line, render, ink, lineKey)->w;
        }
        p.lines.push_back({r.begin, r.end, width});
    }
    ++m_stats.laidOut;
    p.bytes = p.key.size() + p.lines.size() * sizeof(Paragraph::Line) + 96;
    m_paragraphBytes += p.bytes;
    m_paragraphs.push_front(std::move(p));
    m_paragraphIndex.emplace(m_paragraphs.front().key, m_paragraphs.begin());
    // The newest stays: the caller reads it.
    while (m_paragraphs.size() > 1 &&
           (m_paragraphs.size() > kMaxParagraphs || m_paragraphBytes > kMaxParagraphBytes)) {
        m_paragraphBytes -= m_paragraphs.back().bytes;
        // The index entry goes first, while the paragraph that holds the key still exists.
        m_paragraphIndex.erase(m_paragraphs.back().key);
        m_paragraphs.pop_back();
    }
    m_stats.paragraphs = m_paragraphs.size();
    return &m_paragraphs.front();
}

std::shared_ptr<TextRenderer::Layout> TextRenderer::layout(std::string_view text, int px,
                                                           const TextStyle& style,
                                                           double wrapWidth) {
    const SDL_Color ink{style.color.r, style.color.g, style.color.b, 255};
    std::string& key = m_key;
    key.assign(text);
    key += '\0';
    // Widths and sizes are rounded to eighths and the line height to thousandths, so tiny
    // differences share a layout. An unwrapped text has width -1, which no wrapped one can have.
    // Position, vertical alignment and opacity are left out, as place() and draw() apply them
    // later.
    for (std::int64_t v :
         {std::int64_t(px), std::int64_t(style.bold), std::int64_t(std::llround(wrapWidth * 8)),
          std::int64_t(std::llround(style.size * 8)), std::int64_t(style.align),
          std::int64_t(std::llround(style.lineHeight * 1000)),
          std::int64_t(ink.r << 16 | ink.g << 8 | ink.b)})
        appendKey(key, v);
    if (auto it = m_layoutIndex.find(key); it != m_layoutIndex.end()) {
        auto l = *it->second;
        m_layouts.splice(m_layouts.begin(), m_layouts, it->second);
        l->frame = m_frame;
        return l;
    }
    Font* f = font(px, style.bold);
    if (!f) return nullptr;
    // Lines break where they would at the text's own size, so a window of any size shows the
    // same lines as the stage at 1280x720 (hinting makes advances not quite proportional).
    const int nominalPx = std::max(1, static_cast<int>(std::lround(style.size)));
    Font* measure = wrapWidth >= 0 && nominalPx != px ? font(nominalPx, style.bold) : f;
    if (!measure) measure = f;
    f = font(px, style.bold);  // opening the other size may have evicted this one
    if (!f) return nullptr;
    if (measure != f && !font(nominalPx, style.bold)) measure = f;
    const double size = std::max(style.size, 0.5);
    // The wrap width in pixels of the measuring font. For 200 units at size 20 drawn at 30 pixels
    // it is 200 when measured at 20, and 300 when the drawn font has to do the measuring.
    const double limit = wrapWidth * (measure == f ? px : nominalPx) / size;

    auto l = std::make_shared<Layout>();
    l->key = key;
    l->textSize = text.size();
    l->px = px;
    l->bold = style.bold;
    l->ink = ink;
    l->step = std::max(1.0, px * style.lineHeight);
    l->fontHeight = TTF_FontHeight(f->font.get());
    l->ascent = TTF_FontAscent(f->font.get());
    // Centres the font's height in the line advance: 30 and 24 give 3. It turns negative when the
    // lines stand closer than the font is high.
    l->top = (l->step - l->fontHeight) / 2;
    forEachParagraph(
        text,
        [&](std::size_t begin, std::size_t end) {
            const Paragraph* p = paragraph(text.substr(begin, end - begin), *f, *measure, limit,
                                           wrapWidth >= 0, ink);
            for (const auto& r : p->lines) {
                l->lines.push_back(Layout::Line{begin + r.begin, begin + r.end, 0, r.width, {}});
                l->texW = std::max(l->texW, r.width);
            }
        },
        [&] {
            // An empty last line adds a row to the height, and a caret after a final line break
            // stands on it.
            l->lines.push_back(Layout::Line{text.size(), text.size(), 0, 0, {}});
        });
    const double af = alignFactor(style.align);
    // Needs the final texW, hence a second loop. Centred lines of 60 and 100 get x 20 and 0.
    for (auto& line : l->lines) line.x = static_cast<int>(std::lround(af * (l->texW - line.width)));
    // The last row's top plus one font height: three lines with a step of 30 and a height of 24
    // make 84, not 90. There is at least one line, so size() - 1 can't wrap around.
    l->texH = static_cast<int>(std::lround((l->lines.size() - 1) * l->step)) + l->fontHeight;
    l->bytes = l->key.size() + l->lines.size() * sizeof(Layout::Line) + 160;
    l->frame = m_frame;
    m_layouts.push_front(l);
    l->at = m_layouts.begin();
    l->held = true;
    m_layoutIndex.emplace(l->key, l->at);
    m_stats.layoutBytes += l->bytes;
    m_stats.layouts = m_layouts.size();
    evict();
    return l;
}

// Tries the line's own link, then the index, then draws the line anew. The raw pointer lasts until
// the next eviction or clear(), so a caller uses it before asking for another line.
TextRenderer::Texture* TextRenderer::lineTexture(Layout& l, std::size_t i) {
    auto& line = l.lines[i];
    if (auto t = line.texture.lock(); t && t->held) {
        touch(*t);
        return t.get();
    }
    if (line.end <= line.begin) return nullptr;
    // m_key is scratch space shared with layout(), which has copied its own key into the layout by
    // now.
    textureKey(m_key, l.line(i), l.px, l.bold, l.ink);
    if (auto it = m_textureIndex.find(m_key); it != m_textureIndex.end()) {
        line.texture = *it->second;
        touch(**it->second);
        return it->second->get();
    }
    Font* f = font(l.px, l.bold);
    if (!f) return nullptr;
    auto t = rasterise(l.line(i), *f, l.ink, m_key);
    line.texture = t;
    // The cache owns the texture too, and as the newest entry it outlived the eviction in
    // rasterise, so the pointer stays good when t goes.
    return t.get();
}

void TextRenderer::evict() {
    // The textures no frame showed lately go first, oldest first; past the hard bounds any
    // but the newest.
    const std::uint64_t shown = m_frame > 1 ? m_frame - 1 : 0;
    // The sum starts at the least recently used end and stops at the first texture shown lately.
    // In frame 10 that means frame 9 or 10, so textures last used in frame 8 or before are added
    // up.
    std::size_t unshown = 0;
    for (auto it = m_textures.rbegin(); it != m_textures.rend() && (*it)->frame < shown; ++it)
        unshown += (*it)->bytes;
    // held and the index are put right before pop_back, which may free the texture together with
    // its key.
    auto dropTexture = [this] {
        auto& t = m_textures.back();
        t->held = false;
        m_stats.bytes -= t->bytes;
        m_textureIndex.erase(t->key);
        m_textures.pop_back();
    };
    // Old textures may stay while they take no more than kKeepBytes together. The hard bounds
    // below drop even textures of the current frame, which are drawn anew when next needed.
    while (m_textures.size() > 1 && unshown > kKeepBytes && m_textures.back()->frame < shown) {
        unshown -= m_textures.back()->bytes;
        dropTexture();
    }
    while (m_textures.size() > 1 && (m_textures.size() > kMaxEntries || m_stats.bytes > kMaxBytes))
        dropTexture();
    m_stats.entries = m_textures.size();

    // Dropping a layout frees none of its textures, which have a cache of their own. A Shown that
    // still refers to the layout keeps it alive outside the list.
    auto dropLayout = [this] {
        auto& l = m_layouts.back();
        l->held = false;
        m_stats.layoutBytes -= l->bytes;
        m_layoutIndex.erase(l->key);
        m_layouts.pop_back();
    };
    while (m_layouts.size() > 1 &&
           (m_layouts.size() > kMaxLayouts || m_stats.layoutBytes > kMaxLayoutBytes))
        dropLayout();
    m_stats.layouts = m_layouts.size();
}

std::optional<TextRenderer::Placed> TextRenderer::place(const TextDraw& d) {
    if (!m_font) {
        if (!m_warned) logLine("text: no CJK font, text is not drawn");
        m_warned = true;
        return std::nullopt;
    }
    const double s = std::abs(d.scaleY);
    // Besides skipping what can't be seen, this keeps s from being 0, as it divides the horizontal
    // stretch below.
    if (s <= 0 || d.scaleX == 0 || d.alpha <= 0) return std::nullopt;
    // compositionStart is a byte offset into the text, and at or past its end nothing is being
    // composed. Composing text is neither fitted nor cut, because drawComposing uses that offset
    // on the lines of the layout.
    const bool composing = d.compositionStart < d.text.size();
    TextStyle style = d.style;
    std::string cut;
    std::string_view shown = d.text;
    int px = static_cast<int>(std::lround(style.size * s));
    // Measured with the font as it is drawn, so the text fits its box at every window scale
    // (hinting makes a small size relatively wider or narrower than the stage's).
    auto advancesAt = [this, &style](int atPx) -> std::function<double(char32_t)> {
        Font* f = font(atPx, style.bold);
        // An empty function tests as false, so a size that can't be opened skips the fitting or
        // cutting that needs it.
        if (!f) return {};
        return [f](char32_t c) { return f->advance(c); };
    };
    if (style.fit && !composing) {
        // The size first as at the stage's scale, in half units (few sizes, few fonts).
        const int nominalPx = std::max(1, static_cast<int>(std::lround(style.size)));
        if (auto nominal = advancesAt(nominalPx)) {
            FittedLine fitted = fitLine(d.text, style.size, std::max(0.0, d.width), nominal);
            cut = std::move(fitted.text);
            style.size = fitted.size;
            px = static_cast<int>(std::lround(style.size * s));
            // Then smaller pixel sizes while the drawn line is wider than its box, down to the
            // smallest size at this scale; still too wide, it is cut there.
            const double room = std::max(0.0, d.width) * s;
            // The small term keeps a product that falls just under a whole number by
            // floating-point error from being floored one pixel too low.
            const int minPx = std::max(2, static_cast<int>(std::floor(kMinFitSize * s + 1e-9)));
            auto drawnWidth = [&](int atPx) {
                auto adv = advancesAt(atPx);
                double w = 0;
                // With no font at this size the width stays 0, which ends the shrinking.
                if (adv)
                    for (const auto& c : decode(cut)) w += std::max(0.0, adv(c.cp));
                return w;
            };
            while (px > minPx && drawnWidth(px) > room) --px;
            if (drawnWidth(px) > room)
                if (auto adv = advancesAt(px)) cut = ellipsize(cut, room, adv);
            style.fit = false;
            shown = cut;
        }
    }
    if (px < 2) return std::nullopt;
    if (!style.wrap && style.ellipsis && !composing) {
        if (auto adv = advancesAt(px)) {
            cut = ellipsize(std::string(shown), std::max(0.0, d.width) * s, adv);
            // shown may have viewed the old contents of cut, so it is pointed at the new ones.
            shown = cut;
        }
    }
    // -1 turns wrapping off; a box of width 0 still wraps.
    auto l = layout(shown, px, style, style.wrap ? std::max(0.0, d.width) : -1);
    if (!l) return std::nullopt;

    // Text is never mirrored: a negative scale only moves the box.
    Placed p;
    p.layout = l;
    // The pixel size follows scaleY, so only the width needs stretching: scales of 3 and 2 give
    // 1.5.
    p.k = std::abs(d.scaleX) / s;
    // A negative scale puts the box on the other side of the anchor: with scaleX -1 and a width of
    // 100 its left edge is at x - 100.
    p.boxL = d.x + std::min(0.0, d.width * d.scaleX);
    p.boxT = d.y + std::min(0.0, d.height * d.scaleY);
    // In font pixels, before the stretch: a width of 100 at scales 3 and 2 gives 200, and times k
    // that is the 300 seen on the output.
    p.bw = d.width * s;
    const double bh = d.height * s;
    const double content = l->lines.size() * l->step;
    // A tail text taller than its box is set against the bottom, so its first lines run out at the
    // top: a box of 100 with 160 of content gives -60.
    p.blockY = (style.tail && content > bh ? 1.0 : valignFactor(style.valign)) * (bh - content);
    p.dst = SDL_FRect{float(p.boxL + alignFactor(style.align) * (p.bw - l->texW) * p.k),
                      float(std::round(p.boxT + p.blockY + l->top)), float(l->texW * p.k),
                      float(l->texH)};
    // Unstretched lines are copied pixel for pixel, and a whole left edge keeps their glyphs
    // sharp.
    if (std::abs(p.k - 1) < 1e-3) p.dst.x = std::round(p.dst.x);
    return p;
}

std::pair<std::size_t, std::size_t> TextRenderer::linesWithin(const Placed& p,
                                                              const SDL_Rect& r) const {
    const Layout& l = *p.layout;
    std::size_t first = l.lines.size(), last = 0;
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
        const double top = p.dst.y + l.rowTop(i);
        const double bottom = top + std::min(l.fontHeight, l.texH - l.rowTop(i));
        // A line that merely touches the rectangle's edge does not count.
        if (bottom <= r.y || top >= r.y + r.h) continue;
        first = std::min(first, i);
        last = i + 1;
    }
    // A half-open range of lines; {0, 0} means none is inside.
    return first < last ? std::pair{first, last} : std::pair<std::size_t, std::size_t>{0, 0};
}

// Places the text just as draw does and gives the box it would paint in, marking the lines as
// shown so that evict() treats them as recent. This can already make line textures, since
// paragraph() takes the widths from them.
std::optional<SDL_FRect> TextRenderer::extent(const TextDraw& d, Shown* shown) {
    auto p = place(d);
    if (!p) return std::nullopt;
    const Layout& l = *p->layout;
    // The lines this frame shows: for a log, those inside its box.
    SDL_Rect box{int(std::floor(p->boxL)), int(std::floor(p->boxT)),
                 int(std::ceil(p->bw * p->k)) + 1,
                 int(std::ceil(std::abs(d.height * d.scaleY))) + 1};
    auto [first, last] = d.style.tail ? linesWithin(*p, box)
                                      : std::pair<std::size_t, std::size_t>{0, l.lines.size()};
    Shown seen{p->layout, first, last};
    show(seen);
    if (shown) *shown = std::move(seen);
    SDL_FRect r = p->dst;
    // With no visible text the box is empty, unless the caret widens it below.
    if (l.texW <= 0) r.w = r.h = 0;
    if (d.caret && !l.lines.empty()) {
        // The caret stands at most one line's height from the block, anywhere along it.
        const double left = std::min<double>(r.x, p->boxL),
                     right = std::max<double>(r.x + r.w, p->boxL + p->bw * p->k) + l.px;
        const double top = std::min<double>(r.y, p->boxT + p->blockY),
                     bottom = std::max<double>(
                         r.y + r.h, p->boxT + p->blockY + l.lines.size() * l.step + l.px);
        r = SDL_FRect{float(left), float(top), float(right - left), float(bottom - top)};
    }
    return r;
}

// Keeps a text seen earlier fresh in the caches without placing it again. A layout that has left
// the cache is not moved, since its list position is no longer valid.
void TextRenderer::show(const Shown& shown) {
    Layout* l = shown.layout.get();
    if (!l) return;
    l->frame = m_frame;
    if (l->held) m_layouts.splice(m_layouts.begin(), m_layouts, l->at);
    for (std::size_t i = shown.first; i < shown.last && i < l->lines.size(); ++i)
        if (auto t = l->lines[i].texture.lock(); t && t->held) touch(*t);
}

void TextRenderer::drawComposing(const TextDraw& d, const Placed& p, Uint8 alpha) {
    // Committed text in the text colour, the composition lighter and underlined: drawn from a
    // block of its own (a field being typed in is short and changes with every key).
    const Layout& l = *p.layout;
    Font* f = font(l.px, l.bold);
    if (!f || l.texW <= 0) return;
    SdlPtr<SDL_Surface> surface(
        SDL_CreateRGBSurfaceWithFormat(0, l.texW, l.texH, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return;
    // Transparent ink, so blended glyph edges keep their colour.
    SDL_FillRect(surface.get(), nullptr,
                 SDL_MapRGBA(surface->format, l.ink.r, l.ink.g, l.ink.b, 0));
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
        const auto& line = l.lines[i];
        if (line.end <= line.begin) continue;
        std::string s(l.line(i));
        SdlPtr<SDL_Surface> part(TTF_RenderUTF8_Blended(f->font.get(), s.c_str(), l.ink));
        if (!part) continue;
        SDL_SetSurfaceBlendMode(part.get(), SDL_BLENDMODE_BLEND);
        SDL_Rect to{line.x, l.rowTop(i), part->w, part->h};
        SDL_BlitSurface(part.get(), nullptr, surface.get(), &to);
    }
    SdlPtr<SDL_Texture> block(SDL_CreateTextureFromSurface(m_renderer, surface.get()));
    if (!block) return;
    SDL_SetTextureBlendMode(block.get(), SDL_BLENDMODE_BLEND);
    SDL_Texture* tex = block.get();
    const Color c = d.style.color;
    const SDL_FRect dst = p.dst;
    const double k = p.k;
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
        const auto& line = l.lines[i];
        // The block is divided between the lines, so no pixel is copied twice: with a step of 30
        // and a top of 3 the first row ends at 27 and the second starts there. The first row
        // begins at 0 and the last one ends at texH.
        int rowTop = i == 0 ? 0 : static_cast<int>(std::lround(i * l.step - l.top));
        int rowBottom = i + 1 == l.lines.size()
                            ? l.texH
                            : static_cast<int>(std::lround((i + 1) * l.step - l.top));
        rowTop = std::clamp(rowTop, 0, l.texH);
        rowBottom = std::clamp(rowBottom, rowTop, l.texH);
        // Clamping handles all lines alike: those before the composition split at their end, those
        // after it at their beginning. For lines at 0 to 10 and 10 to 18 and a composition from
        // 12, the splits are 10 and 12.
        std::size_t split = std::clamp(d.compositionStart, line.begin, line.end);
        int splitX = line.x + f->width(d.text.substr(line.begin, split - line.begin));
        auto part = [&](int x0, int x1, Uint8 a) {
            if (x1 <= x0 || rowBottom <= rowTop) return;
            SDL_Rect src{x0, rowTop, x1 - x0, rowBottom - rowTop};
            SDL_FRect to{float(dst.x + x0 * k), dst.y + rowTop, float((x1 - x0) * k),
                         float(rowBottom - rowTop)};
            SDL_SetTextureAlphaMod(tex, a);
            SDL_RenderCopyF(m_renderer, tex, &src, &to);
        };
        part(line.x, splitX, alpha);
        part(splitX, line.x + line.width, static_cast<Uint8>(alpha * 0.7));
        if (split < line.end) {
            // dst.y already contains l.top, so adding the ascent gives the baseline. At 24 pixels
            // the underline starts 2 below it and is 2 thick.
            float uy = float(dst.y + i * l.step + l.ascent + std::max(1, l.px / 12));
            SDL_FRect u{float(dst.x + splitX * k), std::round(uy),
                        float((line.x + line.width - splitX) * k),
                        float(std::max(1L, std::lround(l.px / 16.0)))};
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, alpha);
            SDL_RenderFillRectF(m_renderer, &u);
        }
    }
}

void TextRenderer::draw(const TextDraw& d) {
    // Reset before placing, because layout can make textures as well as the loop below. The text
    // counts as reused when neither did.
    m_rasterised = false;
    auto placed = place(d);
    if (!placed) return;
    const Placed& p = *placed;
    Layout& l = *p.layout;
    const double k = p.k;

    const Color c = d.style.color;
    const auto alpha = static_cast<Uint8>(std::clamp(std::lround(c.a * d.alpha), 0L, 255L));
    if (d.compositionStart < d.text.size()) {
        drawComposing(d, p, alpha);
    } else if (l.texW > 0) {
        // Line by line, only those inside the rectangle being painted: a long log draws the
        // few lines its box shows.
        SDL_Rect clip{};
        // Without a clip SDL reports an empty rectangle, which would leave out all lines, so the
        // whole output stands in for it.
        if (!SDL_RenderIsClipEnabled(m_renderer)) {
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(m_renderer, &w, &h);
            clip = SDL_Rect{0, 0, w, h};
        } else {
            SDL_RenderGetClipRect(m_renderer, &clip);
        }
        auto [first, last] = linesWithin(p, clip);
        for (std::size_t i = first; i < last; ++i) {
            Texture* t = lineTexture(l, i);
            if (!t || !t->texture) continue;
            const auto& line = l.lines[i];
            const int y = l.rowTop(i);
            // Cut to the block, as lines were inside its texture.
            const int w = std::min(t->w, l.texW - line.x), h = std::min(t->h, l.texH - y);
            if (w <= 0 || h <= 0) continue;
            SDL_Rect src{0, 0, w, h};
            // k stretches x and width but not y and height, as the font was opened at the right
            // pixel height.
            SDL_FRect to{float(p.dst.x + line.x * k), p.dst.y + y, float(w * k), float(h)};
            SDL_SetTextureAlphaMod(t->texture.get(), alpha);
            SDL_RenderCopyF(m_renderer, t->texture.get(), &src, &to);
        }
    }
    if (d.caret && !l.lines.empty()) {
        // The caret follows the last line. When the text shows nothing it stands where the
        // alignment would put an empty line in the box.
        const auto& lastLine = l.lines.back();
        double cx = l.texW > 0 ? p.dst.x + (lastLine.x + lastLine.width) * k
                               : p.boxL + alignFactor(d.style.align) * p.bw * k;
        double lineTop = p.boxT + p.blockY + (l.lines.size() - 1) * l.step;
        // Taller than the font size and centred in the line: at 20 pixels with a step of 30 it is
        // 23 high and starts 3.5 below the line's top, before rounding.
        double ch = l.px * 1.15;
        SDL_FRect caret{float(std::round(cx)), float(std::round(lineTop + (l.step - ch) / 2)),
                        float(std::max(1L, std::lround(l.px / 12.0))), float(std::round(ch))};
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, alpha);
        SDL_RenderFillRectF(m_renderer, &caret);
    }
    if (!m_rasterised) ++m_stats.reused;
}

}  // namespace wexo::sdl
