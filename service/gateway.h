// The remoting gateway: one request packet in, one reply packet out.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "service/limits.h"
#include "service/storage.h"

namespace wexo::service {

constexpr std::size_t kMaxRequestBytes = 64 * 1024;
constexpr std::size_t kMaxCallsPerPacket = 16;

struct Reply {
    int status = 200;  // 400 when the body is no request packet at all
    std::vector<std::uint8_t> body;
};

// One line per call for the log: method, outcome and how long it took.
using CallLog = std::function<void(std::string_view line)>;

// False only when no call of the packet can write: no writing method's name appears anywhere
// in its bytes (a target is plain text in a packet). Such a packet never waits for a lock.
bool mayWrite(std::span<const std::uint8_t> request);

// Who sent the packet: each call passes `limits` (when there are any) under this address.
struct Caller {
    std::string address;
    Limiter* limits = nullptr;
};

// Decodes the packet, runs each call of the "wexo2" service and answers each on its response
// URI: "/N/onResult" with the value, or "/N/onStatus" with a fault record. Results go in AMF3
// when the request declared version 3, as a gateway does; faults are always plain AMF0.
// A call the limits refuse is the fault "TooFast" and changes nothing.
// Any input gives a reply; nothing in it can make this throw or crash.
Reply handle(Storage& storage, std::span<const std::uint8_t> request, const CallLog& log = {},
             const Caller& caller = {});

}  // namespace wexo::service
