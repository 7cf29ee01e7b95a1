// Paths of the recorded test data.
#include "support/fixtures.h"

namespace wexo::testing {

std::filesystem::path fixturePath(const std::string& relative) {
    return std::filesystem::path(WEXO_TEST_FIXTURES) / relative;
}

}  // namespace wexo::testing
