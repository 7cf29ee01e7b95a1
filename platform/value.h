// Dynamic values as the game's runtime knows them: lists and records are shared handles.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace wexo {

class Value;

struct ListData {
    std::vector<Value> items;
};

// A record keeps its fields in the order they were first set.
struct RecordData {
    std::string className;  // empty for anonymous records
    std::vector<std::pair<std::string, Value>> fields;
};

class Value {
  public:
    enum class Kind { Undefined, Null, Bool, Number, String, List, Record };

    Value() = default;
    Value(bool b) : m(b) {}
    Value(double d) : m(d) {}
    Value(int i) : m(static_cast<double>(i)) {}
    Value(long i) : m(static_cast<double>(i)) {}
    Value(long long i) : m(static_cast<double>(i)) {}
    Value(unsigned i) : m(static_cast<double>(i)) {}
    Value(unsigned long i) : m(static_cast<double>(i)) {}
    Value(std::string s) : m(std::move(s)) {}
    Value(std::string_view s) : m(std::string(s)) {}
    Value(const char* s) : m(std::string(s)) {}

    static Value null();
    static Value list();
    static Value list(std::vector<Value> items);
    static Value record();

    Kind kind() const;
    bool isUndefined() const { return kind() == Kind::Undefined; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isString() const { return kind() == Kind::String; }
    bool isList() const { return kind() == Kind::List; }
    bool isRecord() const { return kind() == Kind::Record; }
    // Present in the store's sense: anything but undefined.
    bool present() const { return !isUndefined(); }

    // Reads that never fail: a wrong kind gives the neutral value.
    bool asBool() const;
    double num() const;
    int toInt() const;  // truncated toward zero, saturated to int
    const std::string& str() const;
    // The runtime's string conversion: numbers in shortest form, "undefined", "null", "true".
    std::string toString() const;

    // List access. Reading past the end gives undefined; writing past the end leaves holes.
    std::size_t size() const;
    Value at(std::size_t i) const;
    void setAt(std::size_t i, Value v);
    void push(Value v);
    Value removeAt(std::size_t i);  // removes and shifts; undefined when out of range
    void clear();                   // empties a list or record in place
    Value shift() { return removeAt(0); }
    std::vector<Value>* items();  // nullptr unless a list
    const std::vector<Value>* items() const;
    int indexOf(const Value& v) const;  // strict equality on scalars, identity on objects

    // Record access. A missing field gives undefined.
    Value get(std::string_view key) const;
    void set(std::string_view key, Value v);
    bool has(std::string_view key) const;
    void erase(std::string_view key);
    std::vector<std::string> keys() const;
    const std::string& className() const;
    void setClassName(std::string name);
    RecordData* recordData();
    const RecordData* recordData() const;

    // A full independent copy, as serialising and reading back would give.
    Value deepCopy() const;
    // Same object for lists and records; equal values for scalars.
    bool same(const Value& other) const;
    // Structural equality (NaN equals NaN here so saves compare cleanly).
    bool deepEquals(const Value& other) const;
    friend bool operator==(const Value& a, const Value& b) { return a.deepEquals(b); }

  private:
    struct Undef {};
    struct Null {};
    using Storage = std::variant<Undef, Null, bool, double, std::string, std::shared_ptr<ListData>,
                                 std::shared_ptr<RecordData>>;
    Storage m{Undef{}};
};

// Shortest decimal that reads back as the same double, never with an exponent:
// 25, 22.5, 0.3, -1, 1e21 as "1000000000000000000000". NaN is "NaN".
std::string formatNumber(double d);

// Money is kept in whole tenths: the truncated tenths of an amount, as the game counts them.
long long toTenths(double amount);
double fromTenths(long long tenths);
// a + b and a − b in whole tenths: (int(a × 10) ± int(b × 10)) / 10.
double addTenths(double a, double b);
double subtractTenths(double a, double b);

}  // namespace wexo
