// Content data files read into Values.
#include "platform/data.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/art.h"

namespace wexo {

namespace {

using nlohmann::ordered_json;

// Builds lists and records by recursion. All three JSON number kinds become a double, so integers
// beyond 2^53 can lose their low digits.
Value toValue(const ordered_json& j) {
    switch (j.type()) {
        case ordered_json::value_t::null:
            return Value::null();
        case ordered_json::value_t::boolean:
            return Value(j.get<bool>());
        case ordered_json::value_t::number_integer:
        case ordered_json::value_t::number_unsigned:
        case ordered_json::value_t::number_float:
            return Value(j.get<double>());
        case ordered_json::value_t::string:
            return Value(j.get<std::string>());
        case ordered_json::value_t::array: {
            Value list = Value::list();
            for (const auto& e : j) list.push(toValue(e));
            return list;
        }
        case ordered_json::value_t::object: {
            Value rec = Value::record();
            // ordered_json hands out the keys in file order, which is what makes the record's
            // fields follow the file.
            for (const auto& [k, v] : j.items()) rec.set(k, toValue(v));
            return rec;
        }
        default:
            return Value();
    }
}

}  // namespace

Value parseDataJson(std::string_view json, std::string_view origin) {
    try {
        return toValue(ordered_json::parse(json));
    } catch (const ordered_json::exception& e) {
        // Turns the library's exception into a DataError carrying the origin, so callers have one
        // type to catch.
        throw DataError("data " + std::string(origin) + ": " + e.what());
    }
}

nlohmann::json toDataJson(const Value& v) {
    using nlohmann::json;
    switch (v.kind()) {
        case Value::Kind::Undefined:
        case Value::Kind::Null:
            return nullptr;
        case Value::Kind::Bool:
            return v.asBool();
        case Value::Kind::Number: {
            const double d = v.num();
            // A JSON number cannot hold NaN or an infinity, so these go out as strings.
            if (!std::isfinite(d)) return v.toString();
            // 3.0 goes out as 3 and 2.5 stays a double. The limit lies below 2^53 (about
            // 9.007e15), so the cast to long long is exact.
            if (d == std::trunc(d) && std::fabs(d) < 9e15) return static_cast<long long>(d);
            return d;
        }
        case Value::Kind::String:
            return v.str();
        case Value::Kind::List: {
            json a = json::array();
            for (const Value& item : *v.items()) a.push_back(toDataJson(item));
            return a;
        }
        case Value::Kind::Record: {
            json o = json::object();
            // Plain json sorts object keys by name, so the output does not keep the record's field
            // order.
            for (const std::string& key : v.keys()) o[key] = toDataJson(v.get(key));
            return o;
        }
    }
    return nullptr;
}

Value loadDataFile(std::string_view file) {
    const auto path = assetsDir() / "data" / std::string(file);
    // Binary mode hands the parser the bytes as stored, with no line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError("data " + path.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return parseDataJson(text.str(), path.string());
}

}  // namespace wexo
