// Reply packets in the shape an AMF remoting gateway writes them.
#include "service/gateway.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>

#include "platform/amf0.h"
#include "platform/amf_bytes.h"
#include "service/rules.h"

namespace wexo::service {

namespace {

// Turns one AMF request packet into one AMF reply packet. handle() refuses a packet as a whole
// through badRequest() when its size, form, call count or a response URI is wrong; otherwise it
// takes the calls in order, checking the service name, then the limits, then running call(). Each
// outcome becomes an Answer, and encodeReply() writes them together once the last call is done.
// mayWrite() stands apart: it looks at the raw bytes before decoding, so that a server can choose
// where to run the packet.
constexpr std::string_view kService = "wexo2.";

// Requests are small: a few short strings and numbers.
amf0::Limits requestLimits() {
    // handle() passes these to decodePacket(); a packet rejected there ends as a 400 reply before
    // a single call has run.
    amf0::Limits l;
    l.maxDepth = 8;
    l.maxElements = 64;
    l.maxStringBytes = 4096;
    l.maxTotalItems = 4096;
    l.maxTotalStringBytes = kMaxRequestBytes;
    return l;
}

Value faultRecord(std::string_view code, std::string_view text) {
    Value f = Value::record();
    f.set("faultCode", code);
    f.set("faultString", text);
    f.set("faultDetail", "");
    return f;
}

struct Answer {
    std::string target;
    Value body;
    bool amf3 = false;
};

// The length goes out as 16 bits, so `s` must stay under 65536 bytes. The longest target here is a
// 12-character URI plus "/onResult", 21 bytes.
void putShortString(std::vector<std::uint8_t>& out, std::string_view s) {
    amfbytes::putU16(out, static_cast<std::uint16_t>(s.size()));
    amfbytes::putBytes(out, s);
}

// Version 0, no headers, response URI "null", exact body lengths.
std::vector<std::uint8_t> encodeReply(const std::vector<Answer>& answers) {
    std::vector<std::uint8_t> out;
    amfbytes::putU16(out, 0);
    amfbytes::putU16(out, 0);
    amfbytes::putU16(out, static_cast<std::uint16_t>(answers.size()));
    // The length precedes the bytes in the packet, so each value is first written here and
    // measured.
    std::vector<std::uint8_t> body;
    for (const auto& a : answers) {
        putShortString(out, a.target);
        putShortString(out, "null");
        body.clear();
        amf0::writeValue(body, a.body, a.amf3);
        amfbytes::putU32(out, static_cast<std::uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

// Log lines stay one line of printable ASCII whatever a client sent.
std::string printable(std::string_view s, std::size_t max) {
    std::string out;
    for (char c : s.substr(0, max)) out.push_back(c >= 0x20 && c < 0x7F ? c : '?');
    return out;
}

// `why` goes to the log alone; the client gets a general text. The target has no call number,
// since no call of the packet was accepted.
Reply badRequest(std::string_view why, const CallLog& log) {
    if (log) log("- bad request: " + printable(why, 120));
    Reply r;
    r.status = 400;
    r.body =
        encodeReply({{"/onStatus", faultRecord("BadRequest", "not a remoting request"), false}});
    return r;
}

// A response URI names where the answer goes: "/" and a few digits, as clients send it.
bool validResponseUri(std::string_view uri) {
    // "/12" passes; "/" is too short and "/1a" fails on its last character.
    if (uri.size() < 2 || uri.size() > 12 || uri[0] != '/') return false;
    for (char c : uri.substr(1))
        if (c < '0' || c > '9') return false;
    return true;
}

std::string formatMillis(std::chrono::steady_clock::duration d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f ms", std::chrono::duration<double, std::milli>(d).count());
    return buf;
}

}  // namespace

bool mayWrite(std::span<const std::uint8_t> request) {
    // Arguments are searched too, so a reading call whose data holds "write" also gives true. A
    // new writing method whose name has neither word must be added here, or its packets count as
    // read-only.
    std::string_view bytes(reinterpret_cast<const char*>(request.data()), request.size());
    // "write" covers writewin, writewinfc and writeloss.
    return bytes.find("write") != std::string_view::npos ||
           bytes.find("creatphp") != std::string_view::npos;
}

Reply handle(Storage& storage, std::span<const std::uint8_t> request, const CallLog& log,
             const Caller& caller) {
    try {
        if (request.size() > kMaxRequestBytes) return badRequest("body too large", log);
        std::string error;
        auto packet = amf0::decodePacket(request, &error, requestLimits());
        if (!packet) return badRequest(error, log);
        if (packet->messages.empty()) return badRequest("no call in the packet", log);
        if (packet->messages.size() > kMaxCallsPerPacket)
            return badRequest("too many calls in one packet", log);
        // Checked for the whole packet before the first call runs, so a bad URI in the last
        // message cannot leave earlier calls carried out but unanswered.
        for (const auto& m : packet->messages)
            if (!validResponseUri(m.response)) return badRequest("bad response URI", log);

        bool amf3 = packet->version == 3;
        std::vector<Answer> answers;
        for (const auto& m : packet->messages) {
            auto start = std::chrono::steady_clock::now();
            Outcome o;
            std::string_view target = m.target;
            // A call with no arguments may come with an empty array or with no body at all.
            Value args = m.body.isNull() || m.body.isUndefined() ? Value::list() : m.body;
            // substr() throws when it starts past the end, hence the min: "abc" gives an empty
            // method, "wexo2.writewin" gives "writewin".
            std::string_view method = target.substr(std::min(kService.size(), target.size()));
            if (target.substr(0, kService.size()) != kService)
                o = {false, {}, "UnknownService", "no such service", ""};
            else if (std::string why =
                         caller.limits ? caller.limits->admit(caller.address, method, args) : "";
                     !why.empty())
                o = {false,
                     {},
                     "TooFast",
                     "too many calls of this kind; try again later",
                     "too many " + why};
            else
                o = call(storage, method, args);
            // "/1" is answered on "/1/onResult" or "/1/onStatus".
            if (o.ok)
                answers.push_back({m.response + "/onResult", o.value, amf3});
            else
                answers.push_back(
                    {m.response + "/onStatus", faultRecord(o.faultCode, o.faultText), false});
            if (log) {
                // A refused call reads like "wexo2.writewin fault TooFast (too many results of
                // this team) 0.12 ms"; the note never reaches the client.
                std::string line =
                    printable(target, 40) + " " + (o.ok ? "ok" : "fault " + o.faultCode);
                if (!o.note.empty()) line += " (" + printable(o.note, 120) + ")";
                log(line + " " + formatMillis(std::chrono::steady_clock::now() - start));
            }
        }
        // The status is 200 even if each call faulted, because faults travel in the body.
        return {200, encodeReply(answers)};
    } catch (const std::exception& e) {
        // Out of memory or the like: the service answers and carries on.
        if (log) log("- internal error: " + printable(e.what(), 120));
        Reply r;
        r.status = 500;
        r.body = encodeReply({{"/onStatus", faultRecord("ServerError", "internal error"), false}});
        return r;
    }
}

}  // namespace wexo::service
