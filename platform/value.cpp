// Dynamic values: kinds, shared lists and records, deep copy and number formatting.
#include "platform/value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace wexo {

namespace {
// str() and className() return references, so their empty answer needs an object that outlives the
// call.
const std::string kEmpty;
}

Value Value::null() {
    Value v;
    v.m = Null{};
    return v;
}

Value Value::list() {
    Value v;
    v.m = std::make_shared<ListData>();
    return v;
}

Value Value::list(std::vector<Value> items) {
    Value v;
    auto data = std::make_shared<ListData>();
    data->items = std::move(items);
    v.m = std::move(data);
    return v;
}

Value Value::record() {
    Value v;
    v.m = std::make_shared<RecordData>();
    return v;
}

// The numbers follow the order of the alternatives in m, so adding or moving an alternative means
// changing this switch too.
Value::Kind Value::kind() const {
    switch (m.index()) {
        case 0:
            return Kind::Undefined;
        case 1:
            return Kind::Null;
        case 2:
            return Kind::Bool;
        case 3:
            return Kind::Number;
        case 4:
            return Kind::String;
        case 5:
            return Kind::List;
        default:
            return Kind::Record;
    }
}

// Zero, NaN, the empty string, null and undefined are false. Lists and records are true even when
// empty, and so is the string "0".
bool Value::asBool() const {
    switch (kind()) {
        case Kind::Bool:
            return std::get<bool>(m);
        case Kind::Number: {
            double d = std::get<double>(m);
            return d != 0 && !std::isnan(d);
        }
        case Kind::String:
            return !std::get<std::string>(m).empty();
        case Kind::List:
        case Kind::Record:
            return true;
        default:
            return false;
    }
}

// Strings are not parsed: "12" gives 0, as do lists, records, null and undefined.
double Value::num() const {
    if (auto* d = std::get_if<double>(&m)) return *d;
    if (auto* b = std::get_if<bool>(&m)) return *b ? 1 : 0;
    return 0;
}

int Value::toInt() const {
    double d = num();
    if (std::isnan(d)) return 0;
    // Clamping comes before the cast because converting a double outside int's range is undefined
    // behaviour. 1e12 gives 2147483647, while 3.9 and -3.9 are cut to 3 and -3.
    if (d >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (d <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

const std::string& Value::str() const {
    if (auto* s = std::get_if<std::string>(&m)) return *s;
    return kEmpty;
}

std::string Value::toString() const {
    switch (kind()) {
        case Kind::Undefined:
            return "undefined";
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return std::get<bool>(m) ? "true" : "false";
        case Kind::Number:
            return formatNumber(std::get<double>(m));
        case Kind::String:
            return std::get<std::string>(m);
        case Kind::List: {
            std::string out;
            const auto& v = std::get<std::shared_ptr<ListData>>(m)->items;
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (i) out += ',';
                // Null and undefined items leave an empty place between the commas, and nested
                // lists run into the outer one: [1, null, [2, 3]] gives "1,,2,3".
                if (!v[i].isUndefined() && !v[i].isNull()) out += v[i].toString();
            }
            return out;
        }
        case Kind::Record:
            return "[object Object]";
    }
    return {};
}

std::size_t Value::size() const {
    if (auto* l = std::get_if<std::shared_ptr<ListData>>(&m)) return (*l)->items.size();
    return 0;
}

Value Value::at(std::size_t i) const {
    if (auto* l = std::get_if<std::shared_ptr<ListData>>(&m)) {
        if (i < (*l)->items.size()) return (*l)->items[i];
    }
    return {};
}

void Value::setAt(std::size_t i, Value v) {
    auto* l = std::get_if<std::shared_ptr<ListData>>(&m);
    if (!l) return;
    auto& items = (*l)->items;
    // Writing past the end grows the list: index 5 on a list of two makes it six long, with
    // default values at 2 to 4. As v is a parameter of its own, the reallocation cannot disturb
    // it.
    if (i >= items.size()) items.resize(i + 1);
    items[i] = std::move(v);
}

void Value::push(Value v) {
    if (auto* l = std::get_if<std::shared_ptr<ListData>>(&m)) (*l)->items.push_back(std::move(v));
}

// Later items move down by one. An index past the end, or a value that is not a list, changes
// nothing and gives a default value.
Value Value::removeAt(std::size_t i) {
    auto* l = std::get_if<std::shared_ptr<ListData>>(&m);
    if (!l || i >= (*l)->items.size()) return {};
    auto& items = (*l)->items;
    Value out = std::move(items[i]);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
    return out;
}

// Empties the shared data itself, so every other handle to the same list or record becomes empty
// too.
void Value::clear() {
    if (auto* l = std::get_if<std::shared_ptr<ListData>>(&m)) (*l)->items.clear();
    if (auto* r = std::get_if<std::shared_ptr<RecordData>>(&m)) (*r)->fields.clear();
}

// The null result doubles as the test for "not a list", which indexOf and the copier rely on. The
// pointer lasts only as long as some handle keeps the list alive.
std::vector<Value>* Value::items() {
    if (auto* l = std::get_if<std::shared_ptr<ListData>>(&m)) return &(*l)->items;
    return nullptr;
}

const std::vector<Value>* Value::items() const {
    if (auto* l = std::get_if<std::shared_ptr<ListData>>(&m)) return &(*l)->items;
    return nullptr;
}

// Compares with same(), so a list or record is found only if it is the very same object, and NaN
// is never found.
int Value::indexOf(const Value& v) const {
    const auto* list = items();
    if (!list) return -1;
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].same(v)) return static_cast<int>(i);
    return -1;
}

RecordData* Value::recordData() {
    if (auto* r = std::get_if<std::shared_ptr<RecordData>>(&m)) return r->get();
    return nullptr;
}

const RecordData* Value::recordData() const {
    if (auto* r = std::get_if<std::shared_ptr<RecordData>>(&m)) return r->get();
    return nullptr;
}

// A missing key and a key that holds undefined give the same answer; has() tells them apart.
Value Value::get(std::string_view key) const {
    if (const auto* r = recordData())
        for (const auto& [k, v] : r->fields)
            if (k == key) return v;
    return {};
}

// An existing key keeps its place and a new one goes to the end, so keys() lists them in order of
// first insertion. Setting undefined keeps the key, unlike Store::set.
void Value::set(std::string_view key, Value v) {
    auto* r = recordData();
    if (!r) return;
    for (auto& [k, old] : r->fields) {
        if (k == key) {
            old = std::move(v);
            return;
        }
    }
    r->fields.emplace_back(std::string(key), std::move(v));
}

bool Value::has(std::string_view key) const {
    if (const auto* r = recordData())
        for (const auto& f : r->fields)
            if (f.first == key) return true;
    return false;
}

void Value::erase(std::string_view key) {
    auto* r = recordData();
    if (!r) return;
    for (auto it = r->fields.begin(); it != r->fields.end(); ++it) {
        if (it->first == key) {
            r->fields.erase(it);
            // Leaves at once because erasing has made the iterator invalid; set() adds no
            // duplicate keys, so one match is enough.
            return;
        }
    }
}

std::vector<std::string> Value::keys() const {
    std::vector<std::string> out;
    if (const auto* r = recordData())
        for (const auto& f : r->fields) out.push_back(f.first);
    return out;
}

const std::string& Value::className() const {
    if (const auto* r = recordData()) return r->className;
    return kEmpty;
}

void Value::setClassName(std::string name) {
    if (auto* r = recordData()) r->className = std::move(name);
}

namespace {

// Copies keep shared structure (an object referenced twice stays one object), as a
// serialise-and-read-back copy does.
struct Copier {
    // Maps the address of a source list's items or a source record's data to the copy made for it.
    std::unordered_map<const void*, Value> seen;

    Value copy(const Value& v) {
        if (const auto* items = v.items()) {
            if (auto* hit = find(items)) return *hit;
            Value out = Value::list();
            // Registered before the items are copied, so a list that contains itself meets its own
            // unfinished copy instead of recursing forever. The entry shares its data with out, so
            // items added below appear in both.
            seen.emplace(items, out);
            out.items()->reserve(items->size());
            for (const auto& item : *items) out.items()->push_back(copy(item));
            return out;
        }
        if (const auto* rec = v.recordData()) {
            if (auto* hit = find(rec)) return *hit;
            Value out = Value::record();
            seen.emplace(rec, out);
            out.setClassName(rec->className);
            out.recordData()->fields.reserve(rec->fields.size());
            for (const auto& [k, field] : rec->fields)
                out.recordData()->fields.emplace_back(k, copy(field));
            return out;
        }
        // Everything else holds no shared data, so a plain copy is already independent.
        return v;
    }

    Value* find(const void* p) {
        auto it = seen.find(p);
        return it == seen.end() ? nullptr : &it->second;
    }
};

bool deepEq(const Value& a, const Value& b, int depth) {
    // Bounds the recursion, which also ends the comparison of two separate cyclic structures.
    // Values nested more than 256 levels down count as different, unless a shared list or record
    // above them has already settled the answer.
    if (depth > 256) return false;
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case Value::Kind::Undefined:
        case Value::Kind::Null:
            return true;
        case Value::Kind::Bool:
            return a.asBool() == b.asBool();
        case Value::Kind::Number: {
            double x = a.num(), y = b.num();
            // NaN equals NaN here, unlike in same(), so a deep copy of a list holding NaN still
            // compares equal to its source.
            return x == y || (std::isnan(x) && std::isnan(y));
        }
        case Value::Kind::String:
            return a.str() == b.str();
        case Value::Kind::List: {
            if (a.same(b)) return true;
            const auto& x = *a.items();
            const auto& y = *b.items();
            if (x.size() != y.size()) return false;
            for (std::size_t i = 0; i < x.size(); ++i)
                if (!deepEq(x[i], y[i], depth + 1)) return false;
            return true;
        }
        case Value::Kind::Record: {
            if (a.same(b)) return true;
            const auto* x = a.recordData();
            const auto* y = b.recordData();
            if (x->className != y->className || x->fields.size() != y->fields.size()) return false;
            for (const auto& [k, v] : x->fields) {
                // Field order does not matter: with equal counts and unique keys, finding each key
                // of one record in the other is enough. Without has(), a missing key would pass
                // for one that holds undefined.
                if (!b.has(k)) return false;
                if (!deepEq(v, b.get(k), depth + 1)) return false;
            }
            return true;
        }
    }
    return false;
}

}  // namespace

// The map of copied objects lives for one call, so two calls on the same value give two unrelated
// copies.
Value Value::deepCopy() const {
    Copier c;
    return c.copy(*this);
}

// Lists and records are compared by identity and the rest by value: two separate empty lists
// differ, while two equal strings are the same.
bool Value::same(const Value& other) const {
    if (kind() != other.kind()) return false;
    switch (kind()) {
        case Kind::List:
            return items() == other.items();
        case Kind::Record:
            return recordData() == other.recordData();
        case Kind::Number:
            return num() == other.num();
        case Kind::Bool:
            return asBool() == other.asBool();
        case Kind::String:
            return str() == other.str();
        default:
            return true;
    }
}

bool Value::deepEquals(const Value& other) const {
    return deepEq(*this, other, 0);
}

std::string formatNumber(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    if (d == 0) return "0";  // also -0
    char buf[512];
    // Without a precision this writes the fewest digits that read back as the same double, and
    // fixed format rules out an exponent: 1e21 becomes 1 and 21 zeros. The longest results stay
    // under 400 characters, so the buffer holds them.
    auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
    if (res.ec != std::errc()) return "NaN";
    return std::string(buf, res.ptr);
}

long long toTenths(double amount) {
    double t = amount * 10;
    if (std::isnan(t)) return 0;
    // Limits the value below the long long maximum of about 9.22e18, as an out-of-range cast would
    // be undefined.
    if (t >= 9e18) return static_cast<long long>(9e18);
    if (t <= -9e18) return static_cast<long long>(-9e18);
    // Cuts toward zero and does not round: 1.29 gives 12 and -1.29 gives -12.
    return static_cast<long long>(std::trunc(t));
}

double fromTenths(long long tenths) {
    return static_cast<double>(tenths) / 10.0;
}

// Adding whole tenths avoids binary drift: 0.1 and 0.2 become 1 + 2 = 3, then 0.3. Each operand
// loses its further decimals first, so 0.19 plus 0.19 gives 0.2.
double addTenths(double a, double b) {
    return fromTenths(toTenths(a) + toTenths(b));
}

// Works like addTenths: 0.3 minus 0.1 is 3 - 1 = 2, then 0.2, where plain doubles give
// 0.19999999999999998.
double subtractTenths(double a, double b) {
    return fromTenths(toTenths(a) - toTenths(b));
}

}  // namespace wexo
