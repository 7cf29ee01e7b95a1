// AMF3 encoder and hostile-input decoder for values.
#include "platform/amf3.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/amf_bytes.h"

namespace wexo::amf3 {

namespace {

// Turns Value trees into AMF3 bytes and back. Both directions keep three tables, for strings,
// objects and traits, and must add to them in the same order, because a repeated entry travels as
// its index alone. The Encoder fills its tables while it walks a value, and they last across
// several write calls. The Decoder rebuilds them while it reads, checks counts and lengths against
// its limits and the bytes left, and stops for good at the first error.
enum Marker : std::uint8_t {
    kUndefined = 0x00,
    kNull = 0x01,
    kFalse = 0x02,
    kTrue = 0x03,
    kInteger = 0x04,
    kDouble = 0x05,
    kString = 0x06,
    kXmlDoc = 0x07,
    kDate = 0x08,
    kArray = 0x09,
    kObject = 0x0A,
    kXml = 0x0B,
    kByteArray = 0x0C,
    kVectorInt = 0x0D,
    kVectorObject = 0x10,
    kDictionary = 0x11,
};

constexpr std::uint32_t kU29Max = (1u << 29) - 1;
// Indices and lengths share a U29 with one flag bit.
constexpr std::uint32_t kIndexMax = (1u << 28) - 1;
// Sealed member counts share it with four flag bits.
constexpr std::uint32_t kSealedMax = (1u << 25) - 1;
constexpr double kIntMin = -268435456.0;  // -2^28
constexpr double kIntMax = 268435455.0;   // 2^28 - 1

// Writes up to 29 bits in one to four bytes, highest bits first, where a set top bit in the first
// three bytes means that another follows. 300 is 2 * 128 + 44, so it becomes 82 2C.
void putU29(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Keeps the low 29 bits of a negative integer's two's complement form: -1 becomes 1FFFFFFF and
    // is written as FF FF FF FF.
    v &= kU29Max;
    if (v < 0x80) {
        out.push_back(static_cast<std::uint8_t>(v));
    } else if (v < 0x4000) {
        out.push_back(static_cast<std::uint8_t>((v >> 7) | 0x80));
        out.push_back(static_cast<std::uint8_t>(v & 0x7F));
    } else if (v < 0x200000) {
        out.push_back(static_cast<std::uint8_t>((v >> 14) | 0x80));
        out.push_back(static_cast<std::uint8_t>(((v >> 7) & 0x7F) | 0x80));
        out.push_back(static_cast<std::uint8_t>(v & 0x7F));
    } else {
        // The fourth byte carries a full 8 bits, so the shifts here are 22, 15 and 8 instead of
        // multiples of 7.
        out.push_back(static_cast<std::uint8_t>((v >> 22) | 0x80));
        out.push_back(static_cast<std::uint8_t>(((v >> 15) & 0x7F) | 0x80));
        out.push_back(static_cast<std::uint8_t>(((v >> 8) & 0x7F) | 0x80));
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    }
}

bool isAmfInteger(double d) {
    // NaN fails the comparisons and infinities fall outside the range, so both go as doubles.
    // Negative zero does too, since an integer would lose its sign.
    return d >= kIntMin && d <= kIntMax && std::trunc(d) == d && !(d == 0 && std::signbit(d));
}

// Strings already written, by content: their bytes copied into one pool, found through an
// open-addressing index (no allocation per string; a save writes a few hundred).
class StringTable {
  public:
    // The index of s when present; otherwise adds it with the next index.
    std::optional<std::uint32_t> findOrAdd(std::string_view s) {
        // The size starts at 64 and doubles, so it stays a power of two and the mask can replace a
        // division.
        if (m_slots.empty()) m_slots.resize(64);
        const std::uint64_t h = amfbytes::hashBytes(s);
        const std::size_t mask = m_slots.size() - 1;
        // Probes slot after slot until it meets the string or a free slot. The search ends because
        // the table is kept at least half empty.
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (!slot.used) {
                if (m_count > kIndexMax) return std::nullopt;  // the table is full for good
                slot = {h, m_pool.size(), s.size(), m_count++, true};
                m_pool.append(s);
                // The 33rd string in 64 slots triggers the first growth, to 128.
                if (2 * m_count > m_slots.size()) grow();
                return std::nullopt;
            }
            // The hash is compared first as it is cheap; the bytes decide, so different strings
            // with one hash stay apart.
            if (slot.hash == h && std::string_view(m_pool).substr(slot.offset, slot.length) == s)
                return slot.index;
        }
    }

  private:
    // Finds its text by offset and not by pointer, because the pool may move when it grows.
    struct Slot {
        std::uint64_t hash = 0;
        std::size_t offset = 0;
        std::size_t length = 0;
        std::uint32_t index = 0;
        bool used = false;
    };

    // Doubles the slots and places the used ones again by their stored hash. The indices stay the
    // same, as they may already have been written out.
    void grow() {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        const std::size_t mask = m_slots.size() - 1;
        for (const Slot& slot : old) {
            if (!slot.used) continue;
            std::size_t i = slot.hash & mask;
            while (m_slots[i].used) i = (i + 1) & mask;
            m_slots[i] = slot;
        }
    }

    std::vector<Slot> m_slots;
    std::string m_pool;
    std::uint32_t m_count = 0;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Encoder

struct Encoder::State {
    StringTable strings;
    // Lists and records share this one numbering, in the order in which they are first met.
    std::unordered_map<const void*, std::uint32_t> objects;
    // Written objects stay alive with the encoder, so a later object cannot reuse an address
    // and be mistaken for one already written.
    std::vector<Value> held;
    // Maps a class name together with its ordered member names to a traits index.
    amfbytes::StringMap<std::uint32_t> traits;
    std::optional<std::uint32_t> anonymousTraits;
    // Named and anonymous traits draw their indices from this one counter, as the reader keeps
    // them in a single table.
    std::uint32_t traitCount = 0;

    void value(std::vector<std::uint8_t>& out, const Value& v);
    void string(std::vector<std::uint8_t>& out, std::string_view s);
    bool reference(std::vector<std::uint8_t>& out, const void* identity, const Value& v);
    void list(std::vector<std::uint8_t>& out, const std::vector<Value>& items);
    void record(std::vector<std::uint8_t>& out, const RecordData& rec);
};

// The lowest bit tells a length (1) from a table index (0). A first "abc" gives 07 61 62 63, and
// when it has index 0, the next one is the single byte 00.
void Encoder::State::string(std::vector<std::uint8_t>& out, std::string_view s) {
    if (s.empty()) {  // never a reference, never in the table
        out.push_back(0x01);
        return;
    }
    if (auto index = strings.findOrAdd(s)) {
        putU29(out, *index << 1);
        return;
    }
    if (s.size() > kIndexMax) s = s.substr(0, kIndexMax);  // no game string comes near 256 MB
    putU29(out, (static_cast<std::uint32_t>(s.size()) << 1) | 1);
    amfbytes::putBytes(out, s);
}

// Writes a reference and returns true for an object seen before; otherwise registers it
// (before its children, so a cycle ends in a reference).
bool Encoder::State::reference(std::vector<std::uint8_t>& out, const void* identity,
                               const Value& v) {
    if (auto it = objects.find(identity); it != objects.end()) {
        putU29(out, it->second << 1);
        return true;
    }
    if (objects.size() <= kIndexMax) {
        objects.emplace(identity, static_cast<std::uint32_t>(objects.size()));
        held.push_back(v);
    }
    return false;
}

void Encoder::State::list(std::vector<std::uint8_t>& out, const std::vector<Value>& items) {
    std::size_t n = std::min<std::size_t>(items.size(), kIndexMax);
    // Three items give 07, then 01 for the empty name that ends the named part, then the three
    // values.
    putU29(out, (static_cast<std::uint32_t>(n) << 1) | 1);
    out.push_back(0x01);  // no associative members
    for (std::size_t i = 0; i < n; ++i) value(out, items[i]);
}

void Encoder::State::record(std::vector<std::uint8_t>& out, const RecordData& rec) {
    if (rec.className.empty()) {
        // Dynamic traits without sealed members; fields go as dynamic members in order.
        if (anonymousTraits) {
            // The low bits 01 mean a new object with known traits, and the index sits above them.
            putU29(out, (*anonymousTraits << 2) | 1);
        } else {
            anonymousTraits = traitCount++;
            // 0x0B is binary 1011: a new object, new traits, not externalizable and dynamic, with
            // a sealed count of zero in the bits above. The empty class name follows.
            putU29(out, 0x0B);
            string(out, "");
        }
        for (const auto& [key, field] : rec.fields) {
            if (key.empty()) continue;  // an empty name would end the member list
            string(out, key);
            value(out, field);
        }
        // The empty name ends the dynamic members; without it the reader would take the next value
        // for a name.
        out.push_back(0x01);
        return;
    }
    // A record with a class name has its fields written as sealed members: the names go into the
    // traits once, and later objects of the same shape send just their values.
    std::size_t n = std::min<std::size_t>(rec.fields.size(), kSealedMax);
    std::string key;
    auto addPart = [&key](std::string_view part) {
        auto len = static_cast<std::uint32_t>(part.size());
        // The length before each part keeps the key unambiguous; otherwise the names "ab", "c" and
        // "a", "bc" would give the same key.
        key.append(reinterpret_cast<const char*>(&len), sizeof len);
        key.append(part);
    };
    addPart(rec.className);
    for (std::size_t i = 0; i < n; ++i) addPart(rec.fields[i].first);
    // The same class with other members, or with the same ones in another order, has a different
    // key and gets traits of its own.
    if (auto it = traits.find(key); it != traits.end()) {
        putU29(out, (it->second << 2) | 1);
    } else {
        traits.emplace(std::move(key), traitCount++);
        // The member count sits above four flag bits, so two members give 0x23: new object, new
        // traits, not dynamic.
        putU29(out, (static_cast<std::uint32_t>(n) << 4) | 0x03);
        string(out, rec.className);
        for (std::size_t i = 0; i < n; ++i) string(out, rec.fields[i].first);
    }
    // Values go in the order of the names in the traits, which is all that links a value to its
    // name.
    for (std::size_t i = 0; i < n; ++i) value(out, rec.fields[i].second);
}

void Encoder::State::value(std::vector<std::uint8_t>& out, const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Undefined:
            out.push_back(kUndefined);
            return;
        case Value::Kind::Null:
            out.push_back(kNull);
            return;
        case Value::Kind::Bool:
            out.push_back(v.asBool() ? kTrue : kFalse);
            return;
        case Value::Kind::Number: {
            double d = v.num();
            if (isAmfInteger(d)) {
                out.push_back(kInteger);
                // Goes through a signed integer because converting a negative double straight to
                // an unsigned type is undefined.
                putU29(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(d)));
            } else {
                out.push_back(kDouble);
                amfbytes::putDouble(out, d);
            }
            return;
        }
        case Value::Kind::String:
            out.push_back(kString);
            string(out, v.str());
            return;
        case Value::Kind::List: {
            out.push_back(kArray);
            const auto* items = v.items();
            // The marker has been written already, since a reference needs it as much as a full
            // list does.
            if (!reference(out, items, v)) list(out, *items);
            return;
        }
        case Value::Kind::Record: {
            out.push_back(kObject);
            const auto* rec = v.recordData();
            if (!reference(out, rec, v)) record(out, *rec);
            return;
        }
    }
}

// The tables live in the state, so a later write on the same Encoder can refer to strings and
// objects of an earlier one.
Encoder::Encoder(std::vector<std::uint8_t>& out) : m_out(out), m_state(std::make_shared<State>()) {}

void Encoder::write(const Value& v) {
    m_state->value(m_out, v);
}

std::vector<std::uint8_t> encode(const Value& v) {
    std::vector<std::uint8_t> out;
    Encoder(out).write(v);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Decoder

struct Decoder::State : amfbytes::DecodeState {
    State(std::span<const std::uint8_t> bytes, Limits limits)
        : DecodeState("amf3", bytes, limits) {}

    // Strings and member names are views into the input, which outlives the decoder.
    std::vector<std::string_view> strings;
    // Describes the shape of an object: its class, its sealed names in value order, and whether
    // name and value pairs follow them.
    struct Traits {
        std::string_view className;
        std::vector<std::string_view> sealed;
        bool dynamic = false;
    };
    std::vector<Traits> traits;
    // Members of the objects being read, innermost on top; each object then takes exactly
    // its own, so field vectors are allocated once at their final size.
    std::vector<std::pair<std::string, Value>> scratch;

    // Moves the entries from `from` up to but not including `to`. The emptied entries stay on the
    // stack until the caller erases them.
    void takeFields(std::vector<std::pair<std::string, Value>>& fields, std::size_t from,
                    std::size_t to) {
        fields.insert(fields.end(), std::make_move_iterator(scratch.begin() + from),
                      std::make_move_iterator(scratch.begin() + to));
    }

    bool u29(std::uint32_t& v);
    bool stringView(std::string_view& out);
    bool value(Value& out, std::size_t depth);
    bool reference(std::uint32_t index, Value& out) {
        return DecodeState::reference(index, out, "object reference out of range");
    }
    bool array(Value& out, std::size_t depth);
    bool object(Value& out, std::size_t depth);
    bool date(Value& out);
    bool members(std::size_t depth);
};

bool Decoder::State::u29(std::uint32_t& v) {
    v = 0;
    for (int i = 0; i < 4; ++i) {
        std::uint8_t b;
        if (!in.u8(b)) return truncated();
        // The fourth byte has no continuation bit and gives all 8 bits, which makes 7 + 7 + 7 + 8
        // = 29.
        if (i == 3) {
            v = (v << 8) | b;
            return true;
        }
        // For 82 2C the first byte leaves 2, and the second gives 2 * 128 + 44 = 300.
        v = (v << 7) | (b & 0x7F);
        if (!(b & 0x80)) return true;
    }
    return true;
}

bool Decoder::State::stringView(std::string_view& out) {
    std::uint32_t h;
    if (!u29(h)) return false;
    if (!(h & 1)) {
        std::uint32_t index = h >> 1;
        if (index >= strings.size()) return fail("string reference out of range");
        out = strings[index];
        // A reference is charged at full length because its text may be copied again. Otherwise a
        // 1000-byte string referred to 100 times would cost a few hundred bytes of input and yield
        // 100000.
        return charge(out.size());
    }
    std::size_t len = h >> 1;
    if (len > limits.maxStringBytes) return fail("string longer than the limit");
    if (!in.bytes(len, out)) return truncated();
    // Empty strings stay out of the table, as in the encoder; adding one would shift all later
    // indices.
    if (len > 0) strings.push_back(out);
    return charge(len);
}

bool Decoder::State::date(Value& out) {
    std::uint32_t h;
    if (!u29(h)) return false;
    if (!(h & 1)) return reference(h >> 1, out);
    double ms;
    if (!in.f64(ms)) return truncated();
    out = Value(ms);
    // A date takes a number in the object table too, so it is added here to keep later references
    // in step.
    objects.push_back({out, true});
    return true;
}

// Dynamic members, onto the scratch stack: name/value pairs up to the empty name.
bool Decoder::State::members(std::size_t depth) {
    std::size_t count = 0;
    for (;;) {
        std::string_view key;
        if (!stringView(key)) return false;
        // The name list ends at the empty name. An array without named members has it right at the
        // start.
        if (key.empty()) return true;
        if (++count > limits.maxElements) return fail("too many members");
        Value v;
        if (!value(v, depth + 1)) return false;
        scratch.emplace_back(std::string(key), std::move(v));
    }
}

bool Decoder::State::array(Value& out, std::size_t depth) {
    std::uint32_t h;
    if (!u29(h)) return false;
    if (!(h & 1)) return reference(h >> 1, out);
    // Comes after the reference case, which reads no nested value and so needs no level of its
    // own.
    if (depth >= limits.maxDepth) return fail("nesting deeper than the limit");
    std::size_t dense = h >> 1;
    if (dense > limits.maxElements) return fail("array longer than the limit");
    // Every entry takes at least one byte.
    if (dense > in.remaining()) return fail("array longer than the input");
    // Reserved before anything inside is read, since the array's number precedes those of its
    // contents.
    std::size_t slot = reserveSlot();

    // Entries below this mark belong to enclosing objects. A nested value that succeeds removes
    // what it pushed, so the stack above the mark holds this array's members alone.
    const std::size_t mark = scratch.size();
    if (!members(depth)) return false;
    // Tested again because the named members have used up input since the first check, and resize
    // relies on the count being plausible.
    if (dense > in.remaining()) return fail("array longer than the input");
    if (scratch.size() == mark) {
        Value list = Value::list();
        auto& items = *list.items();
        items.resize(dense);
        for (auto& item : items)
            if (!value(item, depth + 1)) return false;
        out = list;
    } else {
        // From here on the stack holds the named members first and the dense items after them.
        const std::size_t named = scratch.size();
        for (std::size_t i = 0; i < dense; ++i) {
            Value item;
            if (!value(item, depth + 1)) return false;
            scratch.emplace_back(std::to_string(i), std::move(item));
        }
        Value rec = Value::record();
        auto& fields = rec.recordData()->fields;
        fields.reserve(scratch.size() - mark);
        // An array with any named member becomes a record, with its dense items under their
        // positions. Items x and y with a member "a" give the fields "0", "1", "a", so the two
        // ranges are taken in swapped order.
        takeFields(fields, named, scratch.size());
        takeFields(fields, mark, named);
        scratch.erase(scratch.begin() + static_cast<std::ptrdiff_t>(mark), scratch.end());
        amfbytes::mergeDuplicateFields(fields);
        out = rec;
    }
    objects[slot] = {out, true};
    return true;
}

bool Decoder::State::object(Value& out, std::size_t depth) {
    std::uint32_t h;
    if (!u29(h)) return false;
    if (!(h & 1)) return reference(h >> 1, out);
    if (depth >= limits.maxDepth) return fail("nesting deeper than the limit");
    std::size_t t;
    // Bit 0 is known to be set here. A clear bit 1 means known traits by index; with bits 1 and 2
    // both set the class would define its own format.
    if ((h & 3) == 1) {
        t = h >> 2;
        if (t >= traits.size()) return fail("traits reference out of range");
    } else if ((h & 7) == 7) {
        return fail("externalizable objects are not supported");
    } else {
        Traits traitsDef;
        // 0x0B gives dynamic with no sealed names, and 0x23 gives two sealed names and no dynamic
        // part.
        traitsDef.dynamic = (h & 8) != 0;
        std::size_t sealed = h >> 4;
        if (sealed > limits.maxElements) return fail("too many sealed members");
        if (sealed > in.remaining()) return fail("more sealed members than the input holds");
        if (!stringView(traitsDef.className)) return false;
        traitsDef.sealed.resize(sealed);
        for (auto& name : traitsDef.sealed)
            if (!stringView(name)) return false;
        t = traits.size();
        traits.push_back(std::move(traitsDef));
    }
    // Traits met by reference cost no bytes, so check their size against the input again.
    const std::size_t sealed = traits[t].sealed.size();
    if (sealed > in.remaining()) return fail("more sealed members than the input holds");
    // The class name is copied into every object, so it is charged for each, also when the traits
    // came by reference.
    if (!charge(traits[t].className.size())) return false;

    std::size_t slot = reserveSlot();
    Value rec = Value::record();
    auto* data = rec.recordData();
    data->className = std::string(traits[t].className);
    // Reading members may add traits, so the table is indexed afresh each time.
    const std::size_t mark = scratch.size();
    for (std::size_t i = 0; i < sealed; ++i) {
        // The view points into the input and not into the table, so it stays valid when reading
        // the value makes the table grow.
        std::string_view name = traits[t].sealed[i];
        if (!charge(name.size())) return false;
        Value v;
        if (!value(v, depth + 1)) return false;
        scratch.emplace_back(std::string(name), std::move(v));
    }
    // Dynamic members go on the stack behind the sealed ones, so a single move takes both in
    // order.
    if (traits[t].dynamic && !members(depth)) return false;
    data->fields.reserve(scratch.size() - mark);
    takeFields(data->fields, mark, scratch.size());
    scratch.erase(scratch.begin() + static_cast<std::ptrdiff_t>(mark), scratch.end());
    amfbytes::mergeDuplicateFields(data->fields);
    objects[slot] = {rec, true};
    out = std::move(rec);
    return true;
}

bool Decoder::State::value(Value& out, std::size_t depth) {
    if (!countValue()) return false;
    std::uint8_t marker;
    if (!in.u8(marker)) return truncated();
    switch (marker) {
        case kUndefined:
            out = Value();
            return true;
        case kNull:
            out = Value::null();
            return true;
        case kFalse:
            out = Value(false);
            return true;
        case kTrue:
            out = Value(true);
            return true;
        case kInteger: {
            std::uint32_t v;
            if (!u29(v)) return false;
            auto i = static_cast<std::int32_t>(v);
            // Bit 28 is the sign, so 1FFFFFFF becomes 536870911 - 536870912 = -1.
            if (v & 0x10000000) i -= 0x20000000;  // sign of the 29-bit integer
            out = Value(i);
            return true;
        }
        case kDouble: {
            double d;
            if (!in.f64(d)) return truncated();
            out = Value(d);
            return true;
        }
        case kString: {
            std::string_view s;
            if (!stringView(s)) return false;
            out = Value(s);
            return true;
        }
        case kDate:
            return date(out);
        case kArray:
            return array(out, depth);
        case kObject:
            return object(out, depth);
        case kXmlDoc:
        case kXml:
            return fail("XML is not supported");
        case kByteArray:
            return fail("byte arrays are not supported");
        case kDictionary:
            return fail("dictionaries are not supported");
        default:
            if (marker >= kVectorInt && marker <= kVectorObject)
                return fail("vectors are not supported");
            // Steps back onto the unknown marker, so that the position names it.
            in.pos--;
            return fail("unknown marker " + std::to_string(marker));
    }
}

Decoder::Decoder(std::span<const std::uint8_t> in, Limits limits)
    : m_state(std::make_shared<State>(in, limits)) {}

bool Decoder::read(Value& out) {
    // After a failure the tables and the position may be half updated, so further reads are
    // refused.
    if (!m_state->error.empty()) return false;
    return m_state->value(out, 0);
}

std::size_t Decoder::position() const {
    return m_state->in.pos;
}
const std::string& Decoder::error() const {
    return m_state->error;
}
// With stringBytesRead, this lets an AMF0 reader count a switched value against its own totals.
std::size_t Decoder::itemsRead() const {
    return m_state->items;
}
std::size_t Decoder::stringBytesRead() const {
    return m_state->stringBytes;
}

std::optional<Value> decode(std::span<const std::uint8_t> bytes, std::string* error,
                            Limits limits) {
    Decoder d(bytes, limits);
    Value v;
    if (!d.read(v)) {
        if (error) *error = d.error();
        return std::nullopt;
    }
    // The buffer must be exactly one value, so bytes left over count as an error.
    if (d.position() != bytes.size()) {
        if (error)
            *error =
                "amf3: " + std::to_string(bytes.size() - d.position()) + " bytes after the value";
        return std::nullopt;
    }
    return v;
}

}  // namespace wexo::amf3
