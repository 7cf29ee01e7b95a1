// Content data files read into Values.
#include "platform/data.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/art.h"

namespace wexo {

namespace {

using nlohmann::ordered_json;

// Recurses through the JSON tree. ordered_json keeps fields in file order, where a plain
// nlohmann::json would sort them by name.
Value toValue(const ordered_json& j) {
    switch (j.type()) {
        case ordered_json::value_t::null:
            return Value::null();
        case ordered_json::value_t::boolean:
            return Value(j.get<bool>());
        case ordered_json::value_t::number_integer:
        case ordered_json::value_t::number_unsigned:
        case ordered_json::value_t::number_float:
            // Whole numbers become doubles too, so beyond 2^53 digits can be lost:
            // 9007199254740993 reads as 9007199254740992.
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
            for (const auto& [k, v] : j.items()) rec.set(k, toValue(v));
            return rec;
        }
        default:
            return Value();
    }
}

}  // namespace

// Turns the JSON library's exceptions into DataError, so callers handle one type and see the
// origin in front of the parser's message.
Value parseDataJson(std::string_view json, std::string_view origin) {
    try {
        return toValue(ordered_json::parse(json));
    } catch (const ordered_json::exception& e) {
        throw DataError("data " + std::string(origin) + ": " + e.what());
    }
}

Value loadDataFile(std::string_view file) {
    // assetsDir() is asked on each call, so a folder set later applies to the next load.
    const auto path = assetsDir() / "data" / std::string(file);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError("data " + path.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // The full path serves as origin, so a parse error names the file.
    return parseDataJson(text.str(), path.string());
}

}  // namespace wexo
