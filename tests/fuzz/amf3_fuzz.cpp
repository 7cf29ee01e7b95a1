// libFuzzer entry: every input goes to the AMF3 decoder and the AMF0 packet decoder; whatever
// decodes must re-encode to bytes that decode and re-encode to the very same bytes.
//
// Build and run (needs clang):
//   cmake --preset fuzz && cmake --build --preset fuzz
//   mkdir -p build/fuzz/corpus
//   build/fuzz/tests/fuzz/amf3_fuzz -max_total_time=60 build/fuzz/corpus \
//       tests/fixtures/amf/amf3 tests/fixtures/amf/amf0
// The first folder collects new inputs; the fixture folders only seed it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/amf0.h"
#include "platform/amf3.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// Re-encoding may legitimately spend more of the budgets than the input did (each argument of
// a call gets fresh tables, AMF0 has no string references), so read it back without them.
wexo::amf3::Limits relaxed() {
    wexo::amf3::Limits l;
    l.maxTotalItems = SIZE_MAX;
    l.maxTotalStringBytes = SIZE_MAX;
    return l;
}

void fuzzAmf3(std::span<const std::uint8_t> in) {
    auto value = wexo::amf3::decode(in);
    if (!value) return;
    auto once = wexo::amf3::encode(*value);
    auto again = wexo::amf3::decode(once, nullptr, relaxed());
    check(again.has_value());
    check(wexo::amf3::encode(*again) == once);
}

void fuzzPacket(std::span<const std::uint8_t> in) {
    auto packet = wexo::amf0::decodePacket(in);
    if (!packet) return;
    for (bool amf3 : {false, true}) {
        auto once = wexo::amf0::encodePacket(*packet, amf3);
        auto again = wexo::amf0::decodePacket(once, nullptr, relaxed());
        check(again.has_value());
        check(wexo::amf0::encodePacket(*again, amf3) == once);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> in(data, size);
    fuzzAmf3(in);
    fuzzPacket(in);
    // Also as one AMF0 value, which reaches the 0x11 switch without a packet around it.
    if (auto value = wexo::amf0::decodeValue(in))
        check(wexo::amf0::decodeValue(wexo::amf0::encodeValue(*value), nullptr, relaxed())
                  .has_value());
    return 0;
}
