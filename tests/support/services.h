// The headless driver's recording and scriptable services, as the tests name them.
#pragma once

#include "headless/services.h"

namespace wexo::testing {

using headless::DialogRecord;
using headless::RecordingAds;
using headless::RecordingSound;
using headless::ScriptedNative;

}  // namespace wexo::testing
