// The headless driver as the tests use it: a step it cannot take fails the running test.
#pragma once

#include <string>

#include "headless/driver.h"
#include "support/services.h"

namespace wexo::testing {

using headless::findPath;
using headless::loadGameArt;
using headless::TempDir;

// Adds a failure of the driver to the running test.
void failTest(const std::string& what);

class Driver : public headless::Driver {
  public:
    // Options that report nowhere of their own fail the running test.
    explicit Driver(Options options);
};

}  // namespace wexo::testing
