// The online match against a real wexo2d on a loopback port: played from the lobby's "开始PK"
// through the picks, the start view and the tick to the verdict, the upload and the close.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <thread>

#include "data/heroes.h"
#include "data/roster.h"
#include "headless/pilot.h"
#include "hub/hub.h"
#include "lobby_support.h"
#include "screens/match/picks.h"
#include "screens/online/online_match.h"
#include "screens/online/opponent_panel.h"
#include "tests/service/wexo2d_process.h"
#include "ui/card.h"
#include "ui/sheet.h"
#include "ui/widgets.h"

namespace wexo {
namespace {

using namespace testing;

const std::string kRival = "乙队222222";
constexpr const char* kMatch = "GAME.WEBGAME.WEBDZ";

class OnlineMatch : public ServiceLobby {
  protected:
    void TearDown() override {
        remoting::keepPaceWithRealTime(false);
        ServiceLobby::TearDown();
    }

    // The lobby's career, with a line-up of the squad's own players in roster order.
    void careerInHub(const std::string& team = "闪电战队",
                     std::optional<std::string> onlineId = std::nullopt) {
        Value squad = fiveRecords();
        Value lineUp = Value::list();
        for (std::size_t i = 0; i < 5; ++i) lineUp.push(squad.at(i).get("namea"));
        saveKeys({{"heroarr", squad}, {"gamedyc", 1}, {"zdmc", Value(team)}, {"zrArr", lineUp}});
        if (onlineId) saveKeys({{"webgame", Value(*onlineId)}});
        d.restart();
        d.frames(1);
        d.tap("dq");
        d.advance(3.5);
    }

    // The service's row of a team: ID, wins, losses, five cards.
    Value team(const std::string& id) {
        return rowsOf(service->call("read", Value::list({Value(id)}))).at(0);
    }
    int wins(const std::string& id) { return team(id).at(1).toInt(); }
    int losses(const std::string& id) { return team(id).at(2).toInt(); }
    Value lastWinnerRows(const std::string& id) {
        return rowsOf(service->call("readly", Value::list({Value(id)})));
    }

    // A career in the hub, the lobby opened (registering the device on a first visit), its
    // greeting closed, and `rival` picked from the list.
    void lobbyWithRival(const std::string& rival = kRival) {
        openLobby(server);
        settle();
        ASSERT_TRUE(index::webname) << "registered";
        ASSERT_TRUE(popupShown());
        tapPopup("a2");
        const auto ids = listedIds();
        const auto at = std::find(ids.begin(), ids.end(), rival);
        ASSERT_NE(at, ids.end()) << rival << " is listed";
        tapRow(static_cast<int>(at - ids.begin()));
        settle();
        ASSERT_EQ(WEBDZ::WEBID, rival);
    }
    std::string me() const { return *index::webname; }

    WEBDZ* match() { return d.get<WEBDZ>(kMatch); }
    std::string in(const std::string& path) { return std::string(kMatch) + "." + path; }

    // "开始PK" (the newest button), the tactic, hero 1 and role 1 for every position.
    // The rival registered, the career in the hub, the lobby showing the rival.
    void rivalInLobby() {
        registerTeam(kRival, {1, 2, 3, 4, 5});
        careerInHub();
        lobbyWithRival();
    }
    WEBDZ* startMatch() {
        auto& buttons = lobby()->pkButtons();
        if (buttons.empty()) return nullptr;
        Point p = headless::centreOf(*buttons.back());
        d.tapAt(p.x, p.y);
        WEBDZ* m = match();
        if (!m) return nullptr;
        d.tap(in("TDZS.g1"));
        for (int k = 1; k <= 5; ++k) {
            d.tap(in("GRZS.yx1"));
            d.tap(in("GRZS.g1"));
        }
        return m;
    }
    // Past the summary and the start button; the first tick is due.
    void kickOff() {
        d.tap(in("ggb.a2"));
        d.tap(in("ksan"));
    }
    // The next tick decides the verdict (test 1 or test 4).
    void decide(WEBDZ& m, bool won) {
        m.st.Zzdhh = 100;
        m.st.Zjyc = m.st.Zjjc = won ? 5000 : -5000;
        for (int f = 0; f < 200 && !m.ended(); ++f) d.frames(1);
        ASSERT_TRUE(m.ended());
    }
    // A whole match to its closed result; the upload answered before the close.
    void play(bool won) {
        WEBDZ* m = startMatch();
        ASSERT_TRUE(m);
        kickOff();
        decide(*m, won);
        settle();
        d.advance(MatchScreen::kResultDelay + 0.05);
        ASSERT_TRUE(d.visible(in("ggb")));
        d.tap(in("ggb.a2"));
        ASSERT_EQ(match(), nullptr) << "closed back to the lobby";
    }
    std::string popupOfMatch(WEBDZ& m) { return m.ggb->wz().text; }
};

// ---- the counts

TEST_F(OnlineMatch, FiveMatchesFromOnePickCountOnTheDeviceAndOnTheService) {
    rivalInLobby();
    const std::size_t panels = lobby()->panels().size();
    const std::string shownId = lobby()->dsid->text;

    // Every match from the same button plays the rival with the counts read at the pick
    // (0 and 0); the service counts each match all the same.
    const bool results[] = {true, true, false, true, false};
    int w = 0, l = 0;
    for (bool won : results) {
        play(won);
        (won ? w : l) += 1;
        EXPECT_EQ(index::win, w);
        EXPECT_EQ(index::loss, l);
        EXPECT_EQ(wins(me()), w) << "the uploaded absolute win count";
        EXPECT_EQ(losses(me()), l) << "the uploaded absolute loss count";
        EXPECT_EQ(WEBDZ::win, 0);
        EXPECT_EQ(WEBDZ::loss, 0);
        // Back in the lobby as it was left.
        EXPECT_EQ(lobby()->panels().size(), panels);
        EXPECT_EQ(lobby()->pkButtons().size(), panels);
        EXPECT_EQ(lobby()->dsid->text, shownId);
    }
    EXPECT_EQ(wins(kRival), 2);
    EXPECT_EQ(losses(kRival), 3);

    d.restart();
    EXPECT_EQ(index::win, 3);
    EXPECT_EQ(index::loss, 2);
}

TEST_F(OnlineMatch, AWinOverTheLastWinnerIsARevengeAlsoWhenPickedFromTheList) {
    registerTeam(kRival, {1, 2, 3, 4, 5});
    const std::string mine = "闪电战队123456";
    registerTeam(mine, {1, 2, 3, 4, 5});
    ASSERT_TRUE(
        service->call("writewin", Value::list({Value(kRival), 1, Value(mine), 1, 2, Value(kRival)}))
            .result);
    careerInHub("闪电战队", mine);
    lobbyWithRival();  // the list's row, not "复仇"
    ASSERT_EQ(WEBGAME::fcdm, kRival);
    play(true);
    // writewinfc clears the message the rival left me; writewin would have kept it.
    EXPECT_EQ(lastWinnerRows(mine).size(), 0u);
    EXPECT_EQ(wins(mine), 1);
    EXPECT_EQ(losses(kRival), 1);
    EXPECT_EQ(lastWinnerRows(kRival).at(0).at(0).str(), mine);
}

TEST_F(OnlineMatch, AWinLeavesItsMessageInTheResultAndTheCodeOnTheService) {
    rivalInLobby();
    WEBDZ* m = startMatch();
    ASSERT_TRUE(m);
    kickOff();
    const std::string verdictText = "比赛波澜不惊，我方轻松取胜。得到比赛单场比赛奖金一万元。";
    const auto flushes = index::kksa->commits();
    decide(*m, true);
    EXPECT_EQ(index::kksa->commits(), flushes + 1) << "the prize and the count together";
    EXPECT_EQ(index::kksa->get("win").toInt(), 1);
    settle();
    d.advance(MatchScreen::kResultDelay + 0.05);
    ASSERT_TRUE(d.visible(in("ggb")));
    // The verdict, then the message straight after it, as one text the popup wraps.
    const std::map<int, std::string> message = {
        {1, "小菜鸟。"}, {2, "来啊来啊，找我复仇啊！"}, {3, "你小叔到此一游。"}};
    ASSERT_TRUE(message.count(m->code)) << m->code;
    EXPECT_EQ(popupOfMatch(*m),
              verdictText + "你给你的对手留言道：" + message.at(m->code) + "打败你的是：" + me());
    EXPECT_FALSE(m->ggb->a1().visible);
    Value row = lastWinnerRows(kRival).at(0);
    EXPECT_EQ(row.at(0).str(), me());
    EXPECT_EQ(row.at(1).toInt(), m->code);
}

// ---- funds, faults and the career

struct FundsCase {
    bool won;
    bool serviceDown;
};
class OnlineFunds : public OnlineMatch, public ::testing::WithParamInterface<FundsCase> {};

TEST_P(OnlineFunds, GrowOnAWinOnlyAlsoWhenTheUploadFails) {
    const FundsCase c = GetParam();
    rivalInLobby();
    const double funds = index::zhiji;
    WEBDZ* m = startMatch();
    ASSERT_TRUE(m);
    kickOff();
    if (c.serviceDown) service->stop();  // stopped mid-match
    decide(*m, c.won);
    settle();
    EXPECT_DOUBLE_EQ(index::zhiji, c.won ? addTenths(funds, 1) : funds);
    d.advance(MatchScreen::kResultDelay + 0.05);
    ASSERT_TRUE(d.visible(in("ggb")));
    if (c.serviceDown) {
        EXPECT_EQ(popupOfMatch(*m), WEBDZ::kUploadFailed);
    }
    d.tap(in("ggb.a2"));
    EXPECT_EQ(match(), nullptr);
    d.restart();
    EXPECT_DOUBLE_EQ(index::zhiji, c.won ? addTenths(funds, 1) : funds) << "saved";
    EXPECT_EQ(index::win, c.won ? 1 : 0);
    EXPECT_EQ(index::loss, c.won ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Results, OnlineFunds,
                         ::testing::Values(FundsCase{false, false}, FundsCase{true, false},
                                           FundsCase{true, true}, FundsCase{false, true}),
                         [](const auto& info) {
                             return std::string(info.param.won ? "Won" : "Lost") +
                                    (info.param.serviceDown ? "ServiceDown" : "Uploaded");
                         });

struct FaultCase {
    const char* name;
    bool faultBeforePopup;
    bool closedBeforeFault;
};
class UploadFault : public OnlineMatch, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(UploadFault, ShowsInThePopupBeforeOrAfterItShows) {
    const FaultCase c = GetParam();
    rivalInLobby();
    WEBDZ* m = startMatch();
    ASSERT_TRUE(m);
    kickOff();
    // Refused at once, or no answer until the call's time-out.
    if (c.faultBeforePopup)
        service->stop();
    else
        service->pause();
    decide(*m, true);
    if (c.faultBeforePopup) {
        settle();
        EXPECT_FALSE(d.visible(in("ggb"))) << "the fault came before the popup";
    }
    d.advance(MatchScreen::kResultDelay + 0.05);
    ASSERT_TRUE(d.visible(in("ggb")));
    if (!c.faultBeforePopup) {
        EXPECT_NE(popupOfMatch(*m).find(online::kWinnerPrefix), std::string::npos);
        if (c.closedBeforeFault) d.tap(in("ggb.a2"));
        d.advance(remoting::kTimeoutSeconds + 1);
        settle();
    }
    if (!c.closedBeforeFault) {
        EXPECT_EQ(popupOfMatch(*m), WEBDZ::kUploadFailed);
        EXPECT_FALSE(m->ggb->a1().visible);
        EXPECT_EQ(label(m->ggb->a2()), "确定");
        d.tap(in("ggb.a2"));
    }
    EXPECT_EQ(match(), nullptr);
    EXPECT_TRUE(d.visible("GAME.WEBGAME.DSZR")) << "back in the lobby";
    EXPECT_EQ(index::win, 1) << "saved before the answer";
    service->resume();
}

INSTANTIATE_TEST_SUITE_P(Arrival, UploadFault,
                         ::testing::Values(FaultCase{"BeforeThePopup", true, false},
                                           FaultCase{"WhileItShows", false, false},
                                           FaultCase{"AfterTheClose", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A tool's frames, paced by real time, wait for an upload that the service answers late: its
// 900 frames (30 s on the clock) would otherwise time the upload out and show it failed,
// though the service recorded it.
TEST_F(OnlineMatch, PacedFramesWaitForASlowUploadInsteadOfCallingItFailed) {
    rivalInLobby();
    WEBDZ* m = startMatch();
    ASSERT_TRUE(m);
    kickOff();
    remoting::keepPaceWithRealTime(true);
    service->pause();
    decide(*m, true);
    ASSERT_EQ(remoting::callsInFlight(), 1u) << "the upload is on the wire";
    std::thread wakes([this] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        service->resume();
    });
    d.frames(900);
    wakes.join();
    ASSERT_TRUE(d.visible(in("ggb")));
    EXPECT_EQ(popupOfMatch(*m).find(WEBDZ::kUploadFailed), std::string::npos);
    EXPECT_NE(popupOfMatch(*m).find(online::kWinnerPrefix), std::string::npos);
    EXPECT_EQ(wins(me()), 1);
}

TEST_F(OnlineMatch, TheCareerStaysAsItWasAndTheHubDoesNotRefresh) {
    registerTeam(kRival, {1, 2, 3, 4, 5});
    careerInHub();
    saveKeys({{"dqz", 12}, {"dsint", 25}, {"lxcc", 2}, {"lxbc", 0}, {"scshu", 7}});
    d.restart();
    d.frames(1);
    d.tap("dq");
    d.advance(3.5);
    lobbyWithRival();
    const Value tids = index::tidsArr.deepCopy();
    for (bool won : {true, false}) {
        play(won);
        EXPECT_EQ(index::dqz, 12);
        EXPECT_EQ(index::dsint, 25);
        EXPECT_EQ(index::lxcc, 2);
        EXPECT_EQ(index::lxbc, 0);
        EXPECT_EQ(index::scshu, 7);
        EXPECT_EQ(index::tidsArr.toString(), tids.toString());
        EXPECT_EQ(GAME::newxs, 0);
        EXPECT_EQ(GAME::bsjs, 0);
    }
    d.restart();
    EXPECT_EQ(index::dqz, 12);
    EXPECT_EQ(index::dsint, 25);
    EXPECT_EQ(index::lxcc, 2);
    EXPECT_EQ(index::scshu, 7);
}

TEST_F(OnlineMatch, AnAnswerThatArrivesDuringTheMatchNeitherCoversItNorChangesItsOpponent) {
    const std::string other = "丙队333333";
    registerTeam(kRival, {1, 2, 3, 4, 5});
    registerTeam(other, {6, 7, 8, 9, 10});
    careerInHub();
    lobbyWithRival();
    // A second pick whose answer is still on its way when "开始PK" starts against the first.
    service->pause();
    const auto ids = listedIds();
    tapRow(static_cast<int>(std::find(ids.begin(), ids.end(), other) - ids.begin()));
    WEBDZ* m = startMatch();
    ASSERT_TRUE(m);
    service->resume();
    settle();
    ASSERT_EQ(WEBDZ::WEBID, other) << "the lobby shows the later answer";
    EXPECT_EQ(lobby()->children().back().get(), m) << "the match stays on top";
    EXPECT_EQ(m->cardB(1).IDa, 1);
    kickOff();
    decide(*m, true);
    settle();
    EXPECT_EQ(losses(kRival), 1) << "the result goes to the opponent that was played";
    EXPECT_EQ(losses(other), 0);
    d.advance(MatchScreen::kResultDelay + 0.05);
    d.tap(in("ggb.a2"));
    EXPECT_EQ(lobby()->panels().size(), 2u);
}

// ---- set-up, start view and tick

TEST_F(OnlineMatch, TheOpponentPlaysTheRosterCardsOfTheLobbyWithoutRoles) {
    registerTeam(kRival, {17, 18, 19, 20, 151});
    careerInHub();
    // The pool's slot 17 holds another player: the lobby's number is a card, not a slot.
    index::zdArr.setAt(17, Value(3));
    lobbyWithRival();
    WEBDZ* m = startMatch();
    ASSERT_TRUE(m);
    const int cards[] = {17, 18, 19, 20, 151};
    std::set<double> xs;
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        PlayerFields roster;
        fillFromRoster(roster, cards[k - 1]);
        ZHK& b = m->cardB(k);
        EXPECT_EQ(b.IDa, cards[k - 1]);
        EXPECT_EQ(b.namea, roster.namea);
        EXPECT_EQ(b.pzz, roster.pzz);
        EXPECT_EQ(index::dsArr.at(static_cast<std::size_t>(k - 1)).get("IDa").toInt(),
                  cards[k - 1]);
        // No role and no tag on the opponent; ours carry the role picked for their position.
        EXPECT_EQ(b.grzs, "");
        for (const auto& c : b.children()) EXPECT_EQ(dynamic_cast<GRZST*>(c.get()), nullptr);
        EXPECT_EQ(m->cardA(k).grzs, kRoleWords[0]);
        xs.insert(b.x);
    }
    EXPECT_EQ(xs.size(), 5u) << "each card at its position's place";
    EXPECT_EQ(d.find(in("DUIHUA")), nullptr) << "no press conference";

    // The opponent's card opens its roster player; ours the squad's.
    d.tap(in("ggb.a2"));
    d.tap(in("B1"));
    EXPECT_EQ(m->nxuan->IDa, 17);
    EXPECT_TRUE(m->nxuan->shownOnStage());
    d.tap(in("XUANS.anngb"));
    EXPECT_FALSE(m->nxuan->shownOnStage());
    d.tap(in("A2"));
    EXPECT_EQ(m->nxuan->namea, index::heroArr.at(1).get("namea").str());
    d.tap(in("XUANS.anngb"));
    d.tap(in("ksan"));
    decide(*m, true);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(m->cardB(k).grzs, "");
    d.advance(MatchScreen::kResultDelay + 0.05);
    EXPECT_EQ(index::dsArr.size(), 0u) << "emptied when the result shows";
    settle();
}

TEST_F(OnlineMatch, TheFifthRoleOpensTheStartViewWithTheSummaryInTheResultsPopup) {
    rivalInLobby();
    WEBDZ* m = startMatch();
    ASSERT_TRUE(m);
    std::array<int, 5> badges;
    for (int k = 1; k <= 5; ++k) badges[k - 1] = m->cardA(k).nml->currentFrame();

    EXPECT_EQ(m->introPopup->parent(), nullptr) << "no intro";
    ASSERT_TRUE(d.visible(in("ggb")));
    EXPECT_EQ(popupOfMatch(*m).rfind("对方选择的英雄是：", 0), 0u);
    EXPECT_EQ(m->resultPopup, m->ggb) << "one popup for the summary and the result";
    EXPECT_FALSE(m->ggb->a1().visible);
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        ZHK& a = m->cardA(k);
        EXPECT_EQ(a.y, MatchScreen::kPackedY);
        EXPECT_EQ(a.x, MatchScreen::kPositionX[static_cast<std::size_t>(k - 1)]);
        EXPECT_EQ(a.currentFrame(), 2);
        EXPECT_EQ(a.nml->currentFrame(), badges[k - 1]) << "no badge";
    }
    EXPECT_FALSE(m->wfsq->visible);
    EXPECT_FALSE(m->dfsq->visible);

    d.tap(in("ggb.a2"));
    d.tap(in("yxsdan"));
    EXPECT_EQ(m->st.yxsd, 2);
    EXPECT_EQ(label(*m->yxsdan), "2");
    d.tap(in("ksan"));
    d.frames(2);
    EXPECT_EQ(m->jyc->text, "经验差" + std::to_string(m->st.Zjyc));
    EXPECT_EQ(m->jjc->text, "经济差" + std::to_string(m->st.Zjjc));
    decide(*m, false);
    settle();
}

// ---- the online events

// Records the leads' change of every event with its notes.
struct LeadTrace : MatchTracer {
    struct Event {
        int kind, r, weight, dZjyc, dZjjc;
        std::vector<std::pair<int, int>> changes;
    };
    std::vector<Event> events;
    int lastZjyc = 0, lastZjjc = 0;
    void match(const MatchScreen&) override { lastZjyc = lastZjjc = 0; }
    void event(const MatchScreen& m, const TickDraws& t, const EventNotes& notes) override {
        Event e{t.kind, 0, 0, m.st.Zjyc - lastZjyc, m.st.Zjjc - lastZjjc, {}};
        lastZjyc = m.st.Zjyc;
        lastZjjc = m.st.Zjjc;
        int de = 0;
        for (const auto& [name, value] : notes.facts) {
            if (name == "r") e.r = std::atoi(value.c_str());
            if (name == "weight") e.weight = std::atoi(value.c_str());
            if (name == "Zjyc") de = std::atoi(value.c_str());
            if (name == "Zjjc") e.changes.emplace_back(de, std::atoi(value.c_str()));
        }
        events.push_back(std::move(e));
    }
};

TEST_F(OnlineMatch, ATracedMatchMovesItsLeadsByTheOnlineRule) {
    registerTeam(kRival, {21, 22, 23, 24, 25});
    careerInHub();
    lobbyWithRival();
    LeadTrace trace;
    MatchScreen::tracer = &trace;
    // Whole matches from the same pick, until enough changes of those kinds were seen.
    const int term = 400;
    for (int played = 0; played < 6 && trace.events.size() < 120; ++played) {
        WEBDZ* m = startMatch();
        ASSERT_TRUE(m);
        // The match-up term shows in every change with a score away from 0.
        m->st.banpdf = 2;
        kickOff();
        for (int f = 0; f < 30 * 600 && !m->ended(); ++f) d.frames(1);
        ASSERT_TRUE(m->ended());
        settle();
        d.advance(MatchScreen::kResultDelay + 0.05);
        d.tap(in("ggb.a2"));
        ASSERT_EQ(match(), nullptr);
    }

    // The (experience, gold) amounts of the kinds 1 and 3..6.
    const std::set<std::pair<int, int>> amounts = {
        {200, 100}, {1500, 800}, {1000, 800}, {3000, 1500}, {1200, 500}, {200, 1200}, {200, 200}};
    int checked = 0;
    for (const auto& e : trace.events) {
        SCOPED_TRACE("kind " + std::to_string(e.kind));
        int sumE = 0, sumG = 0;
        for (auto [de, dg] : e.changes) {
            sumE += de;
            sumG += dg;
            if (e.kind == 1 || (e.kind >= 3 && e.kind <= 6)) {
                // A gain is e + r + term, a loss -e - r + term.
                const int xe = de - term, xg = dg - term;
                EXPECT_EQ(xe > 0, xg > 0) << de << "," << dg;
                EXPECT_TRUE(amounts.count({std::abs(xe) - e.r, std::abs(xg) - e.r}))
                    << de << "," << dg << " r " << e.r;
                ++checked;
            }
            if (e.kind == 2) {
                EXPECT_TRUE(de == 0 && (dg == 500 || dg == -500)) << dg;
            }
        }
        EXPECT_EQ(sumE, e.dZjyc);
        EXPECT_EQ(sumG, e.dZjjc);
        if (e.kind == 11) {
            EXPECT_EQ(e.weight, 2);
        }
    }
    EXPECT_GE(checked, 10) << "enough changes of those kinds";
}

// The soak tool: two new devices register and play their online matches against each other.
TEST_F(OnlineMatch, AutoplayPlaysOnlineMatchesAgainstTheService) {
    auto run = [&](int seed, int matches, std::string& out, const std::string& at) {
        const std::string cmd = std::string(WEXO_AUTOPLAY_PATH) + " --seed " +
                                std::to_string(seed) + " --online " + at + " --online-matches " +
                                std::to_string(matches) + " 2>&1";
        out.clear();
        if (FILE* p = ::popen(cmd.c_str(), "r")) {
            char buf[4096];
            while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
            return WEXITSTATUS(::pclose(p));
        }
        return -1;
    };
    registerTeam(kRival, {1, 2, 3, 4, 5});
    std::string out;
    ASSERT_EQ(run(7, 4, out, server), 0) << out;
    EXPECT_NE(out.find("online: 4 matches"), std::string::npos) << out;
    EXPECT_NE(out.find("upload faults 0"), std::string::npos) << out;
    const auto idAt = out.find("online ID ");
    ASSERT_NE(idAt, std::string::npos);
    const std::string id = out.substr(idAt + 10, out.find('\n', idAt) - idAt - 10);
    const Value row = team(id);
    EXPECT_EQ(row.at(1).toInt() + row.at(2).toInt(), 4) << "every result counted";
    // Against a service that is not there it fails instead of playing.
    service->stop();
    EXPECT_EQ(run(7, 1, out, server), 1) << out;
    EXPECT_EQ(out.find("online match 1"), std::string::npos) << out;
}

}  // namespace
}  // namespace wexo
