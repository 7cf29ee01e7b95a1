// Big-endian byte writing and bounds-checked reading shared by the AMF0 and AMF3 codecs.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/value.h"

namespace wexo::amfbytes {

inline void putU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

inline void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

inline void putDouble(std::vector<std::uint8_t>& out, double d) {
    auto bits = std::bit_cast<std::uint64_t>(d);
    for (int shift = 56; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

inline void putBytes(std::vector<std::uint8_t>& out, std::string_view s) {
    out.insert(out.end(), s.begin(), s.end());
}

// A cursor over untrusted bytes: every read checks the bounds first.
struct Reader {
    std::span<const std::uint8_t> in;
    std::size_t pos = 0;

    std::size_t remaining() const { return in.size() - pos; }

    bool u8(std::uint8_t& v) {
        if (remaining() < 1) return false;
        v = in[pos++];
        return true;
    }
    bool u16(std::uint16_t& v) {
        if (remaining() < 2) return false;
        v = static_cast<std::uint16_t>((in[pos] << 8) | in[pos + 1]);
        pos += 2;
        return true;
    }
    bool u32(std::uint32_t& v) {
        if (remaining() < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | in[pos++];
        return true;
    }
    bool f64(double& d) {
        if (remaining() < 8) return false;
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = (bits << 8) | in[pos++];
        d = std::bit_cast<double>(bits);
        return true;
    }
    // A view into the input; valid as long as the input is.
    bool bytes(std::size_t n, std::string_view& out) {
        if (remaining() < n) return false;
        out = std::string_view(reinterpret_cast<const char*>(in.data() + pos), n);
        pos += n;
        return true;
    }
};

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <typename T>
using StringMap = std::unordered_map<std::string, T, StringHash, std::equal_to<>>;

// Wire formats allow a member name twice; a record keeps one field per name, at the first
// position with the last value, as setting the fields one by one would.
inline void mergeDuplicateFields(std::vector<std::pair<std::string, Value>>& fields) {
    const std::size_t n = fields.size();
    if (n < 2) return;
    std::vector<std::size_t> first(n);
    bool duplicates = false;
    if (n <= 12) {
        for (std::size_t i = 0; i < n; ++i) {
            first[i] = i;
            for (std::size_t j = 0; j < i; ++j) {
                if (fields[j].first == fields[i].first) {
                    first[i] = j;
                    duplicates = true;
                    break;
                }
            }
        }
    } else {
        std::unordered_map<std::string_view, std::size_t> seen;
        seen.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            auto [it, fresh] = seen.emplace(fields[i].first, i);
            first[i] = it->second;
            duplicates |= !fresh;
        }
    }
    if (!duplicates) return;
    std::vector<std::pair<std::string, Value>> merged;
    std::vector<std::size_t> slot(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (first[i] == i) {
            slot[i] = merged.size();
            merged.push_back(std::move(fields[i]));
        } else {
            merged[slot[first[i]]].second = std::move(fields[i].second);
        }
    }
    fields = std::move(merged);
}

}  // namespace wexo::amfbytes
