// The slow-client attack of the headless helpers, as the service tests name it.
#pragma once

#include "headless/slow_clients.h"

namespace wexo::testing {

using headless::raiseOpenFileLimit;
using headless::SlowClients;

}  // namespace wexo::testing
