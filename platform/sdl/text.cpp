// Text through SDL_ttf: font lookup, wrapping, and an LRU cache of rendered text blocks.
#include "platform/sdl/text.h"

#include <fontconfig/fontconfig.h>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/log.h"

namespace wexo::sdl {

bool ensureTtf() {
    static const bool ok = TTF_Init() == 0;
    return ok;
}

// ---------------------------------------------------------------- font lookup

namespace {

bool hasChineseGlyphs(const FontFile& f) {
    SdlPtr<TTF_Font> font(TTF_OpenFontIndex(f.path.c_str(), 16, f.index));
    if (!font) return false;
    for (char32_t c : {U'中', U'战', U'队'})
        if (!TTF_GlyphIsProvided32(font.get(), c)) return false;
    return true;
}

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
                if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &chars) != FcResultMatch ||
                    !FcCharSetHasChar(chars, 0x4E2D))
                    continue;
                if (auto f = fileOf(set->fonts[i])) candidates.push_back(*f);
            }
            FcFontSetDestroy(set);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);

    for (const auto& c : candidates)
        if (hasChineseGlyphs(c)) return c;
    return std::nullopt;
}

const std::optional<FontFile>& cjkFont() {
    static const std::optional<FontFile> font = findCjkFont();
    return font;
}

// ---------------------------------------------------------------- wrapping

namespace {

struct Char {
    std::size_t at, len;
    char32_t cp;
};

std::vector<Char> decode(std::string_view s) {
    std::vector<Char> out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t len = c < 0x80         ? 1
                          : (c >> 5) == 6  ? 2
                          : (c >> 4) == 14 ? 3
                          : (c >> 3) == 30 ? 4
                                           : 0;
        bool ok = len > 0 && i + len <= s.size();
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (std::size_t k = 1; ok && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back({i, 1, U'\uFFFD'});
            ++i;
            continue;
        }
        out.push_back({i, len, cp});
        i += len;
    }
    return out;
}

bool isIdeograph(char32_t c) {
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
    std::vector<bool> out(to - from, false);
    if (to - from < 2) return out;
    static std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createLineInstance(icu::Locale::getChinese(), status));
        if (U_FAILURE(status)) it.reset();
        return it;
    }();
    icu::UnicodeString u;
    std::vector<std::int32_t> unitOf;  // UTF-16 offset of each character
    for (std::size_t i = from; i < to; ++i) {
        unitOf.push_back(u.length());
        u.append(static_cast<UChar32>(cs[i].cp));
    }
    if (iterator) {
        iterator->setText(u);
        std::size_t k = 0;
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
        if (end - k <= kShortRun)
            for (std::size_t m = k + 1; m < end; ++m) out[m] = false;
        k = end;
    }
    return out;
}

}  // namespace

std::vector<LineRange> wrapText(std::string_view text, double maxWidth, bool wrap,
                                const std::function<double(char32_t)>& advance) {
    const auto cs = decode(text);
    const std::size_t n = cs.size();
    auto byteAt = [&](std::size_t i) { return i < n ? cs[i].at : text.size(); };
    std::vector<LineRange> out;
    // A line that ends at a soft break drops the blanks it ends with.
    auto pushTrimmed = [&](std::size_t from, std::size_t to) {
        while (to > from && cs[to - 1].cp == U' ') --to;
        out.push_back({byteAt(from), byteAt(to)});
    };
    auto adv = [&](char32_t c) { return std::max(0.0, advance(c)); };

    std::size_t para = 0;
    while (para <= n) {
        std::size_t end = para;
        while (end < n && cs[end].cp != U'\n' && cs[end].cp != U'\r') ++end;
        if (wrap) {
            const auto may = breakOpportunities(cs, para, end);
            std::size_t lineStart = para;
            double width = 0;
            for (std::size_t i = para; i < end; ++i) {
                const char32_t c = cs[i].cp;
                const double a = adv(c);
                // Blanks and closing signs may hang past the edge; neither starts a line.
                if (i > lineStart && width + a > maxWidth && c != U' ' && !isClosing(c)) {
                    std::size_t at = i;
                    while (at > lineStart && !may[at - para]) --at;
                    if (at == lineStart) at = i;  // one word wider than the line
                    pushTrimmed(lineStart, at);
                    lineStart = at;
                    width = 0;
                    for (std::size_t k = at; k < i; ++k) width += adv(cs[k].cp);
                }
                width += a;
            }
            out.push_back({byteAt(lineStart), byteAt(end)});
        } else {
            out.push_back({byteAt(para), byteAt(end)});
        }
        if (end >= n) break;
        if (cs[end].cp == U'\r' && end + 1 < n && cs[end + 1].cp == U'\n') ++end;
        para = end + 1;
        if (para == n) {
            out.push_back({text.size(), text.size()});
            break;
        }
    }
    return out;
}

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
    if (full <= width || size <= 0) return {size, std::string(text)};
    // Half-unit steps keep the number of text sizes (and font objects) small.
    double s = std::floor(size * width / full * 2) / 2;
    s = std::min(size, std::max(kMinFitSize, s));
    const double scale = s / size;
    if (full * scale <= width) return {s, std::string(text)};
    // Even the smallest size is too wide: cut at that size.
    return {s, ellipsize(text, width, [&](char32_t c) { return adv(c) * scale; })};
}

// ---------------------------------------------------------------- renderer

struct TextRenderer::Font {
    SdlPtr<TTF_Font> font;
    std::unordered_map<char32_t, int> advances;
    std::uint64_t used = 0;
    int px = 0;

    double advance(char32_t c) {
        auto it = advances.find(c);
        if (it != advances.end()) return it->second;
        int minx, maxx, miny, maxy, adv = 0;
        if (TTF_GlyphMetrics32(font.get(), c, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = px / 2;
        advances.emplace(c, adv);
        return adv;
    }
    int width(std::string_view s) const {
        if (s.empty()) return 0;
        int w = 0, h = 0;
        std::string copy(s);
        if (TTF_SizeUTF8(font.get(), copy.c_str(), &w, &h) != 0) return 0;
        return w;
    }
};

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::optional<FontFile> font)
    : m_renderer(renderer), m_font(std::move(font)) {
    if (m_font && !ensureTtf()) m_font.reset();
}

TextRenderer::~TextRenderer() = default;

void TextRenderer::clear() {
    m_index.clear();
    m_lru.clear();
    m_stats.entries = 0;
    m_stats.bytes = 0;
}

TextRenderer::Font* TextRenderer::font(int px, bool bold) {
    auto key = std::make_pair(px, bold);
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        SdlPtr<TTF_Font> f(TTF_OpenFontIndex(m_font->path.c_str(), px, m_font->index));
        if (!f) {
            if (!m_warned) logLine(std::string("text: cannot open font: ") + TTF_GetError());
            m_warned = true;
            return nullptr;
        }
        TTF_SetFontStyle(f.get(), bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        if (m_fonts.size() >= kMaxFonts) {
            auto oldest = std::min_element(
                m_fonts.begin(), m_fonts.end(),
                [](const auto& a, const auto& b) { return a.second->used < b.second->used; });
            m_fonts.erase(oldest);
        }
        auto entry = std::make_unique<Font>();
        entry->font = std::move(f);
        entry->px = px;
        it = m_fonts.emplace(key, std::move(entry)).first;
    }
    it->second->used = ++m_fontClock;
    return it->second.get();
}

namespace {
double alignFactor(Align a) {
    return a == Align::Left ? 0 : a == Align::Center ? 0.5 : 1;
}
double valignFactor(VAlign a) {
    return a == VAlign::Top ? 0 : a == VAlign::Middle ? 0.5 : 1;
}
}  // namespace

TextRenderer::Block* TextRenderer::block(std::string_view text, int px, const TextStyle& style,
                                         double wrapWidth) {
    const SDL_Color ink{style.color.r, style.color.g, style.color.b, 255};
    std::string key;
    key.reserve(text.size() + 64);
    key.append(text);
    key += '\0';
    for (std::int64_t v :
         {std::int64_t(px), std::int64_t(style.bold), std::int64_t(std::llround(wrapWidth * 8)),
          std::int64_t(std::llround(style.size * 8)), std::int64_t(style.align),
          std::int64_t(std::llround(style.lineHeight * 1000)),
          std::int64_t(ink.r << 16 | ink.g << 8 | ink.b)})
        appendKey(key, v);
    if (auto it = m_index.find(key); it != m_index.end()) {
        m_lru.splice(m_lru.begin(), m_lru, it->second);
        if (!m_measuring) ++m_stats.reused;  // a draw served from the cache
        return &*it->second;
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
    const double size = std::max(style.size, 0.5);
    const double limit = wrapWidth * (measure == f ? px : nominalPx) / size;

    Block b;
    b.key = std::move(key);
    b.px = px;
    b.bold = style.bold;
    b.step = std::max(1.0, px * style.lineHeight);
    b.fontHeight = TTF_FontHeight(f->font.get());
    b.ascent = TTF_FontAscent(f->font.get());
    b.top = (b.step - b.fontHeight) / 2;
    auto ranges = wrapText(text, limit, wrapWidth >= 0,
                           [measure](char32_t c) { return measure->advance(c); });
    for (const auto& r : ranges) {
        int w = f->width(text.substr(r.begin, r.end - r.begin));
        b.lines.push_back(Line{r.begin, r.end, 0, w});
        b.texW = std::max(b.texW, w);
    }
    const double af = alignFactor(style.align);
    for (auto& l : b.lines) l.x = static_cast<int>(std::lround(af * (b.texW - l.width)));
    b.texH = static_cast<int>(std::lround((b.lines.size() - 1) * b.step)) + b.fontHeight;
    if (b.texW > 0) b.texture = renderBlock(b, *f, text, ink);
    if (!b.texture) b.texW = 0;
    b.bytes = std::size_t(b.texW) * std::size_t(b.texH) * 4 + b.key.size() + 64;

    ++m_stats.rendered;
    m_stats.bytes += b.bytes;
    m_lru.push_front(std::move(b));
    m_index[m_lru.front().key] = m_lru.begin();
    m_stats.entries = m_lru.size();
    evict();
    return &m_lru.front();
}

SdlPtr<SDL_Texture> TextRenderer::renderBlock(Block& b, Font& f, std::string_view text,
                                              SDL_Color ink) {
    SdlPtr<SDL_Surface> surface(
        SDL_CreateRGBSurfaceWithFormat(0, b.texW, b.texH, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return nullptr;
    // Transparent ink, so blended glyph edges keep their colour.
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, ink.r, ink.g, ink.b, 0));
    for (std::size_t i = 0; i < b.lines.size(); ++i) {
        const auto& l = b.lines[i];
        if (l.end <= l.begin) continue;
        std::string s(text.substr(l.begin, l.end - l.begin));
        SdlPtr<SDL_Surface> line(TTF_RenderUTF8_Blended(f.font.get(), s.c_str(), ink));
        if (!line) continue;
        SDL_SetSurfaceBlendMode(line.get(), SDL_BLENDMODE_BLEND);
        SDL_Rect dst{l.x, static_cast<int>(std::lround(i * b.step)), line->w, line->h};
        SDL_BlitSurface(line.get(), nullptr, surface.get(), &dst);
    }
    SdlPtr<SDL_Texture> tex(SDL_CreateTextureFromSurface(m_renderer, surface.get()));
    if (tex) SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    return tex;
}

void TextRenderer::evict() {
    while (m_lru.size() > 1 && (m_lru.size() > kMaxEntries || m_stats.bytes > kMaxBytes)) {
        m_stats.bytes -= m_lru.back().bytes;
        m_index.erase(m_lru.back().key);
        m_lru.pop_back();
    }
    m_stats.entries = m_lru.size();
}

std::optional<TextRenderer::Placed> TextRenderer::place(const TextDraw& d) {
    if (!m_font) {
        if (!m_warned) logLine("text: no CJK font, text is not drawn");
        m_warned = true;
        return std::nullopt;
    }
    const double s = std::abs(d.scaleY);
    if (s <= 0 || d.scaleX == 0 || d.alpha <= 0) return std::nullopt;
    if (d.style.fit && d.compositionStart >= d.text.size()) {
        // Measured at the text's own size, as wrapping is, so every window shows the same.
        const int nominalPx = std::max(1, static_cast<int>(std::lround(d.style.size)));
        if (Font* measure = font(nominalPx, d.style.bold)) {
            FittedLine fitted = fitLine(d.text, d.style.size, std::max(0.0, d.width),
                                        [measure](char32_t c) { return measure->advance(c); });
            if (fitted.size != d.style.size || fitted.text.size() != d.text.size()) {
                TextDraw shrunk = d;
                shrunk.text = fitted.text;
                shrunk.style.size = fitted.size;
                shrunk.style.fit = false;
                // The placement keeps nothing of the shrunk text but its laid-out block.
                return place(shrunk);
            }
        }
    }
    const int px = static_cast<int>(std::lround(d.style.size * s));
    if (px < 2) return std::nullopt;
    std::string cut;
    std::string_view shown = d.text;
    if (!d.style.wrap && d.style.ellipsis && d.compositionStart >= d.text.size()) {
        // Measured at the text's own size, as lines are, so every window cuts alike.
        const int nominalPx = std::max(1, static_cast<int>(std::lround(d.style.size)));
        if (Font* m = font(nominalPx, d.style.bold)) {
            cut = ellipsize(d.text, d.width, [m](char32_t c) { return m->advance(c); });
            shown = cut;
        }
    }
    Block* b = block(shown, px, d.style, d.style.wrap ? std::max(0.0, d.width) : -1);
    if (!b) return std::nullopt;

    // Text is never mirrored: a negative scale only moves the box.
    Placed p;
    p.b = b;
    p.k = std::abs(d.scaleX) / s;
    p.boxL = d.x + std::min(0.0, d.width * d.scaleX);
    p.boxT = d.y + std::min(0.0, d.height * d.scaleY);
    p.bw = d.width * s;
    const double bh = d.height * s;
    const double content = b->lines.size() * b->step;
    p.blockY = (d.style.tail && content > bh ? 1.0 : valignFactor(d.style.valign)) * (bh - content);
    p.dst = SDL_FRect{float(p.boxL + alignFactor(d.style.align) * (p.bw - b->texW) * p.k),
                      float(std::round(p.boxT + p.blockY + b->top)), float(b->texW * p.k),
                      float(b->texH)};
    if (std::abs(p.k - 1) < 1e-3) p.dst.x = std::round(p.dst.x);
    return p;
}

std::optional<SDL_FRect> TextRenderer::extent(const TextDraw& d) {
    m_measuring = true;
    auto p = place(d);
    m_measuring = false;
    if (!p) return std::nullopt;
    const Block* b = p->b;
    SDL_FRect r = p->dst;
    if (!b->texture) r.w = r.h = 0;
    if (d.caret && !b->lines.empty()) {
        // The caret stands at most one line's height from the block, anywhere along it.
        const double left = std::min<double>(r.x, p->boxL),
                     right = std::max<double>(r.x + r.w, p->boxL + p->bw * p->k) + b->px;
        const double top = std::min<double>(r.y, p->boxT + p->blockY),
                     bottom = std::max<double>(
                         r.y + r.h, p->boxT + p->blockY + b->lines.size() * b->step + b->px);
        r = SDL_FRect{float(left), float(top), float(right - left), float(bottom - top)};
    }
    return r;
}

void TextRenderer::draw(const TextDraw& d) {
    auto placed = place(d);
    if (!placed) return;
    Block* b = placed->b;
    const double k = placed->k, boxL = placed->boxL, boxT = placed->boxT, bw = placed->bw;
    const double blockY = placed->blockY;
    const SDL_FRect dst = placed->dst;

    const Color c = d.style.color;
    const auto alpha = static_cast<Uint8>(std::clamp(std::lround(c.a * d.alpha), 0L, 255L));
    const bool composing = d.compositionStart < d.text.size();
    if (b->texture) {
        SDL_Texture* tex = b->texture.get();
        if (!composing) {
            SDL_SetTextureAlphaMod(tex, alpha);
            SDL_RenderCopyF(m_renderer, tex, nullptr, &dst);
        } else {
            // Committed text in the text colour, the composition lighter and underlined.
            Font* f = font(b->px, b->bold);
            for (std::size_t i = 0; f && i < b->lines.size(); ++i) {
                const auto& l = b->lines[i];
                int rowTop = i == 0 ? 0 : static_cast<int>(std::lround(i * b->step - b->top));
                int rowBottom = i + 1 == b->lines.size()
                                    ? b->texH
                                    : static_cast<int>(std::lround((i + 1) * b->step - b->top));
                rowTop = std::clamp(rowTop, 0, b->texH);
                rowBottom = std::clamp(rowBottom, rowTop, b->texH);
                std::size_t split = std::clamp(d.compositionStart, l.begin, l.end);
                int splitX = l.x + f->width(d.text.substr(l.begin, split - l.begin));
                auto part = [&](int x0, int x1, Uint8 a) {
                    if (x1 <= x0 || rowBottom <= rowTop) return;
                    SDL_Rect src{x0, rowTop, x1 - x0, rowBottom - rowTop};
                    SDL_FRect to{float(dst.x + x0 * k), dst.y + rowTop, float((x1 - x0) * k),
                                 float(rowBottom - rowTop)};
                    SDL_SetTextureAlphaMod(tex, a);
                    SDL_RenderCopyF(m_renderer, tex, &src, &to);
                };
                part(l.x, splitX, alpha);
                part(splitX, l.x + l.width, static_cast<Uint8>(alpha * 0.7));
                if (split < l.end) {
                    float uy = float(dst.y + i * b->step + b->ascent + std::max(1, b->px / 12));
                    SDL_FRect u{float(dst.x + splitX * k), std::round(uy),
                                float((l.x + l.width - splitX) * k),
                                float(std::max(1L, std::lround(b->px / 16.0)))};
                    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
                    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, alpha);
                    SDL_RenderFillRectF(m_renderer, &u);
                }
            }
        }
    }
    if (d.caret && !b->lines.empty()) {
        const auto& last = b->lines.back();
        double cx = b->texture ? dst.x + (last.x + last.width) * k
                               : boxL + alignFactor(d.style.align) * bw * k;
        double lineTop = boxT + blockY + (b->lines.size() - 1) * b->step;
        double ch = b->px * 1.15;
        SDL_FRect caret{float(std::round(cx)), float(std::round(lineTop + (b->step - ch) / 2)),
                        float(std::max(1L, std::lround(b->px / 12.0))), float(std::round(ch))};
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, alpha);
        SDL_RenderFillRectF(m_renderer, &caret);
    }
}

}  // namespace wexo::sdl
