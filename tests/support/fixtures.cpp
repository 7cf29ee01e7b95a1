// Paths of the recorded test data, and whole files.
#include "support/fixtures.h"

#include <fstream>
#include <iterator>

namespace wexo::testing {

// Resolves fixture names against the compile-time root WEXO_TEST_FIXTURES, and moves whole files
// in binary mode so that line endings and zero bytes come through unchanged.
std::filesystem::path fixturePath(const std::string& relative) {
    return std::filesystem::path(WEXO_TEST_FIXTURES) / relative;
}

std::vector<std::uint8_t> readFixture(const std::string& relative) {
    std::ifstream f(fixturePath(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::filesystem::path& p, const std::string& bytes) {
    // Truncation drops the old contents, so shorter bytes leave no tail of a longer file.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace wexo::testing
