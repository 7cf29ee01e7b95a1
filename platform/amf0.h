// AMF0 values and the AMF remoting packet (the body of a remoting HTTP request or reply).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/amf3.h"
#include "platform/value.h"

namespace wexo::amf0 {

// The same bounds as AMF3; they cover the whole packet, switched AMF3 values included.
using Limits = amf3::Limits;

struct Header {
    std::string name;
    bool mustUnderstand = false;
    Value value;
};

struct Message {
    std::string target;    // "Service.method" in a request, "/1/onResult" in a reply
    std::string response;  // "/1" in a request, "null" in a reply
    Value body;
};

struct Packet {
    std::uint16_t version = 3;  // 3 asks a gateway to answer in AMF3
    std::vector<Header> headers;
    std::vector<Message> messages;
};

// Writes one value in AMF0; with amf3, as the 0x11 switch followed by AMF3.
void writeValue(std::vector<std::uint8_t>& out, const Value& v, bool amf3 = false);
std::vector<std::uint8_t> encodeValue(const Value& v, bool amf3 = false);
// The whole buffer must be exactly one AMF0 value (which may switch to AMF3).
std::optional<Value> decodeValue(std::span<const std::uint8_t> bytes, std::string* error = nullptr,
                                 Limits limits = {});

// A list body goes as an AMF0 strict array (the arguments of a call); with amf3Bodies each
// of its entries, and any other body, is switched to AMF3 with fresh tables. Header values
// are plain AMF0. Lengths are written exactly.
std::vector<std::uint8_t> encodePacket(const Packet& packet, bool amf3Bodies);
// Every byte is untrusted: any malformed, truncated or oversized input gives nullopt and a
// reason. A known message length must match its body exactly; 0xFFFFFFFF means unknown.
std::optional<Packet> decodePacket(std::span<const std::uint8_t> bytes,
                                   std::string* error = nullptr, Limits limits = {});

}  // namespace wexo::amf0
