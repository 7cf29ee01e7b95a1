// The test gateway: cpp-httplib on a thread of its own, decoding requests with our codecs.
#include "support/fake_gateway.h"

#include <httplib.h>

#include <thread>

#include "platform/amf0.h"
#include "platform/remoting.h"
#include "platform/runtime.h"

namespace wexo::testing {

// Serves HTTP on a loopback port and answers remoting calls from a script the test sets. The
// server's side decodes, records and answers each request, while the test's thread swaps the
// script and reads the records; the mutex guards these two. On the test's side pumpUntil steps the
// runtime until the condition the test waits for holds.
struct FakeGateway::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    Script script;
    std::vector<GatewayRequest> requests;
};

namespace {
GatewayRequest parse(const httplib::Request& req) {
    GatewayRequest r;
    r.path = req.path;
    r.contentType = req.get_header_value("Content-Type");
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(req.body.data()),
                                        req.body.size());
    // An undecodable body, or a packet without exactly one message, is still recorded, with
    // packetOk false and version -1.
    if (auto p = amf0::decodePacket(bytes); p && p->messages.size() == 1) {
        r.packetOk = true;
        r.version = p->version;
        r.target = p->messages[0].target;
        r.responseUri = p->messages[0].response;
        r.args = p->messages[0].body;
    }
    return r;
}
}  // namespace

FakeGateway::FakeGateway() : m(std::make_unique<Impl>()) {
    m->server.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
        GatewayRequest r = parse(req);
        Script s;
        {
            // The script is copied under the lock and run outside it, so a slow or delayed answer
            // does not block requests() or script().
            std::lock_guard lock(m->mutex);
            m->requests.push_back(r);
            s = m->script;
        }
        GatewayReply reply = s ? s(r) : GatewayReply{200, answer(r.responseUri, Value::null()), {}};
        if (reply.delay.count() > 0) std::this_thread::sleep_for(reply.delay);
        res.status = reply.status;
        res.set_content(reply.body, "application/x-amf");
    });
    // Binding here, before the thread starts, makes the port known by the time server() can be
    // called.
    m->port = m->server.bind_to_any_port("127.0.0.1");
    m->thread = std::thread([this] { m->server.listen_after_bind(); });
    while (!m->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeGateway::~FakeGateway() {
    // stop() ends the listening loop so that join() returns; the handler uses m, so the thread
    // must end before m goes.
    m->server.stop();
    if (m->thread.joinable()) m->thread.join();
}

std::string FakeGateway::server() const {
    return "127.0.0.1:" + std::to_string(m->port);
}

void FakeGateway::script(Script s) {
    std::lock_guard lock(m->mutex);
    m->script = std::move(s);
}

std::vector<GatewayRequest> FakeGateway::requests() const {
    std::lock_guard lock(m->mutex);
    return m->requests;
}

namespace {
std::string packetBytes(const std::string& target, const Value& body, bool amf3) {
    amf0::Packet p;
    p.version = amf3 ? 3 : 0;
    p.messages.push_back(amf0::Message{target, "null", body});
    auto bytes = amf0::encodePacket(p, amf3);
    return std::string(bytes.begin(), bytes.end());
}
}  // namespace

std::string FakeGateway::answer(const std::string& responseUri, const Value& v, bool amf3) {
    return packetBytes(responseUri + "/onResult", v, amf3);
}

std::string FakeGateway::fault(const std::string& responseUri, const std::string& code,
                               const std::string& text) {
    Value f = Value::record();
    f.set("faultCode", code);
    f.set("faultString", text);
    f.set("faultDetail", "");
    // With response URI "/1" the fault goes to "/1/onStatus", in AMF0.
    return packetBytes(responseUri + "/onStatus", f, false);
}

bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so one met in the last step counts even past the
    // limit.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        remoting::waitForNetwork(5);
        Runtime::current().step();
    }
    return true;
}

}  // namespace wexo::testing
