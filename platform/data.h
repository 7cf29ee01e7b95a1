// Content data files: JSON under the assets folder's data/, read into Values.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <stdexcept>
#include <string_view>

#include "platform/value.h"

namespace wexo {

// A missing or broken content file: names the file, so bad content is found at once.
class DataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Objects become records (fields in file order), arrays lists; numbers, strings, booleans and
// null as they are.
Value parseDataJson(std::string_view json, std::string_view origin = "<memory>");
// The way back, for the tools' output: records as objects, lists as arrays, undefined and null as
// null, whole numbers as integers, a number JSON cannot hold (NaN, infinities) as its text.
nlohmann::json toDataJson(const Value& v);
// assetsDir()/data/<file>; throws DataError when it is missing or not valid JSON.
Value loadDataFile(std::string_view file);

}  // namespace wexo
