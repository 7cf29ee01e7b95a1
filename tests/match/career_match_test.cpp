// The career match through the hub: the set-up, the cards and positions, the tick, the
// verdict, the career effects, the close and restarts in the middle of a match.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "career/index.h"
#include "data/roster.h"
#include "hub/hub.h"
#include "screens/match/career_match.h"
#include "screens/match/press.h"
#include "screens/modes/watched_match.h"
#include "support/career_match.h"
#include "support/game_driver.h"
#include "ui/card.h"
#include "ui/sheet.h"

namespace wexo {
namespace {

using testing::GameDriver;

// Records what the tick drew and decided.
struct Recorder : MatchTracer {
    std::vector<TickDraws> ticks;
    std::vector<Verdict> verdicts;
    void event(const MatchScreen&, const TickDraws& t, const EventNotes&) override {
        ticks.push_back(t);
    }
    void verdict(const MatchScreen&, const Verdict& v) override { verdicts.push_back(v); }
};

// Each test goes through the same path: career() writes a save and enters the hub, openMatch()
// brings the match to its intro, and start() takes it to the running tick. Tests that look at an
// earlier state tap their own way there.
class MatchTest : public ::testing::Test {
  protected:
    GameDriver d{5};
    Value squad;
    std::vector<std::string> names;

    void SetUp() override {
        d.launch();
        squad = testing::fiveRecords();
        for (std::size_t i = 0; i < 5; ++i) names.push_back(squad.at(i).get("namea").str());
    }

    // The order holds indexes from 0 into names, and the list's place is the position played: {4,
    // 2, 0, 1, 3} puts the fifth player at position 1 and the second at position 4.
    Value lineup(std::vector<int> order) {
        Value l = Value::list();
        for (int s : order) l.push(names[static_cast<std::size_t>(s)]);
        return l;
    }
    // A saved career in `week` with the squad of cards 1..5 in roster order, then the hub.
    void career(int week, std::initializer_list<std::pair<const char*, Value>> extra = {}) {
        testing::saveKeys({{"heroarr", squad},
                           {"gamedyc", 1},
                           {"zdmc", "闪电战队"},
                           {"dqz", week},
                           {"herodjArr", Value::list({"青铜", "白银", "黄金", "白金", "钻石"})},
                           {"zrArr", lineup({0, 1, 2, 3, 4})}});
        // Saved after the defaults, so a key given in extra replaces the default of the same name,
        // as the tests with their own zrArr need.
        testing::saveKeys(extra);
        intoHub();
    }
    void intoHub() {
        // The restart throws away what the last run held in memory, so the hub that opens shows
        // only what the save carries.
        d.restart();
        d.frames(1);
        d.tap("dq");
        d.advance(0.25);
        d.advance(3.2);
    }
    BISHAI& openMatch() {
        d.tap("GAME.xlan");
        auto* m = d.get<BISHAI>("GAME.BISHAI");
        EXPECT_NE(m, nullptr);
        // The pairings board lies over the match where the week has one, so it has to be tapped
        // away before the conference and the picks can be answered.
        if (d.find("GAME.BLDZ")) d.tap("GAME.BLDZ");
        if (m) setUp();
        return *m;
    }
    // The press conference answered and the picks made, as a user does before the intro.
    void setUp() {
        auto p = d.pilot();
        EXPECT_TRUE(p.answerPress());
        EXPECT_TRUE(p.pick());
    }
    void start() {
        // The intro slides in from the left and is in place after 0.6 seconds. The waits let a
        // popup settle before the tap on its button; the tap on ksan then starts the ticks.
        d.advance(0.6);
        d.tap("GAME.BISHAI.kaisi.a2");
        d.advance(0.6);
        d.tap("GAME.BISHAI.zongjie.a2");
        d.tap("GAME.BISHAI.ksan");
    }
    static std::vector<int> cardNumbers(const MatchScreen::Row& row) {
        std::vector<int> v;
        for (const auto& c : row) v.push_back(c->IDa);
        return v;
    }
};

TEST_F(MatchTest, SetUpBuildsTheOpponentBlockAndPlacesBothRows) {
    career(2, {{"dsint", 20}});
    // Taps the hub directly instead of calling openMatch(), because the checks need the match
    // while the board still covers it and before the conference is answered.
    d.tap("GAME.xlan");
    // The hub's child, under the round's pairings board.
    auto* hub = dynamic_cast<Clip*>(d.find("GAME"));
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(d.find("GAME.BLDZ"), nullptr);
    EXPECT_LT(hub->childIndex(d.find("GAME.BISHAI")), hub->childIndex(d.find("GAME.BLDZ")));
    d.tap("GAME.BLDZ");
    BISHAI& m = *d.get<BISHAI>("GAME.BISHAI");
    // The opponent: slots 20..24 of the pool as built (card numbers 21..25), each record a deep
    // copy whose hero list is neither the template's nor another record's.
    ASSERT_EQ(index::dsArr.size(), 5u);
    std::set<int> top;
    for (std::size_t i = 0; i < 5; ++i) {
        Value rec = index::dsArr.at(i);
        // The pointer counts slots from 0 and the cards from 1, so the saved dsint of 20 gives
        // cards 21 to 25.
        EXPECT_EQ(rec.get("IDa").toInt(), 21 + static_cast<int>(i));
        EXPECT_EQ(m.st.B[i]->IDa, 21 + static_cast<int>(i)) << "card B" << i + 1;
        ASSERT_TRUE(rec.get("scyx").isList());
        // same() asks whether two values are one object, not whether they are equal. With a shared
        // list, a change to one opponent's heroes would show in the others.
        EXPECT_FALSE(rec.get("scyx").same(heroOBJ::heroSJ.scyx)) << "record " << i;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(rec.get("scyx").same(index::dsArr.at(j).get("scyx")))
                << "records " << j << " and " << i;
        EXPECT_EQ(m.st.B[i]->scyx, rec.get("scyx")) << "card B" << i + 1 << " plays its record";
        EXPECT_EQ(m.st.B[i]->y, MatchScreen::kTopY);
        top.insert(m.st.dswanb[i]);
    }
    // dswanb gives, for each position, the index in st.B of the card that plays it. Five different
    // entries mean that no opponent is placed twice and none is left out.
    EXPECT_EQ(top.size(), 5u) << "every opponent plays one position";
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(m.st.B[static_cast<std::size_t>(m.st.dswanb[k])]->x, MatchScreen::kPositionX[k])
            << "the card of position " << k + 1;
        EXPECT_EQ(m.st.A[k]->x, MatchScreen::kPositionX[k]);
        EXPECT_EQ(m.st.A[k]->y, MatchScreen::kBottomY);
        EXPECT_EQ(m.st.A[k]->namea, names[k]);
    }
    // The template record keeps the last copy.
    EXPECT_EQ(heroOBJ::heroSJ.IDa, 25);
    // The press conference over the tactic popup; after them and the picks the intro slides in
    // from the left.
    ASSERT_TRUE(d.visible("GAME.BISHAI.DUIHUA"));
    ASSERT_TRUE(d.find("GAME.BISHAI.TDZS"));
    EXPECT_EQ(d.find("GAME.BISHAI.kaisi"), nullptr);
    setUp();
    ASSERT_TRUE(d.find("GAME.BISHAI.kaisi"));
    EXPECT_LT(m.introPopup->x, 0);
    d.advance(0.6);
    EXPECT_EQ(m.introPopup->x, 0);
    EXPECT_EQ(d.text("GAME.BISHAI.kaisi.wz"), MatchScreen::kIntroText);
    EXPECT_FALSE(m.introPopup->a1().visible);
}

TEST_F(MatchTest, PositionAssignmentPicksGreedilyAndRepairsRepeats) {
    using R = MatchScreen::Ratings;
    auto equal = [](int v) {
        R r;
        for (auto& k : r) k.assign(5, v);
        return r;
    };
    // With equal ratings the first opponent wins at every position, since a later one must be
    // strictly better to replace him. Such repeats are what bcfFun has to repair.
    EXPECT_EQ(MatchScreen::greedyPicks(equal(50)), (std::vector<int>{0, 0, 0, 0, 0}));

    struct Case {
        std::vector<int> picks, repaired;
    };
    for (const Case& c :
         {Case{{0, 0, 0, 0, 0}, {1, 2, 3, 4, 0}}, Case{{0, 0, 3, 0, 1}, {2, 4, 3, 0, 1}},
          Case{{3, 1, 0, 4, 2}, {3, 1, 0, 4, 2}}, Case{{0, 2, 0, 1, 3}, {4, 2, 0, 1, 3}}}) {
        auto list = c.picks;
        // After five passes the last holder of a repeated index has kept it, and the earlier ones
        // have taken the unused indexes in rising order. In {0, 0, 3, 0, 1} the 2 and 4 are
        // unused: place 3 keeps its 0, place 0 gets 2 and place 1 gets 4.
        for (int pass = 0; pass < 5; ++pass) MatchScreen::bcfFun(list);
        EXPECT_EQ(list, c.repaired);
    }
    // Ties: opponents 2 and 4 best at position 1 -> 2; equal to opponent 0 never displaces it.
    R r = equal(40);
    // The outer index is the position and the inner one the opponent, so each line holds five
    // opponents' ratings at one position.
    r[0] = {60, 50, 70, 50, 70};
    r[1] = {60, 60, 60, 60, 60};
    EXPECT_EQ(MatchScreen::greedyPicks(r)[0], 2);
    EXPECT_EQ(MatchScreen::greedyPicks(r)[1], 0);
}

TEST_F(MatchTest, OpponentBlockByWeekAndPlayoffTeam) {
    career(2);  // a new career's first match: the absent pointer reads 0
    BISHAI& first = openMatch();
    EXPECT_EQ(cardNumbers(first.st.B), (std::vector<int>{1, 2, 3, 4, 5}));
    struct Case {
        int week;
        Value tids;
        int firstCard;
    };
    // With the pointer at 30 the block starts at card 31. In week 37 the playoff list leads to
    // slot 80 and so to card 81. An unknown name, an empty list and a value that is no list all
    // fall back to the pointer.
    const Case cases[] = {
        {36, Value::list({"LGD"}), 31}, {37, Value::list({"LGD", "NV"}), 81},
        {40, Value::list({"nip"}), 31},  // case matters: no row, the pointer stays
        {40, Value::list(), 31},        {40, Value(), 31},
    };
    for (const auto& c : cases) {
        index::dqz = c.week;
        index::tidsArr = c.tids;
        // Set anew for each case, because a playoff team's block moves the pointer. All three
        // fields must be in place before the match is built, since its constructor picks the
        // opponents from them.
        index::dsint = 30;
        auto m = std::make_shared<BISHAI>();
        EXPECT_EQ(cardNumbers(m->st.B),
                  (std::vector<int>{c.firstCard, c.firstCard + 1, c.firstCard + 2, c.firstCard + 3,
                                    c.firstCard + 4}))
            << "week " << c.week;
    }
}

TEST_F(MatchTest, LineUpOrderDecidesTheCardsAndTheirSheets) {
    // Slot 2's player was trained: the card plays his record's own values.
    Value trained = squad.at(1);
    // The handle shares its record with squad, so this change is also in the heroarr saved on the
    // next line. The raised value differs from the roster's, which shows where the card took it
    // from.
    trained.set("gank", trained.get("gank").toInt() + 1);
    career(2, {{"zrArr", lineup({4, 2, 0, 1, 3})}, {"heroarr", squad}});
    BISHAI& m = openMatch();
    EXPECT_EQ(m.st.A[1]->namea, names[2]);
    EXPECT_EQ(m.st.A[3]->namea, names[1]);
    EXPECT_EQ(m.st.A[3]->gank, trained.get("gank").toInt()) << "the record's value, not the row's";
    EXPECT_EQ(d.text("GAME.BISHAI.A2.xmtext"), "姓名:   " + names[2]);
    d.advance(0.6);
    d.tap("GAME.BISHAI.kaisi.a2");  // the intro's backdrop leaves with it
    d.advance(0.6);
    d.tap("GAME.BISHAI.zongjie.a2");
    d.tap("GAME.BISHAI.A2");
    ASSERT_TRUE(d.visible("GAME.BISHAI.XUANS"));
    EXPECT_EQ(m.nxuan->namea, names[2]);
    EXPECT_EQ(m.anngb->x, XUANS::kCloseButtonAt.x);
    EXPECT_EQ(m.anngb->y, XUANS::kCloseButtonAt.y);
    EXPECT_EQ(d.text("GAME.BISHAI.XUANS.anngb.wz"), "关闭");
    d.tap("GAME.BISHAI.XUANS.anngb");
    EXPECT_FALSE(d.visible("GAME.BISHAI.XUANS"));
    d.tap("GAME.BISHAI.B3");
    EXPECT_EQ(m.nxuan->IDa, m.st.B[2]->IDa) << "opponent cards open their records";
    d.tap("GAME.BISHAI.XUANS.anngb");
    // Start view: compact, packed, badges by the player's own slot.
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(m.cardA(k).currentFrame(), 2);
        EXPECT_EQ(m.cardB(k).currentFrame(), 2);
        EXPECT_EQ(m.cardA(k).x, MatchScreen::kPackedX[static_cast<std::size_t>(k - 1)]);
        EXPECT_EQ(m.cardA(k).y, MatchScreen::kPackedY);
    }
    // The badge follows the player's squad slot, not his position. Position 1 is played by index
    // 4, whose fifth grade gives frame 5; position 2 is played by index 2, whose third grade gives
    // frame 3.
    EXPECT_EQ(m.cardA(1).nml->currentFrame(), 5) << "slot 5's 钻石";
    EXPECT_EQ(m.cardA(2).nml->currentFrame(), 3);
    EXPECT_EQ(m.st.dswanmca[0], names[4]);
    EXPECT_TRUE(d.visible("GAME.BISHAI.ksan"));
    EXPECT_EQ(d.text("GAME.BISHAI.ksan.wz"), "比赛开始");
}

TEST_F(MatchTest, ALineUpNameWithoutAPlayerLeavesItsCardBlank) {
    Value l = lineup({0, 1, 2, 3, 4});
    l.setAt(2, "已卖出");  // sold: the line-up keeps the name
    career(2, {{"zrArr", l}});
    BISHAI& m = openMatch();
    EXPECT_EQ(m.cardA(3).namea, "");
    EXPECT_EQ(m.cardA(3).pzz, 0);
    // The blank card rates 0, so the team's sum is that of the other four. The match must still
    // run to its result and close with such a card.
    EXPECT_EQ(m.ourSum(), m.cardA(1).pzz + m.cardA(2).pzz + m.cardA(4).pzz + m.cardA(5).pzz);
    start();
    d.tap("GAME.BISHAI.A3");
    EXPECT_EQ(d.find("GAME.BISHAI.XUANS"), nullptr) << "no player, no sheet";
    EXPECT_TRUE(d.pilot().waitForResult());
    EXPECT_TRUE(d.pilot().closeResult()) << "the match is played with the blank card";
}

TEST_F(MatchTest, TickKindsBySideBandsAndTheEndMinute) {
    career(2);
    BISHAI& m = openMatch();
    start();
    Recorder rec;
    MatchScreen::tracer = &rec;
    // A draw from 1 to n takes the whole part of value times n and adds 1, so 0.999 gives n for
    // the ranges used here: 0.999 * 20 is 19.98, which draws 20.
    const double top = 0.999;  // the highest value of any draw
    struct Case {
        int minuteBefore;
        int lead;  // our rating sum minus theirs
        int kind, sideDraw;
    };
    // The lead sets how many side draws there are: 4 up to a lead of 30, 5 up to 100 and 6 above.
    // Draws 4 to 6 are ours, so a bigger lead raises our share from 2 in 4 to 4 in 6. Being behind
    // does not narrow the range below 4.
    for (const Case& c : {Case{0, 0, 3, 4}, Case{9, 30, 7, 4}, Case{10, 31, 7, 5},
                          Case{19, 100, 20, 5}, Case{19, 101, 20, 6}, Case{19, -500, 20, 4}}) {
        // Minute step 2, end minute 75, then the kind and side at their tops.
        m.st.Zzdhh = c.minuteBefore;
        // Every rating is levelled again for each case, so the lead is exactly c.lead and nothing
        // is carried over from the case before.
        for (int k = 1; k <= 5; ++k) m.cardA(k).pzz = m.cardB(k).pzz = 50;
        m.cardA(1).pzz += c.lead;
        rng().script({top, top, top, top, 0, 0, 0});
        const auto before = rec.ticks.size();
        // A tick may come some frames later because of the pause after the last one. The limit of
        // 150 frames makes a match that never ticks fail instead of hanging the test.
        for (int f = 0; f < 150 && rec.ticks.size() == before; ++f) d.frames(1);
        ASSERT_EQ(rec.ticks.size(), before + 1);
        const TickDraws& t = rec.ticks.back();
        EXPECT_EQ(t.minute, c.minuteBefore + 2);
        EXPECT_EQ(t.endMinute, 75);
        EXPECT_EQ(t.kind, c.kind) << "minute " << t.minute;
        EXPECT_EQ(t.sideDraw, c.sideDraw) << "lead " << c.lead;
        EXPECT_EQ(t.side, 1);
        EXPECT_EQ(t.actor, 1);
        EXPECT_FALSE(m.running()) << "detached for the pause";
    }
    // Side draws 1..3 map to 1, 2, 2.
    for (auto [value, side] : {std::pair{0.0, 1}, {0.3, 2}, {0.6, 2}}) {
        m.st.Zzdhh = 0;
        rng().script({0, top, 0, value});
        const auto before = rec.ticks.size();
        for (int f = 0; f < 150 && rec.ticks.size() == before; ++f) d.frames(1);
        EXPECT_EQ(rec.ticks.back().side, side);
    }
    // The end minute: 44 + 1 against 45 ends; 43 + 1 against 45 plays on.
    m.st.Zzdhh = 43;
    rng().script({0, 0});
    const auto before = rec.ticks.size();
    for (int f = 0; f < 150 && rec.ticks.size() == before; ++f) d.frames(1);
    EXPECT_FALSE(m.ended());
    m.st.Zzdhh = 44;
    m.st.Zjyc = m.st.Zjjc = 0;
    rng().script({0, 0});
    for (int f = 0; f < 150 && !m.ended(); ++f) d.frames(1);
    EXPECT_TRUE(m.ended());
    EXPECT_EQ(m.st.Zzdhh, 45);
    // Exactly one verdict also shows that the tick at minute 44, which played on, did not decide
    // the match.
    ASSERT_EQ(rec.verdicts.size(), 1u);
}

// The kind's range widens only after minutes 10 and 20: a tick landing on 10 or 20 still draws
// from the narrower range, one minute later from the wider one.
TEST_F(MatchTest, KindRangesWidenOnlyAfterMinutes10And20) {
    career(2);
    BISHAI& m = openMatch();
    start();
    Recorder rec;
    MatchScreen::tracer = &rec;
    struct Band {
        int minute, widest;
    };
    const Band bands[] = {
        {.minute = 9, .widest = 3},  {.minute = 10, .widest = 3}, {.minute = 11, .widest = 7},
        {.minute = 19, .widest = 7}, {.minute = 20, .widest = 7}, {.minute = 21, .widest = 20},
    };
    for (const Band& b : bands) {
        // The kind drawn at the top and at the bottom of the source: the range's ends.
        for (const auto& [kindValue, kind] : {std::pair{0.999, b.widest}, {0.0, 1}}) {
            SCOPED_TRACE("minute " + std::to_string(b.minute));
            // Minute step 1, end minute 75, the kind, then side, actor, target and place.
            m.st.Zzdhh = b.minute - 1;
            // The minute before the band plus a step of 1 lands on the band's minute. At minute 20
            // the top value gives 0.999 * 7, or kind 7; at 21 it gives 0.999 * 20, or kind 20.
            rng().script({0.0, 0.999, kindValue, 0, 0, 0, 0});
            const auto before = rec.ticks.size();
            for (int f = 0; f < 150 && rec.ticks.size() == before; ++f) d.frames(1);
            ASSERT_EQ(rec.ticks.size(), before + 1);
            EXPECT_EQ(rec.ticks.back().minute, b.minute);
            EXPECT_EQ(rec.ticks.back().kind, kind);
        }
    }
}

TEST_F(MatchTest, DelayToggleAndThePause) {
    career(2);
    BISHAI& m = openMatch();
    EXPECT_EQ(d.text("GAME.BISHAI.yxsdan.wz"), "3");
    start();
    m.yxsdFun();
    EXPECT_EQ(m.st.yxsd, 2);
    EXPECT_EQ(d.text("GAME.BISHAI.yxsdan.wz"), "2");
    // A tick, then two seconds without one.
    Recorder rec;
    MatchScreen::tracer = &rec;
    for (int f = 0; f < 5 && rec.ticks.empty(); ++f) d.frames(1);
    ASSERT_EQ(rec.ticks.size(), 1u);
    // The delay was switched to 2 seconds before the first tick. 1.95 seconds stay just short of
    // it and the next 0.1 go past it, so the second tick must fall between the two checks.
    d.advance(1.95);
    EXPECT_EQ(rec.ticks.size(), 1u);
    d.advance(0.1);
    EXPECT_EQ(rec.ticks.size(), 2u);
    d.tap("GAME.BISHAI.yxsdan");
    EXPECT_EQ(m.st.yxsd, 3) << "twice restores 3 seconds";
}

struct VerdictCase {
    int Zjyc, Zjjc, ours, theirs;
    int test;
    bool won;
};

TEST_F(MatchTest, TheClassLoadDropsTheTracers) {
    // Tests and tools listen with objects of their own; a new class load forgets them.
    Recorder rec;
    PressTracer press;
    MatchScreen::tracer = &rec;
    DUIHUA::tracer = &press;
    // The tracer pointers are static while rec and press live on this test's stack, so a pointer
    // kept past the class load could outlast its object.
    d.restart();
    EXPECT_EQ(MatchScreen::tracer, nullptr);
    EXPECT_EQ(DUIHUA::tracer, nullptr);
}

TEST(Verdict, FirstTestThatHoldsAtItsBoundaries) {
    const MatchVariant career = BISHAI::careerVariant();
    // The test number tells which condition decided. Two leads above 2000 win by test 1, and one
    // above 4000 wins by 2 or 3. The losing side is not a mirror: -2001/-2000 loses by test 4, yet
    // -2000/-2001 falls through to the ratings. Tests 5 and 6 need the other lead at 0 or below,
    // so 1/-4001 falls through as well. At the end equal or better ratings win by 7, and worse
    // ones lose by 8.
    for (const auto& c : std::initializer_list<VerdictCase>{{2001, 2001, 0, 9, 1, true},
                                                            {2000, 2000, 300, 300, 7, true},
                                                            {2000, 2000, 299, 300, 8, false},
                                                            {4001, 0, 0, 9, 2, true},
                                                            {4000, 0, 0, 9, 8, false},
                                                            {0, 4001, 0, 9, 3, true},
                                                            {-2001, -2000, 9, 0, 4, false},
                                                            {-2000, -2001, 9, 0, 7, true},
                                                            {0, -4001, 9, 0, 5, false},
                                                            {-4001, 0, 9, 0, 6, false},
                                                            {1, -4001, 9, 0, 7, true},
                                                            {-4001, 1, 0, 9, 8, false}}) {
        Verdict v = MatchScreen::decide(c.Zjyc, c.Zjjc, c.ours, c.theirs, career);
        EXPECT_EQ(v.test, c.test) << c.Zjyc << "/" << c.Zjjc;
        EXPECT_EQ(v.won, c.won) << c.Zjyc << "/" << c.Zjjc;
    }
    Verdict v = MatchScreen::decide(-5000, -5000, 0, 0, career);
    // The line brings its own line break because it is appended to the report's text; the popup's
    // text stands alone and has none.
    EXPECT_EQ(v.line, "\n最后一波团战中，在敌方高等级英雄面前我方的反击苍白无力，我方输掉了比赛。");
    EXPECT_EQ(v.popup,
              "整场比赛被对手压制，无论从任何方面看，这次都不是一次成功的比赛，我们失利了。");
}

TEST(Verdict, WatchedMatchTextsTakeItsSideWords) {
    const MatchVariant watched = DCZJ::watchedVariant();
    // Only the variant changes against the career cases: the same leads and ratings pick the same
    // tests, and the texts name the two sides.
    auto v = [&](int a, int b, int o, int t) { return MatchScreen::decide(a, b, o, t, watched); };
    EXPECT_EQ(v(3000, 3000, 0, 0).line, "\n最后一波团战中，装备和等级均碾压对手，天辉方轻松获胜。");
    EXPECT_EQ(v(3000, 3000, 0, 0).popup,
              "比赛波澜不惊，天辉方轻松取胜。得到比赛单场比赛奖金一万元。");
    EXPECT_EQ(v(5000, 0, 0, 0).popup,
              "显然天辉方对节奏把握的更好，几次团战和击杀都取得了成功，赢得比赛的胜利。得到比赛单场"
              "比赛奖金一万元。");
    EXPECT_EQ(v(-3000, -3000, 0, 0).line,
              "\n最后一波团战中，在夜魇方高等级英雄面前天辉方的反击苍白无力，天辉方输掉了比赛。");
    EXPECT_EQ(v(0, 0, 1, 0).line,
              "\n最后一波团战中，天辉方队友实力明显高于对手，取得了最后的胜利。");
    // This line and the popup below say 我们 in the watched match too, so not every text takes a
    // side's name.
    EXPECT_EQ(v(0, 0, 0, 1).line, "\n最后一波团战中，对员能力上的差距让我们输掉了最后的比赛。");
    EXPECT_EQ(v(0, 5000, 0, 0).popup,
              "整场比赛我们推进很顺利，取得了比赛的胜利。得到比赛单场比赛奖金一万元。");
}

TEST_F(MatchTest, ReportShowsTheClosingLineAfterTheLastLineAndEmptiesAtWeightFive) {
    career(2);
    BISHAI& m = openMatch();
    start();
    m.zanbao->text = "\n旧的一行";
    m.st.zkuangStr = "最后一个事件";
    // Minute 100 lies past the latest end minute, 75, so the next tick ends the match whatever it
    // draws. The leads then choose the closing line.
    m.st.Zzdhh = 100;
    m.st.Zjyc = m.st.Zjjc = 3000;
    for (int f = 0; f < 150 && !m.ended(); ++f) d.frames(1);
    EXPECT_EQ(m.zanbao->text,
              "\n旧的一行\n最后一个事件\n最后一波团战中，装备和等级均碾压对手，我方轻松获胜。");
    EXPECT_EQ(d.text("GAME.BISHAI.jyc"), "经验差3000");
    EXPECT_EQ(d.text("GAME.BISHAI.wfsq"), "我方志气0");
    // Weight 5: the panel empties; a last event without a line leaves an empty line.
    career(4);
    BISHAI& n = openMatch();
    start();
    n.zanbao->text = "\n一\n二";
    n.st.dshl = 5;
    // The emptied panel gets a line break for the missing event, and the closing line brings a
    // second one, which is why the expected text starts with two.
    n.st.zkuangStr.clear();
    n.st.Zzdhh = 100;
    n.st.Zjyc = n.st.Zjjc = -3000;
    for (int f = 0; f < 150 && !n.ended(); ++f) d.frames(1);
    EXPECT_EQ(n.zanbao->text,
              "\n\n最后一波团战中，在敌方高等级英雄面前我方的反击苍白无力，我方输掉了比赛。");
    EXPECT_EQ(n.st.dshl, 0);
    EXPECT_EQ(d.text("GAME.BISHAI.dfsq"), "敌方志气0");
}

// A win adds 1 to the funds and a loss adds nothing, so -0.5 becomes 0.5. tidsAfter counts the
// playoff teams left of the two saved: the win in week 39 removes one, the loss in week 38 does
// not. bsjs is 2 for the playoff weeks and 1 for the earlier ones.
struct EffectsCase {
    int week;
    double funds;
    bool won;
    double fundsAfter;
    std::size_t tidsAfter;
    int bsjs;
};

class MatchEffects : public MatchTest, public ::testing::WithParamInterface<EffectsCase> {};

TEST_P(MatchEffects, KeysWrittenTogetherAtTheClose) {
    const auto c = GetParam();
    // Playoff weeks are match weeks from week 44 for the seventh place; the week under test is
    // then set in memory, as the hub would hold it.
    const int saved = c.week < 37 ? c.week : 44;
    career(saved, {{"zhiji", c.funds},
                   {"jhspm", 7},
                   {"dsint", 20},
                   {"tidsarr", Value::list({"LGD", "NV"})},
                   {"lxcc", 2},
                   {"lxbc", 1},
                   {"lxcczg", 2},
                   {"lxbczg", 1},
                   {"scshu", 7}});
    index::dqz = c.week;
    d.tap("GAME.xlan");
    // Before week 37 the opponents start at the saved pointer, 20; from then on they start at the
    // playoff team's slot, 80. The close must leave the pointer 5 further on, past the block just
    // played.
    const int base = c.week >= 37 ? 80 : 20;
    testing::runMatchToResult(d, c.won);
    EXPECT_EQ(index::dsArr.size(), 0u) << "emptied when the result shows";
    EXPECT_EQ(d.text("GAME.BISHAI.jieguo.wz"),
              c.won
                  ? "比赛波澜不惊，我方轻松取胜。得到比赛单场比赛奖金一万元。"
                  : "整场比赛被对手压制，无论从任何方面看，这次都不是一次成功的比赛，我们失利了。");
    // Nothing saved until the close, then one flush.
    EXPECT_EQ(index::kksa->get("dqz").toInt(), saved);
    EXPECT_EQ(index::kksa->get("zhiji").num(), c.funds);
    // The funds in memory already hold the prize while the save still has the old sum. A quit at
    // the result therefore loses the win and the week is played again.
    EXPECT_EQ(index::zhiji, c.fundsAfter);
    const auto flushes = index::kksa->commits();
    d.tap("GAME.BISHAI.jieguo.a2");
    EXPECT_EQ(index::kksa->commits(), flushes + 1);
    EXPECT_EQ(d.find("GAME.BISHAI"), nullptr);
    EXPECT_EQ(GAME::newxs, 1);
    EXPECT_EQ(GAME::bsjs, c.bsjs);
    EXPECT_EQ(GAME::bsjg[1], c.won ? 1 : 0);

    d.restart();  // what the save holds
    EXPECT_EQ(index::kksa->get("zhiji").num(), c.fundsAfter);
    EXPECT_EQ(index::kksa->get("dqz").toInt(), c.week + 1);
    EXPECT_EQ(index::kksa->get("dsint").toInt(), base + 5);
    EXPECT_EQ(index::kksa->get("tidsarr").size(), c.tidsAfter);
    EXPECT_EQ(index::kksa->get("scshu").toInt(), c.won ? 8 : 7);
    // A win takes lxcc from 2 to 3 and lxbc from 1 to 0; a loss takes them to 0 and 2. The two zg
    // keys rise with their own streak but stay as they were when it falls to 0.
    EXPECT_EQ(index::kksa->get("lxcc").toInt(), c.won ? 3 : 0);
    EXPECT_EQ(index::kksa->get("lxbc").toInt(), c.won ? 0 : 2);
    EXPECT_EQ(index::kksa->get("lxcczg").toInt(), c.won ? 3 : 2);
    EXPECT_EQ(index::kksa->get("lxbczg").toInt(), c.won ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Weeks, MatchEffects,
                         ::testing::Values(EffectsCase{2, 12.3, true, 13.3, 2, 1},
                                           EffectsCase{4, -0.5, true, 0.5, 2, 1},
                                           EffectsCase{6, 12.3, false, 12.3, 2, 1},
                                           EffectsCase{38, 3, false, 3, 2, 2},
                                           EffectsCase{39, 3, true, 4, 1, 2}));

TEST_F(MatchTest, QuitAtAnyStateOfTheMatchReplaysTheWeek) {
    // The order matters: the >= checks below make each stop go through the steps of the stops
    // before it.
    enum Stop { Intro, StartView, Running, Result };
    for (Stop stop : {Intro, StartView, Running, Result}) {
        career(6, {{"dsint", 25}, {"zhiji", 10}});
        BISHAI& m = openMatch();
        if (stop >= StartView) {
            d.advance(0.6);
            d.tap("GAME.BISHAI.kaisi.a2");
        }
        if (stop >= Running) {
            d.tap("GAME.BISHAI.zongjie.a2");
            d.tap("GAME.BISHAI.ksan");
            d.advance(5);
        }
        if (stop >= Result) {
            m.st.Zzdhh = 100;
            m.st.Zjyc = m.st.Zjjc = 5000;
            d.advance(5);
            ASSERT_TRUE(d.visible("GAME.BISHAI.jieguo"));
        }
        // Leaves without closing the result, even at the last stop, so the hub that opens again
        // must come from the save made before the match.
        intoHub();
        EXPECT_EQ(index::dqz, 6) << "stop " << stop;
        EXPECT_EQ(index::zhiji, 10);
        EXPECT_EQ(d.text("GAME.xlan.wz"), "比赛");
        BISHAI& again = openMatch();
        // The pointer was saved as 25, which gives card 26 first. It moves on only at the close,
        // so the replayed week meets the same five.
        EXPECT_EQ(again.st.B[0]->IDa, 26) << "the same opponent";
    }
}

}  // namespace
}  // namespace wexo
