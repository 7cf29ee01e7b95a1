// The betting table: the rows and their draw, the bracket, the pairing and its odds, the stakes,
// the watched match on top and the table's close.
#include <gtest/gtest.h>

#include <set>

#include "career/hub.h"
#include "career/index.h"
#include "modes/betting.h"
#include "modes/watched_match.h"
#include "modes_support.h"
#include "platform/runtime.h"
#include "players/card.h"

namespace wexo {
namespace {

using testing::BettingTest;

// The nine slots past the first round. The draw leaves them at 待定 with one grey filter each, while
// a1 to a10 get team names and no filter.
const char* const kLater[9] = {"d1l1", "d1l2", "d2l1", "d2l2", "d3l1",
                               "d3l2", "d4l1", "d4l2", "d5l1"};

// Keeps the row order, so comparing two results shows whether a draw has taken place as well as
// which teams are there.
std::vector<std::string> rowNames(const Value& rows) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < rows.size(); ++i) out.push_back(rows.at(i).get("zd").str());
    return out;
}

TEST(BettingRows, FifteenTeamsWithTheirOddsWeightsInOrder) {
    // Order matters as much as the weights: the undrawn table must list the teams this way, and
    // pairingText turns these same weights into odds.
    const std::pair<const char*, int> expected[15] = {
        {"HELLRAISERS", 10}, {"ASUS", 10}, {"NEWBEE", 10}, {"HGT", 10}, {"NV", 20},
        {"ALLIANCE", 30},    {"NiP", 20},  {"LGD", 50},    {"TE", 50},  {"C9", 60},
        {"EHOME", 30},       {"IG", 100},  {"EG", 150},    {"VG", 150}, {"TS", 150}};
    const Value rows = DZT::teamRows();
    ASSERT_EQ(rows.size(), 15u);
    for (std::size_t i = 0; i < 15; ++i) {
        EXPECT_EQ(rows.at(i).get("zd").str(), expected[i].first);
        EXPECT_EQ(rows.at(i).get("pl").toInt(), expected[i].second);
    }
}

TEST(BettingRows, PairingTextPiecesWithOddsAsPlainNumbers) {
    const Value rows = DZT::teamRows();
    // Looks a row up by team name, so the cases don't depend on table positions. An unknown name
    // gives an empty Value.
    auto row = [&](const std::string& team) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows.at(i).get("zd").str() == team) return rows.at(i);
        return Value();
    };
    const std::string eleven(11, ' '), sixteen(16, ' ');
    struct Case {
        const char *a, *b, *oddsA, *oddsB;  // oddsA: the figure shown after A (B's weight)
    };
    // Each figure is the other team's weight divided by ten. HELLRAISERS weighs 10 and TS 150, so
    // HELLRAISERS shows 1:15 and TS 1:1. The pair isn't reduced: NiP with 20 against C9 with 60
    // gives 6 and 2, not 3 and 1.
    for (const Case& c :
         {Case{"HELLRAISERS", "TS", "15", "1"}, Case{"TS", "HELLRAISERS", "1", "15"},
          Case{"VG", "EG", "15", "15"}, Case{"HGT", "IG", "10", "1"}, Case{"NiP", "C9", "6", "2"},
          Case{"ALLIANCE", "LGD", "5", "3"}}) {
        // Copies into std::string, because two C string pointers or literals can't be joined with
        // +.
        const std::string a = c.a, b = c.b;
        EXPECT_EQ(DZT::pairingText(row(a), row(b)),
                  "第一轮竞猜，TI冒泡赛，由 " + a + " 对阵 " + b + " \n\n赔率为: " + a + eleven +
                      "1:" + c.oddsA + " \n\n" + sixteen + b + eleven + "1:" + c.oddsB)
            << a << " v " << b;
    }
}

TEST_F(BettingTest, RulesThenTheBracketThenThePairingTwoSecondsLater) {
    career(4, 8);
    DZT* t = openTable();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(d.visible("GAME.DZT.ggb"));
    EXPECT_EQ(d.text("GAME.DZT.ggb.wz"),
              "游戏规则：每一轮选择你的压注对象，把你的资金压注于一支队伍上，猜中根据赔率增加资金，"
              "一次只能压一千元。");
    EXPECT_FALSE(d.visible("GAME.DZT.ggb.a1"));
    EXPECT_EQ(d.text("GAME.DZT.ggb.a2.wz"), "确定");
    EXPECT_EQ(rowNames(t->my_Array), rowNames(DZT::teamRows())) << "no draw before 确定";

    d.tap("GAME.DZT.ggb.a2");
    EXPECT_FALSE(d.visible("GAME.DZT.ggb"));
    // The draw is an order of the same fifteen; a10..a1 show rows 0..9.
    auto drawn = rowNames(t->my_Array);
    // A set drops duplicates, so a size of 15 proves that the shuffle neither lost nor doubled a
    // team.
    EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()).size(), 15u);
    for (int slot = 1; slot <= 10; ++slot) {
        const std::string path = "GAME.DZT.winz.a" + std::to_string(slot);
        EXPECT_EQ(d.text(path + ".wz"), drawn[static_cast<std::size_t>(10 - slot)]) << path;
        EXPECT_TRUE(d.get<Clip>(path)->filters.empty()) << path;
    }
    // Built with the same call and arguments as the look expected on the slots, so the matrices
    // can be compared for exact equality.
    const auto grey = ColorMatrix::fromSaturationBrightness(0.1, -50);
    for (const char* slot : kLater) {
        const std::string path = std::string("GAME.DZT.winz.") + slot;
        EXPECT_EQ(d.text(path + ".wz"), "待定") << path;
        auto* clip = d.get<Clip>(path);
        ASSERT_EQ(clip->filters.size(), 1u) << path;
        EXPECT_EQ(clip->filters[0].m, grey.m) << path;
    }
    EXPECT_EQ(d.text("GAME.DZT.winz.bzgj.wz"), "查看");
    d.tap("GAME.DZT.winz.bzgj");
    EXPECT_EQ(d.get<DZT>("GAME.DZT"), t) << "查看 does nothing";
    EXPECT_EQ(t->numChildren(), 2u) << "the bracket and the close button alone";

    // The two steps straddle the delay: at 1.9 seconds the popup must still be hidden, at 2.05 it
    // must be up.
    d.advance(1.9);
    EXPECT_FALSE(d.visible("GAME.DZT.cggb"));
    d.advance(0.15);
    ASSERT_TRUE(d.visible("GAME.DZT.cggb"));
    // Rows 1 and 2 of the drawn order are the ones that slots a9 and a8 show.
    EXPECT_EQ(d.text("GAME.DZT.cggb.wz"), DZT::pairingText(t->my_Array.at(1), t->my_Array.at(2)));
    EXPECT_TRUE(d.visible("GAME.DZT.cggb.a1"));
    EXPECT_TRUE(d.visible("GAME.DZT.cggb.a2"));
    EXPECT_TRUE(d.visible("GAME.DZT.clo")) << "the way out stays above the pairing";
}

TEST_F(BettingTest, ThePairingIsAlwaysSlotsA9AndA8) {
    career(4, 8);
    for (std::uint64_t seed : {1u, 2u, 3u, 42u, 977u}) {
        // Seeding before the table opens makes every draw repeatable, so a failure can be replayed
        // from the seed in its message.
        rng().seed(seed);
        DZT* t = openTable();
        ASSERT_NE(t, nullptr);
        d.tap("GAME.DZT.ggb.a2");
        waitForPairing();
        const std::string a9 = d.text("GAME.DZT.winz.a9.wz"), a8 = d.text("GAME.DZT.winz.a8.wz");
        EXPECT_EQ(d.text("GAME.DZT.cggb.a1.wz"), a9) << "seed " << seed;
        EXPECT_EQ(d.text("GAME.DZT.cggb.a2.wz"), a8) << "seed " << seed;
        const std::string a10 = d.text("GAME.DZT.winz.a10.wz");
        // pairingText writes a space after each team name, so the search uses the name with that
        // space. Finding nothing means the team in a10 is on neither side.
        EXPECT_EQ(d.text("GAME.DZT.cggb.wz").find(a10 + " "), std::string::npos)
            << "row 0 plays in no announced pairing";
        // The table has to go before the next seed, since each round needs a new draw and an
        // undrawn table.
        d.tap("GAME.DZT.clo");
        EXPECT_EQ(d.find("GAME.DZT"), nullptr);
    }
}

TEST_F(BettingTest, HellraisersAgainstTsThroughThePopup) {
    career(4, 8);
    openTable();
    // The second and third names are the ones that meet. The first lands in a10 and takes no part.
    drawWith({"NV", "HELLRAISERS", "TS"});
    waitForPairing();
    EXPECT_EQ(d.text("GAME.DZT.winz.a9.wz"), "HELLRAISERS");
    EXPECT_EQ(d.text("GAME.DZT.winz.a8.wz"), "TS");
    // The literal spells out the padding: eleven spaces after each team name, and sixteen before
    // the second team to indent its line.
    EXPECT_EQ(d.text("GAME.DZT.cggb.wz"),
              "第一轮竞猜，TI冒泡赛，由 HELLRAISERS 对阵 TS \n\n"
              "赔率为: HELLRAISERS           1:15 \n\n"
              "                TS           1:1");
    EXPECT_EQ(d.text("GAME.DZT.cggb.a1.wz"), "HELLRAISERS");
    EXPECT_EQ(d.text("GAME.DZT.cggb.a2.wz"), "TS");
}

TEST_F(BettingTest, EitherTeamAndEveryStakeOpenTheSameMatchAndRepeatsReplayThePairing) {
    career(4, 8, {{"dsint", 25}});
    DZT* t = openTable();
    drawWith({"NV", "LGD", "C9"});
    waitForPairing();
    const auto drawn = rowNames(t->my_Array);
    // All six bets run on one table without a reopen, so anything left behind by one match would
    // show up in the next.
    for (int team : {1, 2}) {
        for (int stake : {1, 2, 3}) {
            SCOPED_TRACE("team " + std::to_string(team) + ", stake " + std::to_string(stake));
            d.tap("GAME.DZT.cggb.a" + std::to_string(team));
            ASSERT_TRUE(d.visible("GAME.DZT.caiggb"));
            EXPECT_EQ(d.text("GAME.DZT.caiggb.wz"), "请选择你的压注金额：") << "the art's message";
            EXPECT_EQ(d.text("GAME.DZT.caiggb.a1.wz"), "1万元");
            EXPECT_EQ(d.text("GAME.DZT.caiggb.a2.wz"), "5万元");
            EXPECT_EQ(d.text("GAME.DZT.caiggb.a3.wz"), "10万元");
            d.tap("GAME.DZT.caiggb.a" + std::to_string(stake));
            EXPECT_FALSE(d.visible("GAME.DZT.caiggb"));
            auto* m = d.get<DCZJ>("GAME.DZT.DCZJ");
            ASSERT_NE(m, nullptr);
            // Children are drawn in order, so the last one lies on top.
            EXPECT_EQ(t->children().back().get(), m) << "on top of the table";
            EXPECT_EQ(DZT::bszdA, "LGD");
            EXPECT_EQ(DZT::bszdB, "C9");
            // The sides are crossed: the team named in bszdA stands in st.B and the one in bszdB
            // stands in st.A.
            EXPECT_EQ(m->st.B[0]->IDa, 81) << "LGD's block";
            EXPECT_EQ(m->st.A[0]->IDa, 91) << "C9's block";
            EXPECT_EQ(m->st.Zzdhh, 1) << "a fresh match";
            EXPECT_EQ(m->zanbao->text, "");
            // The sign follows the team that was backed, so the loop plays matches to both kinds
            // of result, three of each.
            playToResult(*m, team == 1 ? 5000 : -5000);
            d.tap("GAME.DZT.DCZJ.jieguo.a2");
            EXPECT_EQ(d.find("GAME.DZT.DCZJ"), nullptr);
            // The table again, with its pairing; no new draw.
            EXPECT_EQ(d.get<DZT>("GAME.DZT"), t);
            EXPECT_TRUE(d.visible("GAME.DZT.cggb"));
            EXPECT_EQ(rowNames(t->my_Array), drawn);
        }
    }
}

TEST_F(BettingTest, CloseButtonLeavesAtEveryStepAndAReopenDrawsAgain) {
    // The steps are in the order a player reaches them, so the >= tests below run every earlier
    // step too. Stakes, for example, confirms the rules, waits for the pairing and taps a team,
    // while Rules closes the table untouched.
    enum Step { Rules, Bracket, Pairing, Stakes };
    for (Step step : {Rules, Bracket, Pairing, Stakes}) {
        career(4, 8);
        openTable();
        if (step >= Bracket) d.tap("GAME.DZT.ggb.a2");
        if (step >= Pairing) waitForPairing();
        if (step >= Stakes) d.tap("GAME.DZT.cggb.a2");
        d.tap("GAME.DZT.clo");
        EXPECT_EQ(d.find("GAME.DZT"), nullptr) << "step " << step;
        // Runs past the delay after the table is gone. At step Bracket the popup is still pending
        // when the table closes, so this is where a callback on a removed screen would fail.
        d.advance(DZT::kPairingDelay + 0.5);  // a pending pairing popup finds no table
        EXPECT_TRUE(d.find("GAME"));
    }
    // A new table: the rules again and a draw of its own.
    DZT* t = openTable();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(d.visible("GAME.DZT.ggb"));
    // The script goes in after the table is open and right before 确定, so its values are spent on
    // the draw.
    rng().script(testing::drawScript({"TS", "VG", "EG"}));
    d.tap("GAME.DZT.ggb.a2");
    EXPECT_EQ(d.text("GAME.DZT.winz.a9.wz"), "VG");
    // Called directly because the popup has closed and its button can no longer be tapped.
    t->ggbFun();  // a second 确定 draws nothing
    EXPECT_EQ(d.text("GAME.DZT.winz.a10.wz"), "TS");
    EXPECT_EQ(d.text("GAME.DZT.winz.a9.wz"), "VG");
}

}  // namespace
}  // namespace wexo
