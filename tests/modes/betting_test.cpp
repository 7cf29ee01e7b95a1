// The betting table: the rows and their draw, the bracket, the pairing and its odds, the stakes,
// the watched match on top and the table's close.
#include <gtest/gtest.h>

#include <set>

#include "career/index.h"
#include "hub/hub.h"
#include "modes_support.h"
#include "platform/runtime.h"
#include "screens/modes/betting.h"
#include "screens/modes/watched_match.h"
#include "ui/card.h"

namespace wexo {
namespace {

using testing::BettingTest;

// Takes the betting table from its rules popup through the draw, the bracket, the pairing and the
// stakes to the watched match and back. One list of rows feeds it all: the draw reorders it,
// bracket slots a10 to a1 show rows 0 to 9, and the pairing is made of rows 1 and 2. Each team is
// shown the other's weight divided by ten as its odds. Tests fix the draw by seed or script before
// pressing the rules button, since that press is what draws.
const char* const kLater[9] = {"d1l1", "d1l2", "d2l1", "d2l2", "d3l1",
                               "d3l2", "d4l1", "d4l2", "d5l1"};

// Reduces the rows to their names in order, so two lists compare equal only when the teams stand
// in the same places.
std::vector<std::string> rowNames(const Value& rows) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < rows.size(); ++i) out.push_back(rows.at(i).get("zd").str());
    return out;
}

// The size test comes first because s.size() - tail.size() is unsigned and would wrap for a longer
// tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The two keys set here are all that pairingText needs, so its text can be checked without opening
// a table.
Value teamRow(const char* zd, int pl) {
    Value row = Value::record();
    row.set("zd", zd);
    row.set("pl", pl);
    return row;
}

TEST_F(BettingTest, FifteenTeamsWithTheirOddsWeightsInTheOrderTheDrawStartsFrom) {
    struct Team {
        const char* zd;
        int pl;
        const char* odds;  // the figure the pairing shows against this team
    };
    // Each odds figure is pl divided by ten: 60 gives "6" and 150 gives "15".
    const Team teams[15] = {
        {.zd = "HELLRAISERS", .pl = 10, .odds = "1"}, {.zd = "ASUS", .pl = 10, .odds = "1"},
        {.zd = "NEWBEE", .pl = 10, .odds = "1"},      {.zd = "HGT", .pl = 10, .odds = "1"},
        {.zd = "NV", .pl = 20, .odds = "2"},          {.zd = "ALLIANCE", .pl = 30, .odds = "3"},
        {.zd = "NiP", .pl = 20, .odds = "2"},         {.zd = "LGD", .pl = 50, .odds = "5"},
        {.zd = "TE", .pl = 50, .odds = "5"},          {.zd = "C9", .pl = 60, .odds = "6"},
        {.zd = "EHOME", .pl = 30, .odds = "3"},       {.zd = "IG", .pl = 100, .odds = "10"},
        {.zd = "EG", .pl = 150, .odds = "15"},        {.zd = "VG", .pl = 150, .odds = "15"},
        {.zd = "TS", .pl = 150, .odds = "15"},
    };
    career(4, 8);
    DZT* t = openTable();
    ASSERT_NE(t, nullptr);
    const Value& rows = t->my_Array;  // as built, before the rules' 确定 draws
    ASSERT_EQ(rows.size(), 15u);
    // Row 0 serves as the opponent of each team, and of itself when i is 0.
    for (std::size_t i = 0; i < 15; ++i) {
        SCOPED_TRACE(teams[i].zd);
        EXPECT_EQ(rows.at(i).get("zd").str(), teams[i].zd);
        EXPECT_EQ(rows.at(i).get("pl").toInt(), teams[i].pl);
        // A team as A: the last figure of the pairing is the one shown against it.
        EXPECT_TRUE(endsWith(DZT::pairingText(rows.at(i), rows.at(0)),
                             std::string(11, ' ') + "1:" + teams[i].odds))
            << DZT::pairingText(rows.at(i), rows.at(0));
    }
}

TEST(BettingRows, PairingTextPiecesWithOddsAsPlainNumbers) {
    struct Case {
        Value a, b;
        const char* text;
    };
    // The odds are crossed: HELLRAISERS has weight 10 and TS 150, so HELLRAISERS gets 1:15 and TS
    // 1:1. The second case swaps the two teams, which moves the lines but leaves each team its
    // figure; VG against EG shows equal weights, 15 on both sides.
    const Case cases[] = {
        {.a = teamRow("HELLRAISERS", 10),
         .b = teamRow("TS", 150),
         .text = "第一轮竞猜，TI冒泡赛，由 HELLRAISERS 对阵 TS \n\n"
                 "赔率为: HELLRAISERS           1:15 \n\n"
                 "                TS           1:1"},
        {.a = teamRow("TS", 150),
         .b = teamRow("HELLRAISERS", 10),
         .text = "第一轮竞猜，TI冒泡赛，由 TS 对阵 HELLRAISERS \n\n"
                 "赔率为: TS           1:1 \n\n"
                 "                HELLRAISERS           1:15"},
        {.a = teamRow("VG", 150),
         .b = teamRow("EG", 150),
         .text = "第一轮竞猜，TI冒泡赛，由 VG 对阵 EG \n\n"
                 "赔率为: VG           1:15 \n\n"
                 "                EG           1:15"},
        {.a = teamRow("HGT", 10),
         .b = teamRow("IG", 100),
         .text = "第一轮竞猜，TI冒泡赛，由 HGT 对阵 IG \n\n"
                 "赔率为: HGT           1:10 \n\n"
                 "                IG           1:1"},
        {.a = teamRow("NiP", 20),
         .b = teamRow("C9", 60),
         .text = "第一轮竞猜，TI冒泡赛，由 NiP 对阵 C9 \n\n"
                 "赔率为: NiP           1:6 \n\n"
                 "                C9           1:2"},
        {.a = teamRow("ALLIANCE", 30),
         .b = teamRow("LGD", 50),
         .text = "第一轮竞猜，TI冒泡赛，由 ALLIANCE 对阵 LGD \n\n"
                 "赔率为: ALLIANCE           1:5 \n\n"
                 "                LGD           1:3"},
    };
    for (const Case& c : cases) EXPECT_EQ(DZT::pairingText(c.a, c.b), c.text);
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
    // A set drops repeats, so 15 entries mean that no team was lost or dealt twice.
    EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()).size(), 15u);
    // The slots count down while the rows count up: a10 shows row 10 - 10 = 0, a9 row 1 and a1 row
    // 9. Rows 10 to 14 get no place among these slots.
    for (int slot = 1; slot <= 10; ++slot) {
        const std::string path = "GAME.DZT.winz.a" + std::to_string(slot);
        EXPECT_EQ(d.text(path + ".wz"), drawn[static_cast<std::size_t>(10 - slot)]) << path;
        EXPECT_TRUE(d.get<Clip>(path)->filters.empty()) << path;
    }
    // The nine later slots are dimmed by a single colour matrix, built here from the same
    // saturation and brightness so that its numbers can be compared exactly; the ten drawn slots
    // above carry no filter.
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

    // The two steps stand on either side of the delay: nothing after 1.9 seconds, the popup after
    // 2.05.
    d.advance(1.9);
    EXPECT_FALSE(d.visible("GAME.DZT.cggb"));
    d.advance(0.15);
    ASSERT_TRUE(d.visible("GAME.DZT.cggb"));
    EXPECT_EQ(d.text("GAME.DZT.cggb.wz"), DZT::pairingText(t->my_Array.at(1), t->my_Array.at(2)));
    EXPECT_TRUE(d.visible("GAME.DZT.cggb.a1"));
    EXPECT_TRUE(d.visible("GAME.DZT.cggb.a2"));
    EXPECT_TRUE(d.visible("GAME.DZT.clo")) << "the way out stays above the pairing";
}

TEST_F(BettingTest, ThePairingIsAlwaysSlotsA9AndA8) {
    career(4, 8);
    // The bracket a10..a1 if the rows stayed in the order they are built in.
    std::vector<std::string> unshuffled = rowNames(DZT::teamRows());
    // The bracket read below has ten names. Left at fifteen, this list would differ by length
    // alone and the check for a new order could not fail.
    unshuffled.resize(10);
    std::set<std::pair<std::string, std::string>> pairings;
    for (std::uint64_t seed : {1u, 2u, 3u, 42u, 977u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Seeding before the table opens ties the whole draw to this seed.
        rng().seed(seed);
        DZT* t = openTable();
        ASSERT_NE(t, nullptr);
        d.tap("GAME.DZT.ggb.a2");
        waitForPairing();
        std::vector<std::string> bracket;
        for (int slot = 10; slot >= 1; --slot)
            bracket.push_back(d.text("GAME.DZT.winz.a" + std::to_string(slot) + ".wz"));
        EXPECT_NE(bracket, unshuffled) << "the rows are drawn into a new order";
        const std::string a9 = d.text("GAME.DZT.winz.a9.wz"), a8 = d.text("GAME.DZT.winz.a8.wz");
        EXPECT_EQ(d.text("GAME.DZT.cggb.a1.wz"), a9);
        EXPECT_EQ(d.text("GAME.DZT.cggb.a2.wz"), a8);
        EXPECT_TRUE(d.text("GAME.DZT.cggb.wz")
                        .starts_with("第一轮竞猜，TI冒泡赛，由 " + a9 + " 对阵 " + a8 + " "));
        pairings.insert({a9, a8});
        const std::string a10 = d.text("GAME.DZT.winz.a10.wz");
        EXPECT_EQ(d.text("GAME.DZT.cggb.wz").find(a10 + " "), std::string::npos)
            << "row 0 plays in no announced pairing";
        d.tap("GAME.DZT.clo");
        EXPECT_EQ(d.find("GAME.DZT"), nullptr);
    }
    // Two different pairings among five seeds are enough, as a chance repeat is allowed.
    EXPECT_GT(pairings.size(), 1u) << "each opening draws its own pairing";
}

TEST_F(BettingTest, HellraisersAgainstTsThroughThePopup) {
    career(4, 8);
    openTable();
    // The three names go to rows 0, 1 and 2, hence to slots a10, a9 and a8. NV therefore sits out
    // and HELLRAISERS meets TS.
    drawWith({"NV", "HELLRAISERS", "TS"});
    waitForPairing();
    EXPECT_EQ(d.text("GAME.DZT.winz.a9.wz"), "HELLRAISERS");
    EXPECT_EQ(d.text("GAME.DZT.winz.a8.wz"), "TS");
    EXPECT_EQ(d.text("GAME.DZT.cggb.wz"),
              "第一轮竞猜，TI冒泡赛，由 HELLRAISERS 对阵 TS \n\n"
              "赔率为: HELLRAISERS           1:15 \n\n"
              "                TS           1:1");
    EXPECT_EQ(d.text("GAME.DZT.cggb.a1.wz"), "HELLRAISERS");
    EXPECT_EQ(d.text("GAME.DZT.cggb.a2.wz"), "TS");
}

// Runs all six pairs of team and stake on one table without closing it, so each round after the
// first also shows that the finished match left the table and its pairing as they were.
TEST_F(BettingTest, EitherTeamAndEveryStakeOpenTheSameMatchAndRepeatsReplayThePairing) {
    career(4, 8, {{"dsint", 25}});
    DZT* t = openTable();
    drawWith({"NV", "LGD", "C9"});
    waitForPairing();
    const auto drawn = rowNames(t->my_Array);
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
            EXPECT_EQ(t->children().back().get(), m) << "on top of the table";
            // The names follow the pairing and not the bet: LGD stays first when the stake is on
            // C9.
            EXPECT_EQ(DZT::bszdA, "LGD");
            EXPECT_EQ(DZT::bszdB, "C9");
            // The first team of the pairing is found on side B and the second on side A.
            EXPECT_EQ(m->st.B[0]->IDa, 81) << "LGD's block";
            EXPECT_EQ(m->st.A[0]->IDa, 91) << "C9's block";
            // From the second round on, these checks would catch a counter or report text carried
            // over from the match before.
            EXPECT_EQ(m->st.Zzdhh, 1) << "a fresh match";
            EXPECT_EQ(m->zanbao->text, "");
            playToResult(*m, team == 1 ? 5000 : -5000);
            // The press on the result panel removes the match alone; the table under it stays the
            // same object.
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
    // The order matters: each step is reached through the ones before it by the >= tests below.
    // Stakes, for example, presses 确定, waits for the pairing and then picks a team.
    enum Step { Rules, Bracket, Pairing, Stakes };
    for (Step step : {Rules, Bracket, Pairing, Stakes}) {
        career(4, 8);
        openTable();
        if (step >= Bracket) d.tap("GAME.DZT.ggb.a2");
        if (step >= Pairing) waitForPairing();
        if (step >= Stakes) d.tap("GAME.DZT.cggb.a2");
        d.tap("GAME.DZT.clo");
        EXPECT_EQ(d.find("GAME.DZT"), nullptr) << "step " << step;
        d.advance(DZT::kPairingDelay + 0.5);  // a pending pairing popup finds no table
        EXPECT_TRUE(d.find("GAME"));
    }
    // A new table: the rules again and a draw of its own.
    DZT* t = openTable();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(d.visible("GAME.DZT.ggb"));
    // Scripted before the press because the press does the draw. TS, VG and EG become rows 0, 1
    // and 2, which the slots show as a10, a9 and a8.
    rng().script(testing::drawScript({"TS", "VG", "EG"}));
    d.tap("GAME.DZT.ggb.a2");
    EXPECT_EQ(d.text("GAME.DZT.winz.a9.wz"), "VG");
    // Called directly because the rules popup closed with the first press.
    t->ggbFun();  // a second 确定 draws nothing
    EXPECT_EQ(d.text("GAME.DZT.winz.a10.wz"), "TS");
    EXPECT_EQ(d.text("GAME.DZT.winz.a9.wz"), "VG");
}

}  // namespace
}  // namespace wexo
