// Fresh installs started as the program starts them: each draws its own online ID and its own
// game, the seed it logs replays it, and a seeded autoplay run replays byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>

#include "career/index.h"
#include "game_init.h"
#include "online_test_util.h"
#include "platform/log.h"
#include "platform/remoting.h"
#include "platform/user_settings.h"
#include "support/driver.h"
#include "support/fixtures.h"
#include "support/game_driver.h"
#include "ui/card.h"

namespace wexo {
namespace {

using namespace testing;

// What one install drew: the seed its start logged, the avatars of the purchase's first page,
// the online ID its first lobby registered.
struct Install {
    std::optional<std::uint64_t> loggedSeed;
    std::vector<int> avatars;
    std::string onlineId;
};

// The lobby's opening calls answered: an empty listing, every registration taken.
class Gateway {
  public:
    Gateway() {
        gw.script([](const GatewayRequest& r) {
            const bool listing = r.target == "wexo2.getData";
            return GatewayReply{
                200,
                FakeGateway::answer(r.responseUri, listing ? answerRows({}) : Value(true)),
                {}};
        });
    }
    std::string server() const { return gw.server(); }

  private:
    FakeGateway gw;
};

// A new install: the program's start (or the tests' class load with a fixed seed), a new
// career through the title, the naming and the purchase, a line-up, the online lobby.
Install install(const std::string& server, std::optional<std::uint64_t> fixedSeed) {
    loadGameArt();
    Driver::Options o;
    if (fixedSeed) {
        o.classLoad = [server](const std::filesystem::path& folder) {
            classLoad(folder);
            setUserSettings({.server = server});
        };
        o.seed = *fixedSeed;
    } else {
        o.classLoad = [](const std::filesystem::path& folder) { startGame(folder); };
    }
    o.makeRoot = [] { return makeRootScreen(); };
    o.settle = headless::tapGuardLeft;
    Driver d(o);
    // The user's settings beside the save name the service, as a user sets it.
    std::ofstream(d.storeFolder() / "settings.json") << R"({"server": ")" << server << R"("})";

    Install got;
    auto previous = setLogSink([&got](std::string_view line) {
        std::smatch m;
        const std::string text(line);
        if (std::regex_search(text, m, std::regex("random: seeded with ([0-9]+)")))
            got.loggedSeed = std::stoull(m[1]);
    });
    d.start();
    setLogSink(previous);

    d.frames(1);
    d.tap("newa");
    d.advance(0.25);
    d.type("BEGIN.zdmc", "闪电战队");
    d.frames(1);
    d.tap("BEGIN.qd");
    d.tap("BEGIN.GGB.a1");
    d.tap("BEGIN.CRD.GGB.a2");
    for (int k = 1; k <= 10; ++k)
        if (auto* card = d.get<ZHK>("BEGIN.CRD.card" + std::to_string(k)))
            got.avatars.push_back(static_cast<int>(card->ramzb));
    for (int k = 1; k <= 5; ++k) {
        d.tap("BEGIN.CRD.card" + std::to_string(k));
        d.tap("BEGIN.CRD.XUANS.anngm");
        d.tap("BEGIN.CRD.GGB.a2");
    }
    d.frames(2);
    if (d.find("GAME.GGB")) d.tap("GAME.GGB.a2");
    EXPECT_TRUE(d.pilot().saveLineUp());
    EXPECT_EQ(userSettings().server, server);
    d.tap("GAME.webpk");
    EXPECT_TRUE(pumpUntil([] { return remoting::callsInFlight() == 0; }));
    got.onlineId = index::webname.value_or("");
    setUserSettings({});
    return got;
}

TEST(FreshInstall, TwoStartsDrawTheirOwnIdAndGameAndTheLoggedSeedReplaysOne) {
    Gateway service;
    const Install a = install(service.server(), std::nullopt);
    const Install b = install(service.server(), std::nullopt);
    ASSERT_TRUE(a.loggedSeed && b.loggedSeed) << "the start logs its seed";
    ASSERT_EQ(a.avatars.size(), 10u);
    ASSERT_FALSE(a.onlineId.empty());
    ASSERT_FALSE(b.onlineId.empty());
    EXPECT_NE(*a.loggedSeed, *b.loggedSeed);
    EXPECT_NE(a.onlineId, b.onlineId);
    EXPECT_NE(a.avatars, b.avatars);

    // The logged seed, given to a start with a fixed seed, draws that install's game again.
    const Install replay = install(service.server(), *a.loggedSeed);
    EXPECT_FALSE(replay.loggedSeed) << "a fixed seed is kept";
    EXPECT_EQ(replay.onlineId, a.onlineId);
    EXPECT_EQ(replay.avatars, a.avatars);
}

// The tools keep their fixed seeds: a seeded run of the autoplay tool gives the same lines and
// the same trace every time.
TEST(FreshInstall, ASeededAutoplayRunReplaysByteForByte) {
    TempDir dir;
    auto run = [&](const std::string& name) {
        const auto trace = dir.path() / (name + ".jsonl");
        const std::string cmd = std::string(WEXO_AUTOPLAY_PATH) + " --seed 11 --seasons 1" +
                                " --bets 1 --trace " + trace.string() + " 2>&1";
        std::string out;
        if (FILE* p = ::popen(cmd.c_str(), "r")) {
            char buf[4096];
            while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
            EXPECT_EQ(WEXITSTATUS(::pclose(p)), 0) << out;
        }
        return std::make_pair(out, readAll(trace));
    };
    const auto first = run("first");
    const auto second = run("second");
    ASSERT_FALSE(first.first.empty());
    ASSERT_GT(first.second.size(), 1000u) << "a whole season traced";
    EXPECT_EQ(first.first, second.first);
    EXPECT_TRUE(first.second == second.second) << "the traces differ";
}

}  // namespace
}  // namespace wexo
