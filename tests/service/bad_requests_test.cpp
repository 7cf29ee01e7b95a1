// Hostile and malformed requests: each answers a fault, changes nothing and the service lives.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cmath>
#include <limits>

#include "tests/service/service_support.h"

namespace wexo::testing {
namespace {

// Sends wrong arguments, broken packets and unfinished connections to a running service and checks
// that it refuses or closes them and stays alive. SetUp registers two teams and records one match,
// so there are counts and a message that a bad request could damage. The two table tests take a
// snapshot() before and after their requests and require both to be equal. The last test works on
// raw sockets, since it has to leave its requests incomplete.
const std::string A = "甲队123456";
const std::string B = "乙队654321";

class BadRequestTest : public ServiceTest {
  protected:
    void SetUp() override {
        // The base class comes first: registerTeam and call below need its service running.
        ServiceTest::SetUp();
        registerTeam(A);
        registerTeam(B);
        // In order: the winner, its new win count, the loser, its new loss count, the message code
        // and the winner again. The table rows below each spoil a part of such a call.
        ASSERT_TRUE(call("writewin", args({A, 1, B, 1, 2, A})).result);
    }
    // Everything the service answers about the two teams and the listing.
    Value snapshot() {
        // Built only from the service's own answers, so equal snapshots mean that a client sees no
        // difference.
        return args({row(A), row(B), message(A), message(B), rowsOf(call("getData", args({})))});
    }
};

TEST_F(BadRequestTest, BadCallsAreFaultsAndChangeNothing) {
    // 27 characters with a valid ending of six digits, so only the length can be at fault.
    const std::string longId = std::string(21, 'x') + "123456";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::string method;
        Value arguments;
    };
    // A row should be wrong in one respect only, or another check could hide the one it is for.
    // The creatphp rows therefore use IDs that are not registered, as an existing team would be a
    // fault by itself. 1e9 + 1 is exact in a double and just one past the limit; 1e300 fits no
    // 64-bit integer.
    const Case cases[] = {
        {"unknown method", "drop", args({A})},
        {"getData with an argument", "getData", args({1})},
        {"read without argument", "read", args({})},
        {"read with two", "read", args({A, B})},
        {"readly of a number", "readly", args({123456})},
        {"read of a list", "read", args({args({A})})},
        {"arguments not a list", "read", Value(A)},
        {"creatphp with four cards", "creatphp", args({"丙123456", 1, 2, 3, 4})},
        {"creatphp over-long ID", "creatphp", args({longId, 1, 2, 3, 4, 5})},
        {"creatphp ID with a 0", "creatphp", args({"丙123450", 1, 2, 3, 4, 5})},
        {"creatphp ID without digits", "creatphp", args({"丙", 1, 2, 3, 4, 5})},
        {"creatphp card 999", "creatphp", args({"丙123456", 1, 2, 3, 4, 999})},
        {"creatphp card 140", "creatphp", args({"丙123456", 140, 2, 3, 4, 5})},
        {"creatphp card 0", "creatphp", args({"丙123456", 0, 2, 3, 4, 5})},
        {"creatphp card 2.5", "creatphp", args({"丙123456", 1, 2.5, 3, 4, 5})},
        {"creatphp card as text", "creatphp", args({"丙123456", 1, "2", 3, 4, 5})},
        {"creatphp card null", "creatphp", args({"丙123456", 1, Value::null(), 3, 4, 5})},
        {"win count -1", "writewin", args({A, -1, B, 2, 1, A})},
        {"win count over 10^9", "writewin", args({A, 1e9 + 1, B, 2, 1, A})},
        {"loss count over 10^9", "writewinfc", args({A, 2, B, 1e9 + 1, 1, A})},
        {"loss count -1", "writeloss", args({A, 2, B, -1})},
        {"count 1.5", "writewin", args({A, 1.5, B, 2, 1, A})},
        {"count NaN", "writewin", args({A, nan, B, 2, 1, A})},
        {"count infinite", "writeloss", args({A, HUGE_VAL, B, 2})},
        {"count 1e300", "writeloss", args({A, 1e300, B, 2})},
        {"count as text", "writewin", args({A, "2", B, 2, 1, A})},
        {"code 0", "writewin", args({A, 2, B, 2, 0, A})},
        {"code 4", "writewinfc", args({A, 2, B, 2, 4, A})},
        {"code 1.5", "writewin", args({A, 2, B, 2, 1.5, A})},
        {"last ID not the winner", "writewin", args({A, 2, B, 2, 1, B})},
        {"unknown loser", "writewin", args({A, 2, "丁123456", 1, 1, A})},
        {"unknown winner", "writeloss", args({"丁123456", 1, B, 2})},
        {"writewin with four", "writewin", args({A, 2, B, 2})},
        {"writeloss with six", "writeloss", args({A, 2, B, 2, 1, A})},
    };
    Value before = snapshot();
    for (const auto& c : cases) {
        Answer a = call(c.method, c.arguments);
        EXPECT_TRUE(a.fault) << c.what;
        EXPECT_TRUE(a.value.get("faultCode").isString()) << c.what;
    }
    // Compared once after the whole table: a difference shows that some row changed the data, but
    // not which one.
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(service->alive());
}

TEST_F(BadRequestTest, BrokenPacketsAreFaultsAndChangeNothing) {
    // A valid upload that would count a second match. It is sent only cut short, lengthened or
    // altered, so if one of these variants were accepted, the final snapshot would differ.
    std::string good = Wexo2d::bytes(callPacket("wexo2.writewin", args({A, 2, B, 2, 1, A})));
    amf0::Packet other;
    other.messages.push_back({"other.read", "/1", args({A})});
    amf0::Packet badUri;
    badUri.messages.push_back({"wexo2.writewin", "/1\n/onResult", args({A, 2, B, 2, 1, A})});
    amf0::Packet many;
    for (int i = 0; i < 40; ++i) many.messages.push_back({"wexo2.getData", "/1", args({})});
    amf0::Packet none;
    std::string huge = good;  // the target's length says 65535 bytes
    // AMF0 puts a 16-bit length, high byte first, right before the target's text. Setting both
    // bytes to 0xff announces far more than the packet holds, so reading must stop at its end.
    huge[good.find("wexo2") - 2] = '\xff';
    huge[good.find("wexo2") - 1] = '\xff';
    // A list nested far deeper than any call needs.
    Value deep = args({});
    // Fifty rounds around the empty list give 51 nested lists, and the argument list of the call
    // adds one more.
    for (int i = 0; i < 50; ++i) deep = args({deep});
    struct Case {
        const char* what;
        std::string body;
        int status;  // 400: no remoting request at all; 200: a request whose call fails
    };
    const Case cases[] = {
        {"empty body", "", 400},
        {"garbage", "GET / HTTP/1.1 garbage \x01\x02\xff", 400},
        {"one byte", "\x03", 400},
        {"no call", Wexo2d::bytes(amf0::encodePacket(none, true)), 400},
        {"another service", Wexo2d::bytes(amf0::encodePacket(other, true)), 200},
        {"bad response URI", Wexo2d::bytes(amf0::encodePacket(badUri, true)), 400},
        {"too many calls", Wexo2d::bytes(amf0::encodePacket(many, true)), 400},
        {"deep nesting", Wexo2d::bytes(callPacket("wexo2.read", args({deep}))), 400},
        {"trailing bytes", good + "x", 400},
        {"huge declared length", huge, 400},
    };
    Value before = snapshot();
    for (const auto& c : cases) {
        Answer a = service->post(c.body);
        EXPECT_TRUE(a.fault) << c.what;
        EXPECT_EQ(a.status, c.status) << c.what;
    }
    // Every cut of a good upload.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_TRUE(service->post(good.substr(0, n)).fault) << n;
    // Over the body cap.
    EXPECT_EQ(service->post(std::string(200 * 1024, '\x03')).status, 413);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(service->alive());
}

// Clients that connect and never finish their requests are closed at the request deadline
// (10 s by default); the others are answered meanwhile.
TEST_F(BadRequestTest, StalledConnectionsTimeOut) {
    std::vector<int> stalled;
    for (int i = 0; i < 4; ++i) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(service->port()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        // The blank line completes the headers, which promise 100 bytes of body. None follow, so
        // the service is left waiting.
        std::string partial = "POST /amfphp/gateway.php HTTP/1.1\r\nContent-Length: 100\r\n\r\n";
        ASSERT_GT(send(fd, partial.data(), partial.size(), 0), 0);
        stalled.push_back(fd);
    }
    // Sent while the four connections are still open, so they must not use up what the service
    // needs to answer others.
    EXPECT_TRUE(call("read", args({A})).result);
    // The service closes each of them by itself (a bounded wait, well past the deadline).
    for (int fd : stalled) {
        // Waits up to 15 s for data or a close. The four were opened together and their deadlines
        // run side by side, so the waits do not add up to four times 10 s.
        pollfd p{fd, POLLIN, 0};
        ASSERT_EQ(poll(&p, 1, 15000), 1);
        char buf[512];
        // Reads away any reply sent before the close; recv gives 0 once the other side has closed
        // and -1 on an error, and both end the loop.
        while (recv(fd, buf, sizeof buf, 0) > 0) {
        }
        close(fd);
    }
    EXPECT_TRUE(service->alive());
}

}  // namespace
}  // namespace wexo::testing
