// A remoting gateway for tests on an ephemeral loopback port, with scripted answers, and a
// pump that runs frames until the network has answered.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/value.h"

namespace wexo::testing {

// What reached the gateway: the HTTP side and the one message of the packet.
struct GatewayRequest {
    std::string path;
    std::string contentType;
    bool packetOk = false;
    int version = -1;
    std::string target;       // "wexo2.read"
    std::string responseUri;  // "/1"
    Value args;               // the strict array of arguments
};

// What the gateway sends back: status, body bytes, and a delay before it does.
struct GatewayReply {
    int status = 200;
    std::string body;
    std::chrono::milliseconds delay{0};
};

class FakeGateway {
  public:
    using Script = std::function<GatewayReply(const GatewayRequest&)>;
    // Answers every call with `result` on "<uri>/onResult" unless a script is set.
    FakeGateway();
    ~FakeGateway();
    FakeGateway(const FakeGateway&) = delete;
    FakeGateway& operator=(const FakeGateway&) = delete;

    // "127.0.0.1:PORT"
    std::string server() const;
    void script(Script s);
    std::vector<GatewayRequest> requests() const;

    // Reply bodies: an answer in AMF3 (or AMF0) and a gateway fault on onStatus.
    static std::string answer(const std::string& responseUri, const Value& v, bool amf3 = true);
    static std::string fault(const std::string& responseUri, const std::string& code,
                             const std::string& text);

  private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// Runs frames of the current runtime, waiting on the network between them, until `done`
// holds or `limit` of real time has passed; true when `done` held.
bool pumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace wexo::testing
