// wexo2d: the "wexo2" remoting service of the online mode, over HTTP on loopback by default.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "service/gateway.h"
#include "service/sqlite_storage.h"

namespace {

// Runs the service as one process: main parses the options, blocks the stop signals, opens the
// storage, binds the port and then serves until told to stop. The HTTP library hands each accepted
// connection to a BoundedPool worker, which passes request bodies to the gateway handler and
// writes the reply packet back. The workers share the one storage object and the log, which
// g_logMutex guards. The order in main matters: signals are blocked before any thread starts, and
// the storage is opened before the port is bound.
constexpr const char* kUsage =
    "usage: wexo2d [--port P] [--host H] [--db FILE] [--threads N]\n"
    "  --port P     TCP port to listen on (default 8930; 0 picks a free one)\n"
    "  --host H     address to bind (default 127.0.0.1, loopback only)\n"
    "  --db FILE    SQLite file of the teams (default wexo2d.sqlite)\n"
    "  --threads N  worker threads, one per open connection (default 64, at most 256)\n"
    "Answers POST on //amfphp/gateway.php and /amfphp/gateway.php.\n";

// These defaults are also written out in kUsage, so a change here needs the same change there.
struct Options {
    std::string host = "127.0.0.1";
    int port = 8930;
    std::string db = "wexo2d.sqlite";
    int threads = 64;
};

// Accepts only text that is a number from end to end: "80x" stops early, an empty string has no
// digits and an overlong number gives a range error. On failure `out` keeps its value.
bool parseInt(std::string_view s, int lo, int hi, int& out) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// A fixed set of workers with a bounded queue: when every worker is busy and the queue is
// full, the accepting thread waits, and further connections wait in the kernel's backlog.
class BoundedPool final : public httplib::TaskQueue {
  public:
    BoundedPool(std::size_t threads, std::size_t queue) : m_capacity(queue) {
        // Threads start in the constructor body, when every member is already built, including the
        // queue, mutex and conditions declared after m_threads. Starting them in the initializer
        // list would let work() touch members that do not exist yet.
        for (std::size_t i = 0; i < threads; ++i) m_threads.emplace_back([this] { work(); });
    }
    void enqueue(std::function<void()> fn) override {
        std::unique_lock lock(m_mutex);
        // Shutdown also ends this wait, so the accepting thread cannot stay stuck on a full queue;
        // its job is then queued even past the capacity.
        m_room.wait(lock, [this] { return m_jobs.size() < m_capacity || m_shutdown; });
        m_jobs.push_back(std::move(fn));
        m_ready.notify_one();
    }
    void shutdown() override {
        {
            // The flag changes under the mutex so that a worker which has just tested its
            // condition, but is not yet asleep, cannot miss the wake-up.
            std::lock_guard lock(m_mutex);
            m_shutdown = true;
        }
        m_ready.notify_all();
        m_room.notify_all();
        // Joining waits for queued jobs as well as running ones, because workers leave only once
        // the queue is empty.
        for (auto& t : m_threads) t.join();
    }

  private:
    void work() {
        for (;;) {
            std::function<void()> fn;
            {
                std::unique_lock lock(m_mutex);
                m_ready.wait(lock, [this] { return !m_jobs.empty() || m_shutdown; });
                // An empty queue after the wait can only mean shutdown. While jobs remain they are
                // still taken, so accepted connections are not dropped.
                if (m_jobs.empty()) return;
                fn = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            // From here the lock is released: the job may last as long as its connection, and
            // holding the mutex would stall the other workers and the accepting thread.
            m_room.notify_one();
            fn();
        }
    }

    std::size_t m_capacity;
    std::vector<std::thread> m_threads;
    std::deque<std::function<void()>> m_jobs;
    std::mutex m_mutex;
    std::condition_variable m_ready, m_room;
    bool m_shutdown = false;
};

std::mutex g_logMutex;

void logLine(std::string_view line) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
    std::lock_guard lock(g_logMutex);
    // A string_view need not end in a null byte, so the length is passed explicitly.
    std::fprintf(stderr, "%s %.*s\n", stamp, static_cast<int>(line.size()), line.data());
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // A value option in last place, or one whose number fails parseInt, matches no branch
        // below and ends in the usage error with exit code 2.
        bool hasValue = i + 1 < argc;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--port" && hasValue && parseInt(argv[i + 1], 0, 65535, opt.port)) {
            ++i;
        } else if (a == "--host" && hasValue) {
            opt.host = argv[++i];
        } else if (a == "--db" && hasValue) {
            opt.db = argv[++i];
        } else if (a == "--threads" && hasValue && parseInt(argv[i + 1], 1, 256, opt.threads)) {
            ++i;
        } else {
            std::fprintf(stderr, "wexo2d: bad argument '%s'\n%s", argv[i], kUsage);
            return 2;
        }
    }

    // Signals are taken by one thread with sigwait, so stopping never runs in a handler.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // New threads inherit this mask, so it must be set before the first one starts. A thread with
    // SIGTERM unblocked could receive it and end the process at once.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the client has closed then returns an error to the writer instead of
    // killing the process.
    signal(SIGPIPE, SIG_IGN);

    // Declared before the server so that it is destroyed after it; the request handler uses it by
    // reference.
    std::unique_ptr<wexo::service::SqliteStorage> storage;
    try {
        storage = std::make_unique<wexo::service::SqliteStorage>(opt.db);
    } catch (const wexo::service::StorageError& e) {
        std::fprintf(stderr, "wexo2d: %s\n", e.what());
        return 1;
    }

    httplib::Server server;
    auto threads = static_cast<std::size_t>(opt.threads);
    // The library calls this when it starts listening and owns the pool it gets. With the default
    // 64 threads, 256 more connections can queue.
    server.new_task_queue = [threads] { return new BoundedPool(threads, threads * 4); };
    server.set_payload_max_length(wexo::service::kMaxRequestBytes);
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    // Each open connection holds a worker, so an idle one is let go after a second.
    server.set_keep_alive_timeout(1);
    server.set_keep_alive_max_count(100);
    server.set_tcp_nodelay(true);
    // SO_REUSEADDR only: the library's default SO_REUSEPORT would let a second wexo2d bind the
    // same port and silently split the calls between two databases.
    int listening = -1;
    server.set_socket_options([&listening](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // The descriptor is kept because the backlog is raised on it after binding.
        listening = sock;
    });

    auto gateway = [&storage](const httplib::Request& req, httplib::Response& res) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(req.body.data());
        std::string from = req.remote_addr;
        auto reply = wexo::service::handle(
            *storage, {bytes, req.body.size()},
            [&from](std::string_view line) { logLine(from + " " + std::string(line)); });
        res.status = reply.status;
        res.set_content(reinterpret_cast<const char*>(reply.body.data()), reply.body.size(),
                        "application/x-amf");
    };
    server.Post(R"(//amfphp/gateway\.php)", gateway);
    server.Post(R"(/amfphp/gateway\.php)", gateway);

    // From here on, 0 means that binding failed. When a free port was asked for, the variable
    // receives the port chosen, which the start-up line prints.
    int port = opt.port;
    if (port == 0) {
        port = server.bind_to_any_port(opt.host.c_str());
        if (port < 0) port = 0;
    } else if (!server.bind_to_port(opt.host.c_str(), port)) {
        port = 0;
    }
    if (port == 0) {
        std::fprintf(stderr, "wexo2d: cannot listen on %s:%d\n", opt.host.c_str(), opt.port);
        return 1;
    }
    // The library listens with a backlog of 5; a burst of clients would wait for SYN retries.
    if (listening >= 0) listen(listening, 256);
    std::printf("wexo2d: listening on %s:%d, teams in %s\n", opt.host.c_str(), port,
                opt.db.c_str());
    // Output to a pipe is buffered in blocks; without the flush, a program that started the
    // service to read its port would keep waiting.
    std::fflush(stdout);

    std::thread stopper([&server, &signals] {
        int sig = 0;
        sigwait(&signals, &sig);
        server.stop();
    });
    bool ok = server.listen_after_bind();
    // Wakes the stopper when the server ended on its own.
    if (!ok) kill(getpid(), SIGTERM);
    // The stopper uses the server and the signal set by reference, so it must finish before main
    // returns; destroying a joinable thread would also terminate the process.
    stopper.join();
    logLine("- stopped");
    return ok ? 0 : 1;
}
