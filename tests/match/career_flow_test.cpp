// Stories through the real career match: the conference, the picks and the tick of one screen.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "career/index.h"
#include "data/heroes.h"
#include "platform/runtime.h"
#include "screens/match/career_match.h"
#include "screens/match/picks.h"
#include "screens/match/press.h"
#include "support/game_driver.h"
#include "support/match_rules.h"
#include "ui/card.h"

namespace wexo {
namespace {

using testing::GameDriver;

class CareerFlow : public ::testing::Test {
  protected:
    explicit CareerFlow(std::uint64_t seed = 11) : d(seed) {}

    // A new career at its first match week (week 2), the hub showing.
    void toFirstMatchWeek() {
        // A failed ASSERT returns from this helper alone, not from the test that called it; the
        // test then runs on and fails at its own checks.
        d.launch();
        auto pilot = d.pilot();
        ASSERT_TRUE(pilot.newCareer("闪电战队", {1, 2, 3, 4, 5}));
        ASSERT_TRUE(pilot.saveLineUp());
        ASSERT_TRUE(pilot.playWeek());
        ASSERT_EQ(d.text("GAME.xlan.wz"), "比赛");
    }
    // The hub's match button and the pairings board: the conference over the new match.
    BISHAI* openMatch() {
        d.tap("GAME.xlan");
        // The board is closed only if it is there. The match is looked up afterwards with EXPECT,
        // because ASSERT cannot be used in a function that returns a value; callers must check for
        // null.
        if (d.find("GAME.BLDZ")) d.tap("GAME.BLDZ");
        auto* m = d.get<BISHAI>("GAME.BISHAI");
        EXPECT_NE(m, nullptr);
        EXPECT_NE(d.get<DUIHUA>("GAME.BISHAI.DUIHUA"), nullptr);
        return m;
    }
    // Looked up afresh on each call, since the conference leaves the screen when it closes and the
    // result is then null.
    DUIHUA* press() { return d.get<DUIHUA>("GAME.BISHAI.DUIHUA"); }

    // Answers the three questions: a question about a player of `keep` takes its "不变" answer
    // where it has one; any other takes the first answer that saves a form text. `forms`
    // follows what each answer should save; returns the slots it changed.
    std::set<int> answerConference(std::array<std::string, 6>& forms, const std::set<int>& keep) {
        std::set<int> changed;
        for (int q = 0; q < 3; ++q) {
            d.advance(0.4);
            DUIHUA* p = press();
            if (!p) return changed;
            // tdde counts from 0 and slots from 1, so tdde 2 means slot 3. A negative tdde gives a
            // slot below 1, for which no form is recorded below.
            const int slot = p->tdde + 1;
            int pressed = 1;
            for (int k = 1; k <= static_cast<int>(p->dnArr.size()); ++k) {
                const std::string& form = p->dnArr[static_cast<std::size_t>(k - 1)];
                const bool noChange = form == "不变";
                // With the texts {"不变", X}, a kept slot presses answer 1 and any other slot answer
                // 2. If no text fits, pressed stays 1, so a kept player can still be changed when
                // his question has no "不变".
                if (keep.count(slot) ? noChange : !noChange) {
                    pressed = k;
                    break;
                }
            }
            // The size test also covers an empty dnArr, where the default answer 1 has no text to
            // read.
            if (slot >= 1 && static_cast<std::size_t>(pressed) <= p->dnArr.size()) {
                const std::string& form = p->dnArr[static_cast<std::size_t>(pressed - 1)];
                if (form != "不变") {
                    forms[static_cast<std::size_t>(slot)] = form;
                    changed.insert(slot);
                }
            }
            d.tap("GAME.BISHAI.DUIHUA.a" + std::to_string(pressed));
        }
        d.advance(0.4);
        d.tap("GAME.BISHAI.DUIHUA.GGB.a2");
        EXPECT_EQ(press(), nullptr);
        return changed;
    }

    GameDriver d;
};

// What the tracer saw of the last event.
struct LastEvent : MatchTracer {
    int kind = 0;
    std::string slot, form;
    void event(const MatchScreen&, const TickDraws& t, const EventNotes& n) override {
        kind = t.kind;
        // Cleared on each event, so an event without these facts leaves empty strings instead of
        // the previous event's values.
        slot.clear();
        form.clear();
        for (const auto& [name, value] : n.facts) {
            if (name == "slot") slot = value;
            if (name == "form") form = value;
        }
    }
};

TEST_F(CareerFlow, ConferenceFormsSurviveARestartAndDecideTheFormCheck) {
    toFirstMatchWeek();
    ASSERT_NE(openMatch(), nullptr);
    std::array<std::string, 6> forms;
    // Index 0 stays unused so that forms can be indexed by slot number, as dyzt is.
    for (int s = 1; s <= 5; ++s) forms[static_cast<std::size_t>(s)] = index::dyzt[s];
    const std::set<int> first = answerConference(forms, {});
    ASSERT_FALSE(first.empty()) << "this seed's conference asks about a player";

    // Quit at the tactic popup; the week's match comes again, its conference sparing the
    // players the first one changed where it can.
    ASSERT_TRUE(d.find("GAME.BISHAI.TDZS"));
    d.restart();
    d.frames(1);
    d.tap("dq");
    d.advance(3.5);
    // Compared before the second conference opens, because its answers may overwrite the loaded
    // texts.
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(index::dyzt[s], forms[static_cast<std::size_t>(s)]);
    BISHAI* m = openMatch();
    ASSERT_NE(m, nullptr);
    // forms now holds the expected result of both conferences. If the first changed slots 2 and 4
    // and the replay changed 4, slot 2 is the survivor whose text can only have come through the
    // save.
    const std::set<int> replay = answerConference(forms, first);
    std::set<int> survivors;
    for (int s : first)
        if (!replay.count(s)) survivors.insert(s);
    ASSERT_FALSE(survivors.empty()) << "a form text from before the restart is still set";
    auto pilot = d.pilot();
    ASSERT_TRUE(pilot.startMatch());

    // One form-check event of ours for each position, through the tick.
    LastEvent last;
    MatchScreen::tracer = &last;
    std::set<int> checked;
    for (int k = 1; k <= 5; ++k) {
        // Set back on each round so that the events fall in the same minute, 22, well before the
        // end minute of 75.
        m->st.Zzdhh = 21;
        // step 1, end minute 75, kind 9, our side, actor k, target 1, place 1, swing 50
        rng().script({0, 0.99, 8.5 / 20, 0.3, (k - 0.5) / 5, 0, 0, 0.5});
        // Calling the handler directly makes one tick at once, without running frames through the
        // pause between events.
        m->shpdFrameHandler();
        ASSERT_EQ(last.kind, 9);
        ASSERT_FALSE(last.slot.empty()) << "position " << k << " plays a squad player";
        const int slot = std::stoi(last.slot);
        EXPECT_EQ(index::heroArr.at(static_cast<std::size_t>(slot - 1)).get("namea").str(),
                  m->st.A[static_cast<std::size_t>(k - 1)]->namea);
        // The expected text is found by the player's roster slot, not by position k, since the
        // line-up may put any slot at a position.
        EXPECT_EQ(last.form, forms[static_cast<std::size_t>(slot)]) << "position " << k;
        checked.insert(slot);
    }
    // Five different slots mean that the whole squad was checked, so the survivors must be
    // included; one player met twice would make the set smaller.
    EXPECT_EQ(checked.size(), 5u) << "the survivors' texts among them";
}

// Each question's placeholders as the tracer saw them.
struct Named : PressTracer {
    // Collected over all questions, unlike LastEvent, which keeps only the latest event.
    std::vector<std::pair<std::string, std::string>> all;
    void asked(const DUIHUA&,
               const std::vector<std::pair<std::string, std::string>>& named) override {
        all.insert(all.end(), named.begin(), named.end());
    }
};

// The conference reads its players from the static rows am1 and am2, which outlive a match.
// Playing two matches in one run shows that the second one refills them.
TEST_F(CareerFlow, SecondConferenceOfARunNamesItsOwnMatchsPlayers) {
    toFirstMatchWeek();
    auto pilot = d.pilot();
    BISHAI* first = openMatch();
    ASSERT_NE(first, nullptr);
    // The names are copied out as strings because the first match and its cards must not be used
    // once its result is closed.
    std::set<std::string> firstOpponents;
    for (const auto& c : first->st.B) firstOpponents.insert(c->namea);
    const std::string firstTeam = index::dsmc;
    ASSERT_TRUE(pilot.startMatch());
    ASSERT_TRUE(pilot.waitForResult());
    ASSERT_TRUE(pilot.closeResult());
    pilot.clearNotices();
    ASSERT_TRUE(pilot.playWeek());  // week 3 trains
    ASSERT_EQ(index::dqz, 4);

    Named named;
    DUIHUA::tracer = &named;
    BISHAI* second = openMatch();
    ASSERT_NE(second, nullptr);
    std::set<std::string> handles;
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(DUIHUA::am1.at(i), second->st.A[i]);
        EXPECT_EQ(DUIHUA::am2.at(i), second->st.B[i]);
        handles.insert(second->st.A[i]->namea);
        handles.insert(second->st.B[i]->namea);
        EXPECT_FALSE(firstOpponents.count(second->st.B[i]->namea)) << "another team";
    }
    // A question naming a player of each row, asked on this conference.
    press()->ask(12, 1, 2);
    std::string want = pressCase(12).text.question;
    // The lengths 3 and 6 are those of the placeholders themselves. If a placeholder were absent,
    // find would return npos and replace would throw, so the test cannot pass on an unfilled
    // template.
    want.replace(want.find("{p}"), 3, second->st.A[1]->namea);
    want.replace(want.find("{o}"), 3, second->st.B[2]->namea);
    // The two team names must differ, or the question text could not show which match it was built
    // from.
    EXPECT_NE(index::dsmc, firstTeam);
    want.replace(want.find("{dsmc}"), 6, index::dsmc);
    EXPECT_EQ(press()->wz->text, want);
    ASSERT_TRUE(pilot.answerPress());
    ASSERT_FALSE(named.all.empty());
    for (const auto& [token, handle] : named.all) {
        if (token == "r") continue;  // a roster slot, not a card
        EXPECT_TRUE(handles.count(handle)) << token << " names " << handle;
    }
}

TEST_F(CareerFlow, PicksInsideTheMatchGiveTheHeroesAndTagOurCards) {
    toFirstMatchWeek();
    BISHAI* m = openMatch();
    ASSERT_NE(m, nullptr);
    auto pilot = d.pilot();
    ASSERT_TRUE(pilot.answerPress());
    ASSERT_TRUE(d.visible("GAME.BISHAI.TDZS"));
    d.advance(0.4);
    d.tap("GAME.BISHAI.TDZS.g3");
    std::array<std::string, 5> offeredFirst, heroes, roles;
    for (int k = 1; k <= 5; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        d.advance(0.1);
        offeredFirst[i] = d.text("GAME.BISHAI.GRZS.yx1.wz");
        const std::string hero = "GAME.BISHAI.GRZS.yx" + std::to_string(1 + k % 6);
        heroes[i] = d.text(hero + ".wz");
        d.tap(hero);
        const int role = 1 + (k + 2) % 6;
        roles[i] = testing::kRoleLabels[static_cast<std::size_t>(role - 1)];
        d.tap("GAME.BISHAI.GRZS.g" + std::to_string(role));
    }
    EXPECT_EQ(d.find("GAME.BISHAI.GRZS"), nullptr);
    d.advance(0.6);
    EXPECT_TRUE(d.visible("GAME.BISHAI.kaisi"));

    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(m->st.Bhe1[i], offeredFirst[i]) << "position " << i + 1;
        EXPECT_EQ(m->st.Ahe1[i], heroes[i]) << "position " << i + 1;
        const ZHK& card = *m->st.A[i];
        EXPECT_EQ(card.grzs, roles[i]);
        int tags = 0;
        for (const auto& child : card.children())
            if (auto* tag = dynamic_cast<GRZST*>(child.get())) {
                ++tags;
                EXPECT_EQ(tag->text("wz").text, roles[i]);
            }
        EXPECT_EQ(tags, 1) << "position " << i + 1;
    }
    // The opponent's roles are one row of its tactic table, by the position each card plays.
    bool row = false;
    for (const auto& tactic : testing::kOpponentTactics) {
        bool all = true;
        for (std::size_t k = 0; k < 5; ++k)
            all =
                all && m->st.B[static_cast<std::size_t>(m->st.dswanb[k])]->grzs == tactic.roles[k];
        row = row || all;
    }
    EXPECT_TRUE(row);
}

// Checks each event's lead changes against the rules' amounts for the branch it took, and the
// traced changes against the leads on the screen.
struct LeadSums : MatchTracer {
    int Zjyc = 0, Zjjc = 0, events = 0;
    int shownExp = 0, shownGold = 0;  // the leads after the previous event
    void event(const MatchScreen& m, const TickDraws& t, const EventNotes& n) override {
        int de = 0, dg = 0;
        for (const auto& [name, value] : n.facts) {
            if (name == "Zjyc") de += std::stoi(value);
            if (name == "Zjjc") dg += std::stoi(value);
        }
        const testing::LeadChange want = testing::expectedLeadChange(
            m.st, m.variant, t.kind, t.side, t.actor, t.target, n.draws);
        EXPECT_EQ(m.st.Zjyc - shownExp, want.exp) << "kind " << t.kind << ": " << m.st.zkuangStr;
        EXPECT_EQ(m.st.Zjjc - shownGold, want.gold) << "kind " << t.kind << ": " << m.st.zkuangStr;
        shownExp = m.st.Zjyc;
        shownGold = m.st.Zjjc;
        Zjyc += de;
        Zjjc += dg;
        ++events;
        EXPECT_EQ(m.st.Zjyc, Zjyc) << "kind " << t.kind << ": " << m.st.zkuangStr;
        EXPECT_EQ(m.st.Zjjc, Zjjc) << "kind " << t.kind << ": " << m.st.zkuangStr;
    }
};

TEST(CareerFlowMatches, LeadsMoveByTheRulesAmountsAndTheTracedChanges) {
    for (std::uint64_t seed : {3, 5, 8, 13, 21}) {
        GameDriver d(seed);
        d.launch();
        auto pilot = d.pilot();
        pilot.seedChoices(seed);
        ASSERT_TRUE(pilot.newCareer("闪电战队", {1, 2, 3, 4, 5}));
        ASSERT_TRUE(pilot.saveLineUp());
        ASSERT_TRUE(pilot.playWeek());
        LeadSums sums;
        MatchScreen::tracer = &sums;
        ASSERT_TRUE(pilot.startMatch());
        auto* m = d.get<BISHAI>("GAME.BISHAI");
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(pilot.waitForResult());
        EXPECT_GE(sums.events, 14) << "seed " << seed;
        EXPECT_EQ(m->st.Zjyc, sums.Zjyc) << "seed " << seed;
        EXPECT_EQ(m->st.Zjjc, sums.Zjjc) << "seed " << seed;
    }
}

}  // namespace
}  // namespace wexo
