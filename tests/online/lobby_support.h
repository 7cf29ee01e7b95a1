// The online lobby's tests: a career in the hub, the lobby opened from it, and a scripted
// service whose answers, order and faults a test sets.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "career/index.h"
#include "online_test_util.h"
#include "platform/list_control.h"
#include "platform/remoting.h"
#include "platform/user_settings.h"
#include "screens/online/lobby.h"
#include "support/fake_gateway.h"
#include "support/game_driver.h"
#include "tests/service/wexo2d_process.h"
#include "ui/widgets.h"

namespace wexo::testing {

// The "wexo2" methods answered from tables; a method named in `faults` answers on onStatus,
// one in `raw` with the value given there, one in `delay` after that long.
class ScriptedService {
  public:
    struct Tables {
        std::vector<Value> listing;          // getData's rows
        std::optional<Value> lastWinner;     // readly's row; none: no row
        std::map<std::string, Value> teams;  // read's row by ID; unknown: no row
        std::set<std::string> faults;
        std::map<std::string, Value> raw;
        std::map<std::string, std::chrono::milliseconds> delay;
    };

    ScriptedService() {
        auto state = m_state;
        m_gateway.script([state](const GatewayRequest& r) {
            std::lock_guard lock(state->mutex);
            const Tables& t = state->tables;
            const std::string method = r.target.substr(r.target.find('.') + 1);
            GatewayReply reply;
            if (auto d = t.delay.find(method); d != t.delay.end()) reply.delay = d->second;
            if (t.faults.count(method)) {
                reply.body = FakeGateway::fault(r.responseUri, "Wexo2.Refused", "refused");
                return reply;
            }
            Value answer = answerRows({});
            if (auto it = t.raw.find(method); it != t.raw.end())
                answer = it->second;
            else if (method == "getData")
                answer = answerRows(t.listing);
            else if (method == "readly" && t.lastWinner)
                answer = answerRows({*t.lastWinner});
            else if (method == "read")
                if (auto team = t.teams.find(r.args.at(0).str()); team != t.teams.end())
                    answer = answerRows({team->second});
            if (method == "creatphp") answer = Value(true);
            reply.body = FakeGateway::answer(r.responseUri, answer);
            return reply;
        });
    }

    template <class F>
    void edit(F f) {
        std::lock_guard lock(m_state->mutex);
        f(m_state->tables);
    }
    std::string server() const { return m_gateway.server(); }
    std::vector<GatewayRequest> requests() const { return m_gateway.requests(); }
    std::vector<GatewayRequest> calls(const std::string& method) const {
        std::vector<GatewayRequest> out;
        for (const auto& r : requests())
            if (r.target == "wexo2." + method) out.push_back(r);
        return out;
    }

  private:
    struct State {
        std::mutex mutex;
        Tables tables;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
    FakeGateway m_gateway;
};

inline Value teamRow(const std::string& id, int wins, int losses, std::vector<int> cards) {
    std::vector<Value> row{Value(id), Value(wins), Value(losses)};
    for (int c : cards) row.emplace_back(c);
    return Value::list(std::move(row));
}

// A saved career in the hub, and the lobby opened from the hub's online button.
class LobbyTest : public ::testing::Test {
  protected:
    void SetUp() override { d.launch(); }
    void TearDown() override { setUserSettings({}); }

    // A career of five players (cards 1..5) with a line-up, then the hub after its start.
    void careerInHub(const std::string& team = "闪电战队",
                     std::optional<std::string> onlineId = std::nullopt) {
        saveKeys({{"heroarr", fiveRecords()},
                  {"gamedyc", 1},
                  {"zdmc", Value(team)},
                  {"zrArr", Value::list({"a", "b", "c", "d", "e"})}});
        if (onlineId) saveKeys({{"webgame", Value(*onlineId)}});
        d.restart();
        d.frames(1);
        d.tap("dq");
        d.advance(3.5);
    }
    WEBGAME* openLobby(const std::string& server) {
        setUserSettings({.server = server});
        d.tap("GAME.webpk");
        return lobby();
    }
    WEBGAME* lobby() { return d.get<WEBGAME>("GAME.WEBGAME"); }

    // Frames until no call is in flight.
    void settle() {
        ASSERT_TRUE(pumpUntil([] { return remoting::callsInFlight() == 0; }));
    }

    bool popupShown() {
        WEBGAME* l = lobby();
        return l && l->ggb->parent() == l && l->ggb->shownOnStage();
    }
    std::string popupText() { return lobby()->ggb->wz().text; }
    bool revengeOffered() { return lobby()->ggb->a1().visible; }
    std::string label(Clip& button) { return button.text("wz").text; }
    void tapPopup(const char* button) { d.tap(std::string("GAME.WEBGAME.GGB.") + button); }

    // Taps the middle of visible row r of the list.
    void tapRow(int r) {
        ListControl& list = *lobby()->myList;
        Point p = list.localToGlobal({list.width() / 2, 40 + 44.0 * r + 22});
        d.tapAt(p.x, p.y);
    }
    std::vector<std::string> listedIds() {
        std::vector<std::string> ids;
        ListControl& list = *lobby()->myList;
        for (std::size_t i = 0; i < list.length(); ++i)
            ids.push_back(list.itemAt(i).get("名称").str());
        return ids;
    }

    GameDriver d;
};

// The lobby against a real wexo2d of the test's own, on a free loopback port.
class ServiceLobby : public LobbyTest {
  protected:
    void SetUp() override {
        LobbyTest::SetUp();
        service = std::make_unique<Wexo2d>((dir.path() / "teams.sqlite").string(),
                                           (dir.path() / "wexo2d.log").string());
        server = "127.0.0.1:" + std::to_string(service->port());
    }
    void registerTeam(const std::string& id, std::vector<int> cards) {
        std::vector<Value> args{Value(id)};
        for (int c : cards) args.emplace_back(c);
        ASSERT_TRUE(service->call("creatphp", Value::list(std::move(args))).result) << id;
    }

    TempDir dir;
    std::unique_ptr<Wexo2d> service;
    std::string server;
};

}  // namespace wexo::testing
