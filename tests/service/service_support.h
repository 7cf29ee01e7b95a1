// A wexo2d on a fresh database per test, and short forms of its calls.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/driver.h"
#include "tests/service/wexo2d_process.h"

namespace wexo::testing {

inline Value args(std::initializer_list<Value> values) {
    return Value::list(values);
}

class ServiceTest : public ::testing::Test {
  protected:
    void SetUp() override { start(); }
    void start() { service = std::make_unique<Wexo2d>(db(), log(), options()); }
    // Limits off, the service's caps on connections.
    virtual Wexo2dOptions options() const { return {}; }
    std::string db() const { return (dir.path() / "teams.sqlite").string(); }
    std::string log() const { return (dir.path() / "wexo2d.log").string(); }

    Answer call(const std::string& method, const Value& a) { return service->call(method, a); }

    void registerTeam(const std::string& id, int firstCard = 1) {
        ASSERT_TRUE(call("creatphp", args({id, firstCard, 2, 3, 151, 156})).result) << id;
    }

    // The read row of a team: [id, wins, losses, five cards], or undefined when none.
    Value row(const std::string& id) { return rowsOf(call("read", args({id}))).at(0); }
    double wins(const std::string& id) { return row(id).at(1).num(); }
    double losses(const std::string& id) { return row(id).at(2).num(); }
    Value message(const std::string& id) { return rowsOf(call("readly", args({id}))).at(0); }

    TempDir dir;
    std::unique_ptr<Wexo2d> service;
};

}  // namespace wexo::testing
