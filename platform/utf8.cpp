/*
 * Splits byte strings into UTF-8 characters and tells which of those are control characters.
 * decode walks the text from the front, asks sequence at each position how many bytes belong
 * together, and joins their payload bits into a code point. Nothing is kept between calls.
 */
#include "platform/utf8.h"

namespace wexo::utf8 {

std::size_t sequence(std::string_view s, std::size_t at) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(at);
    if (c < 0x80) return 1;
    // C2 is the lowest two-byte lead, since C0 and C1 could only start overlong forms; they and
    // stray continuation bytes 80..BF get 0.
    const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (n == 0 || c > 0xF4 || at + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((byte(at + k) & 0xC0) != 0x80) return 0;
    const unsigned char d = byte(at + 1);
    if (c == 0xE0 && d < 0xA0) return 0;   // overlong
    if (c == 0xED && d >= 0xA0) return 0;  // surrogates
    if (c == 0xF0 && d < 0x90) return 0;   // overlong
    if (c == 0xF4 && d >= 0x90) return 0;  // past U+10FFFF
    return n;
}

std::vector<Char> decode(std::string_view s) {
    std::vector<Char> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = sequence(s, i);
        if (n == 0) {
            out.push_back({i, 1, U'\uFFFD', false});
            // Steps over one byte only, so a cut-off E2 82 at the end becomes two invalid
            // characters.
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(s[i]);
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (std::size_t k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back({i, n, cp, true});
        i += n;
    }
    return out;
}

bool isControl(std::string_view ch) {
    const auto c = static_cast<unsigned char>(ch[0]);
    if (ch.size() == 1) return c < 0x20 || c == 0x7F;
    // C1 controls U+0080..U+009F.
    if (ch.size() == 2 && c == 0xC2) return static_cast<unsigned char>(ch[1]) < 0xA0;
    return ch == "\xE2\x80\xA8" || ch == "\xE2\x80\xA9";
}

}  // namespace wexo::utf8
