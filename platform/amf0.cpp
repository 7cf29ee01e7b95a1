// AMF0 encoder and hostile-input decoder, and the remoting packet around them.
#include "platform/amf0.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/amf_bytes.h"

namespace wexo::amf0 {

namespace {

// Turns Value trees into AMF0 bytes and back, and wraps them in remoting packets of headers and
// messages. Writer walks a value recursively and numbers lists and records as it meets them;
// Reader reserves slots in the same order, so a reference index means the same object on both
// sides. Where the 0x11 marker appears, both directions hand over to the AMF3 code. On the reading
// side all bodies of a packet share one set of limits and running totals, while the reference
// table starts anew with each body.
enum Marker : std::uint8_t {
    kNumber = 0x00,
    kBoolean = 0x01,
    kString = 0x02,
    kObject = 0x03,
    kMovieClip = 0x04,
    kNull = 0x05,
    kUndefined = 0x06,
    kReference = 0x07,
    kEcmaArray = 0x08,
    kObjectEnd = 0x09,
    kStrictArray = 0x0A,
    kDate = 0x0B,
    kLongString = 0x0C,
    kUnsupported = 0x0D,
    kRecordSet = 0x0E,
    kXmlDocument = 0x0F,
    kTypedObject = 0x10,
    kAvmPlus = 0x11,
};

constexpr std::uint32_t kUnknownLength = 0xFFFFFFFF;

// Writes a two-byte length and then the bytes, cutting the text at 65535 so that the length and
// the bytes agree. String values longer than that do not come here, since value sends them as long
// strings.
void putShortString(std::vector<std::uint8_t>& out, std::string_view s) {
    if (s.size() > 0xFFFF) s = s.substr(0, 0xFFFF);  // names never come near this
    amfbytes::putU16(out, static_cast<std::uint16_t>(s.size()));
    amfbytes::putBytes(out, s);
}

// One AMF0 reference table: lists and records met again are written as references.
struct Writer {
    std::vector<std::uint8_t>& out;
    // Maps the address of a list's or record's data to its index in order of first appearance.
    std::unordered_map<const void*, std::size_t> objects;
    std::vector<Value> held;  // keeps addresses unique while the table lives

    // Writes a reference for an object seen before, else registers it and returns false.
    bool reference(const void* identity, const Value& v) {
        if (auto it = objects.find(identity); it != objects.end()) {
            if (it->second <= 0xFFFF) {
                out.push_back(kReference);
                amfbytes::putU16(out, static_cast<std::uint16_t>(it->second));
            } else {
                out.push_back(kNull);  // past what a reference can address; also ends cycles
            }
            return true;
        }
        // The size before the insertion is the new index, so the first list or record gets 0 and
        // the next one 1.
        objects.emplace(identity, objects.size());
        held.push_back(v);
        return false;
    }

    void members(const RecordData& rec) {
        for (const auto& [key, field] : rec.fields) {
            if (key.empty()) continue;  // an empty name would end the object
            putShortString(out, key);
            value(field);
        }
        // An empty name, which is a zero length, followed by the end marker closes the object:
        // bytes 00 00 09.
        amfbytes::putU16(out, 0);
        out.push_back(kObjectEnd);
    }

    void value(const Value& v) {
        switch (v.kind()) {
            case Value::Kind::Undefined:
                out.push_back(kUndefined);
                return;
            case Value::Kind::Null:
                out.push_back(kNull);
                return;
            case Value::Kind::Bool:
                out.push_back(kBoolean);
                out.push_back(v.asBool() ? 1 : 0);
                return;
            case Value::Kind::Number:
                out.push_back(kNumber);
                amfbytes::putDouble(out, v.num());
                return;
            case Value::Kind::String: {
                const std::string& s = v.str();
                // The length decides the marker: 65535 bytes still fit the two-byte form, while
                // 65536 need the four-byte one.
                if (s.size() <= 0xFFFF) {
                    out.push_back(kString);
                    putShortString(out, s);
                } else {
                    out.push_back(kLongString);
                    std::string_view sv = s;
                    if (sv.size() > 0xFFFFFFFFu) sv = sv.substr(0, 0xFFFFFFFFu);
                    amfbytes::putU32(out, static_cast<std::uint32_t>(sv.size()));
                    amfbytes::putBytes(out, sv);
                }
                return;
            }
            case Value::Kind::List: {
                const auto* items = v.items();
                // The list is registered before its items are written, so a list that contains
                // itself ends in a reference instead of endless recursion.
                if (reference(items, v)) return;
                out.push_back(kStrictArray);
                // The count written and the number of items that follow come from the same n; a
                // mismatch would make a reader take the next bytes for items.
                std::size_t n = std::min<std::size_t>(items->size(), 0xFFFFFFFFu);
                amfbytes::putU32(out, static_cast<std::uint32_t>(n));
                for (std::size_t i = 0; i < n; ++i) value((*items)[i]);
                return;
            }
            case Value::Kind::Record: {
                const auto* rec = v.recordData();
                if (reference(rec, v)) return;
                // The class name alone chooses the form. A typed object differs from a plain one
                // just by the name placed before its members.
                if (rec->className.empty()) {
                    out.push_back(kObject);
                } else {
                    out.push_back(kTypedObject);
                    putShortString(out, rec->className);
                }
                members(*rec);
                return;
            }
        }
    }
};

// A cursor over the input with the limits, the totals used so far, the object table and the first
// error. Its methods return false as soon as something fails, and callers pass that straight up
// without reading on.
struct Reader : amfbytes::DecodeState {
    Reader(std::span<const std::uint8_t> bytes, Limits limits)
        : DecodeState("amf0", bytes, limits) {}

    // Checks the length against the limit before taking the bytes, then charges it to the total
    // for strings. The result is a view into the input, so callers copy it before they keep it.
    bool shortString(std::string_view& s) {
        std::uint16_t len;
        if (!in.u16(len)) return truncated();
        if (len > limits.maxStringBytes) return fail("string longer than the limit");
        if (!in.bytes(len, s)) return truncated();
        return charge(len);
    }

    bool longString(std::string_view& s) {
        std::uint32_t len;
        if (!in.u32(len)) return truncated();
        if (len > limits.maxStringBytes) return fail("string longer than the limit");
        if (!in.bytes(len, s)) return truncated();
        return charge(len);
    }

    // Name/value pairs up to the empty name and the object-end marker.
    bool members(std::vector<std::pair<std::string, Value>>& fields, std::size_t depth) {
        std::size_t count = 0;
        for (;;) {
            std::string_view key;
            if (!shortString(key)) return false;
            // An empty name ends the object when the end marker follows; with any other byte after
            // it the input is malformed.
            if (key.empty()) {
                std::uint8_t end;
                if (!in.u8(end)) return truncated();
                if (end != kObjectEnd) return fail("object without its end marker");
                // The input may repeat a name, so duplicates are merged once the whole object has
                // been read.
                amfbytes::mergeDuplicateFields(fields);
                return true;
            }
            // The count is checked before the value is read: with a limit of 3, the fourth name
            // fails at once.
            if (++count > limits.maxElements) return fail("too many members");
            Value v;
            if (!value(v, depth + 1)) return false;
            fields.emplace_back(std::string(key), std::move(v));
        }
    }

    bool record(Value& out, std::size_t depth, std::string_view className) {
        // The slot is taken before the members are read because references number objects by where
        // they begin. An outer record gets 0 and a record inside it 1, although the inner one is
        // finished first.
        std::size_t slot = reserveSlot();
        Value rec = Value::record();
        rec.recordData()->className = std::string(className);
        if (!members(rec.recordData()->fields, depth)) return false;
        // The flag marks the slot as complete, which holds once the last member has been read.
        objects[slot] = {rec, true};
        out = std::move(rec);
        return true;
    }

    bool strictArray(Value& out, std::size_t depth) {
        std::uint32_t count;
        if (!in.u32(count)) return truncated();
        if (count > limits.maxElements) return fail("array longer than the limit");
        // Each item takes at least its marker byte, so a count of 1000 with 10 bytes left cannot
        // be true. The test comes before resize, which would otherwise allocate for whatever count
        // the input claims.
        if (count > in.remaining()) return fail("array longer than the input");
        std::size_t slot = reserveSlot();
        Value list = Value::list();
        auto& items = *list.items();
        items.resize(count);
        for (auto& item : items)
            if (!value(item, depth + 1)) return false;
        objects[slot] = {list, true};
        out = std::move(list);
        return true;
    }

    // The rest of the value is AMF3, with tables of its own and what is left of the budgets.
    bool switched(Value& out, std::size_t depth) {
        amf3::Limits sub = limits;
        // A list or record opens only while depth is below maxDepth, so a value inside it is at
        // most at maxDepth and the difference cannot go below zero. With a limit of 10, a switch
        // at depth 3 leaves 7 levels for AMF3.
        sub.maxDepth = limits.maxDepth - depth;
        sub.maxTotalItems = limits.maxTotalItems - items;
        sub.maxTotalStringBytes = limits.maxTotalStringBytes - stringBytes;
        // The decoder sees the input from the current byte on. While a body with a known length is
        // read, in.in ends at that body, so the AMF3 part cannot run into the next message.
        amf3::Decoder decoder(in.in.subspan(in.pos), sub);
        bool ok = decoder.read(out);
        // The text is built before in.pos moves on, as it names the byte where the AMF3 part
        // began.
        if (!ok) error = decoder.error() + " (AMF3 from byte " + std::to_string(in.pos) + ")";
        // The decoder counts from its own start, so its position and totals are added to those of
        // the packet. Without this a packet of many switched values would get the full limits for
        // each of them.
        in.pos += decoder.position();
        items += decoder.itemsRead();
        stringBytes += decoder.stringBytesRead();
        return ok;
    }

    bool value(Value& out, std::size_t depth) {
        // Counting comes first, so nested and empty values use up the item total as well.
        if (!countValue()) return false;
        std::uint8_t marker;
        if (!in.u8(marker)) return truncated();
        switch (marker) {
            case kNumber: {
                double d;
                if (!in.f64(d)) return truncated();
                out = Value(d);
                return true;
            }
            case kBoolean: {
                std::uint8_t b;
                if (!in.u8(b)) return truncated();
                out = Value(b != 0);
                return true;
            }
            case kString:
            case kLongString: {
                std::string_view s;
                if (!(marker == kString ? shortString(s) : longString(s))) return false;
                out = Value(s);
                return true;
            }
            case kNull:
                out = Value::null();
                return true;
            case kUndefined:
            case kUnsupported:
                out = Value();
                return true;
            case kReference: {
                std::uint16_t index;
                if (!in.u16(index)) return truncated();
                return reference(index, out, "reference out of range");
            }
            case kObject:
            case kEcmaArray:
            case kTypedObject: {
                // Tested before descending, which bounds the recursion and with it the stack that
                // nested input can use.
                if (depth >= limits.maxDepth) return fail("nesting deeper than the limit");
                std::string_view className;
                if (marker == kEcmaArray) {
                    std::uint32_t hint;  // a count that need not be right; never trusted
                    if (!in.u32(hint)) return truncated();
                } else if (marker == kTypedObject) {
                    if (!shortString(className)) return false;
                }
                return record(out, depth, className);
            }
            case kStrictArray:
                if (depth >= limits.maxDepth) return fail("nesting deeper than the limit");
                return strictArray(out, depth);
            case kDate: {
                double ms;
                std::uint8_t zone[2];
                // A date is eight bytes of milliseconds and two of time zone. The zone is read to
                // move past it and then dropped, so the result is a plain number.
                if (!in.f64(ms) || !in.u8(zone[0]) || !in.u8(zone[1])) return truncated();
                out = Value(ms);
                return true;
            }
            case kAvmPlus:
                return switched(out, depth);
            case kObjectEnd:
                // Steps back so that the position is that of the offending marker and not of the
                // byte after it.
                in.pos--;
                return fail("object end outside an object");
            case kMovieClip:
            case kRecordSet:
            case kXmlDocument:
                in.pos--;
                return fail("unsupported type " + std::to_string(marker));
            default:
                in.pos--;
                return fail("unknown marker " + std::to_string(marker));
        }
    }

    // A header or message body: its own reference table, within its declared length.
    bool body(Value& out, std::uint32_t length) {
        // Reference indices restart with each body, so index 0 in the second message means that
        // message's own first object.
        objects.clear();
        std::size_t start = in.pos;
        // With no declared length, the end of the value is the end of the body.
        if (length == kUnknownLength) return value(out, 0);
        if (length > in.remaining()) return fail("body longer than the input");
        auto whole = in.in;
        // Positions count from the start of the whole input, so the shortened view must too: a
        // body of 5 bytes at position 20 gives a view of 25 bytes. A value that needs more fails
        // as truncated.
        in.in = whole.first(start + length);
        bool ok = value(out, 0);
        // The full view comes back before the result is looked at, so it is restored on failure
        // too.
        in.in = whole;
        if (!ok) return false;
        if (in.pos != start + length) return fail("body shorter than its declared length");
        return true;
    }
};

}  // namespace

void writeValue(std::vector<std::uint8_t>& out, const Value& v, bool amf3) {
    if (amf3) {
        // The switch marker is followed by a new Encoder, so references inside the value point to
        // nothing written before it.
        out.push_back(kAvmPlus);
        amf3::Encoder(out).write(v);
        return;
    }
    Writer{out, {}, {}}.value(v);
}

std::vector<std::uint8_t> encodeValue(const Value& v, bool amf3) {
    std::vector<std::uint8_t> out;
    writeValue(out, v, amf3);
    return out;
}

std::optional<Value> decodeValue(std::span<const std::uint8_t> bytes, std::string* error,
                                 Limits limits) {
    Reader r(bytes, limits);
    Value v;
    if (!r.value(v, 0)) {
        if (error) *error = r.error;
        return std::nullopt;
    }
    // A value that ends early is refused as well, since the buffer must hold nothing else.
    if (r.in.pos != bytes.size()) {
        if (error)
            *error = "amf0: " + std::to_string(bytes.size() - r.in.pos) + " bytes after the value";
        return std::nullopt;
    }
    return v;
}

std::vector<std::uint8_t> encodePacket(const Packet& packet, bool amf3Bodies) {
    std::vector<std::uint8_t> out;
    // The length stands before the body in the packet, so a body is first built here. putBody then
    // writes its size and bytes and empties the buffer for the next one.
    std::vector<std::uint8_t> body;
    auto putBody = [&out, &body] {
        amfbytes::putU32(out, static_cast<std::uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        body.clear();
    };
    amfbytes::putU16(out, packet.version);
    // The count field has 16 bits. Entries past 65535 are left out, so the count still matches
    // what follows.
    std::size_t headers = std::min<std::size_t>(packet.headers.size(), 0xFFFF);
    amfbytes::putU16(out, static_cast<std::uint16_t>(headers));
    for (std::size_t i = 0; i < headers; ++i) {
        const auto& h = packet.headers[i];
        putShortString(out, h.name);
        out.push_back(h.mustUnderstand ? 1 : 0);
        writeValue(body, h.value, false);
        putBody();
    }
    std::size_t messages = std::min<std::size_t>(packet.messages.size(), 0xFFFF);
    amfbytes::putU16(out, static_cast<std::uint16_t>(messages));
    for (std::size_t i = 0; i < messages; ++i) {
        const auto& m = packet.messages[i];
        putShortString(out, m.target);
        putShortString(out, m.response);
        if (amf3Bodies && m.body.isList()) {
            // The arguments array stays AMF0; each argument switches on its own.
            const auto& items = *m.body.items();
            std::size_t n = std::min<std::size_t>(items.size(), 0xFFFFFFFFu);
            // Writes the array marker and count by hand, so two arguments give 0A 00 00 00 02 and
            // then two values that each start with 0x11.
            body.push_back(kStrictArray);
            amfbytes::putU32(body, static_cast<std::uint32_t>(n));
            for (std::size_t k = 0; k < n; ++k) writeValue(body, items[k], true);
        } else {
            writeValue(body, m.body, amf3Bodies);
        }
        putBody();
    }
    return out;
}

std::optional<Packet> decodePacket(std::span<const std::uint8_t> bytes, std::string* error,
                                   Limits limits) {
    Reader r(bytes, limits);
    Packet packet;
    auto failed = [&]() -> std::optional<Packet> {
        // The direct reads through r.in leave no error text, so an empty one here means that the
        // input ran out.
        if (error) *error = r.error.empty() ? "amf0: input ends inside the packet" : r.error;
        return std::nullopt;
    };
    std::uint16_t headers, messages;
    if (!r.in.u16(packet.version) || !r.in.u16(headers)) return failed();
    // A header takes at least 8 bytes, a message at least 9; check before reserving.
    if (headers > r.in.remaining() / 8) {
        r.fail("more headers than the input holds");
        return failed();
    }
    // The 8 is made of two bytes of name length, the flag, four bytes of body length and one
    // marker.
    packet.headers.reserve(headers);
    for (std::uint16_t i = 0; i < headers; ++i) {
        Header h;
        std::string_view name;
        std::uint8_t must;
        std::uint32_t length;
        if (!r.shortString(name)) return failed();
        if (!r.in.u8(must) || !r.in.u32(length)) return failed();
        if (!r.body(h.value, length)) return failed();
        // The name was a view until now and is copied once the body has been read without failure.
        h.name = std::string(name);
        h.mustUnderstand = must != 0;
        packet.headers.push_back(std::move(h));
    }
    if (!r.in.u16(messages)) return failed();
    // Two empty strings take 4 bytes, the body length 4 and the marker 1, which makes 9.
    if (messages > r.in.remaining() / 9) {
        r.fail("more messages than the input holds");
        return failed();
    }
    packet.messages.reserve(messages);
    for (std::uint16_t i = 0; i < messages; ++i) {
        Message m;
        std::string_view target, response;
        std::uint32_t length;
        if (!r.shortString(target) || !r.shortString(response)) return failed();
        if (!r.in.u32(length)) return failed();
        if (!r.body(m.body, length)) return failed();
        m.target = std::string(target);
        m.response = std::string(response);
        packet.messages.push_back(std::move(m));
    }
    // The counts must account for the whole input, so leftover bytes make the packet invalid.
    if (r.in.remaining() != 0) {
        r.fail("bytes after the last message");
        return failed();
    }
    return packet;
}

}  // namespace wexo::amf0
