// The SQLite storage under many updates at once: they are written together, yet each one
// keeps its own outcome.
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

#include "service/sqlite_storage.h"
#include "support/driver.h"

namespace wexo::service {
namespace {

Team team(const std::string& id) {
    Team t;
    t.id = id;
    t.cards = {1, 2, 3, 4, 5};
    return t;
}

TEST(SqliteStorage, UpdatesAtOnceKeepTheirOwnOutcomes) {
    testing::TempDir dir;
    SqliteStorage storage((dir.path() / "teams.sqlite").string());
    const std::string shared = "公共队111111";
    ASSERT_TRUE(storage.insert(team(shared)));
    constexpr int kThreads = 32;
    constexpr int kUpdates = 50;
    auto own = [](int k) { return "队" + std::to_string(k) + "222222"; };
    for (int k = 0; k < kThreads; ++k) ASSERT_TRUE(storage.insert(team(own(k))));

    // Four kinds of caller, mixed in every batch: one that writes, one that changes its copy
    // and declines, one whose change throws, one that names an unknown team.
    enum Kind { Writes, Declines, Throws, Unknown };
    std::vector<int> trueAnswers(kThreads), errors(kThreads);
    std::latch go(kThreads);
    std::vector<std::thread> threads;
    for (int k = 0; k < kThreads; ++k) {
        threads.emplace_back([&, k] {
            const Kind kind = static_cast<Kind>(k % 4);
            const std::vector<std::string> ids = {shared,
                                                  kind == Unknown ? "无人队999999" : own(k)};
            go.arrive_and_wait();
            for (int i = 0; i < kUpdates; ++i) {
                try {
                    bool written = storage.update(ids, [&](std::vector<std::optional<Team>>& t) {
                        if (!t[0] || !t[1]) return false;
                        t[0]->wins += 1;
                        t[1]->wins += 1;
                        if (kind == Throws) throw std::runtime_error("a change that fails");
                        return kind == Writes;
                    });
                    trueAnswers[k] += written;
                } catch (const std::runtime_error&) {
                    ++errors[k];
                }
            }
        });
    }
    for (auto& t : threads) t.join();

    int writers = 0;
    for (int k = 0; k < kThreads; ++k) {
        const Kind kind = static_cast<Kind>(k % 4);
        writers += kind == Writes;
        EXPECT_EQ(trueAnswers[k], kind == Writes ? kUpdates : 0) << k;
        EXPECT_EQ(errors[k], kind == Throws ? kUpdates : 0) << k;
        EXPECT_EQ(storage.find(own(k))->wins, kind == Writes ? kUpdates : 0) << k;
    }
    EXPECT_EQ(storage.find(shared)->wins, writers * kUpdates);
    EXPECT_EQ(storage.top(1).at(0).id, shared);
}

}  // namespace
}  // namespace wexo::service
