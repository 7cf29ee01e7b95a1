// Big-endian byte writing and bounds-checked reading shared by the AMF0 and AMF3 codecs.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/amf3.h"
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

// What a decoder keeps while it reads one untrusted input: the cursor, what it has used of the
// limits' budgets, the objects read so far (for references) and the first error.
struct DecodeState {
    DecodeState(std::string_view format, std::span<const std::uint8_t> bytes, amf3::Limits limits)
        : in{bytes}, limits(limits), format(format) {}

    Reader in;
    amf3::Limits limits;
    std::string_view format;  // "amf0" or "amf3", the errors' prefix
    std::string error;
    std::size_t items = 0;
    std::size_t stringBytes = 0;
    struct Slot {
        Value value;
        bool done = false;  // false while its children are being read
    };
    std::vector<Slot> objects;

    // The first failure is the one reported.
    bool fail(std::string_view what) {
        if (error.empty())
            error = std::string(format) + ": " + std::string(what) + " at byte " +
                    std::to_string(in.pos);
        return false;
    }
    bool truncated() { return fail("input ends inside a value"); }

    // One more value; false past the limit of values.
    bool countValue() {
        if (++items > limits.maxTotalItems) return fail("more values than the limit");
        return true;
    }

    // String bytes materialised, references included.
    bool charge(std::size_t bytes) {
        stringBytes += bytes;
        if (stringBytes > limits.maxTotalStringBytes) return fail("too many string bytes in total");
        return true;
    }

    // A place in the object table for an object whose children are still to be read.
    std::size_t reserveSlot() {
        objects.emplace_back();
        return objects.size() - 1;
    }

    // The finished object at `index`; `unknown` says what an index past the table is. An object
    // still being read cannot be referenced: that would be a cycle.
    bool reference(std::size_t index, Value& out, std::string_view unknown) {
        if (index >= objects.size()) return fail(unknown);
        if (!objects[index].done) return fail("reference to an object still being read");
        out = objects[index].value;
        return true;
    }
};

// FNV-1a: names and short strings are what the codecs hash.
inline std::uint64_t hashBytes(std::string_view s) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return hashBytes(s); }
};
template <typename T>
using StringMap = std::unordered_map<std::string, T, StringHash, std::equal_to<>>;

// Wire formats allow a member name twice; a record keeps one field per name, at the first
// position with the last value, as setting the fields one by one would.
inline void mergeDuplicateFields(std::vector<std::pair<std::string, Value>>& fields) {
    const std::size_t n = fields.size();
    if (n < 2) return;
    bool duplicates = false;
    if (n <= 8) {
        for (std::size_t i = 1; i < n && !duplicates; ++i)
            for (std::size_t j = 0; j < i && !duplicates; ++j)
                duplicates = fields[i].first == fields[j].first;
    } else {
        // Open addressing over field indices (+1, so 0 is empty); saves run this per record.
        std::size_t size = 16;
        while (size < 2 * n) size *= 2;
        std::uint32_t onStack[128];
        std::vector<std::uint32_t> onHeap;
        std::uint32_t* table = onStack;
        if (size > std::size(onStack)) {
            onHeap.resize(size);
            table = onHeap.data();
        }
        std::fill(table, table + size, 0u);
        for (std::size_t i = 0; i < n && !duplicates; ++i) {
            std::size_t slot = hashBytes(fields[i].first) & (size - 1);
            while (table[slot] != 0 && !duplicates) {
                duplicates = fields[table[slot] - 1].first == fields[i].first;
                slot = (slot + 1) & (size - 1);
            }
            table[slot] = static_cast<std::uint32_t>(i + 1);
        }
    }
    if (!duplicates) return;
    // Rare: rebuild with a map from name to position.
    std::unordered_map<std::string_view, std::size_t> position;
    std::vector<std::pair<std::string, Value>> merged;
    std::vector<std::size_t> target(n);
    for (std::size_t i = 0; i < n; ++i)
        target[i] = position.emplace(fields[i].first, i).first->second;
    std::vector<std::size_t> slot(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (target[i] == i) {
            slot[i] = merged.size();
            merged.push_back(std::move(fields[i]));
        } else {
            merged[slot[target[i]]].second = std::move(fields[i].second);
        }
    }
    fields = std::move(merged);
}

}  // namespace wexo::amfbytes
