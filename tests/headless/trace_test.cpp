// The autoplay's match trace read back by a replay that knows only the rules: every career,
// watched and online match recomputes from its lines alone and agrees with the game.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

#include "career/index.h"
#include "data/roster.h"
#include "headless/match_trace.h"
#include "platform/list_control.h"
#include "platform/user_settings.h"
#include "screens/match/engine.h"
#include "screens/match/press.h"
#include "screens/newcareer/purchase.h"
#include "screens/online/lobby.h"
#include "support/game_driver.h"
#include "tests/service/wexo2d_process.h"
#include "trace_checker.h"

namespace wexo {
namespace {

using testing::checkTrace;
using testing::TraceCheck;

// The trace, and what the game's own screen held at each match's end.
struct Recording : headless::MatchTrace {
    std::ostringstream lines;
    std::vector<TraceCheck::Final> finals;
    // The base writes through a pointer to this object's own stream, so a recording has to stay
    // where it was built.
    Recording() { out = &lines; }
    void ended(const MatchScreen& m, const TickDraws& t) override {
        MatchTrace::ended(m, t);
        // Read from the screen's counters and decision, not from the written lines, which gives
        // replayed() a second source to compare the replay with.
        finals.push_back({m.st.Zjyc, m.st.Zjjc, m.decided.test, m.decided.won});
    }
};

class TraceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The game is launched before the pilot is taken from the driver, which is why the pilot
        // sits behind a pointer instead of being a plain member.
        d.launch();
        pilotOnStage = std::make_unique<headless::Pilot>(d.pilot());
    }
    // The online test points the settings at its own service, and the reset keeps that from
    // reaching the next test.
    void TearDown() override { setUserSettings({}); }
    void listen(headless::MatchTrace& trace) {
        trace.pilot = &pilot();
        // Both tracers are static and hold one trace at a time, so a later listen() replaces the
        // earlier trace.
        MatchScreen::tracer = &trace;
        DUIHUA::tracer = &trace;
    }
    void newCareer(std::uint64_t seed) {
        // Seeded before the career starts, because the squad is bought from these choices.
        pilot().seedChoices(seed);
        ASSERT_TRUE(pilot().newCareer("闪电战队"));
        ASSERT_TRUE(pilot().saveLineUp());
    }
    // The replay finds no disagreement and ends every match as the game did.
    static TraceCheck replayed(Recording& r) {
        std::istringstream in(r.lines.str());
        TraceCheck check = checkTrace(in);
        // One wrong value early in a trace can cause many faults, so the output stops at 20. The
        // count checks below still run.
        for (std::size_t i = 0; i < check.faults.size() && i < 20; ++i)
            ADD_FAILURE() << check.faults[i];
        EXPECT_EQ(check.matches, static_cast<int>(r.finals.size()));
        // Each match must also have been closed, so a trace that stops after a verdict fails here.
        EXPECT_EQ(check.closes, check.matches);
        EXPECT_EQ(check.finals.size(), r.finals.size());
        // Bounded by both lists: the size check above doesn't stop the test, so the shorter list
        // must end the loop.
        for (std::size_t i = 0; i < check.finals.size() && i < r.finals.size(); ++i) {
            SCOPED_TRACE("match " + std::to_string(i + 1));
            EXPECT_EQ(check.finals[i].Zjyc, r.finals[i].Zjyc);
            EXPECT_EQ(check.finals[i].Zjjc, r.finals[i].Zjjc);
            EXPECT_EQ(check.finals[i].test, r.finals[i].test);
            EXPECT_EQ(check.finals[i].won, r.finals[i].won);
        }
        return check;
    }

    // Declared before the pilot, so it is destroyed after it.
    testing::GameDriver d{23};
    std::unique_ptr<headless::Pilot> pilotOnStage;
    headless::Pilot& pilot() { return *pilotOnStage; }
};

TEST_F(TraceTest, CareerAndWatchedMatchesReplayFromTheirLinesAlone) {
    newCareer(23);
    Recording trace;
    listen(trace);
    for (int week = 0; week < 12; ++week) {
        // Bets are placed in weeks 1, 5 and 9, so the trace also holds watched matches, which
        // close by different rules than the career's own.
        if (week % 4 == 1) {
            ASSERT_NE(pilot().placeBet(week % 2 + 1, 1), headless::Pilot::Bet::Failed);
        }
        ASSERT_TRUE(pilot().playWeek());
    }
    const TraceCheck check = replayed(trace);
    // An empty trace would replay without a fault, so these lower bounds show that enough was
    // played for the agreement to mean something.
    EXPECT_GE(trace.wins + trace.losses, 6);
    EXPECT_GE(trace.watched, 2);
    EXPECT_GE(check.events, 200);
    // The rows hold roles, so the role-driven kinds resolve with their players.
    EXPECT_GT(check.roleEvents, 0);
    EXPECT_GT(check.protections + check.covers, 0);
    EXPECT_GE(check.kinds.size(), 15u) << "most kinds were played";
}

// The replay is only worth its word if a trace that disagrees with itself fails it.
TEST_F(TraceTest, TheReplayFailsATraceWithOneValueChanged) {
    newCareer(5);
    Recording trace;
    listen(trace);
    for (int week = 0; week < 8; ++week) ASSERT_TRUE(pilot().playWeek());
    std::vector<nlohmann::json> lines;
    std::istringstream in(trace.lines.str());
    for (std::string text; std::getline(in, text);) lines.push_back(nlohmann::json::parse(text));
    // Captures the lines by reference and writes them out again on each call, so it judges
    // whatever a tamper has just changed.
    auto faults = [&lines] {
        std::ostringstream out;
        for (const auto& j : lines) out << j.dump() << '\n';
        std::istringstream back(out.str());
        return checkTrace(back).faults.size();
    };
    // The untouched lines must pass first. Otherwise the faults found below could come from
    // parsing and dumping, not from the tampering.
    ASSERT_EQ(faults(), 0u);

    // The first line of a type that `pick` accepts.
    auto first = [&lines](const char* type, auto pick) -> nlohmann::json* {
        for (auto& j : lines)
            if (j["type"] == type && pick(j)) return &j;
        return nullptr;
    };
    auto any = [](const nlohmann::json&) { return true; };
    // A kill attempt decided by the duel, which moved the leads.
    auto duel = [](const nlohmann::json& j) {
        bool duelled = false;
        for (const auto& f : j["facts"]) duelled = duelled || f[0] == "attack";
        return j["kind"] == 1 && duelled && j["Zjyc"] != j["before"]["Zjyc"];
    };
    nlohmann::json* match = first("match", any);
    // The tampers dereference these results without a check, so both lines have to exist before
    // any of them runs.
    ASSERT_TRUE(match && first("event", duel));
    struct Tamper {
        const char* what;
        std::function<void()> change;
    };
    // Each entry changes one value and keeps its type, so the replay has to notice the
    // disagreement itself. The verdict's test becomes test % 8 + 1, which turns 3 into 4 and 8
    // into 1: a valid number, but a different one.
    const Tamper tampers[] = {
        {"a lead after an event",
         [&] { (*first("event", any))["Zjyc"] = (*first("event", any))["Zjyc"].get<int>() + 1; }},
        {"the swing r of a kill attempt",
         [&] {
             // Index 7 is r, after the minute, end minute, kind, side, actor, target and place.
             auto& r = (*first("event", duel))["draws"][7];
             // Stays within 1 to 99, so the fault has to come from the recomputed leads and not
             // from the range check.
             r = r.get<int>() == 99 ? 98 : r.get<int>() + 1;
         }},
        {"the attacker's technique in a duel",
         [&] {
             const auto& e = *first("event", duel);
             // Side 1 acts from the top row, and the actor's number starts at 1 while the JSON
             // array starts at 0.
             auto& row = (*match)["cards"][e["side"] == 1 ? "top" : "bottom"];
             auto& js = row[e["actor"].get<int>() - 1]["js"];
             // Far enough to turn a kill into a kill-back, or back.
             const bool actorGained =
                 (e["Zjyc"].get<int>() > e["before"]["Zjyc"].get<int>()) == (e["side"] != 1);
             // A rising Zjyc means that the actor gained when side is not 1, and that it lost when
             // side is 1. The shift of 1000 then pushes the duel to the opposite result.
             js = js.get<int>() + (actorGained ? -1000 : 1000);
         }},
        {"the verdict's test",
         [&] {
             (*first("verdict", any))["test"] = (*first("verdict", any))["test"].get<int>() % 8 + 1;
         }},
        {"the week after the close",
         [&] {
             (*first("close", any))["career"]["dqz"] =
                 (*first("close", any))["career"]["dqz"].get<int>() + 1;
         }},
    };
    const std::vector<nlohmann::json> good = lines;
    for (const Tamper& t : tampers) {
        SCOPED_TRACE(t.what);
        // Each tamper starts from the good lines, so changes do not pile up. The line count stays
        // the same, so the copy reuses the vector's storage and match still points at the first
        // match line.
        lines = good;
        t.change();
        EXPECT_GT(faults(), 0u);
    }
}

TEST_F(TraceTest, WithoutOutputTheTracerKeepsNoQuestions) {
    newCareer(3);
    // Up to the conference's close of a match week, then the match to its end.
    auto conference = [this] {
        ASSERT_TRUE(pilot().playWeek());  // training
        ASSERT_TRUE(pilot().tap("GAME.xlan"));
        // This control is not present every time, so it is tapped only when found.
        if (d.find("GAME.BLDZ")) pilot().tap("GAME.BLDZ");
        ASSERT_TRUE(pilot().answerPress());
    };
    auto matchToItsEnd = [this] {
        ASSERT_TRUE(pilot().startMatch());
        ASSERT_TRUE(pilot().waitForResult());
        ASSERT_TRUE(pilot().closeResult());
        pilot().clearNotices();
    };
    // No output is set, so there is no match line that could take the questions gathered at the
    // conference.
    headless::MatchTrace silent;
    listen(silent);
    conference();
    EXPECT_EQ(silent.pendingQuestions(), 0u) << "no line will ever take them";
    matchToItsEnd();
    EXPECT_EQ(silent.pendingQuestions(), 0u);

    std::ostringstream lines;
    headless::MatchTrace traced;
    // Set before the conference, since that is when questions are kept or dropped.
    traced.out = &lines;
    listen(traced);
    conference();
    EXPECT_EQ(traced.pendingQuestions(), 3u);
    matchToItsEnd();
    EXPECT_EQ(traced.pendingQuestions(), 0u) << "the match line took them";
    // The opening brace after the bracket shows that the list holds at least one entry, which a
    // search for the key alone would not.
    EXPECT_NE(lines.str().find("\"press\":[{"), std::string::npos);
}

// A user's purchase: any five offered cards within the budget and the wage room.
TEST(DrawnSquad, FitsTheBudgetAndTheWageRoomAndDiffersBySeed) {
    std::set<std::array<int, 5>> squads;
    for (std::uint64_t seed : {1, 2, 3, 4}) {
        SCOPED_TRACE(seed);
        // A driver of its own for each seed, so no squad or funds carry over from the previous
        // round.
        testing::GameDriver d(seed);
        d.launch();
        auto pilot = d.pilot();
        pilot.seedChoices(seed);
        ASSERT_TRUE(pilot.newCareer("闪电战队"));
        const std::array<int, 5> cards = pilot.bought;
        squads.insert(cards);
        double fee = 0, wage = 0;
        ASSERT_EQ(index::heroArr.size(), 5u);
        for (std::size_t k = 0; k < 5; ++k) {
            // The career must hold the bought cards in the order of purchase, because both lists
            // are compared slot by slot.
            EXPECT_EQ(index::heroArr.at(k).get("IDa").toInt(), cards[k]);
            PlayerFields f;
            // Fee and wage come from the roster by card number, so the sums don't depend on what
            // the career booked. The remaining funds and wage room are checked against them below.
            fillFromRoster(f, cards[k]);
            fee += f.zhf;
            wage += f.yux;
        }
        EXPECT_LE(fee, CRD::kFunds + 1e-9);
        EXPECT_LE(wage, CRD::kWageRoom + 1e-9);
        EXPECT_NEAR(index::zhiji, CRD::kFunds - fee, 1e-9);
        EXPECT_NEAR(index::gongzi, CRD::kWageRoom - wage, 1e-9);
    }
    // Four seeds need three different squads, so a single coincidence is tolerated.
    EXPECT_GE(squads.size(), 3u) << "the seed decides the squad";
}

// Online: a real service, the rival's row picked, the picks drawn like a career's.
TEST_F(TraceTest, OnlineMatchesReplayFromTheirLinesAlone) {
    // Declared before the service whose database lies in it, so the directory is removed after the
    // service object is gone.
    testing::TempDir dir;
    testing::Wexo2d service((dir.path() / "wexo2d.sqlite").string());
    const Value rival = Value::list({"对手战队123456", 21, 22, 23, 24, 25});
    // The rival is registered before the lobby opens, so that the list can show it.
    ASSERT_TRUE(service.call("creatphp", rival).result);
    newCareer(29);
    // The port is known only once the service runs, and the setting has to be in place before
    // openLobby().
    setUserSettings({.server = "127.0.0.1:" + std::to_string(service.port())});
    Recording trace;
    listen(trace);
    ASSERT_TRUE(pilot().openLobby());
    auto* list = d.get<ListControl>("GAME.WEBGAME.myList");
    ASSERT_NE(list, nullptr);
    // The list's length stands for "not found", since no row has that index. The assertion after
    // the loop rejects it.
    std::size_t row = list->length();
    for (std::size_t r = 0; r < list->length(); ++r)
        if (list->itemAt(r).get("名称").toString() == "对手战队123456") row = r;
    ASSERT_LT(row, list->length());
    ASSERT_TRUE(pilot().pickOpponent(row));
    std::set<std::string> roles;
    for (int match = 0; match < 4; ++match) ASSERT_FALSE(pilot().playOnlineMatch().empty());
    const TraceCheck check = replayed(trace);
    EXPECT_EQ(check.matches, 4);
    // Each match played must have ended in a win or a loss in the tracer's own count too.
    EXPECT_EQ(trace.wins + trace.losses, 4);
    // Our roles are drawn: the role-driven kinds and the protection of our core can happen.
    std::istringstream in(trace.lines.str());
    for (std::string line; std::getline(in, line);)
        for (const char* role : {"先手击杀", "团战", "推进", "保护核心", "后手掩护"})
            if (line.find("\"type\":\"match\"") != std::string::npos &&
                line.find(std::string("\"bottomRoles\":[")) != std::string::npos &&
                line.find(role) != std::string::npos)
                roles.insert(role);
    // A set counts a role once however often it is drawn, so this asks for three different ones
    // over the four matches.
    EXPECT_GE(roles.size(), 3u);
    // The replay counts online cases apart from career ones, so these can't be satisfied by career
    // matches.
    EXPECT_GT(check.onlineRoleEvents + check.onlineProtections + check.onlineCovers, 0);
}

}  // namespace
}  // namespace wexo
