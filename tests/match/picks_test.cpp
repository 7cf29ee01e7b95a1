// The picks before a match (opponent roles, the tactic and per-position popups, our tags) and
// the hero match-up analysis with its summary, on a host clip with ten cards.
#include "screens/match/picks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "career/hero_pools.h"
#include "career/index.h"
#include "data/heroes.h"
#include "data/player_fields.h"
#include "data/roster.h"
#include "game_init.h"
#include "hub/hub.h"
#include "support/art_check.h"
#include "support/driver.h"
#include "support/match_rules.h"
#include "ui/card.h"
#include "ui/card_row.h"

namespace wexo {
namespace {

using testing::ArtKind;

// Cards and expected values are both built through this function, so a comparison between them
// rests on the same roster data.
Value rosterRecord(int card) {
    PlayerFields f;
    fillFromRoster(f, card);
    return toRecord(f);
}

// The fixture initialises its Driver from this result, so the art is loaded before the driver is
// constructed. The fixed seed makes draws that no test scripts repeat from run to run.
testing::Driver::Options hostOptions() {
    testing::loadGameArt();
    testing::Driver::Options o;
    o.classLoad = [](const std::filesystem::path& folder) { classLoad(folder); };
    o.seed = 7;
    return o;
}

// The names are copied into plain strings, so the result is a snapshot: a later shuffle of the
// pool leaves it as it was, which the before-and-after comparisons rely on.
std::vector<std::string> poolNames(const Value& pool) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < pool.size(); ++i) out.push_back(pool.at(i).str());
    return out;
}

// k runs from 1 to 5; any other value would index outside the array. The reference is to the live
// pool, so a call after a shuffle sees the new order.
const Value& heroPoolOf(int k) {
    const Value* pools[] = {&GAME::hero1, &GAME::hero2, &GAME::hero3, &GAME::hero4, &GAME::hero5};
    return *pools[k - 1];
}

// A match host: our squad of roster cards 11..15 in the line-up order 13, 11, 15, 12, 14, the
// opponent of cards 21..25 whose positions 1..5 are played by cards B3, B5, B4, B1, B2.
class PicksTest : public ::testing::Test {
  protected:
    // Declared first, so it is constructed before the host and the match state and destroyed after
    // both have dropped their cards.
    testing::Driver d{hostOptions()};
    std::shared_ptr<Clip> host;
    MatchState st;
    int afterCalls = 0;
    // Entry k-1 is the roster card at position k. The order differs from the squad's on purpose of
    // the checks: position 1 is card 13, which sits at index 2 of heroArr, so mixing up position
    // and squad index shows in the results.
    const std::vector<int> lineupCards = {13, 11, 15, 12, 14};

    // The squad has to be in heroArr before setLineup runs, because layCards looks up each line-up
    // name there.
    void SetUp() override {
        d.start();
        host = std::make_shared<Clip>();
        host->name = "host";
        d.stage().addChild(host);
        index::heroArr = Value::list();
        for (int card = 11; card <= 15; ++card) index::heroArr.push(rosterRecord(card));
        setLineup({});
    }

    // The line-up of lineupCards, with the names of some positions replaced.
    void setLineup(const std::vector<std::pair<int, std::string>>& replaced) {
        // Positions in `replaced` count from 1. Only zrArr changes and the squad records stay, so
        // a replaced name that belongs to nobody finds no record.
        index::zrArr = Value::list();
        for (int card : lineupCards) index::zrArr.push(rosterRecord(card).get("namea"));
        for (const auto& [k, name] : replaced) index::zrArr.setAt(std::size_t(k - 1), name);
        layCards();
    }

    // Can be called again within a test: the old cards leave their parent and new ones take their
    // slots, so roles and tags start empty. The null checks serve the first call, when the slots
    // hold no card yet.
    void layCards() {
        for (auto& c : st.A)
            if (c) c->removeFromParent();
        for (auto& c : st.B)
            if (c) c->removeFromParent();
        // Maps a position to a slot of st.B, both from 0. Position 1 reads entry 0, which is 2, so
        // it is played by B[2], roster card 23.
        st.dswanb = {2, 4, 3, 0, 1};
        for (int i = 0; i < 5; ++i) {
            auto card = std::make_shared<ZHK>();
            GEIZI(*card, rosterRecord(21 + i), CardView::ONE1);
            card->y = 50;
            st.B[std::size_t(i)] = card;
            host->addChild(card);
        }
        // The opponent's card gets its x through dswanb, ours directly by position, so the two
        // cards playing the same position stand one above the other at y 50 and y 350.
        for (int k = 1; k <= 5; ++k) {
            st.B[std::size_t(st.dswanb[std::size_t(k - 1)])]->x =
                kPositionCardX[std::size_t(k - 1)];
            auto card = std::make_shared<ZHK>();
            card->x = kPositionCardX[std::size_t(k - 1)];
            card->y = 350;
            // A line-up name without a squad record leaves the card in its start state.
            const std::string name = index::zrArr.at(std::size_t(k - 1)).str();
            // The record is searched by name because heroArr is in card order while the line-up is
            // in position order. GEITT is given the position counted from 0.
            for (std::size_t s = 0; s < index::heroArr.size(); ++s)
                if (index::heroArr.at(s).get("namea").str() == name)
                    GEITT(*card, index::heroArr.at(s), name, k - 1);
            st.A[std::size_t(k - 1)] = card;
            host->addChild(card);
        }
    }

    // The callback counts its own runs in afterCalls, which is how the tests see whether the picks
    // ended, and that they ended once.
    PickPopups startPicks() {
        return tdzsFun(*host, st, [this] { ++afterCalls; });
    }
    GRZS* grzs() const { return dynamic_cast<GRZS*>(d.find("host.GRZS")); }
    std::string panel(const char* line) const {
        return d.text(std::string("host.GRZS.dy.") + line);
    }
    std::vector<std::string> heroLabels() const {
        std::vector<std::string> out;
        for (int i = 1; i <= 6; ++i)
            out.push_back(d.text("host.GRZS.yx" + std::to_string(i) + ".wz"));
        return out;
    }
    // Picks the role tags out of a card's children by type. The pointers do not own the tags, so
    // they hold only while the card keeps those children.
    static std::vector<GRZST*> tagsOf(const ZHK& card) {
        std::vector<GRZST*> out;
        for (const auto& c : card.children())
            if (auto* t = dynamic_cast<GRZST*>(c.get())) out.push_back(t);
        return out;
    }
    std::string handle(int k) const { return st.A[std::size_t(k - 1)]->namea; }
    // The positions' records in line-up order.
    Value squadRecord(int k) const { return rosterRecord(lineupCards[std::size_t(k - 1)]); }
};

// The popups are made directly and never join the stage, so the positions compared here are
// relative to the popup.
TEST_F(PicksTest, ArtHoldsEveryBoundChildAndTheCoverHidesEachBlockInTurn) {
    auto tdzs = std::make_shared<TDZS>();
    testing::expectBinds(*tdzs, std::vector<testing::Bound>{{"wz", ArtKind::Label}} +
                                    testing::numbered("g", 1, 4, ArtKind::Clip));
    for (int i = 1; i <= 4; ++i) testing::expectBinds(tdzs->g(i), {{"wz", ArtKind::Label}});

    auto popup = std::make_shared<GRZS>();
    testing::expectBinds(*popup, std::vector<testing::Bound>{{"wz", ArtKind::Label},
                                                             {"zd", ArtKind::Clip},
                                                             {"dy", ArtKind::Clip},
                                                             {"dy.xmtext", ArtKind::Label},
                                                             {"dy.zhtext", ArtKind::Label},
                                                             {"dy.gztext", ArtKind::Label},
                                                             {"dy.nltext", ArtKind::Label}} +
                                     testing::numbered("g", 1, 6, ArtKind::Clip) +
                                     testing::numbered("yx", 1, 6, ArtKind::Clip));
    // The cover at each of its two places lies over the whole of one block of buttons.
    auto covers = [&](double coverX, Clip& button) {
        // Each clip's position is added to its local bounds to compare both in the popup's
        // coordinates. The cover is really moved and stays there, so every call passes its place.
        // A clip without bounds fails the expectation, so the false returned then cannot pass for
        // an uncovered button.
        Clip& zd = popup->zd();
        zd.x = coverX;
        auto c = zd.localBounds();
        auto b = button.localBounds();
        EXPECT_TRUE(c && b);
        if (!c || !b) return false;
        return zd.x + c->x <= button.x + b->x && button.x + b->x + b->w <= zd.x + c->x + c->w &&
               zd.y + c->y <= button.y + b->y && button.y + b->y + b->h <= zd.y + c->y + c->h;
    };
    for (int i = 1; i <= 6; ++i) {
        testing::expectBinds(popup->g(i), {{"wz", ArtKind::Label}});
        testing::expectBinds(popup->yx(i), {{"wz", ArtKind::Label}});
        EXPECT_TRUE(covers(kCoverOverRoles, popup->g(i))) << "role " << i;
        // The opposite block has to stay free as well; otherwise a cover big enough for both
        // blocks would pass while it shut out the buttons meant to be live.
        EXPECT_FALSE(covers(kCoverOverRoles, popup->yx(i))) << "hero " << i;
        EXPECT_TRUE(covers(kCoverOverHeroes, popup->yx(i))) << "hero " << i;
        EXPECT_FALSE(covers(kCoverOverHeroes, popup->g(i))) << "role " << i;
    }
}

TEST_F(PicksTest, OpponentRolesFollowTheDrawnTacticRowOnTheCardPlayingEachPosition) {
    for (int draw = 1; draw <= 4; ++draw) {
        SCOPED_TRACE(draw);
        layCards();
        // The scripted value is the middle of one quarter of the range 0 to 1: draw 1 gives 0.125
        // and draw 4 gives 0.875. That keeps it clear of the borders between the four tactics.
        rng().script({(draw - 0.5) / 4});
        EXPECT_EQ(dszs(st), draw);
        const testing::TacticRow& tactic = testing::kOpponentTactics[std::size_t(draw - 1)];
        ASSERT_EQ(tactic.draw, draw);
        const auto& row = tactic.roles;
        for (int k = 1; k <= 5; ++k) {
            // The role row is in position order, so it is compared through dswanb: the first role
            // belongs on B[2], not on B[0].
            ZHK& card = *st.B[std::size_t(st.dswanb[std::size_t(k - 1)])];
            EXPECT_EQ(card.grzs, row[std::size_t(k - 1)]) << k;
            auto tags = tagsOf(card);
            ASSERT_EQ(tags.size(), 1u) << "one role on each opponent card";
            EXPECT_EQ(tags[0]->wz().text, row[std::size_t(k - 1)]);
            EXPECT_EQ(tags[0]->x, 0);
            EXPECT_EQ(tags[0]->y, 0);
        }
        for (const auto& ours : st.A) {
            EXPECT_TRUE(ours->grzs.empty());
            EXPECT_TRUE(tagsOf(*ours).empty());
        }
    }
}

// One full run of the picks, pressing tactic `tactic`, hero button heroAt[k-1] and role button
// roleAt[k-1] for each position, with every wrong-order and second press tried on the way.
TEST_F(PicksTest, SameSequenceWhicheverTacticWithTheCoverEnforcingHeroThenRole) {
    // Button numbers from 1 to 6. Position 1 presses hero button 1, which shows the opponent's own
    // hero, so taking the same hero as the opponent is covered; position 2 presses the last hero
    // button.
    const std::array<int, 5> heroAt = {1, 6, 3, 2, 5}, roleAt = {1, 4, 6, 2, 5};
    for (int tactic = 1; tactic <= 4; ++tactic) {
        SCOPED_TRACE(tactic);
        // The pools live outside the fixture's match state and keep their order, so without this
        // reset each later tactic would start from the previous pass's shuffle.
        resetHeroPools();
        layCards();
        st.Ahe1 = {};
        st.Bhe1 = {};
        afterCalls = 0;
        auto popups = startPicks();
        ASSERT_TRUE(d.visible("host.TDZS"));
        EXPECT_EQ(popups.tdzs->x, 0);
        EXPECT_EQ(d.text("host.TDZS.wz"), "战队战术安排");
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(d.text("host.TDZS.g" + std::to_string(i) + ".wz"),
                      testing::kTacticLabels[std::size_t(i - 1)]);
        EXPECT_FALSE(d.visible("host.GRZS"));

        // Taken before the tactic press, because that press is what shuffles the pools; the check
        // that hero1 changed compares against it.
        const std::vector<std::string> declared = poolNames(GAME::hero1);
        auto* tacticButton = d.find("host.TDZS.g" + std::to_string(tactic));
        const auto b = tacticButton->localBounds();
        // The button's centre is turned into a stage point before the first press. The second
        // press needs the same point at a time when the tactic popup has already gone.
        const Point at = tacticButton->localToGlobal({b->x + b->w / 2, b->y + b->h / 2});
        d.tapAt(at.x, at.y);
        ASSERT_TRUE(d.visible("host.GRZS"));
        GRZS& popup = *grzs();
        const auto poolsAfterOne = poolNames(GAME::hero1);
        d.tapAt(at.x, at.y);  // a double press lands on nothing live of the next popup
        EXPECT_FALSE(d.visible("host.TDZS"));
        EXPECT_EQ(popup.x, 0);
        EXPECT_EQ(popup.position(), 1);
        EXPECT_FALSE(popup.heroTaken());
        EXPECT_TRUE(st.Ahe1[0].empty());
        EXPECT_EQ(poolNames(GAME::hero1), poolsAfterOne) << "shuffled once";
        Event late;  // a press delivered to the tactic popup after it left
        // Dispatching straight to the button skips the hit test, so nothing but the handler's own
        // state can stop this press from shuffling again or opening another popup.
        popups.tdzs->g(tactic).dispatchBubbling(late);
        EXPECT_EQ(poolNames(GAME::hero1), poolsAfterOne) << "a late tactic press does nothing";
        EXPECT_EQ(grzs(), &popup);
        EXPECT_EQ(d.text("host.GRZS.wz"), "个人战术安排");
        for (int i = 1; i <= 6; ++i)
            EXPECT_EQ(d.text("host.GRZS.g" + std::to_string(i) + ".wz"),
                      testing::kRoleLabels[std::size_t(i - 1)]);

        // The shuffled pools: Bhe1 is the first of each, which the first hero button shows.
        std::array<std::vector<std::string>, 5> shuffled;
        for (int k = 1; k <= 5; ++k) {
            shuffled[std::size_t(k - 1)] = poolNames(heroPoolOf(k));
            auto expected = std::vector<std::string>(heroPool(k).begin(), heroPool(k).end());
            // Sorting both lists takes the order out of the comparison, so it fails if the shuffle
            // loses, adds or doubles a name.
            auto sortedNow = shuffled[std::size_t(k - 1)];
            std::sort(sortedNow.begin(), sortedNow.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(sortedNow, expected) << "pool " << k << " keeps its names";
            EXPECT_EQ(st.Bhe1[std::size_t(k - 1)], shuffled[std::size_t(k - 1)][0]);
        }
        EXPECT_NE(shuffled[0], declared) << "hero1 was shuffled";

        // Each pass begins with the cover over the roles. The hero press moves it over the heroes,
        // and the role press stores the role and goes on to the next position, or ends the picks
        // after the fifth.
        for (int k = 1; k <= 5; ++k) {
            SCOPED_TRACE(k);
            const auto& offered = shuffled[std::size_t(k - 1)];
            // The six buttons show the front of the position's shuffled pool, so each pool must
            // hold at least six names for this range to be valid.
            EXPECT_EQ(heroLabels(), std::vector<std::string>(offered.begin(), offered.begin() + 6));
            EXPECT_EQ(d.text("host.GRZS.yx1.wz"), st.Bhe1[std::size_t(k - 1)])
                << "the opponent's hero is the first one offered";
            EXPECT_EQ(popup.zd().x, kCoverOverRoles);
            // The panel has to show the player at this position, with the ability field of the
            // same number: position 2 is roster card 11 and its field wz2.
            const Value rec = squadRecord(k);
            const char* word[] = {"一", "二", "三", "四", "五"};
            EXPECT_EQ(panel("xmtext"), "姓名" + rec.get("namea").str());
            EXPECT_EQ(panel("zhtext"), std::string("位置:") + word[k - 1] + "号位");
            EXPECT_EQ(panel("gztext"), std::string(word[k - 1]) + "号位能力:" +
                                           rec.get("wz" + std::to_string(k)).toString());
            EXPECT_EQ(panel("nltext"), "能力平均值:" + rec.get("pzz").toString());

            // No role before the hero: the cover takes the press.
            EXPECT_EQ(d.tap("host.GRZS.g1"), &popup.zd());
            // Calling the handler directly goes round the cover, so this checks the popup's own
            // order rule; the position must not advance without a hero.
            popup.grdjFun(1);  // nor from a press that gets past it
            EXPECT_EQ(popup.position(), k);

            // Buttons count from 1 and names from 0: position 2 presses yx6 and has to get
            // offered[5].
            const std::string hero = offered[std::size_t(heroAt[std::size_t(k - 1)] - 1)];
            d.tap("host.GRZS.yx" + std::to_string(heroAt[std::size_t(k - 1)]));
            EXPECT_EQ(st.Ahe1[std::size_t(k - 1)], hero);
            EXPECT_EQ(popup.zd().x, kCoverOverHeroes);
            // No second hero: the cover takes the press, and a press past it does nothing.
            EXPECT_EQ(d.tap("host.GRZS.yx1"), &popup.zd());
            popup.yxselFun(2);
            EXPECT_EQ(st.Ahe1[std::size_t(k - 1)], hero);

            const auto& role = testing::kRoleLabels[std::size_t(roleAt[std::size_t(k - 1)] - 1)];
            d.tap("host.GRZS.g" + std::to_string(roleAt[std::size_t(k - 1)]));
            EXPECT_EQ(popup.grzs[std::size_t(k - 1)], role);
            // The end callback belongs to the fifth role alone; an earlier run would start what
            // follows with positions still unpicked.
            EXPECT_EQ(afterCalls, k == 5 ? 1 : 0);
            if (k < 5) {
                EXPECT_EQ(popup.position(), k + 1);
            }
        }
        EXPECT_FALSE(d.visible("host.GRZS")) << "the fifth role removes the popup";
        EXPECT_EQ(popup.parent(), nullptr);
        popup.grdjFun(3);
        popup.yxselFun(3);
        EXPECT_EQ(afterCalls, 1) << "the end runs once";

        // The roles were collected in the popup by position, and once the picks are over each has
        // to be on our card of that position, with one tag showing it.
        for (int k = 1; k <= 5; ++k) {
            ZHK& card = *st.A[std::size_t(k - 1)];
            const auto& role = testing::kRoleLabels[std::size_t(roleAt[std::size_t(k - 1)] - 1)];
            EXPECT_EQ(card.grzs, role) << k;
            auto tags = tagsOf(card);
            ASSERT_EQ(tags.size(), 1u) << k;
            EXPECT_EQ(tags[0]->wz().text, role);
        }
        // The pools keep the shuffled order for the next reader.
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(poolNames(heroPoolOf(k)), shuffled[std::size_t(k - 1)]);
        // Clears the host so that the next pass finds its own popups under the same paths;
        // layCards then adds fresh cards.
        host->removeChildren();
    }
}

TEST_F(PicksTest, NextMatchShufflesThePoolsFromTheOrderThisOneLeft) {
    auto first = startPicks();
    // The tactic press alone shuffles the pools, so the remaining picks can be skipped here.
    d.tap("host.TDZS.g1");
    const auto left = poolNames(GAME::hero3);
    // The shuffle draws from the scripted source: all zeros move each name to the front in turn,
    // so the result is a fixed function of the order it starts from.
    Value copy = Value::list();
    // A separate list is shuffled, so working out the expected order does not disturb the live
    // pool.
    for (const auto& n : left) copy.push(n);
    std::vector<double> zeros(200, 0.0);
    rng().script(zeros);
    rng().shuffle(copy);
    const auto expectedThird = poolNames(copy);

    // The script is set afresh because the trial shuffle has already drawn from it. As every value
    // is zero, it makes no difference how many draws the other pools use before hero3 gets its
    // turn.
    rng().script(zeros);
    MatchState next;
    // The second match has its own state but shares the same cards; what carries over from the
    // first match is the order of the pools.
    next.A = st.A;
    next.B = st.B;
    auto second = tdzsFun(*host, next, [] {});
    Event press;
    // The first match's player popup is still on the host, so the button is pressed through the
    // returned popup and not by path or stage point.
    second.tdzs->g(2).dispatchBubbling(press);
    EXPECT_EQ(poolNames(GAME::hero3), expectedThird);
    EXPECT_EQ(next.Bhe1[2], expectedThird[0]);
}

TEST_F(PicksTest, LineupNameWithoutSquadRecordKeepsThePanelAndGetsNoTag) {
    // Position 1 has no player before it, so the panel still shows the art's texts; at position 3
    // it still shows the player of position 2.
    struct Case {
        int missing;
        std::array<const char*, 4> panelAtMissing;  // empty: the previous position's texts
    };
    const Case cases[] = {
        {1, {"姓名", "位置:", "位置能力:", "能力平均值:"}},  // the art's texts
        {3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        resetHeroPools();
        // The host is emptied before setLineup, which adds the new cards; the other way round,
        // those cards would be removed too.
        host->removeChildren();
        setLineup({{c.missing, "已转会的选手"}});
        afterCalls = 0;
        startPicks();
        d.tap("host.TDZS.g3");
        std::array<std::string, 4> previous;
        for (int k = 1; k <= 5; ++k) {
            std::array<std::string, 4> now = {panel("xmtext"), panel("zhtext"), panel("gztext"),
                                              panel("nltext")};
            if (k == c.missing) {
                // The empty initialiser of the second case leaves null pointers, so a null first
                // entry means that the previous texts are expected.
                if (c.panelAtMissing[0])
                    for (int l = 0; l < 4; ++l)
                        EXPECT_EQ(now[std::size_t(l)], c.panelAtMissing[std::size_t(l)]);
                else
                    EXPECT_EQ(now, previous) << "the previous position's player stays";
            } else {
                EXPECT_EQ(now[0], "姓名" + squadRecord(k).get("namea").str());
            }
            previous = now;
            // The presses are the same for the missing player: a hero and a role are still taken,
            // so the picks move on and the end callback still runs once.
            d.tap("host.GRZS.yx1");
            d.tap("host.GRZS.g5");
        }
        EXPECT_EQ(afterCalls, 1);
        for (int k = 1; k <= 5; ++k) {
            ZHK& card = *st.A[std::size_t(k - 1)];
            if (k == c.missing) {
                EXPECT_TRUE(card.grzs.empty());
                EXPECT_TRUE(tagsOf(card).empty()) << "the blank card gets no tag";
            } else {
                EXPECT_EQ(card.grzs, "推进");
                EXPECT_EQ(tagsOf(card).size(), 1u);
            }
        }
    }
}

// ---- match-up analysis

// Relations that the passes read: a counter across the sides, a partner within one side.
bool counters(const std::string& looked, const std::string& other) {
    // True when `other` is in the list of `looked`, which means that `other` beats `looked`: the
    // expected sentences name the listed hero as the one who counters. A name without an entry
    // gives false.
    const HeroEntry* e = heroEntry(looked);
    return e && std::find(e->hpArr.begin(), e->hpArr.end(), other) != e->hpArr.end();
}
// The list is read in one direction only. Two heroes that partner each other need two wanted
// relations, one from each side.
bool partners(const std::string& looked, const std::string& other) {
    const HeroEntry* e = heroEntry(looked);
    return e && std::find(e->xsArr.begin(), e->xsArr.end(), other) != e->xsArr.end();
}

// {Counter, 0, 5} wants their first hero in the counter list of our first. A Counter has to join
// the two sides and a Partner two slots of one side, because the search checks no other
// combinations.
struct Want {
    enum Kind { Counter, Partner } kind;
    int from, to;  // slots 0..4 ours, 5..9 theirs; `to` is in the list of `from`
};

// Ten heroes (ours 0..4, theirs 5..9) whose only counter and partner relations are the ones
// wanted. `same` gives (slot, copy) pairs that hold one hero; slots are filled in `order`, a
// wanted relation's target from the list of its source once that is placed.
std::optional<std::array<std::string, 10>> findHeroes(
    const std::vector<Want>& wants, const std::vector<std::pair<int, int>>& same = {},
    const std::vector<int>& order = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
    std::array<std::string, 10> pick;
    std::array<bool, 10> placed{};
    auto wanted = [&](Want::Kind kind, int a, int b) {
        for (const auto& w : wants)
            if (w.kind == kind && w.from == a && w.to == b) return true;
        return false;
    };
    // The pairs of the slot just placed with every placed slot, itself included.
    auto consistent = [&](int slot) {
        // The slot is already marked as placed, so it also meets itself. Each pair is tested both
        // ways, and a relation nobody wanted rejects the pick just as a missing one does. Counters
        // within a side and partners across the sides are ignored.
        for (int o = 0; o < 10; ++o) {
            if (!placed[std::size_t(o)]) continue;
            for (auto [a, b] : {std::pair{o, slot}, std::pair{slot, o}}) {
                if ((a < 5) == (b < 5)) {
                    if (partners(pick[a], pick[b]) != wanted(Want::Partner, a, b)) return false;
                } else if (counters(pick[a], pick[b]) != wanted(Want::Counter, a, b)) {
                    return false;
                }
            }
        }
        return true;
    };
    auto candidates = [&](int slot) {
        std::vector<std::string> out;
        // The first wanted relation with a placed source narrows the choice to that source's list:
        // for {Counter, 0, 5}, slot 5 tries only names that counter slot 0. Further relations to
        // the same slot are left to `consistent`. A source without an entry offers nothing, so the
        // search steps back.
        for (const auto& w : wants) {
            if (w.to != slot || !placed[std::size_t(w.from)]) continue;
            const HeroEntry* e = heroEntry(pick[std::size_t(w.from)]);
            if (!e) return out;
            for (auto n : w.kind == Want::Counter ? e->hpArr : e->xsArr) out.emplace_back(n);
            return out;
        }
        for (auto n : allHeroNames()) out.emplace_back(n);
        return out;
    };
    // A depth-first search with backtracking. It is a std::function because the lambda calls
    // itself by name. Success leaves all ten names in `pick`; failure frees the slot, and the
    // caller tries its next name.
    std::function<bool(std::size_t)> place = [&](std::size_t step) {
        if (step == order.size()) return true;
        const int slot = order[step];
        auto tryPick = [&](const std::string& name) {
            pick[std::size_t(slot)] = name;
            placed[std::size_t(slot)] = true;
            if (consistent(slot) && place(step + 1)) return true;
            placed[std::size_t(slot)] = false;
            return false;
        };
        // A copy gets the name of its source with no alternative, so `order` has to place the
        // source first. If that name does not fit, the search goes back to an earlier slot.
        for (const auto& [source, copy] : same)
            if (copy == slot) return tryPick(pick[std::size_t(source)]);
        for (const auto& name : candidates(slot)) {
            bool used = false;
            for (int o = 0; o < 10; ++o)
                used = used || (placed[std::size_t(o)] && pick[std::size_t(o)] == name);
            // Every other slot needs a name not yet placed, so a hero appears twice only where
            // `same` asks for it.
            if (!used && tryPick(name)) return true;
        }
        return false;
    };
    if (!place(0)) return std::nullopt;
    return pick;
}

class AnalysisTest : public PicksTest {
  protected:
    // Entries 0 to 4 go to our side and 5 to 9 to theirs. The lists the roster gave the cards are
    // emptied, so a best-hero finding comes only from names a test puts there.
    void pickHeroes(const std::array<std::string, 10>& h) {
        for (int k = 0; k < 5; ++k) {
            st.Ahe1[std::size_t(k)] = h[std::size_t(k)];
            st.Bhe1[std::size_t(k)] = h[std::size_t(k + 5)];
        }
        for (auto& c : st.A) c->scyx = Value::list();
        for (auto& c : st.B) c->scyx = Value::list();
    }
    // The card playing position k of the top row.
    ZHK& top(int k) { return *st.B[std::size_t(st.dswanb[std::size_t(k - 1)])]; }
    ZHK& ours(int k) { return *st.A[std::size_t(k - 1)]; }
};

TEST_F(AnalysisTest, NoFindingAtAllLeavesOnlyTheEvenSentence) {
    auto h = findHeroes({});
    ASSERT_TRUE(h);
    pickHeroes(*h);
    analyseAndSummarise(st);
    EXPECT_EQ(st.hpdyx, "\n双方的英雄组合平分秋色。");
    EXPECT_EQ(st.banpdf, 0);
}

TEST_F(AnalysisTest, ScoresPickTheirSentences) {
    const std::pair<int, const char*> cases[] = {
        {-3, "\n敌方的英雄完全压制我方的英雄。"},
        {-2, "\n敌方的英雄完全压制我方的英雄。"},
        {-1, "\n敌方的英雄组合只比我方的英雄组合强一点。"},
        {0, "\n双方的英雄组合平分秋色。"},
        {1, "\n我方的英雄组合只比敌方的英雄组合强一点。"},
        {2, "\n我方的英雄完全压制敌方的英雄。"},
        {3, "\n我方的英雄完全压制敌方的英雄。"},
    };
    auto h = findHeroes({});
    ASSERT_TRUE(h);
    for (const auto& [score, sentence] : cases) {
        SCOPED_TRACE(score);
        // One match state serves all the scores, so the score and text of the case before are
        // cleared first.
        st.banpdf = 0;
        st.hpdyx.clear();
        pickHeroes(*h);
        // Each point from one player holding his position's hero among his best.
        for (int n = 0; n < std::abs(score); ++n) {
            // For score -2, the cards at the opponent's positions 1 and 2 each get their own hero,
            // and each takes one point away. A positive score does the same with our cards.
            if (score > 0)
                ours(n + 1).scyx.push(st.Ahe1[std::size_t(n)]);
            else
                top(n + 1).scyx.push(st.Bhe1[std::size_t(n)]);
        }
        analyseAndSummarise(st);
        EXPECT_EQ(st.banpdf, score);
        // Only the end is compared, because the best-hero findings that make up the score stand
        // before the sentence.
        EXPECT_TRUE(st.hpdyx.ends_with(sentence)) << st.hpdyx;
        EXPECT_EQ(verdictSentence(score), sentence);
    }
}

TEST_F(AnalysisTest, FindingsComeInTheirOrderWithDoublesAndPairsFromBothSides) {
    // Ours: 0 countered by their 5; their 6 countered by our 1; our 2 and 3 partner each
    // other (found from both); their 7 lists 8 as partner.
    auto h = findHeroes({{Want::Counter, 0, 5},
                         {Want::Counter, 6, 1},
                         {Want::Partner, 2, 3},
                         {Want::Partner, 3, 2},
                         {Want::Partner, 7, 8}});
    ASSERT_TRUE(h) << "the hero table offers such a pick";
    pickHeroes(*h);
    const auto& A = st.Ahe1;
    const auto& B = st.Bhe1;
    // Best heroes: the opponent at position 2 holds his hero twice in his list; ours at 4 once,
    // among other names.
    top(2).scyx = Value::list({B[1], "不相干", B[1]});
    ours(4).scyx = Value::list({"不相干", A[3]});
    // The list holds two of our heroes, but only A[4] was picked at position 5, so it adds one
    // finding and one point.
    ours(5).scyx = Value::list({A[0], A[4]});  // another position's hero is no finding

    analyseAndSummarise(st);
    // A partner sentence names the listed hero first and the one whose list was read second, so
    // the pair 2 and 3 appears twice with its names swapped.
    const std::string expected =
        "敌方" + top(2).namea + "拿到了他最擅长的英雄" + B[1] + "," +   //
        "敌方" + top(2).namea + "拿到了他最擅长的英雄" + B[1] + "," +   //
        "我方" + ours(4).namea + "拿到了他最擅长的英雄" + A[3] + "," +  //
        "我方" + ours(5).namea + "拿到了他最擅长的英雄" + A[4] + "," +  //
        "敌方的" + B[0] + "完美克制我方的" + A[0] + "," +               // pass 1
        "我方的" + A[1] + "完美克制敌方的" + B[1] + "," +               // pass 2
        "我方的" + A[3] + "和" + A[2] + "是一对完美的搭档," +           // pass 3, from 2
        "我方的" + A[2] + "和" + A[3] + "是一对完美的搭档," +           // pass 3, from 3
        "敌方的" + B[3] + "和" + B[2] + "是一对完美的搭档," +           // pass 4
        "\n我方的英雄组合只比敌方的英雄组合强一点。";
    EXPECT_EQ(st.hpdyx, expected);
    // In order: two opposing best-hero findings, two of ours, their counter, our counter, our pair
    // counted from both ends, and their one partner. The total is 1, which gives the sentence for
    // a slight lead of ours.
    EXPECT_EQ(st.banpdf, -2 + 2 - 1 + 1 + 2 - 1);
}

// Slot 5 copies slot 0 and slot 1 copies slot 6, so the search order starts 0, 5, 6, 1 to have
// each source placed before its copy.
TEST_F(AnalysisTest, SameHeroOnBothSidesIsComparedLikeAnyPair) {
    // Both sides pick hero H at position 1 and its counter C at position 2.
    auto h = findHeroes({{Want::Counter, 0, 6}, {Want::Counter, 5, 1}}, {{0, 5}, {6, 1}},
                        {0, 5, 6, 1, 2, 3, 4, 7, 8, 9});
    ASSERT_TRUE(h);
    pickHeroes(*h);
    ASSERT_EQ(st.Ahe1[0], st.Bhe1[0]);
    analyseAndSummarise(st);
    const auto& H = st.Ahe1[0];
    const auto& C = st.Ahe1[1];
    // Each side's C counters the other side's H, which gives one point either way; the two
    // findings are both reported and the score cancels to 0.
    EXPECT_EQ(st.hpdyx, "敌方的" + C + "完美克制我方的" + H + "," + "我方的" + C +
                            "完美克制敌方的" + H + "," + "\n双方的英雄组合平分秋色。");
    EXPECT_EQ(st.banpdf, 0);
}

TEST_F(AnalysisTest, SummaryOfOneFixedPick) {
    auto h = findHeroes({{Want::Counter, 6, 1}});
    ASSERT_TRUE(h);
    pickHeroes(*h);
    const auto& A = st.Ahe1;
    const auto& B = st.Bhe1;
    std::string expected = "对方选择的英雄是：\n";
    for (int k = 1; k <= 5; ++k)
        expected += (k > 1 ? "、" : "") + top(k).namea + "使用：" + B[std::size_t(k - 1)];
    // The opponent's list ends with the line break alone, while ours is closed with a full stop
    // before the findings begin.
    expected += "\n我方选择的英雄是：\n";
    for (int k = 1; k <= 5; ++k)
        expected += (k > 1 ? "、" : "") + handle(k) + "使用：" + A[std::size_t(k - 1)];
    expected += "。\n我方的" + A[1] + "完美克制敌方的" + B[1] +
                ",\n我方的英雄组合只比敌方的英雄组合强一点。";
    EXPECT_EQ(analyseAndSummarise(st), expected);
    // The top row's handles follow the positions, not the cards' order.
    EXPECT_EQ(top(1).namea, rosterRecord(23).get("namea").str());
    // Position 1 leads to different places on the two sides: dswanb sends theirs to slot 2, roster
    // card 23, while ours is the first line-up entry, card 13.
    EXPECT_EQ(handle(1), rosterRecord(13).get("namea").str());
}

}  // namespace
}  // namespace wexo
