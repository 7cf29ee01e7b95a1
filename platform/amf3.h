// AMF3 encoding of values, with a decoder that treats its input as hostile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/value.h"

namespace wexo::amf3 {

// Bounds that keep a decoder from hostile input: nesting, counts and sizes.
struct Limits {
    std::size_t maxDepth = 64;           // nested lists and records
    std::size_t maxElements = 1u << 20;  // entries of one array or members of one object
    std::size_t maxStringBytes = 16u << 20;
    std::size_t maxTotalItems = 4u << 20;  // values created by one decode
    // String bytes materialised by one decode, references included: a one-byte reference
    // to a long string must not multiply into gigabytes.
    std::size_t maxTotalStringBytes = 64u << 20;
};

// Writes values with one set of reference tables (strings, objects, traits).
// Lists become dense arrays (holes as undefined), anonymous records dynamic objects, and
// records with a class name typed objects whose fields are sealed members. A list or record
// met again (also inside itself) is written as a reference, so cycles terminate.
class Encoder {
  public:
    explicit Encoder(std::vector<std::uint8_t>& out);
    void write(const Value& v);

  private:
    std::vector<std::uint8_t>& m_out;
    struct State;
    std::shared_ptr<State> m_state;
};

// Reads values with one set of reference tables; every failure is reported, never thrown.
// Dates read as their number of milliseconds. An array with named members reads as a record
// (dense entries under "0", "1", ... first, then the named ones). XML, byte arrays, vectors,
// dictionaries and externalizable objects are refused, as is a reference to an object that
// is still being read (a cycle). The input must outlive the decoder.
class Decoder {
  public:
    explicit Decoder(std::span<const std::uint8_t> in, Limits limits = {});
    // False on any malformed input; error() then says why. The position is then unspecified
    // and every later read fails too.
    bool read(Value& out);
    std::size_t position() const;
    const std::string& error() const;
    // What the reads so far have used of the item and string budgets of the limits.
    std::size_t itemsRead() const;
    std::size_t stringBytesRead() const;

  private:
    struct State;
    std::shared_ptr<State> m_state;
};

std::vector<std::uint8_t> encode(const Value& v);
// The whole buffer must be exactly one value.
std::optional<Value> decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr,
                            Limits limits = {});

}  // namespace wexo::amf3
