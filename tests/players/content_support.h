// Helpers the content tests share: card ranges and UTF-8 code points.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace wexo::testing {

// Every card number with a row: 1..131 and 151..156.
inline std::vector<int> rosterKeys() {
    // The numbers 132 to 150 are left out, which leaves 137 keys in rising order.
    std::vector<int> keys;
    for (int c = 1; c <= 131; ++c) keys.push_back(c);
    for (int c = 151; c <= 156; ++c) keys.push_back(c);
    return keys;
}

// The lead byte gives the length and, masked, the top bits; each following byte adds six. For 无
// the bytes E6 97 A0 give length 3, then 6, and end at 0x65E0. The text must be valid UTF-8, as
// the bytes are not checked.
inline std::vector<char32_t> codePoints(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = len == 1 ? b : b & (0x7F >> len);
        // The second condition stops at the end of a text that breaks off inside a character.
        for (int k = 1; k < len && i + static_cast<std::size_t>(k) < s.size(); ++k)
            cp =
                (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

inline std::size_t codePointCount(std::string_view s) {
    return codePoints(s).size();
}

// Covers the main block of Chinese characters; Chinese punctuation such as 。 lies outside it.
inline bool hasChinese(std::string_view s) {
    for (char32_t cp : codePoints(s))
        if (cp >= 0x4E00 && cp <= 0x9FFF) return true;
    return false;
}

}  // namespace wexo::testing
