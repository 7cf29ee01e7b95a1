// AMF3 encoding of values, with a decoder that treats its input as hostile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/value.h"

namespace wexo::amf3 {

// Bounds that keep a decoder from hostile input: nesting, counts and sizes.
struct Limits {
    std::size_t maxDepth = 64;
    std::size_t maxElements = 1u << 20;  // entries of one array or members of one object
    std::size_t maxStringBytes = 16u << 20;
    std::size_t maxTotalItems = 4u << 20;  // values created by one decode
};

// Writes values with one set of reference tables (strings, objects, traits).
class Encoder {
public:
    explicit Encoder(std::vector<std::uint8_t>& out) : m_out(out) {}
    void write(const Value& v);

private:
    std::vector<std::uint8_t>& m_out;
    struct State;
    std::shared_ptr<State> m_state;
};

// Reads values with one set of reference tables; every failure is reported, never thrown.
class Decoder {
public:
    explicit Decoder(std::span<const std::uint8_t> in, Limits limits = {});
    // False on any malformed input; error() then says why. The position is then unspecified.
    bool read(Value& out);
    std::size_t position() const;
    const std::string& error() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

std::vector<std::uint8_t> encode(const Value& v);
// The whole buffer must be exactly one value.
std::optional<Value> decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr,
                            Limits limits = {});

}  // namespace wexo::amf3
