// The watched match: both rows from the pairing's blocks, the start view, the heroes, the tick's
// kinds and pause, the verdict with its prize, and what it leaves of the career.
#include <gtest/gtest.h>

#include <set>

#include "career/index.h"
#include "data/roster.h"
#include "hub/hub.h"
#include "modes_support.h"
#include "platform/runtime.h"
#include "screens/match/events.h"
#include "screens/modes/betting.h"
#include "screens/modes/watched_match.h"
#include "ui/card.h"
#include "ui/sheet.h"

namespace wexo {
namespace {

using testing::BettingTest;

// Lists the row's card numbers in row order, so a comparison with block() checks the order as well
// as the set.
std::vector<int> cardNumbers(const MatchScreen::Row& row) {
    std::vector<int> v;
    for (const auto& c : row) v.push_back(c->IDa);
    return v;
}

// A block is five consecutive cards: block(81) is 81, 82, 83, 84, 85.
std::vector<int> block(int firstCard) {
    return {firstCard, firstCard + 1, firstCard + 2, firstCard + 3, firstCard + 4};
}

// Takes k from 1 to 5 and returns a reference to the live list, so each call sees the order left
// by the latest shuffle.
const Value& pool(int k) {
    const Value* pools[5] = {&GAME::hero1, &GAME::hero2, &GAME::hero3, &GAME::hero4, &GAME::hero5};
    return *pools[k - 1];
}

// Collects what the match reports through MatchScreen::tracer. Each event adds one entry to both
// ticks and lines, so the same index in the two belongs to the same tick. The line is copied at
// once because the match state holds just the current one.
struct Recorder : MatchTracer {
    std::vector<TickDraws> ticks;
    std::vector<std::string> lines;
    std::vector<Verdict> verdicts;
    void event(const MatchScreen& m, const TickDraws& t, const EventNotes&) override {
        ticks.push_back(t);
        lines.push_back(m.st.zkuangStr);
    }
    void verdict(const MatchScreen&, const Verdict& v) override { verdicts.push_back(v); }
};

struct BlockCase {
    const char *a, *b;
    int topCard, bottomCard;  // the first card of each row's block
};

// Plays the same five pairings in two distant weeks and expects the same cards both times. The
// saved dsint of 25 matches none of the pairings, so it shows whether a watched match writes its
// own slot into the save.
TEST_F(BettingTest, BothRowsAreThePairingsBlocksWhateverTheWeek) {
    // HGT has no playoff row: its own five players, slots 10 to 14.
    const BlockCase cases[] = {{"LGD", "C9", 81, 91},
                               {"HELLRAISERS", "TS", 66, 116},
                               {"HGT", "NV", 11, 46},
                               {"EHOME", "HGT", 51, 11},
                               {"NiP", "ALLIANCE", 76, 71}};
    for (int week : {4, 40}) {
        career(week, 8, {{"dsint", 25}, {"tidsarr", Value::list({"EG"})}});
        for (const BlockCase& c : cases) {
            SCOPED_TRACE(std::string(c.a) + " v " + c.b + ", week " + std::to_string(week));
            DCZJ* m = watch(c.a, c.b);
            ASSERT_NE(m, nullptr);
            // The slots count from zero and the cards from one: LGD's first card 81 is slot 80.
            EXPECT_EQ(index::dsint, c.topCard - 1);
            EXPECT_EQ(index::dsinta, c.bottomCard - 1);
            EXPECT_EQ(cardNumbers(m->st.B), block(c.topCard));
            EXPECT_EQ(cardNumbers(m->st.A), block(c.bottomCard));
            // The sizes are asserted first because the loop below indexes both lists up to 4.
            ASSERT_EQ(index::dsArr.size(), 5u);
            ASSERT_EQ(index::dsArra.size(), 5u);
            for (std::size_t i = 0; i < 5; ++i) {
                EXPECT_EQ(index::dsArr.at(i).get("IDa").toInt(), c.topCard + static_cast<int>(i));
                EXPECT_EQ(index::dsArra.at(i).get("IDa").toInt(),
                          c.bottomCard + static_cast<int>(i));
                // Each row's positions come from its own team's ratings.
                for (std::size_t k = 0; k < 5; ++k) {
                    // The record keys run from wz1 to wz5 while the arrays count from zero, so
                    // dswz[0][i] must equal wz1 of the top row's record i, and dswza the same for
                    // the bottom row.
                    const std::string wz = "wz" + std::to_string(k + 1);
                    EXPECT_EQ(m->dswz[k][i], index::dsArr.at(i).get(wz).toInt());
                    EXPECT_EQ(m->dswza[k][i], index::dsArra.at(i).get(wz).toInt());
                }
            }
            EXPECT_EQ(m->mcB->text, std::string("夜魇方  ") + c.a);
            EXPECT_EQ(m->mcA->text, std::string("天辉方  ") + c.b);
            // Without this the table would stay open with its pairing, and watch() would bet on
            // that instead of drawing the next case.
            leave();  // the next pairing on a new table
        }
        // In memory dsint now holds the last pairing's slot, 75 for NiP, yet the save still has 25
        // and has gained no dsinta key.
        EXPECT_EQ(index::kksa->get("dsint").toInt(), 25) << "the slots stay in memory";
        EXPECT_FALSE(index::kksa->has("dsinta"));
    }
}

TEST_F(BettingTest, StartViewAtOnceWithBothRowsPlacedAndNoDecisions) {
    career(4, 8);
    DCZJ* m = watch("LGD", "C9");
    ASSERT_NE(m, nullptr);
    // No intro, no summary, no picks: the start button is up at once.
    EXPECT_TRUE(d.visible("GAME.DZT.DCZJ.ksan"));
    EXPECT_EQ(d.text("GAME.DZT.DCZJ.ksan.wz"), "比赛开始");
    EXPECT_FALSE(d.find("GAME.DZT.DCZJ.kaisi"));
    EXPECT_FALSE(d.find("GAME.DZT.DCZJ.zongjie"));
    EXPECT_FALSE(d.visible("GAME.DZT.DCZJ.wfsq"));
    EXPECT_FALSE(d.visible("GAME.DZT.DCZJ.dfsq"));
    for (const MatchScreen::Row* row : {&m->st.B, &m->st.A}) {
        // A set drops duplicates, so it equals the set of positions only if the five cards share
        // out all the places with none used twice.
        std::set<double> xs;
        for (const auto& c : *row) {
            EXPECT_EQ(c->currentFrame(), 2);
            EXPECT_FALSE(c->nml->shownOnStage()) << "no rank badges";
            EXPECT_EQ(c->grzs, "") << "no roles";
            xs.insert(c->x);
        }
        EXPECT_EQ(xs,
                  std::set<double>(MatchScreen::kPositionX.begin(), MatchScreen::kPositionX.end()))
            << "each card at its position's x";
    }
    for (const auto& c : m->st.B) EXPECT_EQ(c->y, MatchScreen::kTopY);
    for (const auto& c : m->st.A) EXPECT_EQ(c->y, 420) << "the bottom row keeps its x at y 420";
    // The card at position k shows that position's view.
    for (const MatchScreen::Row* row : {&m->st.B, &m->st.A}) {
        for (const auto& c : *row) {
            const auto k = static_cast<std::size_t>(
                std::find(MatchScreen::kPositionX.begin(), MatchScreen::kPositionX.end(), c->x) -
                MatchScreen::kPositionX.begin());
            // rfind with start 0 can match only at the beginning, so this is a prefix test. A card
            // standing at x of kPositionX[2] must begin with "3号位:". A card at no known x would
            // get k = 5 and fail on "6号位:".
            EXPECT_EQ(c->zhtext->text.rfind(std::to_string(k + 1) + "号位:", 0), 0u)
                << c->namea << ": " << c->zhtext->text;
        }
    }
    // Heroes: the top row the first name of each shuffled pool, the bottom row the second.
    for (int k = 1; k <= 5; ++k) {
        // Pools are numbered from one and the hero arrays from zero. Taking entries 0 and 1 of the
        // same pool is what keeps the two rows from sharing a hero.
        const auto i = static_cast<std::size_t>(k - 1);
        EXPECT_EQ(m->st.Bhe1[i], pool(k).at(0).str()) << "pool " << k;
        EXPECT_EQ(m->st.Ahe1[i], pool(k).at(1).str()) << "pool " << k;
        EXPECT_NE(m->st.Ahe1[i], m->st.Bhe1[i]);
    }
    // The pools' order stays for the next reader, and the next match shuffles them again.
    const std::string first = pool(1).at(0).str();
    d.tap("GAME.DZT.DCZJ.ksan");
    // Minute 100 lies past any end minute, so the next tick decides the match; the loop gives it
    // up to five frames to arrive.
    m->st.Zzdhh = 100;
    for (int f = 0; f < 5 && !m->ended(); ++f) d.frames(1);
    d.advance(MatchScreen::kResultDelay + 0.05);
    EXPECT_EQ(pool(1).at(0).str(), first);
    d.tap("GAME.DZT.DCZJ.jieguo.a2");
    // The table still holds its pairing after the result closes, so a second bet opens another
    // match without a new draw.
    DCZJ* again = bet(2, 3);
    ASSERT_NE(again, nullptr);
    // The pool is read afresh here instead of being compared with `first`, since a new shuffle may
    // put any name in front, even the same one.
    EXPECT_EQ(again->st.Bhe1[0], pool(1).at(0).str());
}

TEST_F(BettingTest, CardsOpenTheirOwnRecordsUntilTheResult) {
    career(4, 8);
    DCZJ* m = watch("HGT", "TS");
    ASSERT_NE(m, nullptr);
    // The paths count cards within a row from one. HGT's block starts at 11, so B3 is 13 and B5 is
    // 15; TS starts at 116, so A2 is 117 and A5 is 120.
    for (auto [path, card] : {std::pair{"B3", 13}, {"A2", 117}, {"B5", 15}, {"A5", 120}}) {
        d.tap(std::string("GAME.DZT.DCZJ.") + path);
        ASSERT_TRUE(d.visible("GAME.DZT.DCZJ.XUANS")) << path;
        EXPECT_EQ(m->nxuan->IDa, card) << path;
        EXPECT_EQ(d.text("GAME.DZT.DCZJ.XUANS.anngb.wz"), "关闭");
        d.tap("GAME.DZT.DCZJ.XUANS.anngb");
        EXPECT_FALSE(d.visible("GAME.DZT.DCZJ.XUANS"));
    }
    playToResult(*m, 5000);
    EXPECT_EQ(index::dsArr.size(), 0u) << "both lists emptied when the result shows";
    EXPECT_EQ(index::dsArra.size(), 0u);
    EXPECT_FALSE(d.visible("GAME.DZT.DCZJ.jieguo.a1"));
    // The handlers are called directly, after both record lists were emptied. With nothing to show
    // they must return without opening the sheet.
    m->BFun(1);
    m->arrFun(1);
    EXPECT_FALSE(d.visible("GAME.DZT.DCZJ.XUANS")) << "no record, no sheet";
}

TEST_F(BettingTest, SpeedButtonIsInertAndEveryPauseIsThreeSeconds) {
    career(4, 8);
    DCZJ* m = watch("LGD", "C9");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(d.text("GAME.DZT.DCZJ.yxsdan.wz"), "3");
    d.tap("GAME.DZT.DCZJ.yxsdan");
    // The handler is also called directly, so the speed must stay at 3 whether or not the tap
    // reaches it.
    m->yxsdFun();
    EXPECT_EQ(m->st.yxsd, 3);
    EXPECT_EQ(d.text("GAME.DZT.DCZJ.yxsdan.wz"), "3");
    Recorder rec;
    // The tracer is set before the start button is tapped, so that the first tick is recorded too.
    MatchScreen::tracer = &rec;
    d.tap("GAME.DZT.DCZJ.ksan");
    for (int f = 0; f < 5 && rec.ticks.empty(); ++f) d.frames(1);
    ASSERT_EQ(rec.ticks.size(), 1u);
    // The two waits enclose the pause: 2.95 s after the first tick there must be no second one,
    // and at 3.05 s it must have come.
    d.advance(2.95);
    EXPECT_EQ(rec.ticks.size(), 1u);
    d.advance(0.1);
    EXPECT_EQ(rec.ticks.size(), 2u);
}

TEST_F(BettingTest, KindsByMinuteAndLinesInTheWatchedWords) {
    career(4, 8);
    Recorder rec;
    MatchScreen::tracer = &rec;
    std::set<int> late;
    for (std::uint64_t seed : {3u, 8u, 21u}) {
        // Each round has a fixed seed, so its draws repeat from run to run. Only the first round
        // draws a pairing; the later ones find it on the table and just place another bet.
        rng().seed(seed);
        DCZJ* m = watch("EG", "VG");
        ASSERT_NE(m, nullptr);
        rec.ticks.clear();
        rec.lines.clear();
        playToResult(*m, 0, true);
        ASSERT_FALSE(rec.ticks.empty());
        for (std::size_t i = 0; i < rec.ticks.size(); ++i) {
            const TickDraws& t = rec.ticks[i];
            // The limits are exclusive: minute 10 still allows kinds up to 3, minute 11 up to 7,
            // minute 20 up to 7 and minute 21 up to 9.
            const int top = t.minute > 20 ? 9 : t.minute > 10 ? 7 : 3;
            EXPECT_GE(t.kind, 1);
            EXPECT_LE(t.kind, top) << "minute " << t.minute;
            if (t.minute > 20) late.insert(t.kind);
            // The watched match names its sides 天辉方 and 夜魇方, so the career match's 我方 and 敌方 must
            // not turn up in any line.
            EXPECT_EQ(rec.lines[i].find("我方"), std::string::npos) << rec.lines[i];
            EXPECT_EQ(rec.lines[i].find("敌方"), std::string::npos) << rec.lines[i];
        }
        EXPECT_EQ(m->zanbao->text.find("我方"), std::string::npos);
        d.tap("GAME.DZT.DCZJ.jieguo.a2");
    }
    // The late kinds are gathered over all three seeds, so no single match has to produce both.
    EXPECT_TRUE(late.count(8) && late.count(9)) << "the late kinds are drawn";
}

TEST_F(BettingTest, KillLineNamesTheDrawnCardsAndTheirHeroes) {
    career(4, 8);
    DCZJ* m = watch("LGD", "C9");
    ASSERT_NE(m, nullptr);
    // An empty callback takes the place of the replay, so this direct call of t5Fun starts nothing
    // further through it.
    m->st.replay = [] {};
    m->st.Zzdhh = 23;
    // Kind 1 at place 2, the bottom row acting, actor 2 against target 4; the duel always won.
    m->cardA(2).js = m->cardA(2).jg = m->cardA(2).ss = 200;
    rng().script({0.5, 0.5, 0.5});
    t5Fun(m->st, m->variant, 1, 2, 2, 4, 2);
    EXPECT_EQ(m->st.zkuangStr, "23分钟,在中路天辉方" + m->cardA(2).namea + "使用的" +
                                   m->st.Ahe1[1] + "试图击杀夜魇方" + m->cardB(4).namea + "使用的" +
                                   m->st.Bhe1[3] + "并成功将其击杀。");
    // Positive leads favour the bottom row, so its kill has to push this one up.
    EXPECT_GT(m->st.Zjyc, 1000);
}

struct PrizeCase {
    int leads;
    int sumDiff;  // bottom row's rating sum minus the top row's
    bool won;
    const char* line;
};

// Runs all four verdicts with a bet on either team and expects the same outcome for both: the
// prize follows the bottom row's win, not the team chosen. Each round saves a new career, so the
// funds start at 12.3 every time.
TEST_F(BettingTest, PrizeOnlyWhenTheBottomRowWinsSavedAtOnce) {
    const PrizeCase cases[] = {
        {5000, 0, true, "\n最后一波团战中，装备和等级均碾压对手，天辉方轻松获胜。"},
        {-5000, 0, false,
         "\n最后一波团战中，在夜魇方高等级英雄面前天辉方的反击苍白无力，天辉方输掉了比赛。"},
        {0, 0, true, "\n最后一波团战中，天辉方队友实力明显高于对手，取得了最后的胜利。"},
        {0, -1, false, "\n最后一波团战中，对员能力上的差距让我们输掉了最后的比赛。"},
    };
    for (int team : {1, 2}) {
        for (const PrizeCase& c : cases) {
            SCOPED_TRACE(std::string(c.line) + ", team " + std::to_string(team));
            career(4, 12.3);
            DCZJ* m = watch("LGD", "C9", team, 3);
            ASSERT_NE(m, nullptr);
            // Equal ratings make both sums 300, and sumDiff then shifts the bottom row's. With
            // leads of 0 the sums decide: 300 against 300 is a win for the bottom row, 299 against
            // 300 a loss.
            for (int k = 1; k <= 5; ++k) m->cardA(k).pzz = m->cardB(k).pzz = 60;
            m->cardA(1).pzz += c.sumDiff;
            // Counted once the match is open, so the saves made while setting up the career are
            // left out and the difference is the verdict's alone.
            const auto flushes = index::kksa->commits();
            d.tap("GAME.DZT.DCZJ.ksan");
            m->st.Zzdhh = 100;
            m->st.Zjyc = m->st.Zjjc = c.leads;
            for (int f = 0; f < 5 && !m->ended(); ++f) d.frames(1);
            ASSERT_TRUE(m->ended());
            EXPECT_EQ(m->decided.line, c.line);
            // Compares the tail of the report: the verdict's line must be the last thing added.
            // Both sizes are in bytes, so the multi-byte characters do not disturb the cut.
            EXPECT_EQ(m->zanbao->text.substr(m->zanbao->text.size() - std::string(c.line).size()),
                      c.line);
            // At the verdict: the funds alone, in one flush; nothing on a loss.
            EXPECT_EQ(index::zhiji, c.won ? 13.3 : 12.3);
            EXPECT_EQ(index::kksa->commits(), flushes + (c.won ? 1 : 0));
            EXPECT_EQ(index::kksa->get("zhiji").num(), index::zhiji);
            d.advance(MatchScreen::kResultDelay + 0.05);
            ASSERT_TRUE(d.visible("GAME.DZT.DCZJ.jieguo"));
            EXPECT_EQ(d.text("GAME.DZT.DCZJ.jieguo.wz"), m->decided.popup);
            // The close removes the match alone; the hub is not asked to refresh.
            d.tap("GAME.DZT.DCZJ.jieguo.a2");
            EXPECT_EQ(d.find("GAME.DZT.DCZJ"), nullptr);
            // The pairing popup is still up under the closed match, so the next bet can be placed
            // at once.
            EXPECT_TRUE(d.visible("GAME.DZT.cggb"));
            EXPECT_EQ(GAME::newxs, 0);
            EXPECT_EQ(d.text("GAME.zjz"), "资金：12.3万") << "the old amount until a refresh";
            EXPECT_EQ(index::kksa->commits(), flushes + (c.won ? 1 : 0));
        }
    }
}

// Calls the decision directly, without a running match. The first six cases give the rating sums
// to the losing side, so they pass only if the leads are looked at before the sums. The last two
// have no leads: 7 against 7 goes to the bottom row, 6 against 7 does not.
TEST(WatchedVerdict, EveryTestWithTheWatchedSideWords) {
    struct Case {
        int Zjyc, Zjjc, ours, theirs;
        const char *line, *popup;
    };
    const Case cases[] = {
        {3000, 3000, 0, 9, "\n最后一波团战中，装备和等级均碾压对手，天辉方轻松获胜。",
         "比赛波澜不惊，天辉方轻松取胜。得到比赛单场比赛奖金一万元。"},
        {5000, 0, 0, 9, "\n最后一波团战中，高于对方的等级让天辉方轻松获胜。",
         "显然天辉方对节奏把握的更好，几次团战和击杀都取得了成功，赢得比赛的胜利。"
         "得到比赛单场比赛奖金一万元。"},
        {0, 5000, 0, 9, "\n最后一波团战中，装备的碾压让天辉方轻松获胜。",
         "整场比赛我们推进很顺利，取得了比赛的胜利。得到比赛单场比赛奖金一万元。"},
        {-3000, -3000, 9, 0,
         "\n最后一波团战中，在夜魇方高等级英雄面前天辉方的反击苍白无力，天辉方输掉了比赛。",
         "整场比赛被对手压制，无论从任何方面看，这次都不是一次成功的比赛，我们失利了。"},
        {0, -5000, 9, 0, "\n最后一波团战中，装备上的巨大劣势让天辉方输掉了比赛。",
         "也许我们团战并没有输给对手，但在推线方面我们确实应该可以做的更好，我们失利了。"},
        {-5000, 0, 9, 0,
         "\n最后一波团战中，在夜魇方高等级英雄面前天辉方的反击苍白无力，天辉方输掉了比赛。",
         "如果比赛中的团队配合不是这么糟糕，也许我们能赢，但最后我们还是失利了。"},
        {0, 0, 7, 7, "\n最后一波团战中，天辉方队友实力明显高于对手，取得了最后的胜利。",
         "对手发挥真的是很好，但明显我们更加技赢一筹，我们赢得了比赛，得到单场比赛奖金一万元。"},
        {0, 0, 6, 7, "\n最后一波团战中，对员能力上的差距让我们输掉了最后的比赛。",
         "整场比赛我们都做的很好，但最后因为队员实力上的差距，我们还是输了。"},
    };
    // The expected test number is the case's place in the array counted from one, so the order of
    // the cases matters.
    int test = 0;
    for (const Case& c : cases) {
        ++test;
        const Verdict v =
            MatchScreen::decide(c.Zjyc, c.Zjjc, c.ours, c.theirs, DCZJ::watchedVariant());
        EXPECT_EQ(v.test, test);
        EXPECT_EQ(v.line, c.line) << "test " << test;
        EXPECT_EQ(v.popup, c.popup) << "test " << test;
    }
}

TEST_F(BettingTest, SeveralWatchedMatchesLeaveTheCareerAsItWas) {
    career(6, 10,
           {{"dsint", 25}, {"tidsarr", Value::list({"LGD", "NV"})}, {"lxcc", 2}, {"scshu", 3}});
    const auto keys = index::kksa->keys();
    std::vector<Value> before;
    // Deep copies keep the snapshot apart from the live values, so a later change to a list cannot
    // alter both sides of the comparison.
    for (const auto& k : keys) before.push_back(index::kksa->get(k).deepCopy());
    const int week = index::dqz;
    const Value tids = index::tidsArr.deepCopy();
    // Two pairings, three matches, each played on its own draws.
    struct Step {
        const char *a, *b;
        int topCard, bottomCard;
        bool newTable;
    };
    int prizes = 0;
    // The first two steps share one pairing, as the second finds the table still open. The third
    // closes the table first, which makes watch() draw a new pairing.
    for (const Step& step : {Step{"HGT", "TS", 11, 116, false}, Step{"HGT", "TS", 11, 116, false},
                             Step{"IG", "NEWBEE", 101, 56, true}}) {
        if (step.newTable) d.tap("GAME.DZT.clo");
        DCZJ* m = watch(step.a, step.b);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(cardNumbers(m->st.B), block(step.topCard));
        EXPECT_EQ(cardNumbers(m->st.A), block(step.bottomCard));
        playToResult(*m, 0, true);
        // whoy is 1 for a win of the bottom row and 0 otherwise, so the sum counts the prizes. It
        // is read before the tap below removes the match.
        prizes += m->st.whoy;
        d.tap("GAME.DZT.DCZJ.jieguo.a2");
    }
    d.tap("GAME.DZT.clo");
    EXPECT_EQ(index::zhiji, 10 + prizes);
    // The same keys in the same order mean nothing was added or dropped, and they let the loop
    // match values by index.
    ASSERT_EQ(index::kksa->keys(), keys);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The funds are the one key that may change; they are checked on their own below.
        if (keys[i] == "zhiji") continue;
        EXPECT_TRUE(index::kksa->get(keys[i]) == before[i]) << keys[i];
    }
    EXPECT_EQ(index::kksa->get("zhiji").num(), 10 + prizes);
    EXPECT_EQ(index::dqz, week);
    EXPECT_TRUE(index::tidsArr == tids);
    EXPECT_EQ(index::lxcc, 2);
    EXPECT_EQ(index::scshu, 3);
    // The week's career match plays the opponent it would have played anyway.
    d.tap("GAME.xlan");
    auto* career = d.get<MatchScreen>("GAME.BISHAI");
    ASSERT_NE(career, nullptr);
    // The saved slot 25 counts from zero, so the career opponent's block starts at card 26, in
    // spite of the slots the watched matches used in between.
    EXPECT_EQ(cardNumbers(career->st.B), block(26));
}

// Restarts between the verdict and the result popup. The prize survives only because it is saved
// at the verdict: 7.5 plus 1 gives 8.5, and the week stays at 4.
TEST_F(BettingTest, RestartRightAfterAWatchedMatchKeepsThePrize) {
    career(4, 7.5);
    DCZJ* m = watch("NV", "EG");
    ASSERT_NE(m, nullptr);
    d.tap("GAME.DZT.DCZJ.ksan");
    m->st.Zzdhh = 100;
    m->st.Zjyc = m->st.Zjjc = 5000;
    for (int f = 0; f < 5 && !m->ended(); ++f) d.frames(1);
    ASSERT_TRUE(m->ended());
    intoHub();  // before the result even shows
    EXPECT_EQ(index::zhiji, 8.5);
    // The hub is built anew from the save here, so it shows the new amount at once.
    EXPECT_EQ(d.text("GAME.zjz"), "资金：8.5万");
    EXPECT_EQ(index::dqz, 4);
}

}  // namespace
}  // namespace wexo
