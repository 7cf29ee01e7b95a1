// The betting table's test support.
#include <gtest/gtest.h>

#include "modes_support.h"

#include <algorithm>

#include "career/index.h"
#include "platform/runtime.h"
#include "screens/match/engine.h"
#include "screens/modes/betting.h"
#include "screens/modes/watched_match.h"

namespace wexo::testing {

// Plays the shuffle on a local copy of the row names and notes, step by step, the draw that puts
// the wanted name in place. The names in `first` must be distinct and present in the table,
// because the search result is used as an index.
std::vector<double> drawScript(const std::vector<std::string>& first) {
    std::vector<std::string> rows;
    const Value table = DZT::teamRows();
    for (std::size_t i = 0; i < table.size(); ++i) rows.push_back(table.at(i).get("zd").str());
    std::vector<std::string> wanted = first;
    for (const auto& r : rows)
        if (std::find(wanted.begin(), wanted.end(), r) == wanted.end()) wanted.push_back(r);
    // The shuffle fills the list from its end: at step i it swaps entry i-1 with entry j.
    std::vector<double> values;
    // Entries from i upwards are already final, so wanted[i - 1] is still among the first i. For n
    // rows this gives n - 1 draws.
    for (std::size_t i = rows.size(); i > 1; --i) {
        const auto j = static_cast<std::size_t>(std::find(rows.begin(), rows.end(), wanted[i - 1]) -
                                                rows.begin());
        // Multiplied by i and rounded down, the draw gives j again. With i = 10 and j = 3 it is
        // 0.35, which scales to 3.5; the added half keeps rounding errors away from a neighbouring
        // index.
        values.push_back((static_cast<double>(j) + 0.5) / static_cast<double>(i));
        // The copy must follow the same swap, or the next search would run on an order the real
        // shuffle no longer has.
        std::swap(rows[i - 1], rows[j]);
    }
    return values;
}

void BettingTest::SetUp() {
    d.launch();
    squad = fiveRecords();
}

void BettingTest::career(int week, double funds,
                         std::initializer_list<std::pair<const char*, Value>> extra) {
    Value lineup = Value::list();
    for (std::size_t i = 0; i < 5; ++i) lineup.push(squad.at(i).get("namea"));
    saveKeys({{"heroarr", squad},
              {"gamedyc", 1},
              {"zdmc", "闪电战队"},
              {"dqz", week},
              {"zhiji", funds},
              {"herodjArr", Value::list({"青铜", "白银", "黄金", "白金", "钻石"})},
              {"zrArr", lineup}});
    // The extra keys are saved after the standard ones, and both before intoHub restarts the game,
    // so the hub opens on the complete save.
    saveKeys(extra);
    intoHub();
}

void BettingTest::intoHub() {
    d.restart();
    d.frames(1);
    d.tap("dq");
    d.advance(0.25);
    d.advance(3.2);
}

DZT* BettingTest::openTable() {
    d.tap("GAME.DC");
    return d.get<DZT>("GAME.DZT");
}

void BettingTest::drawWith(const std::vector<std::string>& first) {
    // The script has to be in place before the tap, since the tap sets off the draw.
    rng().script(drawScript(first));
    d.tap("GAME.DZT.ggb.a2");
}

void BettingTest::waitForPairing() {
    d.advance(DZT::kPairingDelay + 0.05);
    ASSERT_TRUE(d.visible("GAME.DZT.cggb"));
}

DCZJ* BettingTest::bet(int team, int stake) {
    d.tap("GAME.DZT.cggb.a" + std::to_string(team));
    d.tap("GAME.DZT.caiggb.a" + std::to_string(stake));
    return d.get<DCZJ>("GAME.DZT.DCZJ");
}

void BettingTest::playToResult(DCZJ& m, int leads, bool natural) {
    d.tap("GAME.DZT.DCZJ.ksan");
    if (!natural) {
        // The next tick decides: its minute passes any end minute.
        m.st.Zzdhh = 100;
        m.st.Zjyc = m.st.Zjjc = leads;
    }
    // The loop ends at the verdict or after 400 half-second steps, 200 s of game time, so a stuck
    // match fails the assertion instead of hanging.
    for (int s = 0; s < 400 && !m.ended(); ++s) d.advance(0.5);
    ASSERT_TRUE(m.ended());
    d.advance(MatchScreen::kResultDelay + 0.05);
    ASSERT_TRUE(d.visible("GAME.DZT.DCZJ.jieguo"));
}

void BettingTest::leave() {
    if (auto* m = d.get<DCZJ>("GAME.DZT.DCZJ")) {
        // Leads of -5000 make the bottom row lose, so closing the match this way pays no prize
        // into the funds.
        playToResult(*m, -5000);
        d.tap("GAME.DZT.DCZJ.jieguo.a2");
    }
    d.tap("GAME.DZT.clo");
    EXPECT_EQ(d.find("GAME.DZT"), nullptr);
}

// Draws a pairing only while the rules popup is up. On a table that already has its pairing, `a`
// and `b` are ignored and the bet goes on the pairing in place, so a new pairing needs the table
// closed first.
DCZJ* BettingTest::watch(const std::string& a, const std::string& b, int team, int stake) {
    if (!d.find("GAME.DZT")) openTable();
    if (d.visible("GAME.DZT.ggb")) {
        std::string seat = "EG";  // row 0, which no pairing plays
        // Two teams can rule out at most two of the three names, so one is always left: EG against
        // VG seats TS.
        for (const char* t : {"EG", "VG", "TS"})
            if (t != a && t != b) {
                seat = t;
                break;
            }
        drawWith({seat, a, b});
        waitForPairing();
    }
    return bet(team, stake);
}

}  // namespace wexo::testing
