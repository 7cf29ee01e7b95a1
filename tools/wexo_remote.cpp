// wexo_remote: one call to the remote service through the game's own client, printed as JSON.
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data.h"
#include "platform/remoting.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "platform/user_settings.h"
#include "screens/online/protocol.h"

using namespace wexo;
using nlohmann::json;

namespace {

// Turns the command line into one remoting call, runs the frame loop until that call is settled
// and prints the outcome as JSON. The callbacks only fill in the output and the exit status; they
// are served while main waits on the network and steps the runtime. This text is a printf format
// with a single %s for the default server, so a literal percent sign in it would have to be
// doubled.
constexpr const char* kUsage =
    R"(usage: wexo_remote [--server HOST[:PORT]] [--path PATH] [--timeout S] METHOD [ARGS...]

Calls METHOD of the "wexo2" service (or SERVICE.METHOD as given) and prints the answer as
{"result": ...} or the fault as {"fault": {...}}. Each ARG is read as JSON when it is JSON
(7, 22.5, null, true, [1,2], "text") and as a text otherwise.

  --server   host[:port] of the service (default %s)
  --path     gateway path (default //amfphp/gateway.php; /amfphp/gateway.php for uploads)
  --timeout  seconds to wait for the answer (default 20)

Exit status: 0 answer, 1 fault, 2 bad command line.
)";

// An argument that is JSON is read as JSON, anything else as a text.
Value parseArg(const std::string& text) {
    // A failed parse is the normal way to recognise plain text, so the error is swallowed: 7
    // becomes a number, while hello stays a text.
    try {
        return parseDataJson(text, "argument");
    } catch (const DataError&) {
        return Value(text);
    }
}

// Returns 2 so that callers can write return usage(...). The help option passes an empty problem,
// ignores that value and exits with 0.
int usage(const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "wexo_remote: %s\n", problem.c_str());
    std::fprintf(stderr, kUsage, UserSettings::defaultServer().c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string server = UserSettings::defaultServer();
    std::string path;
    double timeout = 20;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Takes the next word as the option's value and moves i past it; at the end of the line it
        // returns false and leaves out unchanged.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            usage("");
            return 0;
        }
        if (a == "--server") {
            if (!value(v)) return usage("--server needs HOST[:PORT]");
            auto s = normaliseServer(v);
            if (!s) return usage("not a host[:port]: " + v);
            server = *s;
        } else if (a == "--path") {
            if (!value(path) || path.empty() || path.front() != '/')
                return usage("--path needs a path that starts with /");
        } else if (a == "--timeout") {
            if (!value(v)) return usage("--timeout needs seconds");
            try {
                timeout = std::stod(v);
            } catch (...) {
                return usage("not a number of seconds: " + v);
            }
            // Written as a negated range so that NaN, which stod accepts, is turned down as well:
            // both comparisons are false for it.
            if (!(timeout > 0 && timeout <= 3600)) return usage("the time-out is 0..3600 s");
        } else if (rest.empty() && a.starts_with("--")) {
            return usage("unknown option " + std::string(a));
        } else {
            // The first word here is METHOD. After it, unknown words with two dashes are kept as
            // arguments, and so is a value such as -5.
            rest.emplace_back(a);
        }
    }
    if (rest.empty()) return usage("no METHOD");
    std::string method = rest.front();
    // A bare name gets the service in front, so read becomes wexo2.read; a name with a dot is left
    // as given.
    if (method.find('.') == std::string::npos)
        method = std::string(settings::kRemoteService) + "." + method;
    if (path.empty()) {
        // Tested after the prefix is added, so the leading dot matches bare and full names alike.
        // A path given by option skips this choice.
        const bool upload = method.ends_with(".writewin") || method.ends_with(".writewinfc") ||
                            method.ends_with(".writeloss");
        path = upload ? online::kUploadPath : online::kLobbyPath;
    }
    std::vector<Value> args;
    for (std::size_t i = 1; i < rest.size(); ++i) args.push_back(parseArg(rest[i]));

    Runtime::reset(settings::kFramesPerSecond);
    remoting::Options options;
    options.timeoutSeconds = timeout;
    remoting::Connection connection("http://" + server + path, options);
    json out;
    // Only the result callback sets 0, so a fault leaves the status at 1. Both callbacks write to
    // these locals by reference, which holds because the loop below stays in main until no call is
    // in flight.
    int status = 1;
    connection.call(
        method,
        [&](const Value& v) {
            out = {{"result", toDataJson(v)}}, status = 0;
        },
        [&](const remoting::Fault& f) {
            out = {{"fault",
                    {{"code", f.code}, {"message", f.message}, {"detail", toDataJson(f.detail)}}}};
        },
        std::move(args));

    // The frame loop at its real pace, so the time-out runs on the wall clock here.
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::microseconds(1'000'000 / settings::kFramesPerSecond);
    auto next = Clock::now() + frame;
    while (remoting::callsInFlight() > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now());
        // The cast drops fractions, so with less than a millisecond left there is no wait and the
        // loop just comes round again.
        if (left.count() > 0) remoting::waitForNetwork(static_cast<int>(left.count()));
        // The wait may end before the frame is due, and stepping then would run the frames too
        // fast.
        if (Clock::now() < next) continue;
        // Counted from the planned time and not from now, so after a late frame the next ones
        // follow at once until the pace is regained.
        next += frame;
        Runtime::current().step();
    }
    // Bytes that are not valid UTF-8 are replaced in the output; with the default handler dump
    // would throw.
    std::cout << out.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
    return status;
}
