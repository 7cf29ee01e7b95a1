// The seven methods of the "wexo2" service: argument checks and what each call changes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/value.h"
#include "service/storage.h"

namespace wexo::service {

// An online ID: a team name of 1 to 20 characters (valid UTF-8, no control characters)
// followed by six digits 1..9.
bool validOnlineId(std::string_view id);
// The card numbers the roster knows.
bool knownCard(double number);

constexpr std::size_t kListingRows = 200;
// Counts stay far inside what every client reads exactly.
constexpr double kMaxCount = 1e9;

struct Outcome {
    bool ok = false;
    Value value;            // the result on success
    std::string faultCode;  // "BadArguments", "UnknownTeam", ... on a fault
    std::string faultText;
    std::string note;  // a short word for the log line
};

// Runs one call. `method` is the target without "wexo2."; `args` the list of arguments.
// Never throws: a storage failure is a fault too.
Outcome call(Storage& storage, std::string_view method, const Value& args);

}  // namespace wexo::service
