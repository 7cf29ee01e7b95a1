// The event resolver: every kind's amounts, morale, weight and exact line on fixed cards with a
// scripted random source, in the career, watched and online matches; then whole matches.
#include "screens/match/events.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "career/index.h"
#include "data/move_phrases.h"
#include "data/special_moves.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "screens/match/career_match.h"
#include "screens/modes/watched_match.h"
#include "screens/online/online_match.h"
#include "support/driver.h"
#include "support/match_rules.h"
#include "ui/card.h"

namespace wexo {
namespace {

using namespace std::string_literals;

// Powers of two let Case::alsoIn hold several variants in one value: kOnline | kWatched is 6, and
// masking 6 with kWatched gives 4, which counts as set. Where a function takes a Variant, the same
// names stand for exactly one match type.
enum Variant : unsigned { kCareer = 1, kOnline = 2, kWatched = 4 };

// The screens' own variants, so a change to one of them shows here.
MatchVariant variantOf(Variant which) {
    // kCareer has no case of its own and takes the default branch, so an enumerator added without
    // a case would silently run with the career rules.
    switch (which) {
        case kWatched:
            return DCZJ::watchedVariant();
        case kOnline:
            return WEBDZ::onlineVariant();
        default:
            return BISHAI::careerVariant();
    }
}

std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
    // The search goes on behind the text just put in, at + to.size(), so a replacement that
    // contained the pattern would not be replaced again. The pattern must not be empty, because an
    // empty one is found at every position.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// A scripted value that draw(n) turns into `value`.
double drawing(int value, int n) {
    // The value sits in the middle of its share of the range from 0 to 1: 40 of 99 becomes 39.5 /
    // 99, about 0.399. Scaling by 99 gives 39.5 again, half a step from either neighbour, so
    // floating-point rounding cannot tip the draw. The bound matters: 2 of 2 is 0.75, which under
    // a bound of 3 would land in the third share.
    return (value - 0.5) / n;
}

// These four name tables are indexed from 0, while cards and positions in the tests count from 1,
// so the text helpers subtract one. No handle or hero name occurs twice, which lets an expected
// line show exactly which card and which hero were written.
const std::array<std::string, 5> kOurHandles = {"Avik", "Bosk", "Cirr", "Dolm", "Esk"};
const std::array<std::string, 5> kTheirHandles = {"Fyn", "Grell", "Hask", "Ivra", "Jolt"};
const std::array<std::string, 5> kOurHeroes = {"白鸦", "雾鸮", "石像", "赤狐", "青蛇"};
const std::array<std::string, 5> kTheirHeroes = {"铁熊", "火鹰", "冰狼", "影猫", "雷龟"};
// The opponent's card by position: position 1 plays card 3, position 2 card 1 ...
const std::array<int, 5> kTheirCardAt = {2, 0, 4, 1, 3};

// What one event must add to the state: exp goes with Zjyc, gold with Zjjc, the two morales with
// sqwf and sqdf. A field left out of a row stays 0 and is still compared, so leaving it out
// asserts that the event does not touch it.
struct Delta {
    int exp = 0, gold = 0, ourMorale = 0, theirMorale = 0, dshl = 0;
};

// One table row: the arguments of a t5Fun call, the preparation before it and the expected result.
// The rows use designated initialisers, which C++ accepts only in declaration order, so reordering
// these fields breaks the tables below.
struct Case {
    std::string name;
    int kind, side, actor, target, place;
    // Runs after fresh() and before the snapshot in check(), so whatever it changes in the state
    // is not counted as part of the event. It may be left empty.
    std::function<void()> setup;
    // The list must be complete: a missing draw and a surplus one both fail the row. The first
    // entry is r, drawn with bound 99, even for events that end up doing nothing.
    std::vector<std::pair<int, int>> draws;  // value, bound: in the order they are made
    Delta want;
    std::string line;
    // Set a bit only if amounts, weight and naming all hold in that variant. Their kill with r 30
    // gives -970 exp in the career match, but online r is subtracted and it would be -1030, so
    // such a row stays with the career match alone.
    unsigned alsoIn = 0;     // other variants in which the row holds as it stands
    // -1 leaves the flag unchecked; 0 and 1 are compared with Zrs and chu after the event.
    int zrs = -1, chu = -1;  // the flags afterwards, when checked
};

// The card objects live as long as one test, and all rows of that test share them. fresh() puts
// back the attributes, roles, moves and names before each row, which is what keeps a row's setup
// from leaking into the next.
class Events : public ::testing::Test {
  protected:
    std::array<std::shared_ptr<ZHK>, 5> A, B;
    MatchState st;
    // Counts calls of st.replay. The resolver has to make exactly one per event, also when the
    // event writes no line.
    int replays = 0;

    void SetUp() override {
        testing::loadGameArt();
        Runtime::reset(settings::kFramesPerSecond);
        for (std::size_t i = 0; i < 5; ++i) {
            A[i] = std::make_shared<ZHK>();
            B[i] = std::make_shared<ZHK>();
        }
        // The squad: cards 3, 1, 2 and 4 are in it (slots 1, 2, 4, 5); card 5 is not.
        index::heroArr = Value::list();
        // The slot order differs from the card order on purpose of the form rows: Avik is card 1
        // but sits in slot 2, and Cirr is card 3 but sits in slot 1. Taking a card number for a
        // slot number therefore reads another player's form. Esk, card 5, has no slot at all.
        for (std::string_view name : {"Cirr", "Avik", "Nobody", "Bosk", "Dolm"}) {
            Value r = Value::record();
            r.set("namea", name);
            index::heroArr.push(r);
        }
        resetForms();
    }
    // The squad list, the form texts and the runtime are global, so they are put back here;
    // otherwise the next test in the same process would start with this one's squad.
    void TearDown() override {
        index::heroArr = Value::list();
        resetForms();
        Runtime::reset(settings::kFramesPerSecond);
    }
    static void resetForms() {
        // The form texts are addressed by slot 1 to 5; element 0 is not a slot and is left alone.
        for (int s = 1; s <= 5; ++s) index::dyzt[s] = "状态：一般";
    }

    // A fresh match at minute 23 over ordinary cards: every attribute 50, no role, no move.
    void fresh(Variant which) {
        // The whole state is replaced first, which drops the last row's flags, match-up score,
        // counters and its pointer to notes that no longer exist. The lines below fill the new
        // state, so this one cannot move down.
        st = MatchState();
        // Minute 23 lies past minute 10, where a kind 5 event is still a stalemate, and past the
        // limits of 10 and 20 minutes for kinds 10 to 20. A row sets the clock only when time is
        // what it tests.
        st.Zzdhh = 23;
        // The state shares the card objects with the fixture. A setup that edits a card through
        // a() or b() therefore reaches the match, while resetting a pointer inside st leaves the
        // fixture's own card in place.
        st.A = A;
        st.B = B;
        st.Ahe1 = kOurHeroes;
        st.Bhe1 = kTheirHeroes;
        if (which != kWatched) {  // the watched match keeps no lists by position
            st.dswanmca = kOurHandles;
            // Position 1 gets card 3, 2 card 1, 3 card 5, 4 card 2 and 5 card 4. No position holds
            // the card of its own number, so mixing up the two ways of counting shows in the name.
            for (std::size_t p = 0; p < 5; ++p)
                st.dswanmc[p] = kTheirHandles[static_cast<std::size_t>(kTheirCardAt[p])];
        }
        replays = 0;
        st.replay = [this] { ++replays; };
        for (std::size_t i = 0; i < 5; ++i) {
            for (auto* c : {A[i].get(), B[i].get()}) {
                // Each table entry carries a pointer to a data member, so this loop reaches the
                // attributes without naming them. With 50 everywhere the two sides are level, and
                // a row needs to move only one or two values to tip a comparison.
                for (const auto& a : kAttributes) c->*a.member = 50;
                c->grzs.clear();
                c->dazhao.clear();
            }
            A[i]->namea = kOurHandles[i];
            B[i]->namea = kTheirHandles[i];
        }
        resetForms();
    }

    // k counts from 1 and must be 1 to 5; operator[] of std::array makes no range check. The same
    // holds for b().
    ZHK& a(int k) { return *A[static_cast<std::size_t>(k - 1)]; }
    ZHK& b(int k) { return *B[static_cast<std::size_t>(k - 1)]; }
    // Actor and target texts: ours by card (= position), theirs by position, theirs by card.
    static std::string our(int k) {
        return kOurHandles[static_cast<std::size_t>(k - 1)] + "使用的" +
               kOurHeroes[static_cast<std::size_t>(k - 1)];
    }
    // The handle comes from the card that plays the position, the hero from the position itself.
    // their(2) is Fyn使用的火鹰: card 1's handle with the second hero.
    static std::string their(int pos) {
        auto p = static_cast<std::size_t>(pos - 1);
        return kTheirHandles[static_cast<std::size_t>(kTheirCardAt[p])] + "使用的" +
               kTheirHeroes[p];
    }
    // Here handle and hero both use the card number, so theirCard(2) is Grell使用的火鹰. Compared with
    // their(2) only the handle differs, and that is how a row tells naming by card from naming by
    // position.
    static std::string theirCard(int j) {
        return kTheirHandles[static_cast<std::size_t>(j - 1)] + "使用的" +
               kTheirHeroes[static_cast<std::size_t>(j - 1)];
    }

    // Resolves one row in one variant: reset, setup, snapshot, script, event, then comparison of
    // the differences. The order matters, because the reset would wipe the setup and a snapshot
    // taken before the setup would count its changes as the event's.
    void check(const Case& c, Variant which) {
        SCOPED_TRACE(c.name + (which == kOnline    ? " (online)"
                               : which == kWatched ? " (watched)"
                                                   : ""));
        fresh(which);
        if (c.setup) c.setup();
        // Taken after the setup, so a row that starts with dshl at 3 and ends at 5 is measured as
        // a weight of 2.
        const MatchState before = st;
        EventNotes notes;
        // The notes live only for this call. The next row begins with fresh(), which replaces the
        // state and with it this pointer, before another event is resolved.
        st.notes = &notes;
        std::vector<double> script;
        std::vector<int> draws;
        // Splits the pairs in two: the script feeds the random source, the plain values are what
        // the notes must report back.
        for (auto [value, n] : c.draws) {
            script.push_back(drawing(value, n));
            draws.push_back(value);
        }
        rng().script(script);
        t5Fun(st, variantOf(which), c.kind, c.side, c.actor, c.target, c.place);

        // Equal lists prove the number of draws and their order. They prove the bounds as well as
        // far as a different bound would turn the scripted fraction into a different value.
        EXPECT_EQ(notes.draws, draws);
        // A branch that returns before making its later draws leaves part of the script behind and
        // is caught here.
        EXPECT_FALSE(rng().scripted()) << "draws left unused";
        EXPECT_EQ(st.Zjyc - before.Zjyc, c.want.exp);
        EXPECT_EQ(st.Zjjc - before.Zjjc, c.want.gold);
        EXPECT_EQ(st.sqwf - before.sqwf, c.want.ourMorale);
        EXPECT_EQ(st.sqdf - before.sqdf, c.want.theirMorale);
        EXPECT_EQ(st.dshl - before.dshl, c.want.dshl);
        std::string line = c.line;
        // Shared rows are written with the career words and translated for the watched match.
        // Neither new word contains an old one, so the order of the two replacements does not
        // matter. The watched match's own rows already carry its words and leave alsoIn at 0, so
        // they are compared as written.
        if (which == kWatched && c.alsoIn & kWatched)
            line = replaceAll(replaceAll(line, "我方", "天辉方"), "敌方", "夜魇方");
        EXPECT_EQ(st.zkuangStr, line);
        EXPECT_EQ(replays, 1);
        if (c.zrs >= 0) {
            EXPECT_EQ(st.Zrs, c.zrs);
        }
        if (c.chu >= 0) {
            EXPECT_EQ(st.chu, c.chu);
        }
        // The match-up score feeds the amounts in several rows, but resolving an event must not
        // change it.
        EXPECT_EQ(st.banpdf, before.banpdf);
    }
    // Career tables are repeated for the variants named in alsoIn, each time from a fresh state.
    // With another variant as the second argument only that one runs.
    void checkAll(const std::vector<Case>& cases, Variant which) {
        for (const Case& c : cases) {
            check(c, which);
            for (Variant other : {kOnline, kWatched})
                if (which == kCareer && (c.alsoIn & other)) check(c, other);
        }
    }
};

constexpr unsigned kBoth = kOnline | kWatched;
// All five changes must be zero. It serves silent events and also the kind 5 stalemate, which does
// write a line.
const Delta kNothing{};

// Kind 1 is settled in stages that show in the draws: r, one draw of 2 for protection, then one
// draw of 2 for each cover other than the target. The protection draw is made even when nobody can
// protect. The values of attacker and target decide only if neither protection nor a cover drawing
// 1 has settled the attempt.
TEST_F(Events, KillAttempt) {
    const std::string ourKill = "并成功将其击杀。";
    // Level values give the attacker the kill. With yp at 65 the defence stands 15 above the
    // attack and the attempt merely fails; at 80 it stands 30 above and the attacker is killed
    // back. A kill pays 1000 + r exp and 800 + r gold, so r 40 gives 1040 and 840. In the career
    // match r is added on a loss too: -1000 + 99 = -901 and -800 + 99 = -701. Either way 20 morale
    // changes sides.
    const std::vector<Case> cases = {
        {.name = "our kill",
         .kind = 1,
         .side = 2,
         .actor = 1,
         .target = 2,
         .place = 2,
         .draws = {{40, 99}, {2, 2}},
         .want = {.exp = 1040, .gold = 840, .ourMorale = 20, .theirMorale = -20, .dshl = 1},
         .line = "23分钟,在中路我方" + our(1) + "试图击杀敌方" + their(2) + ourKill,
         .alsoIn = kOnline},
        {.name = "side 0 is ours",
         .kind = 1,
         .side = 0,
         .actor = 1,
         .target = 2,
         .place = 2,
         .draws = {{40, 99}, {2, 2}},
         .want = {.exp = 1040, .gold = 840, .ourMorale = 20, .theirMorale = -20, .dshl = 1},
         .line = "23分钟,在中路我方" + our(1) + "试图击杀敌方" + their(2) + ourKill,
         .alsoIn = kOnline},
        {.name = "side 3 is ours",
         .kind = 1,
         .side = 3,
         .actor = 1,
         .target = 2,
         .place = 2,
         .draws = {{40, 99}, {2, 2}},
         .want = {.exp = 1040, .gold = 840, .ourMorale = 20, .theirMorale = -20, .dshl = 1},
         .line = "23分钟,在中路我方" + our(1) + "试图击杀敌方" + their(2) + ourKill,
         .alsoIn = kOnline},
        // the defence is that of the opponent's card 2, whoever plays position 2
        {.name = "attack at the defence minus 15 fails",
         .kind = 1,
         .side = 2,
         .actor = 1,
         .target = 2,
         .place = 2,
         .setup = [&] { b(2).yp = 65; },
         .draws = {{40, 99}, {2, 2}},
         .want = {.dshl = 1},
         .line = "23分钟,在中路我方" + our(1) + "试图击杀敌方" + their(2) + "但失败了。",
         .alsoIn = kOnline},
        {.name = "attack at the defence minus 30 is killed back, r 99 on a loss",
         .kind = 1,
         .side = 2,
         .actor = 1,
         .target = 2,
         .place = 2,
         .setup = [&] { b(2).yp = 80; },
         .draws = {{99, 99}, {2, 2}},
         .want = {.exp = -901, .gold = -701, .ourMorale = -20, .theirMorale = 20, .dshl = 1},
         .line =
             "23分钟,在中路我方" + our(1) + "试图击杀敌方" + their(2) + "但水平不如对方，被反杀。"},
        // the opponent's card 3 attacks; position 3 (card 5) would be killed back
        {.name = "their kill: card 3's values, position 3's name",
         .kind = 1,
         .side = 1,
         .actor = 3,
         .target = 4,
         .place = 1,
         .setup = [&] { b(5).js = 0; },
         .draws = {{30, 99}, {2, 2}},
         .want = {.exp = -970, .gold = -770, .ourMorale = -20, .theirMorale = 20, .dshl = 1},
         .line = "23分钟,在上路敌方" + their(3) + "试图击杀我方" + our(4) + ourKill},
        {.name = "protection names the highest-numbered guard",
         .kind = 1,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 3,
         .setup =
             [&] {
                 // The target has to hold the core role and another card the guard role, and the
                 // protection draw has to be 1. Cards 2 and 4 both qualify here and the line must
                 // name card 4. The rescue costs the attacker -200 + 20 = -180 exp, -100 + 20 =
                 // -80 gold and 10 morale.
                 b(1).grzs = "成为核心";
                 b(2).grzs = b(4).grzs = "保护核心";
             },
         .draws = {{20, 99}, {1, 2}},
         .want = {.exp = -180, .gold = -80, .ourMorale = -10, .theirMorale = 10, .dshl = 1},
         .line = "23分钟,在下路我方" + our(1) + "试图击杀敌方" + their(1) + "但" + theirCard(4) +
                 "的及时支援救下了他"},
        {.name = "protection draw 2: the duel decides",
         .kind = 1,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 3,
         .setup =
             [&] {
                 // The same cards as in the protected row, with only the second draw changed to 2.
                 // The rescue does not happen and the level duel pays 1000 + 20 and 800 + 20.
                 b(1).grzs = "成为核心";
                 b(2).grzs = b(4).grzs = "保护核心";
             },
         .draws = {{20, 99}, {2, 2}},
         .want = {.exp = 1020, .gold = 820, .ourMorale = 20, .theirMorale = -20, .dshl = 1},
         .line = "23分钟,在下路我方" + our(1) + "试图击杀敌方" + their(1) + ourKill},
        {.name = "a core without a guard is not protected",
         .kind = 1,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 3,
         .setup = [&] { b(1).grzs = "成为核心"; },
         .draws = {{20, 99}, {1, 2}},
         .want = {.exp = 1020, .gold = 820, .ourMorale = 20, .theirMorale = -20, .dshl = 1},
         .line = "23分钟,在下路我方" + our(1) + "试图击杀敌方" + their(1) + ourKill},
        {.name = "a guard of a target that is no core does nothing",
         .kind = 1,
         .side = 2,
         .actor = 1,
         .target = 2,
         .place = 3,
         .setup =
             [&] {
                 // Card 1 is the core, but the attack goes to card 2. The role is read from the
                 // target itself, so the guard stays out of it although the draw is 1.
                 b(1).grzs = "成为核心";
                 b(4).grzs = "保护核心";
             },
         .draws = {{20, 99}, {1, 2}},
         .want = {.exp = 1020, .gold = 820, .ourMorale = 20, .theirMorale = -20, .dshl = 1},
         .line = "23分钟,在下路我方" + our(1) + "试图击杀敌方" + their(2) + ourKill},
        {.name = "two covers drawing 2 both pay, then the duel",
         .kind = 1,
         .side = 1,
         .actor = 2,
         .target = 3,
         .place = 4,
         .setup = [&] { a(2).grzs = a(5).grzs = "后手掩护"; },
         .draws = {{10, 99}, {2, 2}, {2, 2}, {2, 2}},
         .want = {.exp = 2030, .gold = 830, .ourMorale = 20, .theirMorale = -20, .dshl = 1},
         .line = "23分钟,在天灾野区敌方" + their(2) + "试图击杀我方" + our(3) + ourKill},
        {.name = "a cover drawing 1 names the line; a later 2 keeps it",
         .kind = 1,
         .side = 2,
         .actor = 1,
         .target = 2,
         .place = 2,
         .setup = [&] { b(1).grzs = b(5).grzs = "后手掩护"; },
         .draws = {{5, 99}, {2, 2}, {1, 2}, {2, 2}},
         .want = {.exp = -2990, .gold = -1590, .ourMorale = -40, .theirMorale = 40, .dshl = 1},
         .line = "23分钟,在中路我方" + our(1) + "试图击杀敌方" + their(2) + "但" + theirCard(1) +
                 "及时支援反杀了对方。"},
        {.name = "the last cover drawing 1 names the line",
         .kind = 1,
         .side = 2,
         .actor = 1,
         .target = 2,
         .place = 2,
         .setup = [&] { b(1).grzs = b(5).grzs = "后手掩护"; },
         .draws = {{5, 99}, {2, 2}, {1, 2}, {1, 2}},
         .want = {.exp = -2990, .gold = -1590, .ourMorale = -40, .theirMorale = 40, .dshl = 1},
         .line = "23分钟,在中路我方" + our(1) + "试图击杀敌方" + their(2) + "但" + theirCard(5) +
                 "及时支援反杀了对方。"},
        {.name = "a target that is itself the cover does not cover",
         .kind = 1,
         .side = 2,
         .actor = 1,
         .target = 3,
         .place = 2,
         .setup = [&] { b(3).grzs = "后手掩护"; },
         .draws = {{40, 99}, {2, 2}},
         .want = {.exp = 1040, .gold = 840, .ourMorale = 20, .theirMorale = -20, .dshl = 1},
         .line = "23分钟,在中路我方" + our(1) + "试图击杀敌方" + their(3) + ourKill},
        {.name = "protection and a cover drawing 2 both pay",
         .kind = 1,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 2,
         .setup =
             [&] {
                 b(1).grzs = "成为核心";
                 b(3).grzs = "保护核心";
                 // Two payments add up here. The rescue gives -200 + 20 = -180 exp and -100 + 20 =
                 // -80 gold, the cover -1500 + 20 = -1480 and -800 + 20 = -780, together -1660 and
                 // -860. Morale falls by 10 and 20. The rescue still names the line, and no duel
                 // follows.
                 b(5).grzs = "后手掩护";
             },
         .draws = {{20, 99}, {1, 2}, {2, 2}},
         .want = {.exp = -1660, .gold = -860, .ourMorale = -30, .theirMorale = 30, .dshl = 1},
         .line = "23分钟,在中路我方" + our(1) + "试图击杀敌方" + their(1) + "但" + theirCard(3) +
                 "的及时支援救下了他"},
    };
    // Each cover pays its side 1500 + r exp, 800 + r gold and 20 morale whether it draws 1 or 2; a
    // 1 also takes the place of the duel. With r 10, two covers of ours drawing 2 bring 3020 exp,
    // and the duel they did not prevent takes 990, which leaves 2030. With r 5 and a 1 among the
    // draws the result is 2 x (-1500 + 5) = -2990.
    checkAll(cases, kCareer);
}

// Kinds 3, 4 and 6 each need a role on the acting side: 先手击杀, 团战 and 推进. If nobody holds it, r is
// still drawn but no line is written and the weight stays 0. The rows that test this give a card
// one of the other roles, so they fail if any role at all is accepted.
TEST_F(Events, WardInitiationTeamFightPushAndQuiet) {
    // Call it from a setup, after the 50s are in place. It lowers the defenders so that their bar
    // is not a whole number: 603 / 5 = 120.6, less 5 is 115.6. The fighter counts js + tdhz + ldl,
    // so js alone moves it between 115 and 116.
    auto fightersSide603 = [&] {
        for (int j = 1; j <= 5; ++j) b(j).yp = b(j).tdhz = b(j).ldl = 40;
        b(3).yp = 43;  // 4 x 120 + 123 = 603: the bar is 115.6
        // The fighter is card 2 while the rows pass actor 1, so the line must name the holder of
        // the role and not the drawn actor.
        a(2).grzs = "团战";
        a(2).tdhz = a(2).ldl = 50;
    };
    // A ward moves 500 gold and nothing else; its r of 50 is drawn but not paid. An initiation
    // that kills pays like a kill, 1000 + r and 800 + r. A push held by the defenders costs the
    // attackers 200 from both leads with r added, so r 15 gives -185.
    const std::vector<Case> cases = {
        {.name = "our ward",
         .kind = 2,
         .side = 2,
         .actor = 2,
         .target = 1,
         .place = 4,
         .draws = {{50, 99}},
         .want = {.gold = 500, .dshl = 1},
         .line = "23分钟,我方" + our(2) + "在天灾野区放置了保护眼.获得了更好的视野。",
         .alsoIn = kBoth},
        {.name = "their ward",
         .kind = 2,
         .side = 1,
         .actor = 5,
         .target = 1,
         .place = 1,
         .draws = {{50, 99}},
         .want = {.gold = -500, .dshl = 1},
         .line = "23分钟,敌方" + their(5) + "在上路放置了保护眼.获得了更好的视野。",
         .alsoIn = kOnline},

        {.name = "no initiator",
         .kind = 3,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup = [&] { a(1).grzs = "团战"; },
         .draws = {{50, 99}},
         .want = kNothing,
         .line = "",
         .alsoIn = kBoth},
        // the highest initiator acts, with its own values, not the actor's
        {.name = "initiator kills",
         .kind = 3,
         .side = 2,
         .actor = 1,
         .target = 2,
         .place = 2,
         .setup =
             [&] {
                 a(2).grzs = a(4).grzs = "先手击杀";
                 // The drawn actor is made as weak as possible. If its values were used in place
                 // of card 4's, the attempt could not end in this kill.
                 a(1).js = a(1).lh = a(1).ss = 0;
             },
         .draws = {{60, 99}},
         .want = {.exp = 1060, .gold = 860, .ourMorale = 20, .theirMorale = -20, .dshl = 1},
         .line =
             "23分钟,在中路我方" + our(4) + "企图先手控制敌方" + theirCard(2) + ",并成功将其击杀"},
        {.name = "initiator at the target value minus 20 misses",
         .kind = 3,
         .side = 2,
         .actor = 1,
         .target = 2,
         .place = 2,
         .setup =
             [&] {
                 a(4).grzs = "先手击杀";
                 // The target now stands 20 above the initiator. That is a miss: no lead and no
                 // morale moves, yet the event has a line and weighs 1.
                 b(2).yp = 70;
             },
         .draws = {{60, 99}},
         .want = {.dshl = 1},
         .line = "23分钟,在中路我方" + our(4) + "企图先手控制敌方" + theirCard(2) +
                 "，但因为操作失误，失去了击杀的机会。"},
        {.name = "their initiator at the target value minus 50 is killed back",
         .kind = 3,
         .side = 1,
         .actor = 1,
         .target = 2,
         .place = 3,
         .setup =
             [&] {
                 b(5).grzs = "先手击杀";
                 // A gap of 50 turns the attempt against their initiator, so our side gains 1000 +
                 // 45 and 800 + 45. Being killed back here shifts 30 morale, where kind 1 shifts
                 // 20.
                 a(2).yp = 100;
             },
         .draws = {{45, 99}},
         .want = {.exp = 1045, .gold = 845, .ourMorale = 30, .theirMorale = -30, .dshl = 1},
         .line = "23分钟,在下路敌方" + theirCard(5) + "企图先手控制我方" + our(2) +
                 "，但因为严重的走位失误，被反杀。"},

        {.name = "no fighter",
         .kind = 4,
         .side = 1,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup = [&] { b(1).grzs = "推进"; },
         .draws = {{50, 99}},
         .want = kNothing,
         .line = "",
         .alsoIn = kBoth},
        {.name = "fighter 116 passes 603 / 5 - 5",
         .kind = 4,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 2,
         .setup =
             [&] {
                 fightersSide603();
                 // 16 + 50 + 50 = 116 is just above the bar of 115.6, so the fight is won: 3000 +
                 // 7 exp, 1500 + 7 gold and 40 morale.
                 a(2).js = 16;
             },
         .draws = {{7, 99}},
         .want = {.exp = 3007, .gold = 1507, .ourMorale = 40, .theirMorale = -40, .dshl = 1},
         .line = "23分钟,在中路我方" + our(2) + "率先吹响团战的号角，敌方仓促接团，被击杀三人。"},
        {.name = "fighter 115 falls short",
         .kind = 4,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 2,
         .setup =
             [&] {
                 fightersSide603();
                 // 115 is just below 115.6. The lost fight gives -3000 + 7 = -2993 exp and -1500 +
                 // 7 = -1493 gold, but costs only 20 morale, half of what a win brings.
                 a(2).js = 15;
             },
         .draws = {{7, 99}},
         .want = {.exp = -2993, .gold = -1493, .ourMorale = -20, .theirMorale = 20, .dshl = 1},
         .line =
             "23分钟,在中路我方" + our(2) + "率先吹响团战的号角，但终于实力有差距，反被击败两人。"},
        {.name = "their fighter falls short: 40 to us",
         .kind = 4,
         .side = 1,
         .actor = 1,
         .target = 1,
         .place = 2,
         .setup =
             [&] {
                 b(3).grzs = "团战";
                 // Their fighter comes to 0 + 50 + 50 = 100. Our five cards of 150 make 750, and
                 // 750 / 5 - 5 = 145, so the fight fails. Our morale rises by 40 here, while our
                 // own failed fight in the row above costs 20.
                 b(3).js = 0;
             },
         .draws = {{9, 99}},
         .want = {.exp = 3009, .gold = 1509, .ourMorale = 40, .theirMorale = -40, .dshl = 1},
         .line = "23分钟,在中路敌方" + theirCard(3) +
                 "率先吹响团战的号角，但终于实力有差距，反被击败两人。"},

        {.name = "no pusher",
         .kind = 6,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup = [&] { a(1).grzs = "先手击杀"; },
         .draws = {{50, 99}},
         .want = kNothing,
         .line = "",
         .alsoIn = kBoth},
        {.name = "a held push at place 4 writes the top lane",
         .kind = 6,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 4,
         .setup = [&] { a(5).grzs = "推进"; },
         .draws = {{15, 99}},
         .want = {.exp = -185, .gold = -185, .ourMorale = -20, .theirMorale = 20, .dshl = 1},
         .line = "23分钟,在上路我方" + our(5) + "组织队友推塔，敌方成功应战，击退对手的进攻。"},
        {.name = "a won push at place 5 writes the bottom lane",
         .kind = 6,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 5,
         .setup =
             [&] {
                 a(5).grzs = "推进";
                 // Card 5 does the pushing, yet one point of jg on card 1 turns a held push into a
                 // won one. So the comparison reaches beyond the pusher, and level sides mean the
                 // push is held. The win pays 200 + 15 exp and 1200 + 15 gold. Places 4 and 5 are
                 // written as the top and bottom lanes.
                 a(1).jg = 51;
             },
         .draws = {{15, 99}},
         .want = {.exp = 215, .gold = 1215, .ourMorale = 20, .theirMorale = -20, .dshl = 1},
         .line =
             "23分钟,在下路我方" + our(5) + "组织队友推塔，敌方被迫接团，实力差距最后放弃守塔。",
         .alsoIn = kOnline},
        {.name = "their push held",
         .kind = 6,
         .side = 1,
         .actor = 1,
         .target = 1,
         .place = 2,
         .setup = [&] { b(4).grzs = "推进"; },
         .draws = {{25, 99}},
         .want = {.exp = 225, .gold = 225, .ourMorale = 20, .theirMorale = -20, .dshl = 1},
         .line =
             "23分钟,在中路敌方" + theirCard(4) + "组织队友推塔，我方成功应战，击退对手的进攻。"},

        {.name = "quiet moment",
         .kind = 7,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 1,
         .draws = {{50, 99}},
         .want = kNothing,
         .line = "",
         .alsoIn = kBoth},
    };
    checkAll(cases, kCareer);
}

// A real attempt draws r and then one number of 3; a stalemate draws r alone. An attempt sets Zrs
// whether it succeeds or is spotted, and a stalemate leaves it at 0.
TEST_F(Events, BossAttempts) {
    auto watchful = [&] {
        // Being spotted takes two things at once: a higher total on the other side, here 5 x 60 =
        // 300 against 250, and a 3 on the second draw.
        for (int j = 1; j <= 5; ++j) b(j).yp = 60;  // 300 > our 250 imagination
    };
    // Success pays 1200 + r exp and 500 + r gold, so r 30 gives 1230 and 530. The first row draws
    // a 3 with both totals at 250 and still succeeds, so level totals do not spot the attempt. A
    // spotted attempt moves 20 morale and no lead. A stalemate writes its line without a minute
    // and weighs 0.
    const std::vector<Case> cases = {
        {.name = "taken",
         .kind = 5,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 1,
         .draws = {{30, 99}, {3, 3}},
         .want = {.exp = 1230, .gold = 530, .ourMorale = 20, .theirMorale = -20, .dshl = 1},
         .line = "23分钟,我方打肉山，成功击杀肉山。",
         .alsoIn = kBoth,
         .zrs = 1},
        {.name = "spotted",
         .kind = 5,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup = watchful,
         .draws = {{30, 99}, {3, 3}},
         .want = {.ourMorale = -20, .theirMorale = 20, .dshl = 1},
         .line = "23分钟,我方打肉山，被发现，打肉山失败。",
         .alsoIn = kBoth,
         .zrs = 1},
        {.name = "spotting needs the third draw",
         .kind = 5,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup = watchful,
         .draws = {{30, 99}, {2, 3}},
         .want = {.exp = 1230, .gold = 530, .ourMorale = 20, .theirMorale = -20, .dshl = 1},
         .line = "23分钟,我方打肉山，成功击杀肉山。",
         .alsoIn = kBoth,
         .zrs = 1},
        {.name = "their attempt",
         .kind = 5,
         .side = 1,
         .actor = 1,
         .target = 1,
         .place = 1,
         .draws = {{30, 99}, {1, 3}},
         .want = {.exp = -1170, .gold = -470, .ourMorale = -20, .theirMorale = 20, .dshl = 1},
         .line = "23分钟,敌方打肉山，成功击杀肉山。",
         .alsoIn = kWatched,
         .zrs = 1},
        {.name = "the flag set: a stalemate clears it",
         .kind = 5,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup = [&] { st.Zrs = 1; },
         .draws = {{30, 99}},
         .want = kNothing,
         .line = "双方的局面僵持着，谁也不敢不感越雷池一步。",
         .alsoIn = kBoth,
         .zrs = 0},
        {.name = "minute 10: a stalemate",
         .kind = 5,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup = [&] { st.Zzdhh = 10; },
         .draws = {{30, 99}},
         .want = kNothing,
         .line = "双方的局面僵持着，谁也不敢不感越雷池一步。",
         .alsoIn = kBoth,
         .zrs = 0},
    };
    checkAll(cases, kCareer);
}

// Checks that the flag carries over from one event to the next, which single rows cannot show. The
// draws are left to the random source because neither the weight nor the flag depends on how an
// attempt ends.
TEST_F(Events, BossEventsAlternate) {
    fresh(kCareer);
    const MatchVariant v = variantOf(kCareer);
    std::vector<int> weights, flags;
    for (int i = 0; i < 3; ++i) {
        const int before = st.dshl;
        // The state is not reset inside the loop. The first call makes an attempt and sets the
        // flag, the second finds it set, ends in a stalemate and clears it, and the third may
        // attempt again.
        t5Fun(st, v, 5, 2, 1, 1, 1);
        weights.push_back(st.dshl - before);
        flags.push_back(st.Zrs);
    }
    EXPECT_EQ(weights, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(flags, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(replays, 3);
}

// Kind 8 looks up the move on the actor's card. The line opens with the minute and the acting
// side's word, and the move's own phrase follows, which is why one line reads 敌方我方: the phrase
// itself starts with the other side.
TEST_F(Events, SpecialMoves) {
    using namespace moves;
    // Each move has its own amounts for exp and gold, and r is added whichever side acts: 刷钱 with
    // r 33 gives 533 and 1533, 暴走 by them with r 60 gives -1600 + 60 and -1700 + 60. A move
    // without a row, or an empty one, adds r alone to our leads even on their turn, ends the line
    // after the side word and still weighs 1.
    const std::vector<Case> cases = {
        {.name = "刷钱 by us",
         .kind = 8,
         .side = 2,
         .actor = 1,
         .target = 2,
         .place = 3,
         .setup = [&] { a(1).dazhao = "刷钱"; },
         .draws = {{33, 99}},
         .want = {.exp = 533, .gold = 1533, .dshl = 1},
         .line = "23分钟,我方" + our(1) + "补刀做的非常完美,压制了他的对手" + their(2),
         .alsoIn = kOnline},
        {.name = "暴走 by them: the card's move",
         .kind = 8,
         .side = 1,
         .actor = 2,
         .target = 1,
         .place = 1,
         .setup =
             [&] {
                 b(2).dazhao = "暴走";
                 // Actor 2 is named as position 2, where card 1 plays, but the move must come from
                 // card 2. Reading the move by position would pay the 刷钱 amounts and fail.
                 b(1).dazhao = "刷钱";  // plays position 2
             },
         .draws = {{60, 99}},
         .want = {.exp = -1540, .gold = -1640, .dshl = 1},
         .line = "23分钟,敌方" + their(2) + "完成了一次暴走，对面5人全被其击杀。"},
        {.name = "三杀 at place 1",
         .kind = 8,
         .side = 2,
         .actor = 3,
         .target = 1,
         .place = 1,
         .setup = [&] { a(3).dazhao = "三杀"; },
         .draws = {{1, 99}},
         .want = {.exp = 1501, .gold = 1501, .dshl = 1},
         .line = "23分钟,我方" + our(3) + "在上路,在队友的帮助下以一敌三,将三人击杀",
         .alsoIn = kOnline},
        {.name = "游走 at place 5",
         .kind = 8,
         .side = 2,
         .actor = 1,
         .target = 5,
         .place = 5,
         .setup = [&] { a(1).dazhao = "游走"; },
         .draws = {{2, 99}},
         .want = {.exp = 502, .gold = 502, .dshl = 1},
         .line = "23分钟,我方" + our(1) + "游走至近卫野区,毫无防备的" + their(5) + "被击杀。",
         .alsoIn = kOnline},
        {.name = "反杀 by them",
         .kind = 8,
         .side = 1,
         .actor = 4,
         .target = 2,
         .place = 3,
         .setup = [&] { b(4).dazhao = "反杀"; },
         .draws = {{50, 99}},
         .want = {.exp = -250, .gold = -250, .dshl = 1},
         .line = "23分钟,敌方我方" + our(2) + "在下路,企图击杀敌方" + their(4) + "反被击杀。"},
        {.name = "card 11 first at minute 25",
         .kind = 8,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup =
             [&] {
                 a(1).dazhao = kPhraseCard11;
                 // With chu still 0 the minute picks the sentence: 25 gives the early one, 31 in
                 // the next row the late one. Either use sets chu to 1.
                 st.Zzdhh = 25;
             },
         .draws = {{10, 99}},
         .want = {.exp = 2010, .gold = 2010, .dshl = 1},
         .line = "25分钟,我方"s + std::string(kReportCard11Early),
         .alsoIn = kBoth,
         .zrs = -1,
         .chu = 1},
        {.name = "card 11 first at minute 31",
         .kind = 8,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup =
             [&] {
                 a(1).dazhao = kPhraseCard11;
                 st.Zzdhh = 31;
             },
         .draws = {{10, 99}},
         .want = {.exp = 2010, .gold = 2010, .dshl = 1},
         .line = "31分钟,我方"s + std::string(kReportCard11Late),
         .alsoIn = kBoth,
         .zrs = -1,
         .chu = 1},
        {.name = "card 11 again",
         .kind = 8,
         .side = 1,
         .actor = 3,
         .target = 1,
         .place = 1,
         .setup =
             [&] {
                 b(3).dazhao = kPhraseCard11;
                 st.Zzdhh = 25;
                 // With chu already 1 the third sentence is used, although minute 25 would pick
                 // the early one on a first use. The amounts stay at 2000 and the flag stays at 1.
                 st.chu = 1;
             },
         .draws = {{10, 99}},
         .want = {.exp = -1990, .gold = -1990, .dshl = 1},
         .line = "25分钟,敌方"s + std::string(kReportCard11Again),
         .alsoIn = kWatched,
         .zrs = -1,
         .chu = 1},
        {.name = "card 128 ours",
         .kind = 8,
         .side = 2,
         .actor = 2,
         .target = 1,
         .place = 1,
         .setup = [&] { a(2).dazhao = kPhraseCard128; },
         .draws = {{99, 99}},
         .want = {.exp = 8099, .gold = 8099, .dshl = 1},
         .line = "23分钟,我方"s + std::string(kReportCard128),
         .alsoIn = kBoth},
        {.name = "card 128 theirs",
         .kind = 8,
         .side = 1,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup = [&] { b(1).dazhao = kPhraseCard128; },
         .draws = {{99, 99}},
         .want = {.exp = -7901, .gold = -7901, .dshl = 1},
         .line = "23分钟,敌方"s + std::string(kReportCard128),
         .alsoIn = kWatched},
        {.name = "控制 has no row",
         .kind = 8,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup = [&] { a(1).dazhao = "控制"; },
         .draws = {{70, 99}},
         .want = {.exp = 70, .gold = 70, .dshl = 1},
         .line = "23分钟,我方",
         .alsoIn = kBoth},
        {.name = "the phrase of card 129 has no row",
         .kind = 8,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup = [&] { a(1).dazhao = kPhraseCard129; },
         .draws = {{70, 99}},
         .want = {.exp = 70, .gold = 70, .dshl = 1},
         .line = "23分钟,我方",
         .alsoIn = kBoth},
        {.name = "their empty move",
         .kind = 8,
         .side = 1,
         .actor = 1,
         .target = 1,
         .place = 1,
         .draws = {{70, 99}},
         .want = {.exp = 70, .gold = 70, .dshl = 1},
         .line = "23分钟,敌方",
         .alsoIn = kWatched},
    };
    checkAll(cases, kCareer);
}

// Kind 9 reports the form of one of our players. The card's handle is looked up in the squad list,
// and the slot found there selects the form text. These lines carry no minute.
TEST_F(Events, FormCheck) {
    const std::string good = "今天状态非常不错，看上去喜气洋洋的，比赛打得很好。";
    const std::string great = "今天状态简直是超赞，兴奋极了。一直不停的指挥着队友。";
    const std::string sulky = "今天在故意送人头，这家伙根本不想在你队伍呆着了。";
    const std::string leaving = "今天状态差劲极了，他根本就没心思在比赛上。";
    const std::string ordinary = "的状态只能算是正常发挥，没什么特殊表现。";
    // card 1 is slot 2's player, card 3 slot 1's, card 5 no squad player
    auto form = [](int slot, std::string text) { return [=] { index::dyzt[slot] = text; }; };
    // Added to r are 100 for 兴奋, 300 for 充满战意, -100 for 沮丧 and -3500 for both 愤怒 and 要求离队; any
    // other text adds nothing, so r 40 gives 40. The form helper above captures its arguments by
    // copy, because check() runs the returned function long after the helper has returned.
    const std::vector<Case> cases = {
        {.name = "the start form adds r alone",
         .kind = 9,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 1,
         .draws = {{40, 99}},
         .want = {.exp = 40, .gold = 40, .dshl = 1},
         .line = "我方" + our(1) + ordinary,
         .alsoIn = kBoth},
        {.name = "兴奋",
         .kind = 9,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup = form(2, "兴奋"),
         .draws = {{40, 99}},
         .want = {.exp = 140, .gold = 140, .dshl = 1},
         .line = "我方" + our(1) + good,
         .alsoIn = kBoth},
        {.name = "充满战意",
         .kind = 9,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup = form(2, "充满战意"),
         .draws = {{40, 99}},
         .want = {.exp = 340, .gold = 340, .dshl = 1},
         .line = "我方" + our(1) + great,
         .alsoIn = kBoth},
        {.name = "沮丧",
         .kind = 9,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup = form(2, "沮丧"),
         .draws = {{40, 99}},
         .want = {.exp = -60, .gold = -60, .dshl = 1},
         .line = "我方" + our(1) + sulky,
         .alsoIn = kBoth},
        {.name = "愤怒 with r 99",
         .kind = 9,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup = form(2, "愤怒"),
         .draws = {{99, 99}},
         .want = {.exp = -3401, .gold = -3401, .dshl = 1},
         .line = "我方" + our(1) + leaving,
         .alsoIn = kBoth},
        {.name = "the slot is found by the handle",
         .kind = 9,
         .side = 2,
         .actor = 3,
         .target = 1,
         .place = 1,
         .setup = form(1, "要求离队"),
         .draws = {{40, 99}},
         .want = {.exp = -3460, .gold = -3460, .dshl = 1},
         .line = "我方" + our(3) + leaving,
         .alsoIn = kBoth},
        {.name = "near forms are ordinary: 加倍努力",
         .kind = 9,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup = form(2, "加倍努力"),
         .draws = {{40, 99}},
         .want = {.exp = 40, .gold = 40, .dshl = 1},
         .line = "我方" + our(1) + ordinary,
         .alsoIn = kBoth},
        {.name = "near forms are ordinary: 洋洋自得",
         .kind = 9,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup = form(2, "洋洋自得"),
         .draws = {{40, 99}},
         .want = {.exp = 40, .gold = 40, .dshl = 1},
         .line = "我方" + our(1) + ordinary,
         .alsoIn = kBoth},
        {.name = "a player outside the squad is ordinary",
         .kind = 9,
         .side = 2,
         .actor = 5,
         .target = 1,
         .place = 1,
         .setup =
             [&] {
                 // Every slot is angry, so any slot chosen by mistake would give -3500 + 40. A
                 // result of 40 shows that no slot was used for a player outside the squad.
                 for (int s = 1; s <= 5; ++s) index::dyzt[s] = "愤怒";
             },
         .draws = {{40, 99}},
         .want = {.exp = 40, .gold = 40, .dshl = 1},
         .line = "我方" + our(5) + ordinary,
         .alsoIn = kBoth},
        {.name = "their turn: no line, weight 1",
         .kind = 9,
         .side = 1,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup = form(2, "愤怒"),
         .draws = {{40, 99}},
         .want = {.dshl = 1},
         .line = "",
         .alsoIn = kBoth},
    };
    // On their turn the angry player in slot 2 has no effect and no line appears, yet the event
    // weighs 1. That sets kind 9 apart from the other silent events, which weigh 0.
    checkAll(cases, kCareer);
}

// In kinds 10 to 14 and 17 to 19 the rows show the acting side losing: an event by them raises our
// leads, one by us lowers them. Kind 20 goes the other way, with a gain of 820 when we act. Kinds
// 15 and 16 move no lead.
TEST_F(Events, FlavourEvents) {
    // Here r follows the sign of the result, so a loss of 300 with r 20 is -320. The match-up
    // score adds 200 per point on top, whoever acts: with -2 a gain of 320 becomes -80, and with 1
    // a loss of 320 becomes -120. The weight is 1 for kinds 10 to 15 and 2 from kind 16 on.
    const std::vector<Case> cases = {
        {.name = "10 by them",
         .kind = 10,
         .side = 1,
         .actor = 2,
         .target = 3,
         .place = 2,
         .draws = {{20, 99}},
         .want = {.exp = 320, .gold = 320, .dshl = 1},
         .line = "23分钟,中路" + their(2) +
                 "试图与对手交锋，却被我方的三人联合包夹，送掉了人头，这多亏了" + our(3) +
                 "视野做的好。",
         .alsoIn = kOnline},
        {.name = "10 by them with banpdf -2",
         .kind = 10,
         .side = 1,
         .actor = 2,
         .target = 3,
         .place = 2,
         .setup = [&] { st.banpdf = -2; },
         .draws = {{20, 99}},
         .want = {.exp = -80, .gold = -80, .dshl = 1},
         .line = "23分钟,中路" + their(2) +
                 "试图与对手交锋，却被我方的三人联合包夹，送掉了人头，这多亏了" + our(3) +
                 "视野做的好。",
         .alsoIn = kOnline},
        {.name = "10 by us with banpdf 1",
         .kind = 10,
         .side = 2,
         .actor = 3,
         .target = 2,
         .place = 2,
         .setup = [&] { st.banpdf = 1; },
         .draws = {{20, 99}},
         .want = {.exp = -120, .gold = -120, .dshl = 1},
         .line = "23分钟,中路" + our(3) +
                 "试图与对手交锋，却被敌方的三人联合包夹，送掉了人头，这多亏了" + their(2) +
                 "视野做的好。",
         .alsoIn = kOnline},
        {.name = "11 by us",
         .kind = 11,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 1,
         .draws = {{20, 99}},
         .want = {.exp = -520, .gold = -520, .dshl = 1},
         .line = "23分钟,敌方状态不是很好，选择了打肉山来逆转形势。利用对面失误，在上路我方" +
                 our(1) + "等进行一次小规模团战，并且成功完成双杀。"},
        {.name = "12 by them",
         .kind = 12,
         .side = 1,
         .actor = 4,
         .target = 1,
         .place = 1,
         .draws = {{20, 99}},
         .want = {.exp = 320, .gold = 320, .dshl = 1},
         .line = "23分钟,我方越塔强杀了敌方" + their(4) + "，可惜由于抗塔次数太多，被防御塔击杀。",
         .alsoIn = kOnline},
        {.name = "13 by us",
         .kind = 13,
         .side = 2,
         .actor = 1,
         .target = 2,
         .place = 1,
         .draws = {{20, 99}},
         .want = {.exp = -320, .gold = -320, .dshl = 1},
         .line = "23分钟,在野区敌方的" + their(2) + "偷袭打野英雄，并击杀对方的小鸡。",
         .alsoIn = kOnline},
        {.name = "14 by them",
         .kind = 14,
         .side = 1,
         .actor = 1,
         .target = 5,
         .place = 1,
         .draws = {{20, 99}},
         .want = {.exp = 320, .gold = 320, .dshl = 1},
         .line = "23分钟,我方的" + our(5) + "与队友配合依靠视野优势和传送，成功击杀对方的" +
                 their(1) + "，拉大了双方的经济差与装备差。",
         .alsoIn = kOnline},
        {.name = "15",
         .kind = 15,
         .side = 2,
         .actor = 3,
         .target = 1,
         .place = 1,
         .draws = {{20, 99}},
         .want = {.dshl = 1},
         .line = "23分钟,双方在各路都比较谨慎。选手席上的" + our(3) + "显得尤为紧张。",
         .alsoIn = kOnline},
        {.name = "16",
         .kind = 16,
         .side = 1,
         .actor = 2,
         .target = 4,
         .place = 3,
         .draws = {{20, 99}},
         .want = {.dshl = 2},
         .line = "23分钟,下路再次爆发血拼，我方的" + our(4) + "配合队友击杀掉了对方的" + their(2) +
                 "，此时敌方的" + their(2) +
                 "传送过来，与对方展开厮杀。帽子戏法再次上演，结果我方" + our(4) +
                 "白白送了一个人头。",
         .alsoIn = kOnline},
        {.name = "17 by us",
         .kind = 17,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 4,
         .draws = {{20, 99}},
         .want = {.exp = -520, .gold = -520, .dshl = 2},
         .line =
             "23分钟,天灾野区爆发血拼，敌方的" + their(1) +
             "以一人之力对抗我方的两个英雄。果然装备起来了就是不一样，在敌方熟练的手法与狂暴的技能"
             "下，抢了双人头扬长而去。",
         .alsoIn = kOnline},
        {.name = "18 by them",
         .kind = 18,
         .side = 1,
         .actor = 3,
         .target = 2,
         .place = 5,
         .draws = {{20, 99}},
         .want = {.exp = 320, .gold = 320, .dshl = 2},
         .line = "23分钟,我方的" + our(2) + "在近卫野区收线，对方的" + their(3) +
                 "传送过来想收割人头。落地后一套技能甩出，不料被对方" + our(2) +
                 "跳刀躲开。CD没到的敌方只能眼看着自己的屏幕变成灰白色。",
         .alsoIn = kOnline},
        {.name = "19 by us",
         .kind = 19,
         .side = 2,
         .actor = 1,
         .target = 3,
         .place = 1,
         .draws = {{20, 99}},
         .want = {.exp = -2020, .gold = -2020, .dshl = 2},
         .line =
             "23分钟,野区处爆发激烈团战，敌方的" + their(3) +
             "配合队友的大招击杀掉两名我方的队员，随后拿下了防御塔。此时我方救援及时并且发起了一波"
             "反扑，可惜为时已晚，最终以团灭的方式结束。",
         .alsoIn = kOnline},
        {.name = "20 by us",
         .kind = 20,
         .side = 2,
         .actor = 2,
         .target = 1,
         .place = 1,
         .draws = {{20, 99}},
         .want = {.exp = 820, .gold = 820, .dshl = 2},
         .line =
             "23分钟,上路的敌方利用强杀对方" + our(2) +
             "带来的优势条件进行拆塔，此时我方支援让敌方吃了大亏。不光塔没推下来，自己家的塔也送人"
             "了，这波真亏了。",
         .alsoIn = kOnline},
        {.name = "20 by them",
         .kind = 20,
         .side = 1,
         .actor = 2,
         .target = 1,
         .place = 1,
         .draws = {{20, 99}},
         .want = {.exp = -820, .gold = -820, .dshl = 2},
         .line =
             "23分钟,上路的我方利用强杀对方" + their(2) +
             "带来的优势条件进行拆塔，此时敌方支援让我方吃了大亏。不光塔没推下来，自己家的塔也送人"
             "了，这波真亏了。",
         .alsoIn = kOnline},
    };
    // No row here names the watched match, which plays nothing above kind 9. The kind 11 row also
    // leaves out the online match, where the same event weighs 2.
    checkAll(cases, kCareer);
}

TEST_F(Events, FlavourEventsWaitForTheirMinute) {
    for (int kind = 10; kind <= 20; ++kind) {
        // Kinds 16 to 19 wait for minute 20, the others, kind 20 among them, for minute 10.
        const int threshold = kind >= 16 && kind <= 19 ? 20 : 10;
        for (int minute : {threshold, threshold + 1}) {
            SCOPED_TRACE(std::to_string(kind) + " at " + std::to_string(minute));
            fresh(kCareer);
            st.Zzdhh = minute;
            t5Fun(st, variantOf(kCareer), kind, 1, 1, 1, 1);
            // The limit itself is still too early: kind 10 is silent at minute 10 and plays at
            // minute 11. Testing both minutes pins down the strict comparison.
            const bool plays = minute > threshold;
            EXPECT_EQ(st.zkuangStr.empty(), !plays);
            EXPECT_EQ(st.dshl > 0, plays);
            // The lead is checked only for the silent case, since kinds 15 and 16 write a line
            // without moving it.
            if (!plays) {
                EXPECT_EQ(st.Zjyc, 0);
            }
            EXPECT_EQ(replays, 1);
        }
    }
}

// Online r takes the sign of the result in most events, and the match-up score b adds 200 per
// point to both leads whoever acts. Only our cards carry roles in the rows where the other side
// finds no initiator, fighter or pusher, so those rows also show that our roles do not serve their
// turn.
TEST_F(Events, OnlineVariant) {
    const std::string kill = "并成功将其击杀。";
    // Their kill with r 50 and b 2 works out as -1000 - 50 + 400 = -650 exp and -800 - 50 + 400 =
    // -450 gold. With b 0 and r 99 it is -1099 and -899, where the career match would add r back.
    const std::vector<Case> cases = {
        {.name = "b 0, r 99: their kill costs -1099/-899",
         .kind = 1,
         .side = 1,
         .actor = 3,
         .target = 4,
         .place = 1,
         .draws = {{99, 99}, {2, 2}},
         .want = {.exp = -1099, .gold = -899, .ourMorale = -20, .theirMorale = 20, .dshl = 1},
         .line = "23分钟,在上路敌方" + their(3) + "试图击杀我方" + our(4) + kill},
        {.name = "b 2, r 50: their kill costs -650/-450",
         .kind = 1,
         .side = 1,
         .actor = 3,
         .target = 4,
         .place = 1,
         .setup = [&] { st.banpdf = 2; },
         .draws = {{50, 99}, {2, 2}},
         .want = {.exp = -650, .gold = -450, .ourMorale = -20, .theirMorale = 20, .dshl = 1},
         .line = "23分钟,在上路敌方" + their(3) + "试图击杀我方" + our(4) + kill},
        {.name = "b -2: protecting our core still lowers both leads",
         .kind = 1,
         .side = 1,
         .actor = 1,
         .target = 2,
         .place = 2,
         .setup =
             [&] {
                 // The rescue itself favours us, 200 + 30 exp and 100 + 30 gold, but b -2 takes
                 // 400 from each, which leaves -170 and -270. Morale ignores the score and still
                 // rises by 10.
                 st.banpdf = -2;
                 a(2).grzs = "成为核心";
                 a(4).grzs = "保护核心";
             },
         .draws = {{30, 99}, {1, 2}},
         .want = {.exp = -170, .gold = -270, .ourMorale = 10, .theirMorale = -10, .dshl = 1},
         .line = "23分钟,在中路敌方" + their(1) + "试图击杀我方" + our(2) + "但" + our(4) +
                 "的及时支援救下了他"},
        {.name = "two covers drawing 2, each with its own match-up term",
         .kind = 1,
         .side = 1,
         .actor = 2,
         .target = 3,
         .place = 4,
         .setup =
             [&] {
                 // Three payments carry the score term, not one. Each cover brings 1500 + 10 + 200
                 // = 1710 exp and the duel takes 1010 less 200, so 2 x 1710 - 810 = 2610. In gold
                 // it is 2 x 1010 - 610 = 1410.
                 st.banpdf = 1;
                 a(2).grzs = a(5).grzs = "后手掩护";
             },
         .draws = {{10, 99}, {2, 2}, {2, 2}, {2, 2}},
         .want = {.exp = 2610, .gold = 1410, .ourMorale = 20, .theirMorale = -20, .dshl = 1},
         .line = "23分钟,在天灾野区敌方" + their(2) + "试图击杀我方" + our(3) + kill},
        {.name = "our kill-back loses r",
         .kind = 1,
         .side = 2,
         .actor = 1,
         .target = 2,
         .place = 2,
         .setup = [&] { b(2).yp = 80; },
         .draws = {{99, 99}, {2, 2}},
         .want = {.exp = -1099, .gold = -899, .ourMorale = -20, .theirMorale = 20, .dshl = 1},
         .line =
             "23分钟,在中路我方" + our(1) + "试图击杀敌方" + their(2) + "但水平不如对方，被反杀。"},
        {.name = "ward takes no term",
         .kind = 2,
         .side = 2,
         .actor = 2,
         .target = 1,
         .place = 4,
         .setup = [&] { st.banpdf = 2; },
         .draws = {{50, 99}},
         .want = {.gold = 500, .dshl = 1},
         .line = "23分钟,我方" + our(2) + "在天灾野区放置了保护眼.获得了更好的视野。"},
        // the target is named by position 3, its value is the opponent's card 3
        {.name = "our initiation names the target by position",
         .kind = 3,
         .side = 2,
         .actor = 1,
         .target = 3,
         .place = 2,
         .setup =
             [&] {
                 a(2).grzs = "先手击杀";
                 // Target 3 is used in two ways. The value comes from card 3, whose 100 causes the
                 // kill-back, while the name is that of position 3, played by card 5. Here r makes
                 // the loss larger: -1000 - 20 and -800 - 20.
                 b(3).yp = 100;
             },
         .draws = {{20, 99}},
         .want = {.exp = -1020, .gold = -820, .ourMorale = -30, .theirMorale = 30, .dshl = 1},
         .line = "23分钟,在中路我方" + our(2) + "企图先手控制敌方" + their(3) +
                 "，但因为严重的走位失误，被反杀。"},
        {.name = "their turn: no role, no initiation",
         .kind = 3,
         .side = 1,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup = [&] { a(1).grzs = a(2).grzs = "先手击杀"; },
         .draws = {{20, 99}},
         .want = kNothing,
         .line = ""},
        {.name = "their turn: no team fight",
         .kind = 4,
         .side = 1,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup = [&] { a(1).grzs = "团战"; },
         .draws = {{20, 99}},
         .want = kNothing,
         .line = ""},
        {.name = "their turn: no push",
         .kind = 6,
         .side = 1,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup = [&] { a(1).grzs = "推进"; },
         .draws = {{20, 99}},
         .want = kNothing,
         .line = ""},
        {.name = "our team fight lost with b 1",
         .kind = 4,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 2,
         .setup =
             [&] {
                 st.banpdf = 1;
                 a(2).grzs = "团战";
                 // The fighter drops to 100 against a bar of 750 / 5 - 5 = 145. The loss is -3000
                 // - 7 + 200 = -2807 exp and -1500 - 7 + 200 = -1307 gold.
                 a(2).js = 0;
             },
         .draws = {{7, 99}},
         .want = {.exp = -2807, .gold = -1307, .ourMorale = -20, .theirMorale = 20, .dshl = 1},
         .line =
             "23分钟,在中路我方" + our(2) + "率先吹响团战的号角，但终于实力有差距，反被击败两人。"},
        {.name = "boss taken by them with b -1",
         .kind = 5,
         .side = 1,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup = [&] { st.banpdf = -1; },
         .draws = {{30, 99}, {1, 3}},
         .want = {.exp = -1430, .gold = -730, .ourMorale = -20, .theirMorale = 20, .dshl = 1},
         .line = "23分钟,敌方打肉山，成功击杀肉山。",
         .alsoIn = 0,
         .zrs = 1},
        {.name = "a held push with b 1",
         .kind = 6,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 2,
         .setup =
             [&] {
                 // The score term almost cancels the loss: -200 - 15 + 200 = -15 in both leads.
                 // Morale falls by the full 20 all the same.
                 st.banpdf = 1;
                 a(5).grzs = "推进";
             },
         .draws = {{15, 99}},
         .want = {.exp = -15, .gold = -15, .ourMorale = -20, .theirMorale = 20, .dshl = 1},
         .line = "23分钟,在中路我方" + our(5) + "组织队友推塔，敌方成功应战，击退对手的进攻。"},
        {.name = "刷钱 with b 1",
         .kind = 8,
         .side = 2,
         .actor = 1,
         .target = 2,
         .place = 3,
         .setup =
             [&] {
                 // 500 + 33 + 200 = 733 exp and 1500 + 33 + 200 = 1733 gold.
                 st.banpdf = 1;
                 a(1).dazhao = "刷钱";
             },
         .draws = {{33, 99}},
         .want = {.exp = 733, .gold = 1733, .dshl = 1},
         .line = "23分钟,我方" + our(1) + "补刀做的非常完美,压制了他的对手" + their(2)},
        {.name = "暴走 by them loses r too",
         .kind = 8,
         .side = 1,
         .actor = 2,
         .target = 1,
         .place = 1,
         .setup = [&] { b(2).dazhao = "暴走"; },
         .draws = {{60, 99}},
         .want = {.exp = -1660, .gold = -1760, .dshl = 1},
         .line = "23分钟,敌方" + their(2) + "完成了一次暴走，对面5人全被其击杀。"},
        {.name = "our move without a row: r + 200b",
         .kind = 8,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup =
             [&] {
                 // Without a row only r and the score remain, 70 + 200 = 270. In the next row they
                 // act and r turns negative while the score term keeps its sign: -70 + 200 = 130.
                 st.banpdf = 1;
                 a(1).dazhao = "控制";
             },
         .draws = {{70, 99}},
         .want = {.exp = 270, .gold = 270, .dshl = 1},
         .line = "23分钟,我方"},
        {.name = "their move without a row: -r + 200b",
         .kind = 8,
         .side = 1,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup = [&] { st.banpdf = 1; },
         .draws = {{70, 99}},
         .want = {.exp = 130, .gold = 130, .dshl = 1},
         .line = "23分钟,敌方"},
        {.name = "要求离队 with b -1",
         .kind = 9,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup =
             [&] {
                 // A form check adds r even when the form costs us, unlike the kill-back above:
                 // -3500 + 40 - 200 = -3660.
                 st.banpdf = -1;
                 index::dyzt[2] = "要求离队";
             },
         .draws = {{40, 99}},
         .want = {.exp = -3660, .gold = -3660, .dshl = 1},
         .line = "我方" + our(1) + "今天状态差劲极了，他根本就没心思在比赛上。"},
        {.name = "the start form with b 3",
         .kind = 9,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup = [&] { st.banpdf = 3; },
         .draws = {{40, 99}},
         .want = {.exp = 640, .gold = 640, .dshl = 1},
         .line = "我方" + our(1) + "的状态只能算是正常发挥，没什么特殊表现。"},
        {.name = "kind 11 weighs 2 and fills the panel",
         .kind = 11,
         .side = 2,
         .actor = 1,
         .target = 1,
         .place = 1,
         .setup = [&] { st.dshl = 3; },
         .draws = {{20, 99}},
         .want = {.exp = -520, .gold = -520, .dshl = 2},
         .line = "23分钟,敌方状态不是很好，选择了打肉山来逆转形势。利用对面失误，在上路我方" +
                 our(1) + "等进行一次小规模团战，并且成功完成双杀。"},
    };
    // These rows are written for the online match, so they go straight to check() and are not
    // repeated for another variant.
    for (const Case& c : cases) check(c, kOnline);
    // kind 11's two weights bring the count from 3 to 5, where the tick empties the panel
    fresh(kOnline);
    // The last row already measures the weight as a difference. This repeat looks at the count
    // itself: 3 + 2 reaches 5, while a weight of 1 would stop at 4.
    st.dshl = 3;
    t5Fun(st, variantOf(kOnline), 11, 2, 1, 1, 1);
    EXPECT_GE(st.dshl, 5);
}

// With no name lists by position, both rows are named by card, so their card 4 reads Ivra使用的影猫 as
// actor and as target. The amounts follow the career rule of adding r: their kill with r 40 is
// -1000 + 40 = -960.
TEST_F(Events, WatchedVariant) {
    // Moves that mention a place write its number here, as in 在1路, where the other variants write
    // 上路. The rows for kinds 10 and 19 run at minute 40, past every time limit, so their silence
    // comes from the variant and not from the clock; r is drawn all the same.
    const std::vector<Case> cases = {
        {.name = "the bottom row's kill names the cards",
         .kind = 1,
         .side = 2,
         .actor = 2,
         .target = 4,
         .place = 2,
         .draws = {{40, 99}, {2, 2}},
         .want = {.exp = 1040, .gold = 840, .ourMorale = 20, .theirMorale = -20, .dshl = 1},
         .line = "23分钟,在中路天辉方Bosk使用的雾鸮试图击杀夜魇方Ivra使用的影猫并成功将其击杀。"},
        {.name = "the top row's kill names its card 4",
         .kind = 1,
         .side = 1,
         .actor = 4,
         .target = 2,
         .place = 2,
         .draws = {{40, 99}, {2, 2}},
         .want = {.exp = -960, .gold = -760, .ourMorale = -20, .theirMorale = 20, .dshl = 1},
         .line = "23分钟,在中路夜魇方Ivra使用的影猫试图击杀天辉方Bosk使用的雾鸮并成功将其击杀。"},
        {.name = "the top row's ward",
         .kind = 2,
         .side = 1,
         .actor = 5,
         .target = 1,
         .place = 1,
         .draws = {{50, 99}},
         .want = {.gold = -500, .dshl = 1},
         .line = "23分钟,夜魇方Jolt使用的雷龟在上路放置了保护眼.获得了更好的视野。"},
        {.name = "游走 writes the digit",
         .kind = 8,
         .side = 2,
         .actor = 1,
         .target = 5,
         .place = 5,
         .setup = [&] { a(1).dazhao = "游走"; },
         .draws = {{2, 99}},
         .want = {.exp = 502, .gold = 502, .dshl = 1},
         .line = "23分钟,天辉方Avik使用的白鸦游走至5,毫无防备的Jolt使用的雷龟被击杀。"},
        {.name = "三杀 writes the digit and 路",
         .kind = 8,
         .side = 2,
         .actor = 3,
         .target = 1,
         .place = 1,
         .setup = [&] { a(3).dazhao = "三杀"; },
         .draws = {{1, 99}},
         .want = {.exp = 1501, .gold = 1501, .dshl = 1},
         .line = "23分钟,天辉方" + our(3) + "在1路,在队友的帮助下以一敌三,将三人击杀"},
        {.name = "反杀 writes the digit and 路",
         .kind = 8,
         .side = 1,
         .actor = 4,
         .target = 2,
         .place = 3,
         .setup = [&] { b(4).dazhao = "反杀"; },
         .draws = {{50, 99}},
         .want = {.exp = -250, .gold = -250, .dshl = 1},
         .line = "23分钟,夜魇方天辉方Bosk使用的雾鸮在3路,企图击杀夜魇方Ivra使用的影猫反被击杀。"},
        {.name = "a move without a place reads as ever",
         .kind = 8,
         .side = 1,
         .actor = 4,
         .target = 2,
         .place = 3,
         .setup = [&] { b(4).dazhao = "暴走"; },
         .draws = {{50, 99}},
         .want = {.exp = -1550, .gold = -1650, .dshl = 1},
         .line = "23分钟,夜魇方Ivra使用的影猫完成了一次暴走，对面5人全被其击杀。"},
        {.name = "no kind above 9",
         .kind = 19,
         .side = 2,
         .actor = 1,
         .target = 3,
         .place = 1,
         .setup = [&] { st.Zzdhh = 40; },
         .draws = {{20, 99}},
         .want = kNothing,
         .line = ""},
        {.name = "no kind above 9: 10",
         .kind = 10,
         .side = 1,
         .actor = 1,
         .target = 3,
         .place = 1,
         .setup = [&] { st.Zzdhh = 40; },
         .draws = {{20, 99}},
         .want = kNothing,
         .line = ""},
        {.name = "a bottom-row player bought into the squad",
         .kind = 9,
         .side = 2,
         .actor = 3,
         .target = 1,
         .place = 1,
         .setup = [&] { index::dyzt[1] = "愤怒"; },
         .draws = {{40, 99}},
         .want = {.exp = -3460, .gold = -3460, .dshl = 1},
         .line = "天辉方" + our(3) + "今天状态差劲极了，他根本就没心思在比赛上。"},
    };
    for (const Case& c : cases) check(c, kWatched);
}

// The notes record which card, role, row or bar decided an event. Three kinds are resolved in turn
// on one state, so roles set earlier stay on the cards.
TEST_F(Events, NotesTellWhatDecided) {
    fresh(kCareer);
    b(1).grzs = "成为核心";
    b(4).grzs = "保护核心";
    EventNotes notes;
    st.notes = &notes;
    rng().script({drawing(20, 99), drawing(1, 2)});
    t5Fun(st, variantOf(kCareer), 1, 2, 1, 1, 3);
    // In a map a missing fact reads as an empty string, so it fails its comparison and does not
    // throw. If a name came twice, the map would keep the first value.
    std::map<std::string, std::string> facts(notes.facts.begin(), notes.facts.end());
    EXPECT_EQ(notes.draws, (std::vector<int>{20, 1}));
    EXPECT_EQ(facts["r"], "20");
    EXPECT_EQ(facts["target role"], "成为核心");
    EXPECT_EQ(facts["protector"], "4");
    EXPECT_EQ(facts["Zjyc"], "-180");

    // The state still points at this object, so emptying it in place separates the next event's
    // facts from the last one's without setting the pointer again.
    notes = {};
    a(2).dazhao = "三杀";
    // Nothing is scripted from here on. The facts checked next come from the cards and the table,
    // not from the draws.
    t5Fun(st, variantOf(kCareer), 8, 2, 2, 1, 1);
    facts = {notes.facts.begin(), notes.facts.end()};
    EXPECT_EQ(facts["move"], "三杀");
    EXPECT_EQ(facts["row"], "5");

    notes = {};
    // The same total as in the team fight rows: 4 x 120 + 123 = 603. The bar has to be noted with
    // its fraction, 115.6, not rounded to a whole number.
    for (int j = 1; j <= 5; ++j) b(j).yp = b(j).tdhz = b(j).ldl = 40;
    b(3).yp = 43;
    a(5).grzs = "团战";
    t5Fun(st, variantOf(kCareer), 4, 2, 1, 1, 1);
    facts = {notes.facts.begin(), notes.facts.end()};
    EXPECT_EQ(facts["fighter"], "5");
    EXPECT_EQ(facts["strength"], "603");
    EXPECT_EQ(facts["bar"], "115.6");
}

// Calls with numbers outside their range, or with a card absent from the state, must still return
// and ask for the replay.
TEST_F(Events, NumbersOutOfRangeAndMissingCardsReadAsBlank) {
    fresh(kCareer);
    // Only the state's pointers are dropped; the fixture keeps both cards, so the fresh() further
    // down restores a full match.
    st.A[2].reset();
    st.B[0].reset();
    const MatchVariant v = variantOf(kCareer);
    struct Call {
        int kind, side, actor, target, place;
    };
    // Each call has at least one odd input: kinds 0 and 21, actors 0, 7 and -3, target 6, places
    // 0, 6, 9 and -1, or the absent card 3 as the acting card. The loop asks only that the call
    // comes back; the count after it checks the eight replays.
    for (Call c :
         {Call{0, 2, 1, 1, 1}, Call{21, 1, 1, 1, 1}, Call{1, 2, 0, 6, 0}, Call{1, 1, 3, 1, 9},
          Call{8, 2, 3, 1, 6}, Call{9, 2, 3, 1, 1}, Call{4, 1, 7, 1, -1}, Call{6, 2, -3, 1, 5}}) {
        t5Fun(st, v, c.kind, c.side, c.actor, c.target, c.place);
    }
    EXPECT_EQ(replays, 8);
    // a kind outside 1..20 writes nothing
    fresh(kCareer);
    t5Fun(st, v, 21, 2, 1, 1, 1);
    EXPECT_EQ(st.zkuangStr, "");
    EXPECT_EQ(st.dshl, 0);
    EXPECT_EQ(st.Zjyc, 0);
}

// ---- whole matches

// A line pattern: a run of slots, each taking one of its texts (or a decimal number).
struct Slot {
    // The texts this slot accepts. A literal is a slot with a single option; a slot with no
    // options that is not a number matches nothing.
    std::vector<std::string> options;
    bool number = false;
};
using Pattern = std::vector<Slot>;

// Matches by trying and stepping back: the slot at i takes one candidate from the front of the
// line, and the rest must match the following slots. When the slots are used up the line must be
// empty too, so trailing text is a mismatch.
bool matches(std::string_view line, const Pattern& p, std::size_t i = 0) {
    if (i == p.size()) return line.empty();
    const Slot& s = p[i];
    if (s.number) {
        std::size_t n = 0;
        while (n < line.size() && line[n] >= '0' && line[n] <= '9') ++n;
        // The longest run of digits is tried first and then shorter ones, down to one digit, in
        // case a following slot needs a digit itself. For 23分钟 the first try takes 23 and leaves
        // 分钟. Without any digit the loop does not run and the slot fails.
        for (std::size_t k = n; k >= 1; --k)
            if (matches(line.substr(k), p, i + 1)) return true;
        return false;
    }
    // An option that fits the front is not final: if the rest fails, the next one is tried. That
    // matters when one option is the beginning of another.
    for (const std::string& o : s.options)
        if (line.starts_with(o) && matches(line.substr(o.size()), p, i + 1)) return true;
    return false;
}

// Takes over the cards, the squad and fresh() from Events and adds the line patterns of one
// variant.
class WholeMatches : public Events {
  protected:
    // Keyed by the letter that a template writes between braces.
    std::map<char, Slot> slots;
    std::map<int, std::vector<Pattern>> patterns;

    // "{X}" stands for slot X, anything else is literal.
    Pattern parse(std::string_view tpl) const {
        Pattern p;
        std::string literal;
        for (std::size_t i = 0; i < tpl.size(); ++i) {
            // A slot mark is exactly three bytes: brace, letter, brace. Looking at single bytes is
            // sound in UTF-8 text, because the bytes of a Chinese character never equal an ASCII
            // brace.
            if (tpl[i] == '{' && i + 2 < tpl.size() && tpl[i + 2] == '}') {
                // The literal collected so far must go in before the slot, or the two would change
                // places. An empty one is skipped, as when a template starts with a slot.
                if (!literal.empty()) p.push_back({{literal}});
                literal.clear();
                // at() throws on an unknown letter, so a misspelt template stops the test. The
                // slot is copied into the pattern, which is why build() fills the slots before
                // adding any template.
                p.push_back(slots.at(tpl[i + 1]));
                i += 2;
            } else {
                literal += tpl[i];
            }
        }
        if (!literal.empty()) p.push_back({{literal}});
        return p;
    }
    void add(int kind, std::string_view head, std::vector<std::string> tails = {""}) {
        // One pattern is made for each ending, the beginning being shared. The default single
        // empty ending yields the beginning alone.
        for (const std::string& t : tails) patterns[kind].push_back(parse(std::string(head) + t));
    }

    void build(const MatchVariant& v) {
        // Both maps are emptied because the side words and the way a place is written differ
        // between variants; patterns of the previous one would let wrong wording pass.
        slots.clear();
        patterns.clear();
        slots['M'] = {{}, true};
        slots['P'] = {{"上路", "中路", "下路", "天灾野区", "近卫野区"}};
        // Pushes are written with one of the three lanes only, so a push line naming a jungle has
        // to fail.
        slots['L'] = {{"上路", "中路", "下路"}};
        slots['Q'] = {{"1", "2", "3", "4", "5"}};
        slots['S'] = {{v.ourWord, v.theirWord}};
        // 10 handles times 10 heroes give 100 accepted names. The patterns check the shape of a
        // line, not who is named in it; exact names are the business of the table rows.
        Slot names;
        for (const auto* handles : {&kOurHandles, &kTheirHandles})
            for (const std::string& h : *handles)
                for (const auto* heroes : {&kOurHeroes, &kTheirHeroes})
                    for (const std::string& e : *heroes) names.options.push_back(h + "使用的" + e);
        slots['N'] = names;

        add(1, "{M}分钟,在{P}{S}{N}试图击杀{S}{N}",
            {"并成功将其击杀。", "但失败了。", "但水平不如对方，被反杀。",
             "但{N}的及时支援救下了他", "但{N}及时支援反杀了对方。"});
        add(2, "{M}分钟,{S}{N}在{P}放置了保护眼.获得了更好的视野。");
        add(3, "{M}分钟,在{P}{S}{N}企图先手控制{S}{N}",
            {",并成功将其击杀", "，但因为操作失误，失去了击杀的机会。",
             "，但因为严重的走位失误，被反杀。"});
        add(4, "{M}分钟,在{P}{S}{N}率先吹响团战的号角，",
            {"{S}仓促接团，被击杀三人。", "但终于实力有差距，反被击败两人。"});
        add(5, "{M}分钟,{S}打肉山，", {"被发现，打肉山失败。", "成功击杀肉山。"});
        // The kind 5 stalemate is a complete line without minute or side, so it is a pattern of
        // its own.
        add(5, "双方的局面僵持着，谁也不敢不感越雷池一步。");
        add(6, "{M}分钟,在{L}{S}{N}组织队友推塔，{S}",
            {"被迫接团，实力差距最后放弃守塔。", "成功应战，击退对手的进攻。"});
        // kind 8: the phrases of the special-move table itself
        const Pattern head8 = parse("{M}分钟,{S}");
        patterns[8].push_back(head8);  // a value without a row
        for (const SpecialMove& m : specialMoveTable()) {
            std::vector<Pattern> phrases;
            // A move is described either by whole sentences or by pieces. A move that uses chu has
            // three sentences, for early, late and repeated use, and any of them is accepted;
            // otherwise only the first one counts.
            if (m.pieces.empty()) {
                for (std::size_t i = 0; i < (m.usesChu() ? 3u : 1u); ++i)
                    phrases.push_back({{{std::string(m.sentences[i])}}});
            } else {
                Pattern p;
                for (const PhrasePiece& piece : m.pieces) {
                    switch (piece.part) {
                        case PhrasePart::Text:
                            p.push_back({{std::string(piece.text)}});
                            break;
                        case PhrasePart::Actor:
                        case PhrasePart::Target:
                            p.push_back(slots['N']);
                            break;
                        case PhrasePart::ActingSide:
                        case PhrasePart::OtherSide:
                            p.push_back(slots['S']);
                            break;
                        case PhrasePart::Minute:
                        case PhrasePart::Outcome:
                            break;  // the event's own line has these, a move's phrase none
                        case PhrasePart::Place:
                            // With digits, the piece's own text follows the number, as in 1路. With
                            // place names it is left out, since 上路 already contains the word.
                            if (v.movePlace == MovePlace::Digit) {
                                p.push_back(slots['Q']);
                                if (!piece.text.empty()) p.push_back({{std::string(piece.text)}});
                            } else {
                                p.push_back(slots['P']);
                            }
                            break;
                    }
                }
                phrases.push_back(p);
            }
            for (const Pattern& phrase : phrases) {
                // The beginning is copied for every phrase, so one phrase is not appended to
                // another.
                Pattern whole = head8;
                whole.insert(whole.end(), phrase.begin(), phrase.end());
                patterns[8].push_back(whole);
            }
        }
        add(9, "{S}{N}",
            {"今天状态非常不错，看上去喜气洋洋的，比赛打得很好。",
             "今天状态简直是超赞，兴奋极了。一直不停的指挥着队友。",
             "今天在故意送人头，这家伙根本不想在你队伍呆着了。",
             "今天状态差劲极了，他根本就没心思在比赛上。",
             "的状态只能算是正常发挥，没什么特殊表现。"});
        add(10,
            "{M}分钟,{P}{N}试图与对手交锋，却被{S}的三人联合包夹，送掉了人头，这多亏了{N}"
            "视野做的好。");
        add(11,
            "{M}分钟,{S}状态不是很好，选择了打肉山来逆转形势。利用对面失误，在{P}{S}{N}"
            "等进行一次小规模团战，并且成功完成双杀。");
        add(12, "{M}分钟,{S}越塔强杀了{S}{N}，可惜由于抗塔次数太多，被防御塔击杀。");
        add(13, "{M}分钟,在野区{S}的{N}偷袭打野英雄，并击杀对方的小鸡。");
        add(14,
            "{M}分钟,{S}的{N}与队友配合依靠视野优势和传送，成功击杀对方的{N}"
            "，拉大了双方的经济差与装备差。");
        add(15, "{M}分钟,双方在各路都比较谨慎。选手席上的{N}显得尤为紧张。");
        add(16,
            "{M}分钟,{P}再次爆发血拼，{S}的{N}配合队友击杀掉了对方的{N}，此时{S}的{N}"
            "传送过来，与对方展开厮杀。帽子戏法再次上演，结果{S}{N}白白送了一个人头。");
        add(17,
            "{M}分钟,{P}爆发血拼，{S}的{N}以一人之力对抗{S}"
            "的两个英雄。果然装备起来了就是不一样，在{S}"
            "熟练的手法与狂暴的技能下，抢了双人头扬长而去。");
        add(18,
            "{M}分钟,{S}的{N}在{P}收线，对方的{N}"
            "传送过来想收割人头。落地后一套技能甩出，不料被对方{N}跳刀躲开。CD没到的{S}"
            "只能眼看着自己的屏幕变成灰白色。");
        add(19,
            "{M}分钟,野区处爆发激烈团战，{S}的{N}配合队友的大招击杀掉两名{S}"
            "的队员，随后拿下了防御塔。此时{S}"
            "救援及时并且发起了一波反扑，可惜为时已晚，最终以团灭的方式结束。");
        add(20,
            "{M}分钟,{P}的{S}利用强杀对方{N}带来的优势条件进行拆塔，此时{S}支援让{S}"
            "吃了大亏。不光塔没推下来，自己家的塔也送人了，这波真亏了。");
    }

    // Cards, roles, moves, forms and match-up score of one random match, as the variant's
    // set-up would leave them.
    void shuffleMatch(Variant which) {
        // The empty role is part of the list, so cards without a role turn up in career and online
        // matches as well.
        static const std::vector<std::string> roles = {"",     "成为核心", "先手击杀", "后手掩护",
                                                       "团战", "推进",     "保护核心"};
        static const std::vector<std::string> forms = {"状态：一般", "兴奋",     "充满战意", "沮丧",
                                                       "愤怒",       "加倍努力", "要求离队"};
        std::vector<std::string> moves;
        for (const SpecialMove& m : specialMoveTable()) moves.emplace_back(m.value);
        // Values outside the table are added so that moves without a row come up too, the empty
        // one included. The local vector does not hide the namespace of the same name, because a
        // name before :: is looked up only among namespaces, types and templates.
        for (std::string_view v : {std::string_view("控制"), moves::kPhraseCard129,
                                   moves::kPhraseCard153, std::string_view()})
            moves.emplace_back(v);
        auto pick = [](const std::vector<std::string>& from) {
            // draw() counts from 1 up to the list's size, so one is subtracted for the index. The
            // list must not be empty.
            return from[static_cast<std::size_t>(rng().draw(static_cast<int>(from.size())) - 1)];
        };
        for (int j = 1; j <= 5; ++j) {
            for (ZHK* c : {&a(j), &b(j)}) {
                // draw(101) - 1 covers 0 to 100 with both ends included.
                for (const auto& at : kAttributes) c->*at.member = rng().draw(101) - 1;
                c->pzz = rng().draw(100);
                c->dazhao = pick(moves);
                c->grzs = which == kWatched ? "" : pick(roles);
            }
            // Online the opponent's cards have no roles, so the one just picked is taken away
            // again.
            if (which == kOnline) b(j).grzs.clear();
            index::dyzt[j] = pick(forms);
        }
        // draw(7) - 4 gives a score from -3 to 3; the watched match has none and stays at 0.
        st.banpdf = which == kWatched ? 0 : rng().draw(7) - 4;
    }
};

// Plays 150 seeded matches per variant and checks every event against rules stated apart from the
// resolver: the lead changes, the weight and the shape of the line. At the end it checks the
// totals and that each speaking kind has occurred.
TEST_F(WholeMatches, LeadsMoveByTheRulesAmountsAndLinesComeFromTheTable) {
    constexpr std::array<int, 5> kEndMinutes = {45, 50, 55, 65, 75};
    for (Variant which : {kCareer, kOnline, kWatched}) {
        const MatchVariant v = variantOf(which);
        build(v);
        // Collected over all seeds of one variant, since a single match need not show every kind.
        std::set<int> kindsSeen;
        for (std::uint64_t seed = 1; seed <= 150; ++seed) {
            SCOPED_TRACE(std::to_string(which) + " seed " + std::to_string(seed));
            fresh(which);
            // Seeding comes before the shuffle so that cards and events both follow from the seed,
            // and a failure can be replayed from the number in the trace. The shuffle has to
            // follow fresh(), which would otherwise level the cards again.
            rng().seed(seed);
            shuffleMatch(which);
            EventNotes notes;
            st.notes = &notes;
            long long exp = 0, gold = 0;
            int events = 0;
            while (true) {
                st.Zzdhh += rng().draw(2);
                // The end minute is drawn anew at each step, so a match can stop from minute 45 on
                // and does stop by 75, where every possible end has been reached. The clock moves
                // 1 or 2 minutes a step, so the loop terminates.
                st.bssc = kEndMinutes[static_cast<std::size_t>(rng().draw(5) - 1)];
                if (st.Zzdhh >= st.bssc) break;
                const int kind = st.Zzdhh > 20   ? rng().draw(v.maxKind)
                                 : st.Zzdhh > 10 ? rng().draw(7)
                                                 : rng().draw(3);
                int ours = 0, theirs = 0;
                for (int j = 1; j <= 5; ++j) {
                    ours += a(j).pzz;
                    theirs += b(j).pzz;
                }
                int side = rng().draw(ours - theirs > 100 ? 6 : ours - theirs > 30 ? 5 : 4);
                // Folds the draw into two sides: 2 and 3 become side 2, everything else side 1.
                // With a bound of 4 the sides are even, with 5 side 1 gets three of five, and with
                // 6 four of six. A lead of 120 in the pzz totals, for example, uses the bound 6.
                side = side >= 4 ? 1 : side == 3 ? 2 : side;
                const int actor = rng().draw(5), target = rng().draw(5), place = rng().draw(5);

                // Emptied before each event so that the draws, weight and amounts read below
                // belong to this event alone.
                notes = {};
                const int dshl = st.dshl;
                const int expBefore = st.Zjyc, goldBefore = st.Zjjc;
                t5Fun(st, v, kind, side, actor, target, place);
                ++events;
                // ASSERT rather than EXPECT: once the count is off, every later event of the match
                // would report the same failure again.
                ASSERT_EQ(replays, events);
                // The amounts of the rules for the branch the event took, on their own.
                const testing::LeadChange amounts =
                    testing::expectedLeadChange(st, v, kind, side, actor, target, notes.draws);
                // The expected amounts are worked out from the state, the arguments and the draws
                // the event reported, so a wrong amount shows at the very event and not only in
                // the final sum.
                EXPECT_EQ(st.Zjyc - expBefore, amounts.exp)
                    << "kind " << kind << ": " << st.zkuangStr;
                EXPECT_EQ(st.Zjjc - goldBefore, amounts.gold)
                    << "kind " << kind << ": " << st.zkuangStr;

                ASSERT_FALSE(notes.draws.empty());
                EXPECT_GE(notes.draws[0], 1);
                EXPECT_LE(notes.draws[0], 99);
                // -1 is no valid weight, so an event that fails to note its weight cannot pass the
                // comparisons below.
                int weight = -1;
                for (const auto& [name, value] : notes.facts) {
                    // Adds up every noted change, so an event with several payments, such as a
                    // kill attempt with covers, is counted in full.
                    if (name == "Zjyc") exp += std::stoll(value);
                    if (name == "Zjjc") gold += std::stoll(value);
                    if (name == "weight") weight = std::stoi(value);
                }
                EXPECT_EQ(st.dshl - dshl, weight);
                const std::string& line = st.zkuangStr;
                // An event without a line weighs 0, except kind 9, which weighs 1 even on a silent
                // turn. With a line, kind 11 follows the variant, kinds from 16 on weigh 2, the
                // stalemate 0 and the rest 1.
                int want = kind == 9 ? 1 : 0;
                if (!line.empty() && kind != 9)
                    want = kind == 11                             ? v.kind11Weight
                           : kind >= 16                           ? 2
                           : line.starts_with("双方的局面僵持着") ? 0
                                                                  : 1;
                EXPECT_EQ(weight, want) << "kind " << kind << ": " << line;
                if (!st.zkuangStr.empty()) {
                    kindsSeen.insert(kind);
                    bool found = false;
                    for (const Pattern& p : patterns[kind])
                        found = found || matches(st.zkuangStr, p);
                    EXPECT_TRUE(found) << "kind " << kind << ": " << st.zkuangStr;
                }
                // Stands in for the match tick, which empties the panel at 5. The weight above was
                // measured within one event, so this reset does not disturb it.
                if (st.dshl >= 5) st.dshl = 0;
            }
            // The leads after the match must equal the sum of the noted changes, so no event may
            // move a lead without noting it.
            EXPECT_EQ(st.Zjyc, exp);
            EXPECT_EQ(st.Zjjc, gold);
        }
        // every kind that writes a line in this match has written one
        for (int kind = 1; kind <= v.maxKind; ++kind) {
            // Kind 7 writes nothing in any variant. In the watched match kinds 3, 4 and 6 are
            // silent as well, because its cards are given no roles.
            const bool silent =
                kind == 7 || (which == kWatched && (kind == 3 || kind == 4 || kind == 6));
            // Works both ways: a speaking kind that was never seen fails, and so does a silent
            // kind that wrote a line.
            EXPECT_EQ(kindsSeen.count(kind), silent ? 0u : 1u) << which << " kind " << kind;
        }
    }
}

}  // namespace
}  // namespace wexo
