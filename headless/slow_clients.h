// Hostile connections from one loopback address: some trickle a request a byte at a time and
// never finish it, the others connect and send nothing. A connection the service closes is
// opened again on the next round, as a determined client would. Shared by the slow-client
// test and the service benchmark.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace wexo::headless {

// Each connection is a descriptor: take all the system allows this process.
inline void raiseOpenFileLimit() {
    rlimit r{};
    if (getrlimit(RLIMIT_NOFILE, &r) == 0) {
        r.rlim_cur = r.rlim_max;
        setrlimit(RLIMIT_NOFILE, &r);
    }
}

class SlowClients {
  public:
    struct Counts {
        long opened = 0;  // connections made, first ones and again after a close
        long closed = 0;  // closed by the service
    };

    // `from` is the attackers' own loopback address, so that the service's cap per address
    // meets them and not the normal clients on 127.0.0.1.
    SlowClients(int port, int trickling, int idle, std::string from = "127.0.0.2",
                std::chrono::milliseconds round = std::chrono::milliseconds(1000))
        : m_port(port), m_from(std::move(from)), m_round(round) {
        raiseOpenFileLimit();
        m_slots.resize(static_cast<std::size_t>(trickling + idle));
        for (int i = 0; i < trickling; ++i) m_slots[static_cast<std::size_t>(i)].trickles = true;
        m_thread = std::thread([this] { loop(); });
    }
    ~SlowClients() {
        m_stop = true;
        m_thread.join();
        for (auto& s : m_slots)
            if (s.fd >= 0) close(s.fd);
    }
    SlowClients(const SlowClients&) = delete;
    SlowClients& operator=(const SlowClients&) = delete;

    Counts counts() const { return {m_opened.load(), m_closed.load()}; }

    // Byte i of a request line and then of headers that never end.
    static char trickleByte(std::size_t i) {
        static const std::string head = "POST /amfphp/gateway.php HTTP/1.1\r\nHost: x\r\n";
        if (i < head.size()) return head[i];
        return "X-Slow: 1\r\n"[(i - head.size()) % 11];
    }
    // True once every connection has been tried at least once.
    bool started() const { return m_started.load(); }

  private:
    struct Slot {
        int fd = -1;
        bool trickles = false;
        std::size_t sent = 0;
    };

    void open(Slot& s) {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (fd < 0) return;
        int yes = 1;
        // IP_BIND_ADDRESS_NO_PORT (linux/in.h): the port is chosen at connect(), so thousands
        // of short-lived connections do not use up the ports of the source address.
        constexpr int kBindAddressNoPort = 24;
        setsockopt(fd, IPPROTO_IP, kBindAddressNoPort, &yes, sizeof yes);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, m_from.c_str(), &local.sin_addr);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(m_port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
            (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 &&
             errno != EINPROGRESS)) {
            close(fd);
            return;
        }
        s.fd = fd;
        s.sent = 0;
        ++m_opened;
    }

    void drop(Slot& s) {
        close(s.fd);
        s.fd = -1;
        ++m_closed;
    }

    void loop() {
        auto next = std::chrono::steady_clock::now();
        while (!m_stop) {
            for (auto& s : m_slots) {
                if (m_stop) break;
                if (s.fd < 0) {
                    open(s);
                    continue;
                }
                // A close by the service shows as readable with nothing (or a reset) to read.
                pollfd p{s.fd, POLLIN, 0};
                if (poll(&p, 1, 0) == 1) {
                    char buf[512];
                    ssize_t n = recv(s.fd, buf, sizeof buf, 0);
                    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                        drop(s);
                        continue;
                    }
                }
                if (s.trickles) {
                    char c = trickleByte(s.sent);
                    ssize_t n = send(s.fd, &c, 1, MSG_NOSIGNAL);
                    if (n == 1)
                        ++s.sent;
                    else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOTCONN)
                        drop(s);
                }
            }
            m_started = true;
            next += m_round;
            while (!m_stop && std::chrono::steady_clock::now() < next)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    int m_port;
    std::string m_from;
    std::chrono::milliseconds m_round;
    std::vector<Slot> m_slots;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_started{false};
    std::atomic<long> m_opened{0}, m_closed{0};
    std::thread m_thread;
};

}  // namespace wexo::headless
