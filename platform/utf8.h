// UTF-8 as the game reads it: one decoder for the text field, the text renderer and the
// service's check of a name.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace wexo::utf8 {

// Length of the well-formed, shortest-form sequence of one scalar value that starts at s[at], or
// 0 when none starts there (a stray or truncated byte, an overlong form, a surrogate, a value
// past U+10FFFF).
std::size_t sequence(std::string_view s, std::size_t at);

struct Char {
    std::size_t at, len;  // its bytes in the text
    char32_t cp;          // U+FFFD for a byte that starts no well-formed sequence
    bool valid;           // false: that byte, alone
};

// The text's characters in order; every byte that starts no well-formed sequence is one invalid
// character of its own.
std::vector<Char> decode(std::string_view s);

// The characters a name or a typed text refuses: C0 controls, DEL, C1 controls and the line and
// paragraph separators. `ch` is one well-formed character.
bool isControl(std::string_view ch);

}  // namespace wexo::utf8
