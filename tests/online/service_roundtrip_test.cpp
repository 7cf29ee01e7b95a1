// The game's client against a real wexo2d on a loopback port: every method, the online
// stories (registration, wins, revenge, loss) and many clients at once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>

#include "online_test_util.h"
#include "screens/online/protocol.h"
#include "support/driver.h"
#include "tests/service/wexo2d_process.h"

namespace wexo {
namespace {

using namespace testing;
using namespace online;

class RoundTrip : public NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        // Many clients of one process here, where each would be a device of its own.
        service = std::make_unique<Wexo2d>((dir.path() / "teams.sqlite").string(),
                                           (dir.path() / "wexo2d.log").string(),
                                           Wexo2dOptions{.args = {"--max-per-address", "64"}});
        server = "127.0.0.1:" + std::to_string(service->port());
        svc = OnlineService(server);
    }

    // Runs one call of the service to its end; a fault fails the test unless expected.
    template <class Start>
    std::optional<Fault> run(Start start) {
        bool ended = false;
        std::optional<Fault> fault;
        start([&] { ended = true; }, [&](const Fault& f) { ended = true, fault = f; });
        EXPECT_TRUE(pumpUntil([&] { return ended; })) << "no answer";
        return fault;
    }
    void ok(const std::optional<Fault>& f) { EXPECT_FALSE(f) << f->code << ": " << f->message; }

    void registerTeam(const std::string& id, std::array<int, 5> cards = {1, 2, 3, 151, 156}) {
        ok(run([&](auto done, auto fail) { svc.creatphp(id, cards, done, fail); }));
    }
    std::vector<ListedTeam> listing() {
        std::vector<ListedTeam> rows;
        ok(run([&](auto done, auto fail) {
            svc.getData([&rows, done](std::vector<ListedTeam> r) { rows = std::move(r), done(); },
                        fail);
        }));
        return rows;
    }
    std::optional<LastWinner> lastWinner(const std::string& id) {
        std::optional<LastWinner> w;
        ok(run([&](auto done, auto fail) {
            svc.readly(
                id, [&w, done](std::optional<LastWinner> r) { w = r, done(); }, fail);
        }));
        return w;
    }
    std::optional<Opponent> readTeam(const std::string& id, Via via = Via::NewConnection) {
        std::optional<Opponent> o;
        ok(run([&](auto done, auto fail) {
            svc.read(
                id, via, [&o, done](std::optional<Opponent> r) { o = r, done(); }, fail);
        }));
        return o;
    }
    void win(const WinUpload& u, const std::string& lastWinnerId) {
        ok(run([&](auto done, auto fail) { svc.uploadWin(u, lastWinnerId, done, fail); }));
    }
    void lose(const LossUpload& u) {
        ok(run([&](auto done, auto fail) { svc.writeloss(u, done, fail); }));
    }

    TempDir dir;
    std::unique_ptr<Wexo2d> service;
    std::string server;
    OnlineService svc{"127.0.0.1:1"};  // pointed at the service once it is up
};

const std::string me = "我的战队123456";
const std::string nv = "NV654321";

TEST_F(RoundTrip, RegistrationListingAndReads) {
    EXPECT_TRUE(listing().empty());
    registerTeam(me, {12, 7, 151, 40, 99});
    registerTeam(nv);
    // A second registration under the same ID is refused.
    auto again = run([&](auto done, auto fail) { svc.creatphp(me, {1, 2, 3, 4, 5}, done, fail); });
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->code.starts_with("Client.")) << again->code;

    auto rows = listing();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].wins, 0);
    EXPECT_FALSE(lastWinner(me));  // nobody has beaten it yet
    auto o = readTeam(me, Via::CurrentConnection);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->id, me);
    EXPECT_EQ(o->cards, (std::array<int, 5>{12, 7, 151, 40, 99}));
    EXPECT_FALSE(readTeam("无人队999999"));  // unknown: no row
}

TEST_F(RoundTrip, TwoWinsInARowThenARevengeThenALoss) {
    registerTeam(me);
    registerTeam(nv);

    // NV beats me and leaves code 2.
    win({nv, 0, me, 0, 2}, "");
    auto w = lastWinner(me);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->id, nv);
    EXPECT_EQ(w->code, 2);

    // I pick NV from the list and win twice in a row without a new pick: both uploads send
    // NV's loss count as read at the pick + 1, both as revenges (NV is still the last winner
    // the lobby read); the service counts both and clears my message at the first.
    auto picked = readTeam(nv, Via::CurrentConnection);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->wins, 1);
    win({me, 0, nv, picked->losses, 3}, w->id);
    EXPECT_FALSE(lastWinner(me));
    win({me, 1, nv, picked->losses, 1}, w->id);
    auto after = readTeam(nv);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->losses, 2);
    EXPECT_EQ(readTeam(me)->wins, 2);
    auto nvMessage = lastWinner(nv);
    ASSERT_TRUE(nvMessage);
    EXPECT_EQ(nvMessage->id, me);
    EXPECT_EQ(nvMessage->code, 1);

    // Then I lose to NV: NV's wins and my losses grow by one.
    lose({nv, after->wins, me, 0});
    auto rows = listing();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].wins, 2);
    EXPECT_EQ(rows[1].wins, 2);
    EXPECT_EQ(readTeam(me)->losses, 2) << "NV's first win and this one";
}

// A device whose earlier uploads were lost sends counts ahead of the service's: the match
// still counts, once.
TEST_F(RoundTrip, AnUploadThatSkipsACountCountsOneMatch) {
    registerTeam(me);
    registerTeam(nv);
    win({me, 4, nv, 0, 1}, "");
    EXPECT_EQ(readTeam(me)->wins, 1);
    EXPECT_EQ(readTeam(nv)->losses, 1);
}

// 32 clients of one frame loop, 200 calls each, one in flight per client: every upload
// arrives, and each read sees the counts uploaded so far.
TEST_F(RoundTrip, ManyClientsAtOnceLoseNoWrite) {
    constexpr int kClients = 32;
    constexpr int kCalls = 200;
    remoting::Options generous;
    generous.timeoutSeconds = 3600;  // frames run far faster than real time here
    struct Client {
        std::unique_ptr<OnlineService> svc;
        std::string team, rival;
        int wins = 0, losses = 0, calls = 0, faults = 0, wrongReads = 0;
    };
    std::vector<Client> clients(kClients);
    int registered = 0, registerFaults = 0;
    for (int k = 0; k < kClients; ++k) {
        auto& c = clients[k];
        c.svc = std::make_unique<OnlineService>(server, generous);
        c.team = "客" + std::to_string(k) + "123456";
        c.rival = "敌" + std::to_string(k) + "654321";
        for (const auto& id : {c.team, c.rival})
            c.svc->creatphp(
                id, {1, 2, 3, 4, 5}, [&] { ++registered; },
                [&](const Fault&) { ++registerFaults; });
    }
    ASSERT_TRUE(pumpUntil([&] { return registered + registerFaults == 2 * kClients; },
                          std::chrono::seconds(60)));
    ASSERT_EQ(registerFaults, 0);

    std::function<void(Client&)> next = [&](Client& c) {
        if (c.calls == kCalls) return;
        const int i = c.calls++;
        auto fault = [&c, &next](const Fault&) { ++c.faults, next(c); };
        switch (i % 3) {
            case 0:
                c.svc->writewin(
                    {c.team, c.wins, c.rival, c.wins, 1 + i % 3},
                    [&c, &next] { ++c.wins, next(c); }, fault);
                break;
            case 1:
                c.svc->writeloss(
                    {c.rival, c.losses, c.team, c.losses}, [&c, &next] { ++c.losses, next(c); },
                    fault);
                break;
            default:
                c.svc->read(
                    c.team, Via::CurrentConnection,
                    [&c, &next](std::optional<Opponent> o) {
                        if (!o || o->wins != c.wins || o->losses != c.losses) ++c.wrongReads;
                        next(c);
                    },
                    fault);
        }
    };
    for (auto& c : clients) next(c);
    auto finished = [&] {
        for (const auto& c : clients)
            if (c.calls < kCalls || remoting::callsInFlight() > 0) return false;
        return true;
    };
    ASSERT_TRUE(pumpUntil(finished, std::chrono::seconds(240)));

    auto rows = listing();
    std::map<std::string, int> wins;
    for (const auto& r : rows) wins[r.id] = r.wins;
    for (const auto& c : clients) {
        EXPECT_EQ(c.faults, 0) << c.team;
        EXPECT_EQ(c.wrongReads, 0) << c.team;
        EXPECT_EQ(c.wins, (kCalls + 2) / 3) << c.team;
        EXPECT_EQ(wins[c.team], c.wins) << c.team;
        EXPECT_EQ(wins[c.rival], c.losses) << c.rival;
        auto team = readTeam(c.team);
        ASSERT_TRUE(team);
        EXPECT_EQ(team->losses, c.losses);
    }
}

// The command-line tool prints the service's answer, or its fault, as JSON.
TEST_F(RoundTrip, RemoteToolPrintsAnswersAndFaultsAsJson) {
    auto runTool = [&](const std::string& args, int& status) {
        std::string cmd =
            std::string(WEXO_REMOTE_PATH) + " --server " + server + " " + args + " 2>/dev/null";
        std::string out;
        if (FILE* p = ::popen(cmd.c_str(), "r")) {
            char buf[4096];
            while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
            status = WEXITSTATUS(::pclose(p));
        }
        return nlohmann::json::parse(out, nullptr, false);
    };
    int status = -1;
    auto reg = runTool("creatphp 'VG.P123456' 1 2 3 151 156", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(reg["result"], true);
    auto read = runTool("read VG.P123456", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read["result"]["serverInfo"]["initialData"][0],
              nlohmann::json::parse(R"(["VG.P123456", 0, 0, 1, 2, 3, 151, 156])"));
    auto bad = runTool("creatphp VG.P123456 1 2 3 151 156", status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(bad["fault"]["code"].is_string());
    auto up = runTool("writeloss VG.P123456 1 nobody111111 1", status);  // the upload path
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(up["fault"]["code"].get<std::string>().starts_with("Client.")) << up.dump();
}

}  // namespace
}  // namespace wexo
