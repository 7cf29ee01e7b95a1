// The user's settings file: the server host, its checks, and what a bad file falls back to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/log.h"
#include "platform/user_settings.h"

namespace wexo {
namespace {

// Accepted text comes back with the port written out, 8930 when none was given; refused text gives
// an empty optional. The port cases sit on the edges of the legal range: 0 is refused and so is
// 65536, one above the largest port. An IPv6 address is taken in brackets, which keep its own
// colons apart from the one before the port.
TEST(UserSettings, ServerValuesAreHostAndOptionalPort) {
    struct Case {
        const char* text;
        const char* want;  // nullptr: refused
    } cases[] = {
        {"127.0.0.1", "127.0.0.1:8930"},
        {"127.0.0.1:8080", "127.0.0.1:8080"},
        {"wexo.example.org", "wexo.example.org:8930"},
        {"[::1]", "[::1]:8930"},
        {"[::1]:9000", "[::1]:9000"},
        {"", nullptr},
        {"host:", nullptr},
        {"host:0", nullptr},
        {"host:65536", nullptr},
        {"host:80x", nullptr},
        {"host/path", nullptr},
        {"user@host", nullptr},
        {"http://host", nullptr},
        {"ho st", nullptr},
        {"-host", nullptr},
        {"[::1", nullptr},
        {"[::1]x", nullptr},
        {"[zz]", nullptr},
        {"a:1:2", nullptr},
    };
    for (const auto& c : cases) {
        auto got = normaliseServer(c.text);
        if (c.want) {
            // Stops the test here on a refusal, because the next check dereferences the optional.
            ASSERT_TRUE(got) << c.text;
            EXPECT_EQ(*got, c.want);
        } else {
            EXPECT_FALSE(got) << c.text << " -> " << got.value_or("");
        }
    }
}

TEST(UserSettings, ReadFromTheDataFolderWithTheDefaultForAnythingWrong) {
    // The folder name depends on the test run's seed alone, so a later run can meet the same
    // folder. It is therefore emptied before use as well as removed at the end.
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("wexo_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::vector<std::string> lines;
    // The sink holds a reference to the local list, so the old sink must be back in place before
    // this test returns.
    auto old = setLogSink([&](std::string_view l) { lines.emplace_back(l); });

    // A missing file is an ordinary state: the default comes back and nothing is logged.
    EXPECT_EQ(loadUserSettings(dir).server, "127.0.0.1:8930");  // no file
    EXPECT_TRUE(lines.empty());

    struct Case {
        const char* json;
        const char* want;
        bool logged;
    } cases[] = {
        {R"({"server": "10.0.0.7:9001"})", "10.0.0.7:9001", false},
        {R"({"server": "localhost"})", "localhost:8930", false},
        {R"({})", "127.0.0.1:8930", false},
        {R"({"server": "evil/path?x"})", "127.0.0.1:8930", true},
        {R"({"server": 8930})", "127.0.0.1:8930", true},
        {R"(["server"])", "127.0.0.1:8930", true},
        {R"({"server": )", "127.0.0.1:8930", true},
        {"\xff\xfe", "127.0.0.1:8930", true},
    };
    for (const auto& c : cases) {
        // Cleared per case, so that the log check below judges this load and not an earlier one.
        lines.clear();
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the load reads it.
        std::ofstream(dir / "settings.json", std::ios::binary) << c.json;
        EXPECT_EQ(loadUserSettings(dir).server, c.want) << c.json;
        EXPECT_EQ(!lines.empty(), c.logged) << c.json;
    }
    setLogSink(old);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace wexo
