// The services in use.
#include "platform/services.h"

namespace wexo {

namespace {
NullAds gNullAds;
NullNative gNullNative;
NullSound gNullSound;
}  // namespace

Services& services() {
    static Services s{&gNullAds, &gNullNative, &gNullSound};
    return s;
}

void installServices(Ads* ads, Native* native, Sound* sound) {
    // Null restores the do-nothing service rather than keeping the current one. Nothing here owns
    // the pointers, so installed objects must outlive their use.
    services() = Services{ads ? ads : &gNullAds, native ? native : &gNullNative,
                          sound ? sound : &gNullSound};
}

}  // namespace wexo
