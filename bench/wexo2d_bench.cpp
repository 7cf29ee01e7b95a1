// wexo2d on loopback: calls per second and latency of read, getData and uploads, 32 clients.
// A load program rather than a microbenchmark: it starts the release service on a free port,
// registers 300 teams, then runs each method from 32 keep-alive clients for a fixed number of
// calls (and at most 20 s), and prints the figures. Goal: >= 5000 calls/s, p99 < 10 ms.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/service/wexo2d_process.h"

using wexo::Value;
using wexo::testing::Wexo2d;

namespace {

constexpr int kClients = 32;
constexpr int kCallsPerClient = 2000;
constexpr auto kTimeLimit = std::chrono::seconds(20);
constexpr int kTeams = 300;

std::string teamId(int k) {
    return "战队" + std::to_string(k) + "123456";
}

enum class Load { Read, Listing, Upload };

void run(Wexo2d& service, const char* method, Load load) {
    using Clock = std::chrono::steady_clock;
    std::vector<std::vector<double>> latencies(kClients);
    std::atomic<int> faults{0};
    auto deadline = Clock::now() + kTimeLimit;
    auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < kClients; ++c) {
        threads.emplace_back([&, c] {
            auto client = service.client();
            auto& mine = latencies[c];
            mine.reserve(kCallsPerClient);
            for (int i = 0; i < kCallsPerClient && Clock::now() < deadline; ++i) {
                Value args;
                if (load == Load::Listing) {
                    args = Value::list();
                } else if (load == Load::Read) {
                    args = Value::list({teamId((c * 31 + i) % kTeams)});
                } else {
                    // Client c wins every match against its own rival, counts one up each time.
                    std::string me = teamId(kTeams + 2 * c), rival = teamId(kTeams + 2 * c + 1);
                    args = Value::list({me, i + 1, rival, i + 1, 1 + i % 3, me});
                }
                auto t0 = Clock::now();
                auto a = Wexo2d::call(*client, method, args);
                mine.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                if (!a.result) {
                    ++faults;
                    std::fprintf(stderr, "%s: fault, HTTP status %d\n", method, a.status);
                }
            }
        });
    }
    for (auto& t : threads) t.join();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    auto pct = [&](double p) {
        return all.empty() ? 0.0 : all[std::min(all.size() - 1, std::size_t(p * all.size()))];
    };
    std::printf(
        "%-8s %6zu calls  %8.0f calls/s  p50 %6.2f ms  p99 %6.2f ms  max %6.2f ms  faults %d\n",
        method, all.size(), all.size() / seconds, pct(0.50), pct(0.99),
        all.empty() ? 0.0 : all.back(), faults.load());
}

}  // namespace

int main() {
    auto dir =
        std::filesystem::temp_directory_path() / ("wexo2d_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        Wexo2d service((dir / "teams.sqlite").string(), "/dev/null",
                       {.args = {"--max-per-address", "64"}});
        {
            auto client = service.client();
            for (int k = 0; k < kTeams + 2 * kClients; ++k)
                Wexo2d::call(*client, "creatphp", Value::list({teamId(k), 1, 2, 3, 4, 5}));
            // Spread the wins so the listing has an order to keep.
            for (int k = 0; k < kTeams; k += 3)
                Wexo2d::call(*client, "writewin",
                             Value::list({teamId(k), 1, teamId(k + 1), 1, 1, teamId(k)}));
        }
        std::printf("wexo2d on 127.0.0.1:%d, %d teams, %d clients x %d calls\n", service.port(),
                    kTeams, kClients, kCallsPerClient);
        run(service, "read", Load::Read);
        run(service, "getData", Load::Listing);
        run(service, "writewin", Load::Upload);
    }
    std::filesystem::remove_all(dir);
}
