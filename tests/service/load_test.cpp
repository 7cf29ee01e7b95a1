// Many clients at once on loopback: no upload is lost and no answer is wrong.
#include <array>
#include <atomic>
#include <latch>
#include <thread>

#include "tests/service/service_support.h"

namespace wexo::testing {
namespace {

// More clients from this one address than the default cap lets in at once.
class LoadTest : public ServiceTest {
  protected:
    Wexo2dOptions options() const override { return {.args = {"--max-per-address", "64"}}; }
};

// 32 clients, 200 calls each: client k plays its own pair of teams, alternating a win and a
// loss with reads in between, while everyone also reads the listing and one shared team.
TEST_F(LoadTest, ConcurrentClientsLoseNoWrite) {
    constexpr int kClients = 32;
    constexpr int kCalls = 200;
    const std::string shared = "公共队111111";
    registerTeam(shared);
    std::atomic<int> failures{0};
    std::vector<std::array<int, 2>> uploads(kClients);  // wins, losses of client k's team
    std::vector<std::thread> clients;
    for (int k = 0; k < kClients; ++k) {
        clients.emplace_back([&, k] {
            auto c = service->client();
            std::string me = "客" + std::to_string(k) + "999999";
            std::string rival = "对" + std::to_string(k) + "888888";
            auto ok = [&](const std::string& method, const Value& a) {
                Answer r = Wexo2d::call(*c, method, a);
                if (!r.result) ++failures;
                return r;
            };
            ok("creatphp", args({me, 1, 2, 3, 4, 5}));
            ok("creatphp", args({rival, 6, 7, 8, 9, 10}));
            int myWins = 0, rivalLosses = 0, rivalWins = 0, myLosses = 0;
            for (int i = 2; i < kCalls; ++i) {
                switch (i % 4) {
                    case 0:
                        ok("writewin", args({me, ++myWins, rival, ++rivalLosses, 1 + i % 3, me}));
                        break;
                    case 1:
                        ok("writeloss", args({rival, ++rivalWins, me, ++myLosses}));
                        break;
                    case 2:
                        if (rowsOf(ok("getData", args({}))).size() < 1) ++failures;
                        break;
                    default:
                        if (rowsOf(ok("read", args({shared}))).at(0).at(0) != Value(shared))
                            ++failures;
                }
            }
            uploads[k] = {myWins, myLosses};
        });
    }
    for (auto& t : clients) t.join();
    EXPECT_EQ(failures.load(), 0);
    for (int k = 0; k < kClients; ++k) {
        auto [w, l] = uploads[k];
        ASSERT_GT(w, 40);
        std::string me = "客" + std::to_string(k) + "999999";
        std::string rival = "对" + std::to_string(k) + "888888";
        EXPECT_EQ(row(me), args({me, w, l, 1, 2, 3, 4, 5})) << k;
        EXPECT_EQ(row(rival), args({rival, l, w, 6, 7, 8, 9, 10})) << k;
    }
    EXPECT_EQ(rowsOf(call("getData", args({}))).size(), 2u * kClients + 1);
}

// 32 users who all read the same team at 0 losses beat it at the same moment: every one of
// them sends its loss count as 1, and every match counts.
TEST_F(LoadTest, ConcurrentWinsOverOneLoserAllCount) {
    constexpr int kWinners = 32;
    const std::string loser = "靶子队111111";
    registerTeam(loser);
    auto winner = [](int k) { return "胜" + std::to_string(k) + "222222"; };
    for (int k = 0; k < kWinners; ++k) registerTeam(winner(k));
    std::atomic<int> saved{0};
    std::latch go(kWinners);
    std::vector<std::thread> users;
    for (int k = 0; k < kWinners; ++k) {
        users.emplace_back([&, k] {
            auto c = service->client();
            go.arrive_and_wait();
            if (Wexo2d::call(*c, "writewin", args({winner(k), 1, loser, 1, 1 + k % 3, winner(k)}))
                    .result)
                ++saved;
        });
    }
    for (auto& t : users) t.join();
    EXPECT_EQ(saved.load(), kWinners);
    EXPECT_EQ(losses(loser), kWinners);
    EXPECT_EQ(wins(loser), 0);
    for (int k = 0; k < kWinners; ++k) EXPECT_EQ(wins(winner(k)), 1) << k;
    // The last winner's message is one of theirs.
    const std::string last = message(loser).at(0).str();
    EXPECT_EQ(last.substr(0, 3), "胜");
}

}  // namespace
}  // namespace wexo::testing
