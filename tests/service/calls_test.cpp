// The service's seven methods through real HTTP: what each answers and what it changes.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/service/service_support.h"

namespace wexo::testing {
namespace {

const std::string A = "甲队战神123456";
const std::string B = "TeamB654321";
const std::string C = "丙789123";

TEST_F(ServiceTest, RegistrationAndReads) {
    EXPECT_EQ(rowsOf(call("getData", args({}))).size(), 0u);
    EXPECT_TRUE(call("creatphp", args({A, 7, 131, 151, 1, 156})).result);

    Answer again = call("creatphp", args({A, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(again.fault);
    EXPECT_EQ(again.value.get("faultCode").str(), "TeamExists");

    EXPECT_EQ(row(A), args({A, 0, 0, 7, 131, 151, 1, 156}));  // the cards of the first call
    EXPECT_EQ(rowsOf(call("read", args({B}))).size(), 0u);    // unknown: no row, no fault
    EXPECT_EQ(rowsOf(call("readly", args({A}))).size(), 0u);  // nobody has beaten A
    EXPECT_EQ(rowsOf(call("readly", args({B}))).size(), 0u);
}

TEST_F(ServiceTest, WinsLossesAndMessages) {
    registerTeam(A);
    registerTeam(B);
    registerTeam(C);

    // B beats A and leaves message 2.
    ASSERT_TRUE(call("writewin", args({B, 1, A, 1, 2, B})).result);
    EXPECT_EQ(message(A), args({B, 2}));
    EXPECT_EQ(wins(B), 1);
    EXPECT_EQ(losses(A), 1);
    EXPECT_EQ(losses(B), 0);

    // Again without a new read: A's loss count comes the same, and the match still counts.
    ASSERT_TRUE(call("writewin", args({B, 2, A, 1, 3, B})).result);
    EXPECT_EQ(wins(B), 2);
    EXPECT_EQ(losses(A), 2);
    EXPECT_EQ(message(A), args({B, 3}));

    // C beats B: B now carries C's message.
    ASSERT_TRUE(call("writewin", args({C, 1, B, 1, 1, C})).result);
    EXPECT_EQ(message(B), args({C, 1}));

    // A takes revenge on B: A's own message from B goes, B gets A's.
    ASSERT_TRUE(call("writewinfc", args({A, 1, B, 2, 1, A})).result);
    EXPECT_EQ(rowsOf(call("readly", args({A}))).size(), 0u);
    EXPECT_EQ(message(B), args({A, 1}));
    EXPECT_EQ(wins(A), 1);
    EXPECT_EQ(losses(B), 2);

    // A loss: C loses to A; counts only, no message for C.
    ASSERT_TRUE(call("writeloss", args({A, 2, C, 1})).result);
    EXPECT_EQ(wins(A), 2);
    EXPECT_EQ(losses(C), 1);
    EXPECT_EQ(rowsOf(call("readly", args({C}))).size(), 0u);
    EXPECT_EQ(row(C), args({C, 1, 1, 1, 2, 3, 151, 156}));
}

TEST_F(ServiceTest, ATeamPlayingItselfTakesBothCounts) {
    registerTeam(A);
    ASSERT_TRUE(call("writewin", args({A, 1, A, 1, 2, A})).result);
    EXPECT_EQ(wins(A), 1);
    EXPECT_EQ(losses(A), 1);
    EXPECT_EQ(message(A), args({A, 2}));
    ASSERT_TRUE(call("writeloss", args({A, 2, A, 2})).result);
    EXPECT_EQ(wins(A), 2);
    EXPECT_EQ(losses(A), 2);
    // Counts from a device that missed an upload: still one win and one loss on the one row.
    ASSERT_TRUE(call("writewin", args({A, 9, A, 0, 1, A})).result);
    EXPECT_EQ(wins(A), 3);
    EXPECT_EQ(losses(A), 3);
}

TEST_F(ServiceTest, RevengeKeepsANewerMessage) {
    registerTeam(A);
    registerTeam(B);
    registerTeam(C);
    ASSERT_TRUE(call("writewin", args({B, 1, A, 1, 1, B})).result);
    ASSERT_TRUE(call("writewin", args({C, 1, A, 2, 2, C})).result);  // C beat A after B
    ASSERT_TRUE(call("writewinfc", args({A, 1, B, 1, 3, A})).result);
    EXPECT_EQ(message(A), args({C, 2}));  // revenge on B leaves C's message standing
}

// The counts an upload carries are the device's view; the service counts the match. Each case
// starts from 3 wins of its winner and 3 losses of its loser, so an up-to-date device sends 4
// and 4; any other count is logged with the caller's address and the match counts the same.
TEST_F(ServiceTest, AnUploadCountsOneMatchWhateverCountsItCarries) {
    struct Case {
        const char* what;
        double sentWins, sentLosses;
        std::string logged;  // the difference as the log names it; empty: none
    };
    const Case cases[] = {
        {"up to date", 4, 4, ""},
        {"after a lost upload", 5, 5, "wins +1, losses +1"},
        {"the loser not read again", 4, 3, "losses -1"},
        {"far ahead", 1000, 4, "wins +996"},
        {"stale, behind the stored", 1, 0, "wins -3, losses -4"},
        {"the largest count", 1e9, 4, "wins +999999996"},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.what);
        const std::string w = "赢" + std::to_string(k) + "123456";
        const std::string l = "输" + std::to_string(k) + "123456";
        registerTeam(w);
        registerTeam(l);
        for (int i = 1; i <= 3; ++i) ASSERT_TRUE(call("writewin", args({w, i, l, i, 1, w})).result);
        ASSERT_TRUE(call("writewin", args({w, c.sentWins, l, c.sentLosses, 2, w})).result);
        EXPECT_EQ(row(w), args({w, 4, 0, 1, 2, 3, 151, 156}));
        EXPECT_EQ(row(l), args({l, 0, 4, 1, 2, 3, 151, 156}));
        EXPECT_EQ(message(l), args({w, 2}));
    }
    EXPECT_EQ(service->stop(), 0);
    std::ifstream in(log());
    std::vector<std::string> uploads;
    for (std::string line; std::getline(in, line);)
        if (line.find(" wexo2.writewin ") != std::string::npos) uploads.push_back(line);
    ASSERT_EQ(uploads.size(), 4 * std::size(cases));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const std::string& line = uploads[4 * k + 3];
        EXPECT_NE(line.find(" 127.0.0.1 wexo2.writewin ok"), std::string::npos) << line;
        if (cases[k].logged.empty())
            EXPECT_EQ(line.find("off"), std::string::npos) << line;
        else
            EXPECT_NE(line.find("counts off the stored ones: " + cases[k].logged + ")"),
                      std::string::npos)
                << line;
    }
}

TEST_F(ServiceTest, ListingByWinsMostFirstAndBounded) {
    // 205 teams, team k with k % 7 wins (one upload per win).
    for (int k = 0; k < 205; ++k) {
        std::string id = "队" + std::to_string(k) + "111111";
        registerTeam(id);
    }
    registerTeam(B);
    for (int k = 0; k < 205; k += 50) {
        std::string id = "队" + std::to_string(k) + "111111";
        for (int w = 1; w <= 3 + k / 50; ++w)
            ASSERT_TRUE(call("writewin", args({id, w, B, 0, 1, id})).result);
    }
    Answer listing = call("getData", args({}));
    Value rows = rowsOf(listing);
    ASSERT_EQ(rows.size(), 200u);
    EXPECT_EQ(rows.at(0), args({"队200111111", 7}));
    EXPECT_EQ(rows.at(4), args({"队0111111", 3}));
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_GE(rows.at(i - 1).at(1).num(), rows.at(i).at(1).num());
    EXPECT_EQ(rows.at(199).size(), 2u);  // ID and wins
}

TEST_F(ServiceTest, RepliesHaveTheGatewayShape) {
    registerTeam(A);
    for (std::uint16_t version : {0, 3}) {
        SCOPED_TRACE(version);
        Answer a = service->post(Wexo2d::bytes(callPacket("wexo2.read", args({A}), version, "/7")),
                                 "//amfphp/gateway.php");
        ASSERT_TRUE(a.result);
        ASSERT_EQ(a.packet->version, 0);
        ASSERT_EQ(a.packet->headers.size(), 0u);
        EXPECT_EQ(a.packet->messages[0].target, "/7/onResult");
        EXPECT_EQ(a.packet->messages[0].response, "null");
        Value info = a.value.get("serverInfo");
        EXPECT_EQ(info.get("totalCount"), Value(1));
        EXPECT_EQ(info.get("columnNames").size(), 8u);
        EXPECT_EQ(rowsOf(a).at(0).at(0), Value(A));

        // The result body switches to AMF3 only for a version 3 request.
        auto raw = service->client()->Post(
            "/amfphp/gateway.php", Wexo2d::bytes(callPacket("wexo2.read", args({A}), version)),
            "application/x-amf");
        ASSERT_TRUE(raw);
        EXPECT_EQ(raw->get_header_value("Content-Type"), "application/x-amf");
        std::size_t bodyStart = 6 + 2 + 11 + 2 + 4 + 4;  // "/1/onResult", "null", length
        ASSERT_GT(raw->body.size(), bodyStart);
        EXPECT_EQ(static_cast<unsigned char>(raw->body[bodyStart]), version == 3 ? 0x11 : 0x03);
    }

    // A fault: "/N/onStatus" with a plain AMF0 record.
    Answer f = call("read", args({"x"}));
    ASSERT_TRUE(f.fault);
    EXPECT_EQ(f.status, 200);
    EXPECT_EQ(f.packet->messages[0].target, "/1/onStatus");
    EXPECT_EQ(f.value.get("faultCode").str(), "BadArguments");
    EXPECT_TRUE(f.value.get("faultString").isString());
}

TEST_F(ServiceTest, SeveralCallsInOnePacketAnswerInOrder) {
    registerTeam(A);
    amf0::Packet p;
    p.messages.push_back({"wexo2.read", "/1", args({A})});
    p.messages.push_back({"wexo2.nope", "/2", args({})});
    p.messages.push_back({"wexo2.getData", "/3", args({})});
    Answer a = service->post(Wexo2d::bytes(amf0::encodePacket(p, true)));
    ASSERT_TRUE(a.packet);
    ASSERT_EQ(a.packet->messages.size(), 3u);
    EXPECT_EQ(a.packet->messages[0].target, "/1/onResult");
    EXPECT_EQ(a.packet->messages[1].target, "/2/onStatus");
    EXPECT_EQ(a.packet->messages[2].target, "/3/onResult");
}

TEST_F(ServiceTest, BothGatewayPathsAndNothingElse) {
    auto c = service->client();
    std::string body = Wexo2d::bytes(callPacket("wexo2.getData", args({})));
    EXPECT_TRUE(Wexo2d::post(*c, body, "//amfphp/gateway.php").result);
    EXPECT_TRUE(Wexo2d::post(*c, body, "/amfphp/gateway.php").result);
    EXPECT_EQ(Wexo2d::post(*c, body, "/amfphp/gateway.phpx").status, 404);
    EXPECT_EQ(Wexo2d::post(*c, body, "/gateway.php").status, 404);
    auto get = c->Get("/amfphp/gateway.php");
    ASSERT_TRUE(get);
    EXPECT_NE(get->status, 200);
}

TEST_F(ServiceTest, TeamsOutliveARestart) {
    registerTeam(A);
    registerTeam(B);
    ASSERT_TRUE(call("writewin", args({A, 1, B, 1, 2, A})).result);
    EXPECT_EQ(service->stop(), 0);
    start();
    EXPECT_EQ(row(A), args({A, 1, 0, 1, 2, 3, 151, 156}));
    EXPECT_EQ(message(B), args({A, 2}));
}

TEST_F(ServiceTest, OneLogLinePerCall) {
    registerTeam(A);
    call("read", args({A}));
    call("read", args({"bad"}));
    service->post("garbage");
    EXPECT_EQ(service->stop(), 0);
    std::ifstream in(log());
    int calls = 0, bad = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find(" wexo2.") != std::string::npos) ++calls;
        if (line.find("bad request") != std::string::npos) ++bad;
    }
    EXPECT_EQ(calls, 4);  // the start-up check, creatphp and two reads
    EXPECT_EQ(bad, 1);
}

// Start-up refusals: each ends at once with an error status, never serving.
TEST_F(ServiceTest, CommandLineRefusals) {
    std::string binary = WEXO2D_PATH;
    std::string taken = std::to_string(service->port());
    std::string otherDb = (dir.path() / "other.sqlite").string();
    struct Case {
        const char* what;
        std::string arguments;
        int status;
    };
    const Case cases[] = {
        {"help", "--help", 0},
        {"unknown option", "--bogus", 2},
        {"port out of range", "--port 70000", 2},
        {"port not a number", "--port 12ab", 2},
        {"no value", "--db", 2},
        {"threads 0", "--threads 0", 2},
        {"database folder missing", "--port 0 --db " + (dir.path() / "no/such.sqlite").string(), 1},
        // A second service on a port in use must not share it (and split the calls).
        {"port in use", "--port " + taken + " --db " + otherDb, 1},
    };
    for (const auto& c : cases) {
        // `timeout` ends a service that wrongly started serving (status 124).
        std::string command = "timeout 10 " + binary + " " + c.arguments + " >/dev/null 2>&1";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.what;
    }
    EXPECT_TRUE(service->alive());
}

}  // namespace
}  // namespace wexo::testing
