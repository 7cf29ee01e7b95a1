// Starts a real wexo2d on a free loopback port and calls it with raw remoting packets.
// Shared by the service tests and the service benchmark; every wait here is bounded.
#pragma once

#include <fcntl.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/amf0.h"
#include "platform/value.h"

namespace wexo::headless {

inline std::vector<std::uint8_t> callPacket(const std::string& target, const Value& args,
                                            std::uint16_t version = 3,
                                            const std::string& response = "/1") {
    amf0::Packet p;
    p.version = version;
    p.messages.push_back({target, response, args});
    return amf0::encodePacket(p, version == 3);
}

// What came back for one call.
struct Answer {
    int status = 0;       // HTTP status, 0 when no answer arrived
    bool result = false;  // "/N/onResult"
    bool fault = false;   // "/N/onStatus" (or an unreadable reply)
    Value value;          // the result, or the fault record
    std::optional<amf0::Packet> packet;
};

// How a test starts the service.
struct Wexo2dOptions {
    // The limits on results and registrations; most tests call faster than a person plays.
    bool limits = false;
    int port = 0;                   // 0: a free one
    std::vector<std::string> args;  // further options, e.g. {"--max-per-address", "64"}
    bool appendLog = false;         // a restart on the same log keeps what is there
};

class Wexo2d {
  public:
    // Starts the service on `db` and waits until it answers.
    explicit Wexo2d(const std::string& db, const std::string& logFile = "/dev/null",
                    const Wexo2dOptions& options = {}) {
        std::vector<std::string> argv = {WEXO2D_PATH, "--port", std::to_string(options.port),
                                         "--db", db};
        if (!options.limits) argv.push_back("--no-limits");
        argv.insert(argv.end(), options.args.begin(), options.args.end());
        std::vector<char*> cargv;
        for (auto& a : argv) cargv.push_back(a.data());
        cargv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], 1);
            int flags = O_WRONLY | O_CREAT | (options.appendLog ? O_APPEND : O_TRUNC);
            int log = open(logFile.c_str(), flags, 0644);
            if (log >= 0) dup2(log, 2);
            close(out[0]);
            execv(WEXO2D_PATH, cargv.data());
            _exit(127);
        }
        close(out[1]);
        m_port = readPort(out[0]);
        close(out[0]);
        if (m_port == 0) {
            stop();
            throw std::runtime_error("wexo2d did not start");
        }
        for (int i = 0; i < 100; ++i) {
            if (call("getData", Value::list()).result) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        stop();
        throw std::runtime_error("wexo2d does not answer");
    }
    ~Wexo2d() { stop(); }
    Wexo2d(const Wexo2d&) = delete;
    Wexo2d& operator=(const Wexo2d&) = delete;

    int port() const { return m_port; }
    pid_t pid() const { return m_pid; }

    bool alive() {
        if (m_pid <= 0) return false;
        int status = 0;
        return waitpid(m_pid, &status, WNOHANG) == 0;
    }

    // Ends the service (SIGTERM, then SIGKILL after 5 s); returns its exit status.
    int stop() {
        if (m_pid <= 0) return m_exit;
        kill(m_pid, SIGTERM);
        kill(m_pid, SIGCONT);  // a paused service takes the signal too
        int status = 0;
        for (int i = 0; i < 100; ++i) {
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return m_exit;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        m_exit = 137;
        return m_exit;
    }

    // A fresh client of its own; one per thread.
    std::unique_ptr<httplib::Client> client() const {
        auto c = std::make_unique<httplib::Client>("127.0.0.1", m_port);
        c->set_connection_timeout(2, 0);
        c->set_read_timeout(10, 0);
        c->set_write_timeout(10, 0);
        c->set_keep_alive(true);
        c->set_tcp_nodelay(true);
        return c;
    }

    Answer post(const std::string& body, const std::string& path = "/amfphp/gateway.php") {
        return post(*client(), body, path);
    }
    static Answer post(httplib::Client& c, const std::string& body,
                       const std::string& path = "/amfphp/gateway.php") {
        Answer a;
        auto res = c.Post(path.c_str(), body, "application/x-amf");
        if (!res) return a;
        a.status = res->status;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(res->body.data());
        a.packet = amf0::decodePacket({bytes, res->body.size()});
        if (!a.packet || a.packet->messages.empty()) {
            a.fault = true;
            return a;
        }
        const auto& m = a.packet->messages.front();
        a.value = m.body;
        auto ends = [&](const std::string& s) {
            return m.target.size() >= s.size() &&
                   m.target.compare(m.target.size() - s.size(), s.size(), s) == 0;
        };
        a.result = a.status == 200 && ends("/onResult");
        a.fault = !a.result;
        return a;
    }

    Answer call(const std::string& method, const Value& args) {
        return post(bytes(callPacket("wexo2." + method, args)));
    }
    static Answer call(httplib::Client& c, const std::string& method, const Value& args) {
        return post(c, bytes(callPacket("wexo2." + method, args)));
    }

    static std::string bytes(const std::vector<std::uint8_t>& v) { return {v.begin(), v.end()}; }

    // Freezes the process (connections are still accepted by the system, nothing answers)
    // and lets it go on again.
    void pause() {
        if (m_pid > 0) kill(m_pid, SIGSTOP);
    }
    void resume() {
        if (m_pid > 0) kill(m_pid, SIGCONT);
    }

  private:
    // The service prints "wexo2d: listening on HOST:PORT, ..." once it has bound.
    static int readPort(int fd) {
        std::string line;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (line.find('\n') == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 200) <= 0) continue;
            char buf[256];
            ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, static_cast<std::size_t>(n));
        }
        auto colon = line.find(':', line.find("listening on"));
        if (line.find("listening on") == std::string::npos || colon == std::string::npos) return 0;
        return std::atoi(line.c_str() + colon + 1);
    }

    pid_t m_pid = -1;
    int m_port = 0;
    int m_exit = -1;
};

// The rows of a record-set answer, or undefined when the shape is not one.
inline Value rowsOf(const Answer& a) {
    Value rows = a.value.get("serverInfo").get("initialData");
    return rows.isList() ? rows : Value();
}

}  // namespace wexo::headless
