// The HTTP front end: a few event-driven I/O threads, the calls on a small pool of workers.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "service/gateway.h"

namespace wexo::service {

// The cores of this machine, at most 8: the reading calls are answered on the I/O threads.
int defaultIoThreads();

struct ServerSettings {
    std::string host = "127.0.0.1";
    int port = 8930;  // 0: a free one
    int ioThreads = defaultIoThreads();
    int workers = 8;  // for the calls that write
    int maxConnections = 1000;
    int maxPerAddress = 16;
    // The whole request, headers and body, from the moment the server waits for it.
    std::chrono::milliseconds requestTimeout{10000};
    // A kept-alive connection that starts no new request in this time is closed.
    std::chrono::milliseconds idleTimeout{5000};
    std::size_t maxBody = kMaxRequestBytes;
};

// Who is calling: the address as the log shows it, and the key that the per-address caps and
// limits count under (an IPv6 client's /64, which one host usually holds whole).
struct Client {
    std::string address;
    std::string key;
};

// Answers one request body; runs on a worker thread, several at once.
using RequestHandler = std::function<Reply(std::span<const std::uint8_t> body, const Client&)>;
// Whether a request may wait (for a lock, a disk): those go to the workers; the others are
// answered on the I/O thread at once, which spares them two hand-overs between threads.
using MayWait = std::function<bool(std::span<const std::uint8_t> body)>;
using LogLine = std::function<void(std::string_view line)>;

class HttpServer {
  public:
    HttpServer(ServerSettings settings, RequestHandler handler, MayWait mayWait, LogLine log);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and listens; the port it got, or 0 with `error` set.
    int listen(std::string& error);
    // Serves until SIGINT or SIGTERM.
    void run();

  private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace wexo::service
