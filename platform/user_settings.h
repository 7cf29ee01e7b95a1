// The settings a user may change: an optional settings.json in the per-user data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace wexo {

struct UserSettings {
    // The remote service's host[:port], as it goes after "http://" in a gateway URL.
    std::string server = defaultServer();

    static std::string defaultServer();
};

// A sound "server" value: a host name, an IPv4 address or a bracketed IPv6 address, then an
// optional port 1..65535; the port is filled in with the service's default when missing.
// Anything else (paths, user names, spaces, bad ports) gives nullopt.
std::optional<std::string> normaliseServer(std::string_view text);

// Reads settings.json of `folder`. No file gives the defaults; a file that cannot be read or
// parsed, or a bad value, is logged and gives the default for what is wrong.
UserSettings loadUserSettings(const std::filesystem::path& folder);

// The settings in use: the defaults until the app (or a test) sets them.
const UserSettings& userSettings();
void setUserSettings(UserSettings settings);

}  // namespace wexo
