// wexo2d: the "wexo2" remoting service of the online mode, over HTTP on loopback by default.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "service/gateway.h"
#include "service/http_server.h"
#include "service/limits.h"
#include "service/sqlite_storage.h"

namespace {

using wexo::service::LimitSettings;
using wexo::service::ServerSettings;

// Turns the command line into settings, opens the SQLite storage and runs the HTTP server until
// its run() returns. Number options are table-driven: parse finds the row in kNumbers and fieldOf
// gives the variable it fills, which printUsage also reads to show the defaults. main then fits
// the connection cap to the descriptor limit and builds storage, limiter and server in that order,
// because the request handler borrows the first two. Log lines go to stderr through logLine, while
// the listening line goes to stdout. The exit status is 2 for a bad argument and 1 when the
// storage or the port cannot be opened.
int seconds(std::chrono::milliseconds d) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(d).count());
}

// The defaults are those of the settings themselves.
struct Options {
    // Members are initialised in the order they are declared, so server must stay above the two
    // fields that read its timeouts, and limit above those that read its rates.
    ServerSettings server;
    std::string db = "wexo2d.sqlite";
    // Kept as a plain int because the option table can only point at int members; parse turns it
    // back into a duration. The conversion drops fractions: 1500 ms would become 1.
    int requestSeconds = seconds(server.requestTimeout);
    int idleSeconds = seconds(server.idleTimeout);
    bool limits = true;
    LimitSettings limit;
    int resultEvery = static_cast<int>(limit.resultsPerAddress.everySeconds);
    int resultBurst = limit.resultsPerAddress.burst;
    int registerEvery = static_cast<int>(limit.registrationsPerAddress.everySeconds);
    int registerBurst = limit.registrationsPerAddress.burst;
    int teamResultEvery = static_cast<int>(limit.resultsPerTeam.everySeconds);
};

// A whole-number option: its name, where it goes, its range and what it means.
struct NumberOption {
    const char* name;
    // Each row sets exactly one of the two member pointers: this one for an int of Options,
    // serverField for an int inside Options::server. fieldOf relies on that, since going through a
    // null member pointer is undefined.
    int Options::*field;
    int ServerSettings::*serverField;
    // Both ends are accepted.
    int lo, hi;
    const char* help;
};

constexpr NumberOption kNumbers[] = {
    {"--port", nullptr, &ServerSettings::port, 0, 65535, "TCP port; 0 picks a free one"},
    {"--threads", nullptr, &ServerSettings::workers, 1, 64,
     "threads for the calls that write (creatphp, uploads)"},
    {"--io-threads", nullptr, &ServerSettings::ioThreads, 1, 16,
     "threads serving the connections and the reading calls"},
    {"--max-connections", nullptr, &ServerSettings::maxConnections, 1, 100000,
     "open connections in all"},
    {"--max-per-address", nullptr, &ServerSettings::maxPerAddress, 1, 100000,
     "open connections from one address (IPv6: one /64)"},
    {"--request-timeout", &Options::requestSeconds, nullptr, 1, 300,
     "seconds for a whole request, headers and body"},
    {"--idle-timeout", &Options::idleSeconds, nullptr, 1, 300,
     "seconds a kept-alive connection may stay idle"},
    {"--result-every", &Options::resultEvery, nullptr, 1, 86400,
     "seconds per result (writewin/fc, writeloss), per address"},
    {"--result-burst", &Options::resultBurst, nullptr, 1, 1000,
     "results an address may send at once"},
    {"--register-every", &Options::registerEvery, nullptr, 1, 86400,
     "seconds per registration (creatphp), per address"},
    {"--register-burst", &Options::registerBurst, nullptr, 1, 1000,
     "registrations an address may send at once"},
    {"--team-result-every", &Options::teamResultEvery, nullptr, 1, 86400,
     "seconds per result reported by one team ID"},
};

// Returns a reference so that one lookup serves both for reading a default and as the target
// parseInt writes to.
int& fieldOf(Options& o, const NumberOption& n) {
    return n.field ? o.*(n.field) : o.server.*(n.serverField);
}

void printUsage(std::FILE* to) {
    Options defaults;
    std::fputs(
        "usage: wexo2d [options]\n"
        "Answers remoting POSTs on //amfphp/gateway.php and /amfphp/gateway.php.\n"
        "  --host H                address to bind (default 127.0.0.1, loopback only)\n"
        "  --db FILE               SQLite file of the teams (default wexo2d.sqlite)\n",
        to);
    for (const auto& n : kNumbers) {
        // Name and " N" are joined first so that the width of 22 pads them as one column.
        std::string head = std::string(n.name) + " N";
        std::fprintf(to, "  %-22s  %s (default %d)\n", head.c_str(), n.help, fieldOf(defaults, n));
    }
    std::fputs(
        "  --no-limits             no limits on results and registrations (tests, soaks)\n"
        "  --help                  this text\n",
        to);
}

// Accepts only a whole decimal number: from_chars skips no blanks, and the test on end refuses
// "80x". Overflow comes back in ec. `out` is written only on success, so a refused value leaves
// the earlier setting alone.
bool parseInt(std::string_view s, int lo, int hi, int& out) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// 0: go on; otherwise the exit status.
int parse(int argc, char** argv, Options& opt) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // An option that needs a value but stands last matches none of the branches and ends as a
        // bad argument.
        bool hasValue = i + 1 < argc;
        if (a == "--help" || a == "-h") {
            printUsage(stdout);
            // Negative means stop without an error; main turns it into exit status 0, since 0 from
            // here means go on.
            return -1;
        }
        if (a == "--no-limits") {
            opt.limits = false;
            continue;
        }
        if (a == "--host" && hasValue) {
            opt.server.host = argv[++i];
            continue;
        }
        if (a == "--db" && hasValue) {
            opt.db = argv[++i];
            continue;
        }
        const NumberOption* number = nullptr;
        for (const auto& n : kNumbers)
            if (a == n.name) number = &n;
        // hasValue is tested before argv[i + 1] is read, and i moves only once the number is
        // accepted. For "--port abc" the message therefore names --port, not abc.
        if (number && hasValue &&
            parseInt(argv[i + 1], number->lo, number->hi, fieldOf(opt, *number))) {
            ++i;
            continue;
        }
        std::fprintf(stderr, "wexo2d: bad argument '%s'\n", argv[i]);
        printUsage(stderr);
        return 2;
    }
    // Done after the whole line is read, so the order of the options does not matter. The team
    // burst has no option and stays 1.
    opt.server.requestTimeout = std::chrono::seconds(opt.requestSeconds);
    opt.server.idleTimeout = std::chrono::seconds(opt.idleSeconds);
    opt.limit.resultsPerAddress = {static_cast<double>(opt.resultEvery), opt.resultBurst};
    opt.limit.registrationsPerAddress = {static_cast<double>(opt.registerEvery), opt.registerBurst};
    opt.limit.resultsPerTeam = {static_cast<double>(opt.teamResultEvery), 1};
    return 0;
}

// One write per line, so lines from many threads never mix and no lock is held; the time
// stamp is formatted once a second per thread.
void logLine(std::string_view line) {
    // No real clock value equals -1, so the first line on each thread formats its stamp.
    thread_local std::time_t shown = -1;
    thread_local char stamp[32];
    std::time_t now = std::time(nullptr);
    if (now != shown) {
        std::tm tm{};
        // gmtime_r fills the caller's own tm; plain gmtime may share one buffer between threads.
        gmtime_r(&now, &tm);
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ ", &tm);
        shown = now;
    }
    std::string out;
    out.reserve(line.size() + 32);
    out.append(stamp).append(line).push_back('\n');
    // write may take only part of the line, so the loop goes on from what was accepted. On an
    // error or a zero return the rest of the line is dropped, and the caller is not told.
    for (std::size_t done = 0; done < out.size();) {
        ssize_t n = ::write(STDERR_FILENO, out.data() + done, out.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// Every connection is a descriptor: take what the system allows, and keep the cap inside it.
void fitDescriptors(ServerSettings& server) {
    rlimit r{};
    if (getrlimit(RLIMIT_NOFILE, &r) != 0) return;
    // A process may raise its soft limit up to the hard one without privileges. The limit is read
    // again afterwards, so the test below uses the value in force even if the raise was refused.
    r.rlim_cur = r.rlim_max;
    setrlimit(RLIMIT_NOFILE, &r);
    getrlimit(RLIMIT_NOFILE, &r);
    constexpr rlim_t kSpare = 64;  // the database, the log, the listening socket
    if (r.rlim_cur != RLIM_INFINITY &&
        r.rlim_cur < static_cast<rlim_t>(server.maxConnections) + kSpare) {
        // With a limit of 1024 and a cap of 2000, 2000 + 64 does not fit and the cap becomes 960.
        // At 64 or below the unsigned subtraction would give zero or wrap, so 1 is used.
        int fit = r.rlim_cur > kSpare ? static_cast<int>(r.rlim_cur - kSpare) : 1;
        logLine("- --max-connections " + std::to_string(server.maxConnections) +
                " is more than the open-file limit allows; using " + std::to_string(fit));
        server.maxConnections = fit;
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (int status = parse(argc, argv, opt)) return status < 0 ? 0 : status;
    // Writing to a connection the peer has closed would otherwise end the process; with the signal
    // ignored, the write returns an error instead.
    signal(SIGPIPE, SIG_IGN);
    // Must come before the server is built from these settings.
    fitDescriptors(opt.server);

    std::unique_ptr<wexo::service::SqliteStorage> storage;
    try {
        storage = std::make_unique<wexo::service::SqliteStorage>(opt.db);
    } catch (const wexo::service::StorageError& e) {
        std::fprintf(stderr, "wexo2d: %s\n", e.what());
        return 1;
    }
    std::unique_ptr<wexo::service::Limiter> limiter;
    // With --no-limits the pointer stays null, and the handler passes that null on.
    if (opt.limits) limiter = std::make_unique<wexo::service::Limiter>(opt.limit);

    auto handler = [&storage, &limiter](std::span<const std::uint8_t> body,
                                        const wexo::service::Client& client) {
        return wexo::service::handle(
            *storage, body,
            [&client](std::string_view line) { logLine(client.address + " " + std::string(line)); },
            {client.key, limiter.get()});
    };
    // Declared after storage and limiter, so it is destroyed before them and the handler's
    // references stay valid for its whole life.
    wexo::service::HttpServer server(opt.server, handler, wexo::service::mayWrite, logLine);
    std::string error;
    // 0 means failure, with the reason in error. The returned port is the one printed, which
    // matters when --port 0 asked for a free one.
    int port = server.listen(error);
    if (port == 0) {
        std::fprintf(stderr, "wexo2d: cannot listen on %s:%d: %s\n", opt.server.host.c_str(),
                     opt.server.port, error.c_str());
        return 1;
    }
    std::printf("wexo2d: listening on %s:%d, teams in %s\n", opt.server.host.c_str(), port,
                opt.db.c_str());
    // stdout is block-buffered when it is a pipe or a file, so without the flush a waiting script
    // would not see the line while run() blocks.
    std::fflush(stdout);
    logLine(opt.limits ? "- limits on" : "- limits off");
    server.run();
    logLine("- stopped");
    return 0;
}
