// Reading and checking the user's settings file.
#include "platform/user_settings.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "platform/log.h"
#include "platform/settings.h"

namespace wexo {

// Turns an optional JSON file into a UserSettings and holds the one instance that the process
// reads. A server value from the file goes through normaliseServer, so an accepted one carries an
// explicit port, while a rejected one leaves the default the struct was built with. Loading only
// returns a value; it takes effect once setUserSettings stores it, and userSettings then hands it
// out by reference.
std::string UserSettings::defaultServer() {
    return std::string(settings::kDefaultServiceHost) + ":" +
           std::to_string(settings::kDefaultServicePort);
}

namespace {

bool hostNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.';
}

bool ipv6Char(char c) {
    return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || (c >= '0' && c <= '9') || c == ':' ||
           c == '.';
}

}  // namespace

std::optional<std::string> normaliseServer(std::string_view text) {
    if (text.empty() || text.size() > 260) return std::nullopt;
    std::string_view host, port;
    if (text.front() == '[') {
        const auto close = text.find(']');
        // At least two characters must stand between the brackets: "[::]" has its ']' at index 3
        // and passes, "[:]" has it at 2 and fails.
        if (close == std::string_view::npos || close < 3) return std::nullopt;
        host = text.substr(0, close + 1);
        for (char c : host.substr(1, host.size() - 2))
            if (!ipv6Char(c)) return std::nullopt;
        std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return std::nullopt;
            port = rest.substr(1);
            if (port.empty()) return std::nullopt;
        }
    } else {
        // Splitting at the first colon leaves an unbracketed "::1" with an empty host and "a:b:80"
        // with the port "b:80", so both are refused below.
        const auto colon = text.find(':');
        host = text.substr(0, colon);
        if (colon != std::string_view::npos) {
            port = text.substr(colon + 1);
            if (port.empty()) return std::nullopt;
        }
        if (host.empty() || host.size() > 253 || host.front() == '-' || host.front() == '.')
            return std::nullopt;
        for (char c : host)
            if (!hostNameChar(c)) return std::nullopt;
    }
    int p = settings::kDefaultServicePort;
    if (!port.empty()) {
        // Five digits keep p at 99999 or less, so it cannot overflow before the range check;
        // "00080" becomes 80.
        if (port.size() > 5) return std::nullopt;
        p = 0;
        for (char c : port) {
            if (c < '0' || c > '9') return std::nullopt;
            p = p * 10 + (c - '0');
        }
        if (p < 1 || p > 65535) return std::nullopt;
    }
    return std::string(host) + ":" + std::to_string(p);
}

UserSettings loadUserSettings(const std::filesystem::path& folder) {
    UserSettings out;
    const auto path = folder / settings::kUserSettingsFile;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return out;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    if (!in || text.str().size() > 64 * 1024) {
        logLine("settings: cannot read " + path.string() + ", using the defaults");
        return out;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // test catches.
    auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        logLine("settings: " + path.string() + " is not a JSON object, using the defaults");
        return out;
    }
    if (auto it = json.find("server"); it != json.end()) {
        auto server = it->is_string() ? normaliseServer(it->get<std::string>()) : std::nullopt;
        if (server)
            out.server = *server;
        else
            logLine("settings: \"server\" must be host[:port], using " + out.server);
    }
    return out;
}

namespace {
UserSettings& current() {
    static UserSettings s;
    return s;
}
}  // namespace

const UserSettings& userSettings() {
    return current();
}

// Assigns into the existing object, so references obtained earlier from userSettings see the new
// values.
void setUserSettings(UserSettings settings) {
    current() = std::move(settings);
}

}  // namespace wexo
