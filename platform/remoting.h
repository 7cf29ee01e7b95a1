// The remoting client: AMF calls to a gateway over HTTP, answered on the frame loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/amf0.h"
#include "platform/value.h"

namespace wexo::remoting {

// Why a call failed. Faults made on this side have a code starting with "Client."; a fault
// the gateway answered on onStatus keeps its own faultCode (as text) and its whole body.
struct Fault {
    std::string code;
    std::string message;
    Value detail;  // the gateway's fault body, or undefined
};

namespace faults {
inline constexpr const char* kTimeout = "Client.Timeout";      // no answer in time
inline constexpr const char* kNetwork = "Client.Network";      // refused, reset, cut short
inline constexpr const char* kHttp = "Client.HTTP";            // a status other than 200
inline constexpr const char* kTooLarge = "Client.TooLarge";    // the reply exceeds the cap
inline constexpr const char* kMalformed = "Client.Malformed";  // not a well-formed answer
}  // namespace faults

using ResultFn = std::function<void(const Value&)>;
using FaultFn = std::function<void(const Fault&)>;

// A call with no answer after this long is a fault.
inline constexpr double kTimeoutSeconds = 20;

struct Options {
    double timeoutSeconds = kTimeoutSeconds;  // on the runtime's clock
    std::size_t maxReplyBytes = 1u << 20;
    amf0::Limits limits{.maxDepth = 32,
                        .maxElements = 1u << 16,
                        .maxStringBytes = 1u << 20,
                        .maxTotalItems = 1u << 18,
                        .maxTotalStringBytes = 4u << 20};
};

// The request of one call: an AMF0 packet (version 3) with one message to `target`,
// response URI `responseUri`, the arguments as a strict array whose values switch to AMF3.
std::vector<std::uint8_t> encodeRequest(std::string_view target, std::string_view responseUri,
                                        const std::vector<Value>& args);

// The reply path: the answer to `responseUri` ("/1") in an HTTP reply body, or a fault.
// Answers may be AMF0 or AMF3; "/1/onStatus" is a fault carrying the gateway's body.
std::variant<Value, Fault> decodeReply(std::span<const std::uint8_t> body,
                                       std::string_view responseUri, const Options& options = {});

// A connection to one gateway URL. Each call is one HTTP POST with its own response URI,
// "/1", "/2", ... counted per connection. Calls outlive the connection object: an answer
// still runs its callback after the connection (or the screen that made it) is gone, so
// callbacks must guard what they touch (capture weak handles). Callbacks run on the frame
// loop, one at a time, in the order the answers arrive; every call ends in exactly one of
// them. HTTP connections are not kept for reuse.
class Connection {
  public:
    explicit Connection(std::string gatewayUrl, Options options = {});

    const std::string& url() const { return m_state->url; }
    // How many calls this connection has made.
    int callCount() const { return m_state->calls; }

    void call(std::string_view target, ResultFn onResult, FaultFn onFault, std::vector<Value> args);
    template <class... Args>
    void call(std::string_view target, ResultFn onResult, FaultFn onFault, Args&&... args) {
        call(target, std::move(onResult), std::move(onFault),
             std::vector<Value>{Value(std::forward<Args>(args))...});
    }

  private:
    struct State {
        std::string url;
        Options options;
        int calls = 0;
    };
    std::shared_ptr<State> m_state;
};

// Wraps a callback so that it runs only while `owner` (a display object, or anything with
// weak_from_this) lives, and keeps the owner alive while it runs. For the part of an answer
// that belongs to a screen; work that must happen anyway (saving an ID) goes outside it.
template <class Owner, class Fn>
auto whileAlive(Owner& owner, Fn fn) {
    return [weak = owner.weak_from_this(), fn = std::move(fn)](auto&&... args) {
        if (auto keep = weak.lock()) fn(std::forward<decltype(args)>(args)...);
    };
}

// Calls of the current runtime that have not yet run their callback.
std::size_t callsInFlight();

// For tools and tests only (the game never blocks): waits up to `maxMs` of real time until
// the network has something for the next frame.
void waitForNetwork(int maxMs);

// For tools that run frames faster than real time (the game's frames follow real time): with
// it on, a frame with a call in flight waits until the call has been on the wire as long in
// real time as on the clock, or its answer is in. So the network is never outrun: a call times
// out only after its time-out of real time. Off by default, so tests keep a free clock.
void keepPaceWithRealTime(bool on);

}  // namespace wexo::remoting
