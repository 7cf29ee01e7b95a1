// The headless driver as the tests use it.
#include "support/driver.h"

#include <gtest/gtest.h>

namespace wexo::testing {

namespace {
Driver::Options failingTheTest(Driver::Options options) {
    if (!options.fail) options.fail = failTest;
    return options;
}
}  // namespace

void failTest(const std::string& what) {
    ADD_FAILURE() << what;
}

Driver::Driver(Options options) : headless::Driver(failingTheTest(std::move(options))) {}

}  // namespace wexo::testing
