// HTTP/1.1 with Boost.Beast: no thread waits on a connection, each request has a deadline.
#include "service/http_server.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace wexo::service {

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;
using ErrorCode = boost::system::error_code;

// Serves POST requests over keep-alive connections and passes their bodies to a RequestHandler.
// HttpServer::Impl accepts sockets, checks them against the connection caps and gives each one to
// a Session on one of the I/O contexts, in turn. A Session is a chain of callbacks: awaitRequest,
// readHeader, onHeader, readBody, onRequest, answer, then back to awaitRequest or on to linger.
// Requests that may wait pass through the WorkerPool, and their replies are posted back to the
// session's own thread. Pending callbacks and jobs hold the shared_ptr that keeps a Session alive.
constexpr std::string_view kPaths[] = {"//amfphp/gateway.php", "/amfphp/gateway.php"};
constexpr std::uint32_t kHeaderLimit = 8 * 1024;
// After an answer that closes the connection, what the client still sends is read and dropped
// for a moment, so the answer is not lost to a reset.
constexpr auto kLinger = std::chrono::seconds(2);
constexpr std::size_t kLingerBytes = 1 << 20;
constexpr auto kRefusalReport = std::chrono::seconds(10);

Client clientOf(const tcp::endpoint& peer) {
    net::ip::address a = peer.address();
    // An IPv4 client reaching an IPv6 socket shows up as a mapped address; unwrapping it gives
    // that client the same key on both kinds of socket.
    if (a.is_v6() && a.to_v6().is_v4_mapped())
        a = net::ip::make_address_v4(net::ip::v4_mapped, a.to_v6());
    Client c;
    c.address = a.to_string();
    if (a.is_v4()) {
        c.key = c.address;
    } else {
        auto bytes = a.to_v6().to_bytes();
        // Clearing the last 8 of the 16 bytes leaves the /64 prefix, so changing address within it
        // brings no new allowance.
        std::fill(bytes.begin() + 8, bytes.end(), 0);
        c.key = net::ip::address_v6(bytes).to_string() + "/64";
    }
    return c;
}

// Open connections per client and in all; over either cap a new one is closed at once.
class Connections {
  public:
    Connections(int total, int perClient) : m_total(total), m_perClient(perClient) {}

    // True means a slot is taken, and the caller owes one release() with the same key. With a cap
    // of 16 per client, the 16th connection finds `mine` at 15 and gets in; the 17th finds 16 and
    // is refused.
    bool admit(const std::string& key) {
        std::lock_guard lock(m_mutex);
        int& mine = m_open[key];
        if (m_count >= m_total || mine >= m_perClient) {
            // The lookup above made a zero entry for a new client; without this, refused clients
            // would pile up in the map.
            if (mine == 0) m_open.erase(key);
            ++m_refused[key];
            return false;
        }
        ++mine;
        ++m_count;
        return true;
    }
    void release(const std::string& key) {
        std::lock_guard lock(m_mutex);
        auto it = m_open.find(key);
        if (it == m_open.end()) return;
        if (--it->second == 0) m_open.erase(it);
        --m_count;
    }
    // The clients refused since the last call, most refused first.
    std::vector<std::pair<std::string, long>> takeRefusals() {
        std::map<std::string, long> taken;
        {
            // Swapping the map out keeps the lock short: the copy and the sort run while admit()
            // can go on.
            std::lock_guard lock(m_mutex);
            taken.swap(m_refused);
        }
        std::vector<std::pair<std::string, long>> out(taken.begin(), taken.end());
        std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.second > b.second; });
        return out;
    }

  private:
    std::mutex m_mutex;
    std::unordered_map<std::string, int> m_open;
    std::map<std::string, long> m_refused;
    int m_count = 0;
    const int m_total;
    const int m_perClient;
};

// The database calls run here, off the I/O threads. Each connection has at most one request
// in work, so the queue is bounded by the connection cap.
class WorkerPool {
  public:
    explicit WorkerPool(int threads) {
        // The threads start in the constructor's body, when the queue, mutex and condition they
        // use are already constructed.
        for (int i = 0; i < threads; ++i) m_threads.emplace_back([this] { work(); });
    }
    ~WorkerPool() { stop(); }

    void post(std::function<void()> job) {
        {
            std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(job));
        }
        m_ready.notify_one();
    }
    // Runs what is queued, then ends the threads.
    void stop() {
        {
            std::lock_guard lock(m_mutex);
            // Set under the lock, so a worker that has just found the queue empty cannot miss the
            // change and sleep through the notify.
            m_stopping = true;
        }
        m_ready.notify_all();
        // run() calls stop() and the destructor calls it again; the joinable test lets the second
        // call pass over threads already joined.
        for (auto& t : m_threads)
            if (t.joinable()) t.join();
    }

  private:
    void work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(m_mutex);
                m_ready.wait(lock, [this] { return !m_jobs.empty() || m_stopping; });
                // An empty queue at this point means the pool is stopping. While jobs remain the
                // worker takes them, even after stop() was called.
                if (m_jobs.empty()) return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            // Runs with the lock released, so the other workers can take jobs meanwhile. `job`
            // dies with each turn of the loop, so an idle worker holds no session alive.
            job();
        }
    }

    std::vector<std::thread> m_threads;
    std::deque<std::function<void()>> m_jobs;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    bool m_stopping = false;
};

// References to members of the one Impl, copied nowhere: they must stay valid until the last
// Session is gone.
struct Shared {
    const ServerSettings& settings;
    const RequestHandler& handler;
    const MayWait& mayWait;
    const LogLine& log;
    Connections& connections;
    WorkerPool& workers;
};

class Session : public std::enable_shared_from_this<Session> {
  public:
    Session(tcp::socket&& socket, Shared& shared, Client client)
        : m_stream(std::move(socket)),
          m_executor(m_stream.get_executor()),
          m_shared(shared),
          m_client(std::move(client)) {}
    // Gives back the slot that accept() took with admit(). Tying it to the object's life returns
    // it exactly once, however the session ends.
    ~Session() { m_shared.connections.release(m_client.key); }

    void start() {
        // accept() runs on the main context's thread, while this session may belong to another
        // one; dispatch moves the first read there. It cannot happen in the constructor, because
        // shared_from_this() needs an owning shared_ptr first.
        net::dispatch(m_executor, [self = shared_from_this()] { self->awaitRequest(); });
    }

  private:
    // The idle wait for a request's first byte, then its deadline for the rest.
    void awaitRequest() {
        m_started = Clock::now();
        // The last read may have brought in the start of the next request. Waiting for more bytes
        // then could stall on a client that has already sent everything.
        if (m_buffer.size() > 0) return readHeader();
        m_stream.expires_after(m_shared.settings.idleTimeout);
        m_stream.async_read_some(m_buffer.prepare(4096),
                                 [self = shared_from_this()](ErrorCode ec, std::size_t n) {
                                     self->m_buffer.commit(n);
                                     if (ec) return self->close();
                                     self->readHeader();
                                 });
    }

    void readHeader() {
        // A parser takes one message, so each request gets a new one and its limits are set again.
        // m_buffer is kept, as it may hold bytes of this request.
        m_parser.emplace();
        m_parser->header_limit(kHeaderLimit);
        m_parser->body_limit(m_shared.settings.maxBody);
        // Counted from the start of the wait and not renewed for the body. With the default 10 s,
        // a client whose first byte comes after 4 s has 6 s left for headers and body.
        m_stream.expires_at(m_started + m_shared.settings.requestTimeout);
        http::async_read_header(m_stream, m_buffer, *m_parser,
                                [self = shared_from_this()](ErrorCode ec, std::size_t) {
                                    if (ec) return self->failed(ec);
                                    self->onHeader();
                                });
    }

    void onHeader() {
        // Such a client holds its body back until it sees the interim answer, so that is written
        // before the body is read.
        if (!beast::iequals(m_parser->get()[http::field::expect], "100-continue"))
            return readBody();
        m_continue = {http::status::continue_, 11};
        http::async_write(m_stream, m_continue,
                          [self = shared_from_this()](ErrorCode ec, std::size_t) {
                              if (ec) return self->close();
                              self->readBody();
                          });
    }

    void readBody() {
        http::async_read(m_stream, m_buffer, *m_parser,
                         [self = shared_from_this()](ErrorCode ec, std::size_t) {
                             if (ec) return self->failed(ec);
                             self->onRequest();
                         });
    }

    void failed(ErrorCode ec) {
        // Both limit errors belong to the HTTP category tested further down, so they must be
        // picked out first or they would be answered with 400.
        if (ec == http::error::body_limit) return answerAndClose(413, "body too large");
        if (ec == http::error::header_limit) return answerAndClose(431, "headers too large");
        if (ec == beast::error::timeout) {
            log("- closed: request not complete in time");
            return close();
        }
        // bad_target serves merely to name the category of HTTP parsing errors. The two exceptions
        // mean that the client ended the connection, so there is nobody to answer.
        if (ec.category() == http::make_error_code(http::error::bad_target).category() &&
            ec != http::error::end_of_stream && ec != http::error::partial_message)
            return answerAndClose(400, "not HTTP");
        close();
    }

    void onRequest() {
        auto& req = m_parser->get();
        // Kept in a member, because answer() may run after a worker has had the request.
        m_keepAlive = req.keep_alive();
        std::string_view target(req.target().data(), req.target().size());
        // The match is exact, so a path with a query string gets 404. The body has been read in
        // full by now, so the connection can stay open after a 404 or 405.
        if (std::find(std::begin(kPaths), std::end(kPaths), target) == std::end(kPaths))
            return answer(404, {});
        if (req.method() != http::verb::post) return answer(405, {});
        const auto* data = reinterpret_cast<const std::uint8_t*>(req.body().data());
        if (!m_shared.mayWait({data, req.body().size()})) {
            // Runs on the I/O thread and holds up the other connections of its context, so mayWait
            // must be true for whatever can block. The handler is thus called from I/O threads and
            // workers at the same time.
            Reply reply = m_shared.handler({data, req.body().size()}, m_client);
            return answer(reply.status, std::move(reply.body));
        }
        // Nothing is pending while the workers have it; the answer gets its own deadline.
        m_stream.expires_never();
        // The body is moved into the job, so `req` must not be read for it afterwards; `self`
        // keeps the session alive while no stream operation is pending.
        m_shared.workers.post([self = shared_from_this(), body = std::move(req.body())] {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(body.data());
            Reply reply = self->m_shared.handler({bytes, body.size()}, self->m_client);
            // The stream and the response belong to the session's thread, so the worker hands over
            // the reply and touches neither.
            net::post(self->m_executor, [self, reply = std::move(reply)]() mutable {
                self->answer(reply.status, std::move(reply.body));
            });
        });
    }

    void answerAndClose(int status, std::string_view why) {
        log("- HTTP " + std::to_string(status) + ": " + std::string(why));
        // Parsing stopped partway, so where the next request would begin is unknown and the
        // connection cannot be used again.
        m_keepAlive = false;
        answer(status, {});
    }

    void answer(int status, std::vector<std::uint8_t> body) {
        // The write refers to m_response until it completes, hence a member. The reset drops
        // fields of the previous answer, such as Allow after a 405.
        m_response = {};
        m_response.version(11);
        m_response.result(static_cast<unsigned>(status));
        if (status == 405) m_response.set(http::field::allow, "POST");
        if (!body.empty()) m_response.set(http::field::content_type, "application/x-amf");
        m_response.body().assign(body.begin(), body.end());
        m_response.keep_alive(m_keepAlive);
        // Sets Content-Length from the body, so it has to come after the body is assigned.
        m_response.prepare_payload();
        m_stream.expires_after(m_shared.settings.requestTimeout);
        http::async_write(m_stream, m_response,
                          [self = shared_from_this()](ErrorCode ec, std::size_t) {
                              if (ec) return self->close();
                              if (!self->m_keepAlive) return self->linger();
                              self->awaitRequest();
                          });
    }

    // Half-closes, then drops what the client still sends until it closes too.
    void linger() {
        ErrorCode ignored;
        m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        // Set once here and not in drain(), so the two seconds cover the whole linger, however
        // often data arrives.
        m_stream.expires_after(kLinger);
        drain();
    }
    void drain() {
        // Throws away the last piece before reading the next, so the buffer does not grow with
        // what the client sends.
        m_buffer.clear();
        m_stream.async_read_some(m_buffer.prepare(16384),
                                 [self = shared_from_this()](ErrorCode ec, std::size_t n) {
                                     self->m_drained += n;
                                     if (ec || self->m_drained > kLingerBytes) return self->close();
                                     self->drain();
                                 });
    }

    void close() {
        // The peer may be gone already, so a failed shutdown does not matter. Nothing new is
        // started after close(), and the session ends when its last callback lets go of it.
        ErrorCode ignored;
        m_stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        m_stream.close();
    }

    // Called from several I/O threads, so the log function has to cope with concurrent calls.
    void log(const std::string& line) {
        if (m_shared.log) m_shared.log(m_client.address + " " + line);
    }

    beast::tcp_stream m_stream;
    net::any_io_executor m_executor;
    Shared& m_shared;
    Client m_client;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    http::response<http::empty_body> m_continue;
    http::response<http::string_body> m_response;
    Clock::time_point m_started;
    bool m_keepAlive = false;
    std::size_t m_drained = 0;
};

}  // namespace

struct HttpServer::Impl {
    // Members are built in the order of their declaration, not of this list: settings must come
    // before the caps and workers that read it, and contexts before whatever calls main().
    Impl(ServerSettings s, RequestHandler h, MayWait w, LogLine l)
        : settings(std::move(s)),
          handler(std::move(h)),
          mayWait(std::move(w)),
          log(std::move(l)),
          connections(settings.maxConnections, settings.maxPerAddress),
          workers(settings.workers),
          shared{settings, handler, mayWait, log, connections, workers},
          contexts(makeContexts(settings.ioThreads)),
          acceptor(main()),
          signals(main(), SIGINT, SIGTERM),
          retry(main()),
          report(main()) {}

    // One context per I/O thread: a connection stays on one thread, with no strand and no
    // lock between threads on its way.
    static std::vector<std::unique_ptr<net::io_context>> makeContexts(int n) {
        std::vector<std::unique_ptr<net::io_context>> out;
        // At least one context is made even for zero or a negative count, because main() takes the
        // front one.
        for (int i = 0; i < std::max(1, n); ++i)
            out.push_back(std::make_unique<net::io_context>(1));
        return out;
    }
    net::io_context& main() { return *contexts.front(); }

    void accept() {
        // Round robin: with 4 contexts, accepts go to 0, 1, 2, 3 and 0 again. The new socket is
        // bound to `next`, which fixes the thread its session runs on.
        net::io_context& next = *contexts[accepted++ % contexts.size()];
        acceptor.async_accept(next, [this](ErrorCode ec, tcp::socket socket) {
            // Closing the acceptor in run() ends the accept chain here.
            if (ec == net::error::operation_aborted) return;
            if (ec) {
                // Out of descriptors or the like: try again shortly rather than spin.
                retry.expires_after(std::chrono::milliseconds(50));
                retry.async_wait([this](ErrorCode e) {
                    if (!e) accept();
                });
                return;
            }
            ErrorCode peerError;
            // Fails if the client has already left. In that case, and when the caps refuse it, the
            // socket closes unanswered as it goes out of scope.
            tcp::endpoint peer = socket.remote_endpoint(peerError);
            if (!peerError) {
                Client client = clientOf(peer);
                if (connections.admit(client.key)) {
                    socket.set_option(tcp::no_delay(true), peerError);
                    std::make_shared<Session>(std::move(socket), shared, std::move(client))
                        ->start();
                }
            }
            accept();
        });
    }

    // Refused connections go in the log together, a line every few seconds at most.
    void reportRefusals() {
        report.expires_after(kRefusalReport);
        report.async_wait([this](ErrorCode ec) {
            if (ec) return;
            logRefusals();
            reportRefusals();
        });
    }
    void logRefusals() {
        // The counts are taken, and so cleared, even when there is no log to write to.
        for (const auto& [key, count] : connections.takeRefusals())
            if (log) log(key + " - connections refused over the caps: " + std::to_string(count));
    }

    ServerSettings settings;
    RequestHandler handler;
    MayWait mayWait;
    LogLine log;
    // What the sessions use outlives the I/O contexts, whose end destroys the last of them.
    Connections connections;
    WorkerPool workers;
    Shared shared;
    // Destruction runs in reverse, so the acceptor, signals and timers below go before the
    // contexts they are bound to.
    std::vector<std::unique_ptr<net::io_context>> contexts;
    std::size_t accepted = 0;
    tcp::acceptor acceptor;
    net::signal_set signals;
    net::steady_timer retry;
    net::steady_timer report;
};

int defaultIoThreads() {
    // hardware_concurrency() may return 0 when the number is unknown, which becomes 1; 16 cores
    // give 8.
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

HttpServer::HttpServer(ServerSettings settings, RequestHandler handler, MayWait mayWait,
                       LogLine log)
    : m(std::make_unique<Impl>(std::move(settings), std::move(handler), std::move(mayWait),
                               std::move(log))) {}

HttpServer::~HttpServer() = default;

int HttpServer::listen(std::string& error) {
    ErrorCode ec;
    tcp::resolver resolver(m->main());
    auto found = resolver.resolve(m->settings.host, std::to_string(m->settings.port),
                                  tcp::resolver::passive | tcp::resolver::numeric_service, ec);
    if (ec || found.empty()) {
        error = "cannot resolve " + m->settings.host;
        return 0;
    }
    tcp::endpoint at = found.begin()->endpoint();
    // SO_REUSEADDR only: SO_REUSEPORT would let a second wexo2d bind the same port and
    // silently split the calls between two databases.
    if (m->acceptor.open(at.protocol(), ec) ||
        m->acceptor.set_option(tcp::acceptor::reuse_address(true), ec) ||
        m->acceptor.bind(at, ec) || m->acceptor.listen(1024, ec)) {
        // The steps above stop at the first failure, whose error is still in `ec`. The address
        // option comes before bind because it has no effect on a bind already made.
        error = ec.message();
        return 0;
    }
    // Asked of the socket rather than the settings, since port 0 there lets the system choose one.
    return m->acceptor.local_endpoint().port();
}

void HttpServer::run() {
    m->signals.async_wait([this](ErrorCode ec, int) {
        if (ec) return;
        ErrorCode ignored;
        m->acceptor.close(ignored);
        // Stops the contexts without waiting for open sessions, so every run() call returns soon
        // after the signal.
        for (auto& c : m->contexts) c->stop();
    });
    m->accept();
    m->reportRefusals();
    // Contexts other than the first have no work until a connection arrives; without a guard their
    // run() would return at once and their sessions would never be served.
    std::vector<net::executor_work_guard<net::io_context::executor_type>> busy;
    for (auto& c : m->contexts) busy.push_back(net::make_work_guard(*c));
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread itself runs context 0 below.
    for (std::size_t i = 1; i < m->contexts.size(); ++i)
        threads.emplace_back([this, i] { m->contexts[i]->run(); });
    m->main().run();
    for (auto& t : threads) t.join();
    // The I/O threads have ended, so no new jobs arrive. Queued ones still run their handler to
    // the end, but the answers they post go to stopped contexts and are not sent.
    m->workers.stop();
    // Reports the refusals counted since the timer last fired, which no longer runs.
    m->logRefusals();
}

}  // namespace wexo::service
