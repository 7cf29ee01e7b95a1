// Paths of the recorded test data under tests/fixtures, and whole files read and written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace wexo::testing {

std::filesystem::path fixturePath(const std::string& relative);
// The bytes of a recorded fixture (empty when it is missing).
std::vector<std::uint8_t> readFixture(const std::string& relative);

// A file's whole bytes (empty when it cannot be read), and a file replaced by these bytes.
std::string readAll(const std::filesystem::path& p);
void writeAll(const std::filesystem::path& p, const std::string& bytes);

}  // namespace wexo::testing
