// Connections: slow, idle and too many of them never keep the service from answering others,
// and the ways an HTTP client may frame a request are all understood.
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/fixtures.h"
#include "tests/service/service_support.h"
#include "tests/service/slow_clients.h"

namespace wexo::testing {
namespace {

const std::string A = "甲队123456";

// A raw connection from a given loopback address.
int connectFrom(int port, const char* from = "127.0.0.1") {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// True when the service closes `fd` within `bound` (anything it sends first is read).
bool closedWithin(int fd, std::chrono::milliseconds bound) {
    auto end = std::chrono::steady_clock::now() + bound;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) != 1) return false;
        char buf[512];
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return true;
    }
}

std::string rawRequest(const std::string& body) {
    return "POST /amfphp/gateway.php HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-amf\r\n"
           "Content-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Sends `request` on a new connection and returns everything the service sends back until it
// closes or goes quiet for half a second.
std::string exchange(int port, const std::string& request) {
    int fd = connectFrom(port);
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string reply;
    char buf[4096];
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, 500) == 1) {
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        reply.append(buf, static_cast<std::size_t>(n));
    }
    close(fd);
    return reply;
}

TEST_F(ServiceTest, RequestFramingsOfHttpClients) {
    registerTeam(A);
    const std::string body = Wexo2d::bytes(callPacket("wexo2.read", args({A})));
    const std::string head = "POST /amfphp/gateway.php HTTP/1.1\r\nHost: x\r\n";
    auto hex = [](std::size_t n) {
        char b[16];
        std::snprintf(b, sizeof b, "%zx", n);
        return std::string(b);
    };
    struct Case {
        const char* what;
        std::string request;
        std::string starts;  // the reply's first bytes
    };
    const Case cases[] = {
        {"a length", head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body,
         "HTTP/1.1 200"},
        {"chunks",
         head + "Transfer-Encoding: chunked\r\n\r\n" + hex(4) + "\r\n" + body.substr(0, 4) +
             "\r\n" + hex(body.size() - 4) + "\r\n" + body.substr(4) + "\r\n0\r\n\r\n",
         "HTTP/1.1 200"},
        {"waiting for 100 Continue",
         head + "Expect: 100-continue\r\nContent-Length: " + std::to_string(body.size()) +
             "\r\n\r\n",
         "HTTP/1.1 100 Continue"},
        {"HTTP/1.0",
         "POST /amfphp/gateway.php HTTP/1.0\r\nContent-Length: " + std::to_string(body.size()) +
             "\r\n\r\n" + body,
         "HTTP/1.1 200"},  // a server answers in the highest version it speaks
        {"no HTTP at all", "\x16\x03\x01 hello\r\n\r\n", "HTTP/1.1 400"},
        {"headers over 8 KiB", head + "X-Big: " + std::string(9000, 'a') + "\r\n\r\n",
         "HTTP/1.1 431"},
    };
    for (const auto& c : cases) {
        std::string reply = exchange(service->port(), c.request);
        EXPECT_EQ(reply.substr(0, c.starts.size()), c.starts) << c.what << ": " << reply;
    }
    // The body after the 100 Continue is answered on the same connection.
    int fd = connectFrom(service->port());
    std::string expect = head +
                         "Expect: 100-continue\r\nContent-Length: " + std::to_string(body.size()) +
                         "\r\n\r\n";
    send(fd, expect.data(), expect.size(), MSG_NOSIGNAL);
    char buf[4096];
    pollfd p{fd, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 5000), 1);
    ASSERT_GT(recv(fd, buf, sizeof buf, 0), 0);
    send(fd, body.data(), body.size(), MSG_NOSIGNAL);
    ASSERT_EQ(poll(&p, 1, 5000), 1);
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    ASSERT_GT(n, 12);
    EXPECT_EQ(std::string(buf, 12), "HTTP/1.1 200");
    close(fd);
}

// Short deadlines, so that the tests of them wait seconds, not tens of seconds.
class DeadlineTest : public ServiceTest {
  protected:
    Wexo2dOptions options() const override {
        return {.args = {"--request-timeout", "2", "--idle-timeout", "1"}};
    }
};

TEST_F(DeadlineTest, ARequestTrickledPastItsDeadlineIsClosed) {
    registerTeam(A);
    // One byte every 100 ms of headers that never end: each byte would restart a timer of
    // inactivity, never this one. Closed at 2 s; 15 s is a bound only a hang breaks.
    int trickle = connectFrom(service->port());
    ASSERT_GE(trickle, 0);
    bool closed = false;
    for (std::size_t i = 0; i < 150 && !closed; ++i) {
        char c = SlowClients::trickleByte(i);
        send(trickle, &c, 1, MSG_NOSIGNAL);
        closed = closedWithin(trickle, std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(closed) << "a request that does not end is closed";
    close(trickle);

    // A request sent slowly but within the deadline is answered.
    const std::string request = rawRequest(Wexo2d::bytes(callPacket("wexo2.read", args({A}))));
    int slow = connectFrom(service->port());
    for (std::size_t i = 0; i < request.size(); i += request.size() / 4 + 1) {
        send(slow, request.data() + i, std::min(request.size() - i, request.size() / 4 + 1),
             MSG_NOSIGNAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    char buf[4096];
    pollfd p{slow, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 10000), 1);
    ssize_t n = recv(slow, buf, sizeof buf, 0);
    ASSERT_GT(n, 12);
    EXPECT_EQ(std::string(buf, 12), "HTTP/1.1 200");
    close(slow);
}

TEST_F(DeadlineTest, AnIdleKeptAliveConnectionIsClosed) {
    int fd = connectFrom(service->port());
    const std::string request = rawRequest(Wexo2d::bytes(callPacket("wexo2.getData", args({}))));
    ASSERT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(request.size()));
    char buf[4096];
    pollfd p{fd, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 10000), 1);
    ASSERT_GT(recv(fd, buf, sizeof buf, 0), 0) << "answered and kept alive";
    EXPECT_TRUE(closedWithin(fd, std::chrono::seconds(10))) << "then closed when idle";
    close(fd);
    // A connection that never sends a byte goes the same way.
    int silent = connectFrom(service->port());
    EXPECT_TRUE(closedWithin(silent, std::chrono::seconds(10)));
    close(silent);
}

class CapTest : public ServiceTest {
  protected:
    Wexo2dOptions options() const override {
        return {.args = {"--max-per-address", "4", "--max-connections", "6"}};
    }
};

TEST_F(CapTest, ConnectionsOverACapAreClosedAtOnce) {
    // One kept-alive connection from 127.0.0.1 throughout: open connections are counted
    // exactly, with none of the harness's short ones still closing.
    auto client = service->client();
    ASSERT_TRUE(Wexo2d::call(*client, "creatphp", args({A, 1, 2, 3, 4, 5})).result);
    std::vector<int> held;
    for (int i = 0; i < 4; ++i) held.push_back(connectFrom(service->port(), "127.0.0.2"));
    // The fifth from that address is closed at once; other addresses still get in.
    int fifth = connectFrom(service->port(), "127.0.0.2");
    EXPECT_TRUE(closedWithin(fifth, std::chrono::seconds(5)));
    close(fifth);
    EXPECT_TRUE(Wexo2d::call(*client, "read", args({A})).result);
    held.push_back(connectFrom(service->port(), "127.0.0.3"));
    EXPECT_FALSE(closedWithin(held.back(), std::chrono::milliseconds(300))) << "let in";
    // Six open in all: the seventh is closed, whatever its address.
    int seventh = connectFrom(service->port(), "127.0.0.4");
    EXPECT_TRUE(closedWithin(seventh, std::chrono::seconds(5)));
    close(seventh);
    for (int fd : held) close(fd);
    // Room again once they are gone.
    bool answered = false;
    for (int i = 0; i < 50 && !answered; ++i) {
        answered = call("read", args({A})).result;
        if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(answered);
    EXPECT_EQ(service->stop(), 0);
    const std::string text = testing::readAll(log());
    EXPECT_NE(text.find("127.0.0.2 - connections refused over the caps: 1"), std::string::npos)
        << text;
}

// 1,000 connections trickling a request and 2,000 idle ones from one address, while 8 normal
// clients read: every normal call is answered.
TEST_F(ServiceTest, SlowAndIdleConnectionsDoNotStopNormalCalls) {
    registerTeam(A);
    SlowClients attack(service->port(), 1000, 2000);
    for (int i = 0; i < 200 && !attack.started(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(attack.started());
    constexpr int kClients = 8;
    constexpr auto kFor = std::chrono::seconds(4);
    std::atomic<int> calls{0}, unanswered{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&] {
            auto client = service->client();
            auto end = std::chrono::steady_clock::now() + kFor;
            for (int i = 0; i < 5000 && std::chrono::steady_clock::now() < end; ++i) {
                ++calls;
                if (!Wexo2d::call(*client, "read", args({A})).result) ++unanswered;
            }
        });
    }
    for (auto& t : clients) t.join();
    EXPECT_EQ(unanswered.load(), 0) << "of " << calls.load();
    EXPECT_GT(calls.load(), kClients * 10);
    // The caps met the attackers: most of their connections were closed and opened again.
    EXPECT_GT(attack.counts().closed, 1000);
    EXPECT_TRUE(service->alive());
}

}  // namespace
}  // namespace wexo::testing
