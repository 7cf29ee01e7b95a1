// Paths of the recorded test data under tests/fixtures.
#pragma once

#include <filesystem>
#include <string>

namespace wexo::testing {

std::filesystem::path fixturePath(const std::string& relative);

}  // namespace wexo::testing
