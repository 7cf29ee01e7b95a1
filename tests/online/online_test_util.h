// Small helpers of the online tests: values, recorded replies, and one call's outcome.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/remoting.h"
#include "platform/runtime.h"
#include "platform/value.h"
#include "support/fake_gateway.h"
#include "support/fixtures.h"

namespace wexo::testing {

inline Value list(std::vector<Value> items) {
    return Value::list(std::move(items));
}

inline Value rec(std::vector<std::pair<std::string, Value>> fields) {
    Value r = Value::record();
    for (auto& [k, v] : fields) r.set(k, std::move(v));
    return r;
}

// The answer shape of the service: {serverInfo: {initialData: rows}}.
inline Value answerRows(std::vector<Value> rows) {
    return rec({{"serverInfo", rec({{"initialData", list(std::move(rows))}})}});
}

// How one call ended; `ends` counts the callbacks (every call must end exactly once).
struct Outcome {
    int ends = 0;
    std::optional<Value> result;
    std::optional<remoting::Fault> fault;
    remoting::ResultFn onResult() {
        return [this](const Value& v) { ++ends, result = v; };
    }
    remoting::FaultFn onFault() {
        return [this](const remoting::Fault& f) { ++ends, fault = f; };
    }
    bool done() const { return ends > 0; }
};

// Each case gets a fresh runtime (its own network state) and leaves none behind.
class NetTest : public ::testing::Test {
  protected:
    void SetUp() override { Runtime::reset(30); }
    void TearDown() override { Runtime::reset(30); }
};

}  // namespace wexo::testing
