// The remoting client: requests on the wire, recorded replies, hostile gateways, time-outs.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include "online_test_util.h"
#include "platform/amf0.h"
#include "platform/display.h"

namespace wexo {
namespace {

using namespace testing;
using namespace std::chrono_literals;
namespace faults = remoting::faults;

// A bare TCP listener on a loopback port: it may never accept (a server that takes the
// connection and never answers), or answer one connection with raw bytes and hang up.
class RawServer {
  public:
    // The port is left at zero in the zeroed address, so the kernel picks an unused one and the
    // name lookup after listen reads it back. The thread takes its own copy of the reply, so the
    // caller's string may go away at once.
    explicit RawServer(std::string reply = {}, bool accept = false) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        // The backlog lets the kernel complete up to about eight handshakes without an accept,
        // which is how a client can connect to a server that stays silent.
        EXPECT_EQ(::listen(m_fd, 8), 0);
        socklen_t len = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        // Started last because the thread reads the listening descriptor, which must be bound and
        // listening by then.
        if (accept)
            m_thread = std::thread([this, reply] {
                int c = ::accept(m_fd, nullptr, nullptr);
                // Accept fails when the destructor shuts the listener down before a client has
                // come, and the thread then ends without sending.
                if (c < 0) return;
                char buf[4096];
                // The request is drained before the close. Closing a socket with unread input can
                // reset the connection, and the client might then lose the reply bytes it was
                // meant to see.
                ssize_t n = ::recv(c, buf, sizeof buf, 0);  // the request (small)
                (void)n;
                // MSG_NOSIGNAL turns a write to a departed client into an error return. Without it
                // SIGPIPE would end the whole test process.
                ssize_t sent = ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
                (void)sent;
                ::close(c);
            });
    }
    // The order matters: shutdown wakes a thread still blocked in accept, and only then can the
    // join return. Destroying a joinable std::thread would terminate the process.
    ~RawServer() {
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        if (m_thread.joinable()) m_thread.join();
    }
    int port() const { return m_port; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/gw"; }

  private:
    int m_fd = -1;
    int m_port = 0;
    std::thread m_thread;
};

// Returns names relative to the amf directory, such as "amf3/twoMessages.amf", which callers
// prefix with "amf/" again.
std::vector<std::string> fixtureFiles() {
    std::vector<std::string> files;
    for (const char* dir : {"amf0", "amf3"})
        for (const auto& e :
             std::filesystem::directory_iterator(fixturePath(std::string("amf/") + dir)))
            if (e.path().extension() == ".amf")
                files.push_back(std::string(dir) + "/" + e.path().filename().string());
    // Directory iteration has no specified order, so sorting keeps runs and failure output
    // repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

// The slash makes this a match on the whole file name: "amf0/fault.amf" counts, while a name like
// "amf3/default.amf" would not, although it also ends in "fault.amf".
bool isFaultFile(const std::string& file) {
    return file.ends_with("/fault.amf");
}

// ---------------------------------------------------------------- the request

TEST(RemotingRequest, IsAnAmf0PacketWhoseArgumentsSwitchToAmf3) {
    auto bytes = remoting::encodeRequest("wexo2.read", "/4", {Value("队A123456"), Value(7)});
    auto p = amf0::decodePacket(bytes);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->version, 3);
    EXPECT_TRUE(p->headers.empty());
    ASSERT_EQ(p->messages.size(), 1u);
    EXPECT_EQ(p->messages[0].target, "wexo2.read");
    EXPECT_EQ(p->messages[0].response, "/4");
    // The decoder resolves the AMF3 switches, so the body compares equal to a plain list. The
    // switches themselves show up only in the raw byte checks below.
    EXPECT_EQ(p->messages[0].body, list({"队A123456", 7}));
    // 2 version + 2 headers + 2 messages + "wexo2.read" and "/4" with lengths + 4 length:
    // then the strict array (0x0A, count 2) and each value behind the AMF3 switch.
    const std::size_t body = 2 + 2 + 2 + 12 + 4 + 4;
    // The offset comes to 26: the array marker is byte 26, its big-endian count fills bytes 27 to
    // 30 with the 2 in the last of them, and the first switch marker is byte 31. The guard asks
    // for more than 32 bytes, so those reads stay in range.
    ASSERT_GT(bytes.size(), body + 6);
    EXPECT_EQ(bytes[body], 0x0A);
    EXPECT_EQ(bytes[body + 4], 2);
    EXPECT_EQ(bytes[body + 5], 0x11);
}

// ---------------------------------------------------------------- recorded replies

TEST(RemotingRecorded, EveryReplyDecodesThroughTheReplyPath) {
    const auto files = fixtureFiles();
    // The exact count keeps the loop from passing on a missing or half-empty fixture set. It has
    // to change whenever a recording is added or removed.
    ASSERT_EQ(files.size(), 31u);
    for (const auto& file : files) {
        auto bytes = readFixture("amf/" + file);
        // The same bytes go through both decoders: the reply path picks the message for call "/1",
        // and the packet decoder supplies the expected body without a second copy of the values
        // here.
        auto out = remoting::decodeReply(bytes, "/1");
        auto packet = amf0::decodePacket(bytes);
        ASSERT_TRUE(packet) << file;
        if (isFaultFile(file)) {
            ASSERT_TRUE(std::holds_alternative<remoting::Fault>(out)) << file;
            const auto& f = std::get<remoting::Fault>(out);
            EXPECT_EQ(f.code, "123") << file;
            EXPECT_EQ(f.message, "no such team") << file;
            EXPECT_EQ(f.detail.get("faultDetail"), Value("")) << file;
        } else {
            ASSERT_TRUE(std::holds_alternative<Value>(out)) << file;
            EXPECT_EQ(std::get<Value>(out), packet->messages.at(0).body) << file;
        }
    }
    // Each call takes its own message of a packet that holds several.
    auto two = readFixture("amf/amf3/twoMessages.amf");
    EXPECT_EQ(std::get<Value>(remoting::decodeReply(two, "/2")), Value("我的战队 VG.P"));
    // The packet has no message for call "/3", and that gives a malformed fault instead of some
    // other call's answer.
    auto none = remoting::decodeReply(two, "/3");
    ASSERT_TRUE(std::holds_alternative<remoting::Fault>(none));
    EXPECT_EQ(std::get<remoting::Fault>(none).code, faults::kMalformed);
}

TEST(RemotingRecorded, EveryTruncationIsAFault) {
    for (const auto& file : fixtureFiles()) {
        auto bytes = readFixture("amf/" + file);
        // Lengths run from zero, the empty reply, to one byte short of the full file. The packet
        // that holds two messages is cut as well, so a complete first message is not enough: the
        // rest of the packet must decode too.
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            auto out = remoting::decodeReply(std::span(bytes.data(), n), "/1");
            ASSERT_TRUE(std::holds_alternative<remoting::Fault>(out)) << file << " cut at " << n;
            EXPECT_EQ(std::get<remoting::Fault>(out).code, faults::kMalformed) << file << " " << n;
        }
    }
}

using RemotingHttp = NetTest;

TEST_F(RemotingHttp, RecordedRepliesArriveOverHttp) {
    FakeGateway gw;
    // The file name travels as the call's argument, and the gateway sends back that file's bytes
    // untouched.
    gw.script([](const GatewayRequest& r) {
        auto bytes = readFixture("amf/" + r.args.at(0).str());
        return GatewayReply{200, std::string(bytes.begin(), bytes.end()), {}};
    });
    std::vector<std::pair<std::string, Outcome>> calls;
    // The vector is filled completely before the first call. The callbacks report into these
    // Outcomes, and later growth would move them while calls are pending.
    for (const auto& file : fixtureFiles()) calls.emplace_back(file, Outcome{});
    // A new connection per file makes every call number one, which matches the "/1" that the
    // recordings answer. The connection is a temporary and is gone before its reply is delivered.
    for (auto& [file, o] : calls)
        remoting::Connection("http://" + gw.server() + "/gw")
            .call("t.echo", o.onResult(), o.onFault(), file);
    ASSERT_TRUE(pumpUntil([&] { return remoting::callsInFlight() == 0; }));
    for (auto& [file, o] : calls) {
        EXPECT_EQ(o.ends, 1) << file;
        EXPECT_EQ(o.fault.has_value(), isFaultFile(file)) << file;
    }
}

// ---------------------------------------------------------------- calls over HTTP

TEST_F(RemotingHttp, CallsAreNumberedPerConnectionAndPostedAsAmf) {
    FakeGateway gw;
    gw.script([](const GatewayRequest& r) {
        return GatewayReply{200, FakeGateway::answer(r.responseUri, r.args), {}};
    });
    // The doubled slash is deliberate: the path has to reach the gateway exactly as written, and
    // it also tells the two connections apart in the recorded requests.
    remoting::Connection a("http://" + gw.server() + "//amfphp/gateway.php");
    remoting::Connection b("http://" + gw.server() + "/amfphp/gateway.php");
    Outcome o[4];
    a.call("wexo2.getData", o[0].onResult(), o[0].onFault());
    a.call("wexo2.read", o[1].onResult(), o[1].onFault(), "队A123456");
    // This is the third call overall but the first on b, so it is expected as "/1", while the next
    // call on a becomes "/3".
    b.call("wexo2.writeloss", o[2].onResult(), o[2].onFault(), "x", 2, "y", 3);
    a.call("wexo2.creatphp", o[3].onResult(), o[3].onFault(), "z", 1.5, Value::null(), true);
    // Nothing answers inside call(): everything waits for the frame loop.
    EXPECT_EQ(remoting::callsInFlight(), 4u);
    EXPECT_EQ(o[0].ends + o[1].ends + o[2].ends + o[3].ends, 0);
    ASSERT_TRUE(pumpUntil([&] { return remoting::callsInFlight() == 0; }));

    EXPECT_EQ(a.callCount(), 3);
    EXPECT_EQ(*o[1].result, list({"队A123456"}));
    EXPECT_EQ(*o[2].result, list({"x", 2, "y", 3}));
    EXPECT_EQ(*o[3].result, list({"z", 1.5, Value::null(), true}));
    auto reqs = gw.requests();
    ASSERT_EQ(reqs.size(), 4u);
    // Calls in flight together may reach the gateway in any order, so they are sorted before
    // comparison. '/' sorts below 'a', which puts the paths with the doubled slash first.
    std::sort(reqs.begin(), reqs.end(), [](const auto& x, const auto& y) {
        return x.path + x.responseUri < y.path + y.responseUri;
    });
    struct Want {
        const char* path;
        const char* uri;
        const char* target;
    } want[] = {{"//amfphp/gateway.php", "/1", "wexo2.getData"},
                {"//amfphp/gateway.php", "/2", "wexo2.read"},
                {"//amfphp/gateway.php", "/3", "wexo2.creatphp"},
                {"/amfphp/gateway.php", "/1", "wexo2.writeloss"}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(reqs[i].packetOk);
        EXPECT_EQ(reqs[i].version, 3);
        EXPECT_EQ(reqs[i].contentType, "application/x-amf");
        EXPECT_EQ(reqs[i].path, want[i].path);
        EXPECT_EQ(reqs[i].responseUri, want[i].uri);
        EXPECT_EQ(reqs[i].target, want[i].target);
    }
    // A call without arguments sends an empty list, not null.
    EXPECT_EQ(reqs[0].args, list({}));
}

TEST_F(RemotingHttp, AnswersAreDeliveredInTheOrderTheyArrive) {
    FakeGateway gw;
    gw.script([](const GatewayRequest& r) {
        // The first call is held back for 400 ms and the second is answered at once, so the
        // expected order is the reverse of the calling order.
        auto delay = r.args.at(0).str() == "slow" ? 400ms : 0ms;
        return GatewayReply{200, FakeGateway::answer(r.responseUri, r.args.at(0)), delay};
    });
    std::vector<std::string> order;
    // The calls pass no fault callback. A fault would leave the list short, and the wait for two
    // entries would fail.
    auto record = [&](const Value& v) { order.push_back(v.str()); };
    remoting::Connection c("http://" + gw.server() + "/gw");
    c.call("t.m", record, {}, "slow");
    c.call("t.m", record, {}, "fast");
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
}

// Bytes of a reply packet around a hand-written body value.
std::string packetWith(const std::string& target, std::vector<std::uint8_t> body) {
    // Version 3, no headers, one message, then a two-byte target length whose high byte is fixed
    // at zero, so a target must stay under 256 bytes.
    std::vector<std::uint8_t> out = {0, 3, 0, 0, 0, 1, 0, static_cast<std::uint8_t>(target.size())};
    out.insert(out.end(), target.begin(), target.end());
    // The response URI "null" with its length, then a body length of all ones, which AMF0 uses for
    // "unknown". Hand-written bodies therefore need no matching length.
    const char tail[] = "\x00\x04null\xFF\xFF\xFF\xFF";
    // The tail begins with a zero byte, so its length must come from sizeof, less the terminator
    // the literal adds. A strlen would give zero.
    out.insert(out.end(), tail, tail + sizeof tail - 1);
    out.insert(out.end(), body.begin(), body.end());
    return std::string(out.begin(), out.end());
}

TEST_F(RemotingHttp, HostileRepliesEndInTheFaultCallback) {
    Value deep = Value::null();
    for (int i = 0; i < 200; ++i) deep = list({deep});
    // A valid answer to the first call of a new connection. Several cases reuse it so that the
    // status, one missing byte or one extra byte is the sole thing wrong.
    const std::string ok = FakeGateway::answer("/1", 5);
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::string code;
    };
    // The hand-written bodies claim far more than they carry: a long string of 0x7FFFFFFF bytes
    // followed by one, and an AMF3 array whose count decodes to 0x0FFFFFFF. The oversized body is
    // 2 MiB of zero bytes and must report its size, not a decoding error. The last case is well
    // formed, and the gateway's own code must come through unchanged.
    const std::vector<Case> cases = {
        {"HTTP 500 with a good body", 500, ok, faults::kHttp},
        {"HTTP 404", 404, "", faults::kHttp},
        {"a redirect", 302, ok, faults::kHttp},
        {"empty body", 200, "", faults::kMalformed},
        {"garbage", 200, "<html>not amf</html>", faults::kMalformed},
        {"cut short", 200, ok.substr(0, ok.size() - 1), faults::kMalformed},
        {"trailing bytes", 200, ok + "x", faults::kMalformed},
        {"answer to another call", 200, FakeGateway::answer("/2", 5), faults::kMalformed},
        {"deep nesting", 200, FakeGateway::answer("/1", deep), faults::kMalformed},
        {"huge string length", 200, packetWith("/1/onResult", {0x0C, 0x7F, 0xFF, 0xFF, 0xFF, 'a'}),
         faults::kMalformed},
        {"huge array count", 200,
         packetWith("/1/onResult", {0x11, 0x09, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}), faults::kMalformed},
        {"over the size cap", 200, std::string(2u << 20, '\0'), faults::kTooLarge},
        {"gateway fault", 200, FakeGateway::fault("/1", "AMFPHP_ERR", "boom"), "AMFPHP_ERR"},
    };
    for (const auto& c : cases) {
        FakeGateway gw;
        GatewayReply reply{c.status, c.body, {}};
        gw.script([reply](const GatewayRequest&) { return reply; });
        Outcome o;
        remoting::Connection("http://" + gw.server() + "/gw")
            .call("t.m", o.onResult(), o.onFault());
        ASSERT_TRUE(pumpUntil([&] { return o.done(); })) << c.name;
        // The condition is always false, so this just runs the loop for another 50 ms, giving a
        // second callback the chance to show up in the count below.
        pumpUntil([] { return false; }, 50ms);  // nothing else may follow
        EXPECT_EQ(o.ends, 1) << c.name;
        EXPECT_FALSE(o.result) << c.name;
        ASSERT_TRUE(o.fault) << c.name;
        EXPECT_EQ(o.fault->code, c.code) << c.name << ": " << o.fault->message;
    }
}

TEST_F(RemotingHttp, RefusedAndCutConnectionsAreFaults) {
    int freePort;
    {
        RawServer probe;  // a port that was free a moment ago, now closed again
        freePort = probe.port();
    }
    Outcome refused, cut;
    remoting::Connection("http://127.0.0.1:" + std::to_string(freePort) + "/gw")
        .call("t.m", refused.onResult(), refused.onFault());
    // The header promises 100 bytes, but ten are sent before the connection closes. The status was
    // already 200 by then, and the result must still be a network fault.
    RawServer partial("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789", true);
    remoting::Connection(partial.url()).call("t.m", cut.onResult(), cut.onFault());
    ASSERT_TRUE(pumpUntil([&] { return refused.done() && cut.done(); }));
    for (Outcome* o : {&refused, &cut}) {
        EXPECT_EQ(o->ends, 1);
        ASSERT_TRUE(o->fault);
        EXPECT_EQ(o->fault->code, faults::kNetwork) << o->fault->message;
    }
}

TEST_F(RemotingHttp, ASilentServerTimesOutOnTheRuntimeClock) {
    RawServer silent;  // listens; the kernel takes the connection; nobody ever answers
    for (double timeout : {20.0, 2.0}) {
        Runtime::reset(30);
        remoting::Options opts;
        opts.timeoutSeconds = timeout;
        Outcome o;
        remoting::Connection(silent.url(), opts).call("t.m", o.onResult(), o.onFault());
        // The runtime was reset to 30 frames a second, so the time-outs fall at frame 600 and
        // frame 60.
        const int frames = static_cast<int>(timeout * 30);
        // Stops three frames early, at 597 or 57, where the call must still be open. The six steps
        // after it reach 603 or 63, by which time it must have ended, so the time-out may be off
        // by a few frames either way.
        for (int i = 0; i < frames - 3; ++i) Runtime::current().step();
        EXPECT_FALSE(o.done()) << timeout;
        for (int i = 0; i < 6; ++i) Runtime::current().step();
        EXPECT_EQ(o.ends, 1) << timeout;
        ASSERT_TRUE(o.fault) << timeout;
        EXPECT_EQ(o.fault->code, faults::kTimeout);
        EXPECT_EQ(remoting::callsInFlight(), 0u);
    }
}

// The tools run frames as fast as they can. Paced by real time, a slow answer still arrives
// before the time-out, and a call that is never answered still ends at its time-out, once that
// much real time has passed; unpaced, the same frames time the slow answer out.
TEST_F(RemotingHttp, PacedFramesNeverOutrunTheNetwork) {
    FakeGateway slow;
    slow.script([](const GatewayRequest& r) {
        return GatewayReply{200, FakeGateway::answer(r.responseUri, 7), 300ms};
    });
    RawServer silent;
    struct Case {
        const char* name;
        bool paced;
        std::string url;
        const char* wantFault;  // null: the answer
    };
    const Case cases[] = {
        {"slow, paced", true, "http://" + slow.server() + "/gw", nullptr},
        {"silent, paced", true, silent.url(), faults::kTimeout},
        {"slow, unpaced", false, "http://" + slow.server() + "/gw", faults::kTimeout},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new runtime for each case starts the clock afresh, which lets the last check compare
        // now() directly with the two-second time-out.
        Runtime::reset(30);
        remoting::keepPaceWithRealTime(c.paced);
        remoting::Options opts;
        // Two seconds is 60 frames, half of the 120 the loop may run, and well above the 300 ms
        // the slow gateway takes.
        opts.timeoutSeconds = 2;
        Outcome o;
        const auto sent = std::chrono::steady_clock::now();
        remoting::Connection(c.url, opts).call("t.m", o.onResult(), o.onFault());
        // Four seconds of frames, as a tool's step runs them.
        for (int i = 0; i < 120 && !o.done(); ++i) Runtime::current().step();
        const auto took = std::chrono::steady_clock::now() - sent;
        // Switched off before the first ASSERT, since a failing ASSERT returns from the test and
        // would skip this line.
        remoting::keepPaceWithRealTime(false);
        ASSERT_EQ(o.ends, 1);
        if (!c.wantFault) {
            // The streamed text is evaluated only when the check fails. The call has ended exactly
            // once by then, so without a result there is a fault to read.
            ASSERT_TRUE(o.result) << o.fault->code;
            EXPECT_EQ(o.result->num(), 7);
        } else {
            ASSERT_TRUE(o.fault);
            EXPECT_EQ(o.fault->code, c.wantFault);
        }
        if (c.paced && c.wantFault) {
            EXPECT_GE(took, 2s) << "the time-out ran on real time";
            // The tolerance of 0.1 seconds is three frames at this rate.
            EXPECT_NEAR(Runtime::current().now(), 2.0, 0.1) << "and at its time on the clock";
        }
    }
}

TEST_F(RemotingHttp, AnAnswerOutlivesItsConnectionAndItsScreen) {
    FakeGateway gw;
    gw.script([](const GatewayRequest& r) {
        return GatewayReply{200, FakeGateway::answer(r.responseUri, 1), 100ms};
    });
    auto screen = std::make_shared<Clip>();
    // The callback holds a weak reference, because a shared one would itself keep the screen alive
    // and defeat the test.
    std::weak_ptr<Clip> weak = screen;
    // sawScreen starts out true, so a false at the end can only have been written by the callback.
    bool ran = false, sawScreen = true;
    {
        remoting::Connection c("http://" + gw.server() + "/gw");
        c.call("t.m",
               [&ran, &sawScreen, weak](const Value&) {
                   ran = true;
                   sawScreen = static_cast<bool>(weak.lock());
               },
               {});
    }
    // The reply is held for 100 ms, so the connection and the screen are both gone before the
    // frame loop delivers it.
    screen.reset();
    ASSERT_TRUE(pumpUntil([&] { return ran; }));
    EXPECT_FALSE(sawScreen);
}

TEST_F(RemotingHttp, WhileAliveRunsOnlyForALiveOwner) {
    FakeGateway gw;
    remoting::Connection c("http://" + gw.server() + "/gw");
    auto kept = std::make_shared<Clip>();
    auto gone = std::make_shared<Clip>();
    int keptRuns = 0, goneRuns = 0;
    c.call("t.m", remoting::whileAlive(*kept, [&](const Value&) { ++keptRuns; }), {});
    c.call("t.m", remoting::whileAlive(*gone, [&](const Value&) { ++goneRuns; }), {});
    // Released after the call is made but before any frame runs, so the owner is alive when its
    // callback is wrapped and gone when the answer comes.
    gone.reset();
    // Waits on the calls in flight, not on the counters, because a suppressed callback leaves
    // nothing else to wait for.
    ASSERT_TRUE(pumpUntil([] { return remoting::callsInFlight() == 0; }));
    EXPECT_EQ(keptRuns, 1);
    EXPECT_EQ(goneRuns, 0);
}

TEST_F(RemotingHttp, ANewRuntimeDropsTheCallsOfTheOldOne) {
    FakeGateway gw;
    gw.script([](const GatewayRequest& r) {
        return GatewayReply{200, FakeGateway::answer(r.responseUri, 1), 50ms};
    });
    Outcome o;
    remoting::Connection("http://" + gw.server() + "/gw").call("t.m", o.onResult(), o.onFault());
    // One frame on the old runtime first, so that the reset meets a call already under way.
    Runtime::current().step();
    Runtime::reset(30);
    // 200 ms outlasts the gateway's 50 ms delay, so a late answer would have had time to arrive.
    pumpUntil([] { return false; }, 200ms);
    // A dropped call ends silently: neither the result nor the fault callback runs.
    EXPECT_EQ(o.ends, 0);
    EXPECT_EQ(remoting::callsInFlight(), 0u);
}

}  // namespace
}  // namespace wexo
