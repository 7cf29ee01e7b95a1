// The remoting client over libcurl's multi interface, polled once a frame.
#include "platform/remoting.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>

#include "platform/runtime.h"

namespace wexo::remoting {

// Sends AMF calls over HTTP and hands each answer back as a value or a fault. A call is encoded
// into a Transfer, which the current runtime's Engine adds to its curl multi handle. Each frame
// the Engine moves the transfers along, gathers those that finished, ran out of time or failed to
// start, and only then runs their callbacks. The response URI, numbered per connection state, ties
// a reply to its call.
std::vector<std::uint8_t> encodeRequest(std::string_view target, std::string_view responseUri,
                                        const std::vector<Value>& args) {
    amf0::Packet packet;
    packet.version = 3;
    packet.messages.push_back(
        amf0::Message{std::string(target), std::string(responseUri), Value::list(args)});
    return amf0::encodePacket(packet, true);
}

namespace {

Fault makeFault(const char* code, std::string message) {
    return Fault{code, std::move(message), Value()};
}

// A gateway's fault body: {faultCode, faultString, faultDetail}, read defensively.
Fault gatewayFault(const Value& body) {
    // Starts from usable defaults and overwrites them only with fields of the expected type, so a
    // body of another shape still gives a fault. The whole body is kept as the detail.
    Fault f{"Server.Fault", "the gateway answered with a fault", body};
    const Value code = body.get("faultCode");
    // Text is cut to 200 bytes, and an empty code leaves the default in place.
    if (code.isString() && !code.str().empty()) f.code = code.str().substr(0, 200);
    if (code.isNumber()) f.code = code.toString();
    const Value text = body.get("faultString");
    if (text.isString()) f.message = text.str().substr(0, 2000);
    return f;
}

}  // namespace

// Checks in order: size, packet format, then the first message addressed to this call. For
// response URI "/3" that is "/3/onResult" for a value or "/3/onStatus" for a fault; messages with
// other targets are skipped.
std::variant<Value, Fault> decodeReply(std::span<const std::uint8_t> body,
                                       std::string_view responseUri, const Options& options) {
    if (body.size() > options.maxReplyBytes)
        return makeFault(faults::kTooLarge, "the reply is larger than the cap");
    std::string why;
    auto packet = amf0::decodePacket(body, &why, options.limits);
    if (!packet) return makeFault(faults::kMalformed, "not a remoting packet: " + why);
    const std::string onResult = std::string(responseUri) + "/onResult";
    const std::string onStatus = std::string(responseUri) + "/onStatus";
    for (const auto& m : packet->messages) {
        if (m.target == onResult) return m.body;
        if (m.target == onStatus) return gatewayFault(m.body);
    }
    return makeFault(faults::kMalformed,
                     "the reply holds no answer to " + std::string(responseUri));
}

namespace {

// All that one call needs until its answer is delivered. Curl holds raw pointers to the request
// bytes, the error buffer and the object itself, so a Transfer must stay at one address while its
// handle is in use; that is why it travels in a unique_ptr.
struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::vector<std::uint8_t> request;
    std::vector<std::uint8_t> reply;
    std::string url;
    std::string responseUri;
    Options options;
    ResultFn onResult;
    FaultFn onFault;
    std::int64_t deadline = 0;  // runtime micros
    // The start is noted on two clocks: the runtime's, which also sets the deadline, and real time
    // below, which keepPace compares with it.
    std::int64_t sentOnClock = 0;
    std::chrono::steady_clock::time_point sentAt;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The easy handle goes first because it still refers to the header list.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Compares by subtraction so that the sum cannot overflow. With a cap of 1000 and 900 bytes
    // held, a block of 100 fits (900 > 900 is false) and one of 101 does not (900 > 899).
    if (n > t->options.maxReplyBytes || t->reply.size() > t->options.maxReplyBytes - n) {
        // Curl reports just a write error for this, so the flag lets finish name the real cause.
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->reply.insert(t->reply.end(), data, data + n);
    return n;
}

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::atomic<bool> pacedByRealTime{false};

std::int64_t micros(double seconds) {
    // A negative, infinite or NaN time becomes 0, which puts the deadline at the moment of
    // sending. The cap below keeps the product at 1e15 at most, well inside 64 bits; 2.5 seconds
    // gives 2500000.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    seconds = std::min(seconds, 1e9);
    return static_cast<std::int64_t>(std::llround(seconds * 1e6));
}

}  // namespace

// The transfers of one runtime. Answers wait for the frame loop, which delivers them.
class Engine final : public FrameService {
  public:
    Engine() {
        globalInit();
        m_multi = curl_multi_init();
        // Calls beyond 64 wait inside curl, but their deadlines already run, since start sets
        // them.
        if (m_multi) curl_multi_setopt(m_multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, 64L);
    }
    ~Engine() override {
        // Handles must leave the multi handle before they are cleaned up, and the multi handle
        // goes last. Calls still active here end without a callback.
        for (auto& t : m_active)
            if (m_multi && t->easy) curl_multi_remove_handle(m_multi, t->easy);
        m_active.clear();
        if (m_multi) curl_multi_cleanup(m_multi);
    }

    void start(std::unique_ptr<Transfer> t) {
        t->sentOnClock = Runtime::current().nowMicros();
        t->sentAt = std::chrono::steady_clock::now();
        t->deadline = t->sentOnClock + micros(t->options.timeoutSeconds);
        t->easy = m_multi ? curl_easy_init() : nullptr;
        // A transfer that fails any of these steps never joined the multi handle, so it can be
        // destroyed without being removed from it. Its fault waits in m_early for the next frame,
        // so a caller never gets its callback from inside call().
        if (!t->easy || !configure(*t) || curl_multi_add_handle(m_multi, t->easy) != CURLM_OK) {
            m_early.emplace_back(std::move(t),
                                 makeFault(faults::kNetwork, "cannot start the call"));
            return;
        }
        m_active.push_back(std::move(t));
    }

    bool busy() const override { return !m_active.empty() || !m_early.empty(); }

    void onFrame() override {
        std::vector<std::pair<std::unique_ptr<Transfer>, std::variant<Value, Fault>>> ready;
        // Taking the list over leaves m_early empty, so a call that fails to start from a callback
        // below is reported in the next frame, not added to the list being walked.
        ready.swap(m_early);
        if (pacedByRealTime && !m_active.empty()) keepPace();
        if (!m_active.empty()) {
            int running = 0;
            curl_multi_perform(m_multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(m_multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = std::find_if(m_active.begin(), m_active.end(),
                                       [&](const auto& t) { return t->easy == msg->easy_handle; });
                if (it == m_active.end()) continue;
                std::unique_ptr<Transfer> t = std::move(*it);
                m_active.erase(it);
                curl_multi_remove_handle(m_multi, t->easy);
                auto outcome = finish(*t, msg->data.result);
                ready.emplace_back(std::move(t), std::move(outcome));
            }
            const std::int64_t now = Runtime::current().nowMicros();
            // Deadlines are checked after finished transfers are collected, so an answer that
            // completes in this very frame beats its time-out. A deadline equal to the current
            // time counts as passed.
            for (auto it = m_active.begin(); it != m_active.end();) {
                if ((*it)->deadline > now) {
                    ++it;
                    continue;
                }
                std::unique_ptr<Transfer> t = std::move(*it);
                it = m_active.erase(it);
                curl_multi_remove_handle(m_multi, t->easy);
                Fault f = makeFault(faults::kTimeout, "no answer in time from " + t->url);
                ready.emplace_back(std::move(t), std::move(f));
            }
        }
        // One at a time, in the order the answers came; a callback may start new calls.
        for (auto& [t, outcome] : ready) {
            // The callbacks are moved out first, so the transfer with its handle and buffers can
            // be freed before they run. An empty callback just drops the outcome.
            ResultFn onResult = std::move(t->onResult);
            FaultFn onFault = std::move(t->onFault);
            t.reset();
            if (auto* v = std::get_if<Value>(&outcome)) {
                if (onResult) onResult(*v);
            } else if (onFault) {
                onFault(std::get<Fault>(outcome));
            }
        }
    }

    std::size_t inFlight() const { return m_active.size() + m_early.size(); }

    // Sleeps until there is network activity or maxMs has passed. It delivers nothing: callbacks
    // still wait for onFrame. The perform call before the poll gets newly added transfers going,
    // so there are sockets to wait on.
    void wait(int maxMs) {
        if (!m_multi || m_active.empty()) return;
        int running = 0;
        curl_multi_perform(m_multi, &running);
        curl_multi_poll(m_multi, nullptr, 0, std::max(0, maxMs), nullptr);
    }

  private:
    // Waits until no call in flight has seen more of the clock than of real time, or until an
    // answer is in. Each frame waits at most its own lead, and no call outlives its time-out.
    void keepPace() {
        using namespace std::chrono;
        const std::int64_t clock = Runtime::current().nowMicros();
        for (;;) {
            const auto now = steady_clock::now();
            std::int64_t ahead = 0;
            for (const auto& t : m_active) {
                const auto onWire = duration_cast<microseconds>(now - t->sentAt).count();
                // The lead of one call is the clock time since it was sent minus the real time
                // since then. If the clock has moved 50 ms but only 20 ms really passed, the lead
                // is 30000 micros, and the largest lead sets the wait.
                ahead = std::max(ahead, clock - t->sentOnClock - onWire);
            }
            if (ahead <= 0) return;
            int running = 0;
            curl_multi_perform(m_multi, &running);
            // Fewer running than active means that some transfer has ended, and onFrame can
            // collect it without more waiting.
            if (static_cast<std::size_t>(running) < m_active.size()) return;
            // Division rounds down, so a lead of 800 micros would poll for 0 ms and spin; adding
            // one makes it 1 ms.
            curl_multi_poll(m_multi, nullptr, 0, static_cast<int>(ahead / 1000) + 1, nullptr);
        }
    }

    static bool configure(Transfer& t) {
        CURL* e = t.easy;
        t.headers = curl_slist_append(nullptr, "Content-Type: application/x-amf");
        // A header name with no value removes the header, so curl does not hold a large body back
        // while waiting for a "100 Continue".
        if (t.headers) t.headers = curl_slist_append(t.headers, "Expect:");
        if (!t.headers) return false;
        bool ok = true;
        // Remembers a failure of any option; the later ones are still set, and start turns the
        // false result into a network fault.
        auto set = [&](CURLcode c) { ok = ok && c == CURLE_OK; };
        set(curl_easy_setopt(e, CURLOPT_URL, t.url.c_str()));
        set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http"));
        set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L));
        set(curl_easy_setopt(e, CURLOPT_PROXY, ""));  // no proxy from the environment
        set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
        set(curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L));
        set(curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L));
        set(curl_easy_setopt(e, CURLOPT_POST, 1L));
        set(curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.request.data()));
        set(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(t.request.size())));
        set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers));
        set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                             static_cast<curl_off_t>(t.options.maxReplyBytes)));
        set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData));
        set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &t));
        set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error));
        set(curl_easy_setopt(e, CURLOPT_PRIVATE, &t));
        return ok;
    }

    static std::variant<Value, Fault> finish(Transfer& t, CURLcode result) {
        // The cap can trip in two places: curl refuses a reply whose announced length is too
        // large, and onData counts the bytes that really arrive. Both must be tested before the
        // general error branch, which would call them network faults.
        if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
            return makeFault(faults::kTooLarge, "the reply is larger than the cap");
        if (result != CURLE_OK) {
            // Curl may leave the buffer empty, and then the generic text for the code is used.
            std::string why = t.error[0] ? std::string(t.error) : curl_easy_strerror(result);
            return makeFault(faults::kNetwork, why);
        }
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        // Redirects are not followed, so a 302 ends here as an HTTP fault. A gateway's own fault
        // comes with status 200 and is found by decodeReply.
        if (status != 200) return makeFault(faults::kHttp, "HTTP status " + std::to_string(status));
        return decodeReply(t.reply, t.responseUri, t.options);
    }

    CURLM* m_multi = nullptr;
    // Transfers now in the multi handle; leaving this list must go together with
    // curl_multi_remove_handle.
    std::vector<std::unique_ptr<Transfer>> m_active;
    // Calls that could not start, each with its fault, held until the next frame.
    std::vector<std::pair<std::unique_ptr<Transfer>, std::variant<Value, Fault>>> m_early;
};

Connection::Connection(std::string gatewayUrl, Options options)
    : m_state(std::make_shared<State>(State{std::move(gatewayUrl), options, 0})) {}

void Connection::call(std::string_view target, ResultFn onResult, FaultFn onFault,
                      std::vector<Value> args) {
    auto t = std::make_unique<Transfer>();
    t->url = m_state->url;
    t->options = m_state->options;
    // The counter goes up before use, so the first call is "/1".
    t->responseUri = "/" + std::to_string(++m_state->calls);
    t->request = encodeRequest(target, t->responseUri, args);
    t->onResult = std::move(onResult);
    t->onFault = std::move(onFault);
    Runtime::current().frameService<Engine>().start(std::move(t));
}

// Counts calls that failed to start too, until their fault is taken up by a frame.
std::size_t callsInFlight() {
    return Runtime::current().frameService<Engine>().inFlight();
}

void waitForNetwork(int maxMs) {
    Runtime::current().frameService<Engine>().wait(maxMs);
}

// One switch for all engines in the process; each reads it at its next frame.
void keepPaceWithRealTime(bool on) {
    pacedByRealTime = on;
}

}  // namespace wexo::remoting
