// wexo2d on loopback: calls per second, latency and the service's CPU per call.
// A load program rather than a microbenchmark: it starts the release service on a free port,
// registers 364 teams, then
// - runs read, getData and writewin from 32 keep-alive clients, 2,000 calls each (at most
//   20 s each); goals: read >= 35,000 calls/s, getData >= 39,000, uploads p99 < 10 ms;
// - starts the service again with its default caps and runs 8 clients calling read for 10 s
//   while 1,000 connections trickle requests that never end and 2,000 sit idle, all from
//   127.0.0.2; goals: every call answered, p99 < 50 ms.
// Any arguments go to the service, e.g. `--io-threads 4 --threads 16`.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "headless/slow_clients.h"
#include "headless/wexo2d_process.h"

using wexo::Value;
using wexo::headless::SlowClients;
using wexo::headless::Wexo2d;
using wexo::headless::Wexo2dOptions;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClients = 32;
constexpr int kCallsPerClient = 2000;
constexpr int kTeams = 300;

std::string teamId(int k) {
    return "战队" + std::to_string(k) + "123456";
}

// User and system CPU time of a process so far, in milliseconds.
double cpuMillis(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    auto close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::vector<std::string> fields;
    std::string field;
    for (char c : stat.substr(close + 2)) {
        if (c == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field.push_back(c);
        }
    }
    // Fields 14 and 15 of the file; the list starts at field 3.
    if (fields.size() < 13) return 0;
    double ticks = std::stod(fields[11]) + std::stod(fields[12]);
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Phase {
    const char* name;
    const char* method;
    int clients;
    int callsPerClient;
    std::chrono::seconds limit;
    std::function<Value(int client, int call)> args;
};

void run(Wexo2d& service, const Phase& phase) {
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(phase.clients));
    std::atomic<int> faults{0};
    const double cpuBefore = cpuMillis(service.pid());
    auto start = Clock::now();
    auto deadline = start + phase.limit;
    std::vector<std::thread> threads;
    for (int c = 0; c < phase.clients; ++c) {
        threads.emplace_back([&, c] {
            auto client = service.client();
            auto& mine = latencies[static_cast<std::size_t>(c)];
            mine.reserve(static_cast<std::size_t>(std::min(phase.callsPerClient, 100000)));
            for (int i = 0; i < phase.callsPerClient && Clock::now() < deadline; ++i) {
                Value args = phase.args(c, i);
                auto t0 = Clock::now();
                auto a = Wexo2d::call(*client, phase.method, args);
                mine.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                if (!a.result && ++faults <= 5)
                    std::fprintf(stderr, "%s: fault, HTTP status %d\n", phase.method, a.status);
            }
        });
    }
    for (auto& t : threads) t.join();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    double cpu = cpuMillis(service.pid()) - cpuBefore;
    std::vector<double> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    auto pct = [&](double p) {
        return all.empty() ? 0.0 : all[std::min(all.size() - 1, std::size_t(p * all.size()))];
    };
    std::printf(
        "%-16s %2d clients %7zu calls %7.0f calls/s  p50 %6.2f ms  p99 %6.2f ms  max %7.2f ms"
        "  service CPU %5.1f us/call  faults %d\n",
        phase.name, phase.clients, all.size(), all.size() / seconds, pct(0.50), pct(0.99),
        all.empty() ? 0.0 : all.back(), all.empty() ? 0.0 : cpu * 1000 / all.size(), faults.load());
}

Value readArgs(int c, int i) {
    return Value::list({teamId((c * 31 + i) % kTeams)});
}

}  // namespace

int main(int argc, char** argv) {
    wexo::headless::raiseOpenFileLimit();
    const std::vector<std::string> extra(argv + 1, argv + argc);
    auto dir =
        std::filesystem::temp_directory_path() / ("wexo2d_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string db = (dir / "teams.sqlite").string();
    {
        Wexo2dOptions options{.args = {"--max-per-address", "64"}};
        options.args.insert(options.args.end(), extra.begin(), extra.end());
        Wexo2d service(db, "/dev/null", options);
        {
            auto client = service.client();
            for (int k = 0; k < kTeams + 2 * kClients; ++k)
                Wexo2d::call(*client, "creatphp", Value::list({teamId(k), 1, 2, 3, 4, 5}));
            // Spread the wins so the listing has an order to keep.
            for (int k = 0; k < kTeams; k += 3)
                Wexo2d::call(*client, "writewin",
                             Value::list({teamId(k), 1, teamId(k + 1), 1, 1, teamId(k)}));
        }
        std::printf("wexo2d on 127.0.0.1:%d, %d teams\n", service.port(), kTeams + 2 * kClients);
        const auto limit = std::chrono::seconds(20);
        run(service, {"read", "read", kClients, kCallsPerClient, limit, readArgs});
        run(service, {"getData", "getData", kClients, kCallsPerClient, limit,
                      [](int, int) { return Value::list(); }});
        // Client c wins every match against its own rival.
        run(service, {"writewin", "writewin", kClients, kCallsPerClient, limit, [](int c, int i) {
                          std::string me = teamId(kTeams + 2 * c);
                          std::string rival = teamId(kTeams + 2 * c + 1);
                          return Value::list({me, i + 1, rival, i + 1, 1 + i % 3, me});
                      }});
        std::error_code ec;
        auto wal = std::filesystem::file_size(db + "-wal", ec);
        std::printf("WAL after the uploads: %.1f MiB\n", ec ? 0.0 : wal / 1048576.0);
    }
    {
        // The service's own caps, so that the one attacking address meets them.
        Wexo2dOptions options;
        options.args = extra;
        Wexo2d service(db, "/dev/null", options);
        SlowClients attack(service.port(), 1000, 2000);
        while (!attack.started()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        run(service, {"read, attacked", "read", 8, 1000000, std::chrono::seconds(10), readArgs});
        auto seen = attack.counts();
        std::printf("attackers from 127.0.0.2: %ld connections opened, %ld closed by the service\n",
                    seen.opened, seen.closed);
    }
    std::filesystem::remove_all(dir);
}
