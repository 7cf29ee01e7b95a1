// Weekly training: attempts by level, the card grid, applying the card and the end of the week.
#include "screens/squad/training.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "career/index.h"
#include "hub/hub.h"
#include "platform/art.h"
#include "support/art_check.h"
#include "support/game_driver.h"
#include "ui/card.h"
#include "ui/sheet.h"

namespace wexo {
namespace {

using testing::GameDriver;

// Plays the weekly training screen through the launched game, with attempts forced to succeed or
// fail by scripted random values. The fixture stores a fixed squad of five and open() puts the
// screen on the stage. Tests then press buttons by their path, let time pass and read back texts,
// roster and store. An attempt raises the card level XLZR::sjInt and brings a message, and a
// player card opens the sheet that applies the result. The level and the index state are static
// and outlive a screen, so a test that opens several screens resets the level with classLoad() in
// between.
constexpr const char* kWarning =
    "提醒：升级有风险，成功机率已经降低，如果升级失败你将失去这次训练的成果。请慎重决定是否继续升级"
    "。";
constexpr const char* kFailure = "升级失败，这次的训练成果全白费了，谁的能力也没有得到提升。";
constexpr const char* kShowCard =
    "现在你能看到这升级卡牌的升级属性，请选择升级对象。你的选择队员的能力就能得到提升。";

std::string successText(int raised) {
    return "升级成功，现在这张卡牌已经可以升级一个队员的" + std::to_string(raised) +
           "项能力。\n\n" + kWarning;
}

// The random value that makes draw(d) return r.
double drawing(int r, int d) {
    // The half step aims at the middle of r's slot, so rounding cannot push the draw to a
    // neighbour: r = 870 of 1500 gives 869.5 / 1500. r runs from 1 to d.
    return (r - 0.5) / d;
}

// n counts from 1 as the numbers in szArr do, while the table counts from 0. An n of 0 would wrap
// around in the cast and read far outside the table.
int attribute(const Value& rec, int n) {
    return rec.get(kAttributes[static_cast<std::size_t>(n - 1)].field).toInt();
}

class TrainingTest : public ::testing::Test {
  protected:
    GameDriver d;
    // Shared with the stage, so a test can still inspect the screen after it has removed itself.
    std::shared_ptr<XLZR> x;

    void SetUp() override {
        d.launch();
        // The squad is replaced in memory and then written, so a test that restarts the game reads
        // these five records back.
        index::heroArr = testing::fiveRecords();
        index::saveRoster();
        index::save();
        // The prepared hub's staged start (its one refresh and its player strip, whose cards
        // draw avatars) is behind us, so it takes no scripted draws and writes no points later.
        d.advance(5);
    }
    // The constructor draws the attribute order from the same random source as the attempts, so
    // tests script their values only after this call.
    void open() {
        x = std::make_shared<XLZR>();
        d.stage().addChild(x);
        d.advance(0.5);  // the panel slides in
    }
    // Every player's training commitment, dedication and ambition set to `each`.
    void setTrainingValues(int each) {
        // Five players with three values each make the training sum 15 * each: 58 gives 870 and
        // 107 gives 1605. The record taken from the roster is a handle, so setting its fields
        // changes the squad itself, but only in memory.
        for (std::size_t k = 0; k < 5; ++k) {
            Value rec = index::heroArr.at(k);
            rec.set("xltl", each);
            rec.set("jy", each);
            rec.set("yex", each);
        }
    }
    void pressUpgrade() { d.tap("XLZR.sjkp.sjan"); }
    // One attempt to its result, the message slid in.
    void attempt() {
        // The arrows run for two seconds before the result is known. Only then does the message
        // start its half-second slide, and its button is pressed after that.
        pressUpgrade();
        d.advance(2);
        d.advance(0.5);
    }
    void pressMessage() { d.tap("XLZR.ggb.a2"); }
    // Successes until the card raises `raised` attributes (a draw of 1 always beats the sum).
    void raiseTo(int raised) {
        // A failed attempt leaves sjInt where it was, so this loop would not end by itself; the
        // fatal assertion leaves it. The message has to be closed each time because it blocks the
        // panel for the next press. The first attempt, at level 1, leaves its scripted value
        // unused.
        while (XLZR::sjInt < raised) {
            rng().script({0.0});
            attempt();
            ASSERT_EQ(d.text("XLZR.ggb.wz"), successText(XLZR::sjInt));
            pressMessage();
        }
    }
    void showCard() {
        d.tap("XLZR.sjkp.fqan");
        d.advance(0.5);
        ASSERT_EQ(d.text("XLZR.ggb.wz"), kShowCard);
        pressMessage();
    }
    void tapCard(int slot) { d.tap("XLZR.A" + std::to_string(slot)); }
    // The sheet object exists whether it is shown or not, so its parent is what tells an open
    // sheet from a closed one.
    bool sheetOpen() const { return x->nxuan->parent() == x.get(); }
    // Sends the event straight to the object, past the hit test that a tap goes through. This
    // shows that a handler itself refuses the press, not merely that something covers the button.
    static void click(DisplayObject& obj) {
        Event e;
        e.type = EventType::Click;
        obj.dispatchBubbling(e);
    }
};

TEST_F(TrainingTest, BuildsTheCardsThePanelAndTheOrder) {
    index::herodjArr = Value::list({"青铜", "白银", "黄金", "白金", "新人"});
    XLZR::sjInt = 1;
    // Built by hand instead of with open(), which would already have run the slide and hidden the
    // starting position and first texts.
    x = std::make_shared<XLZR>();
    d.stage().addChild(x);
    EXPECT_LT(x->sjkp->x, 0) << "the panel starts off screen at the left";
    EXPECT_EQ(d.text("XLZR.sjkp.ss"), "上升：1");
    EXPECT_EQ(d.text("XLZR.sjkp.xj"), "下降：1");
    // One frame is enough to replace the starting labels: the full-width colon becomes a plain
    // one, and 下降 becomes 降低.
    d.frames(1);
    EXPECT_EQ(d.text("XLZR.sjkp.ss"), "上升:1");
    EXPECT_EQ(d.text("XLZR.sjkp.xj"), "降低:1");
    d.advance(0.5);
    EXPECT_EQ(x->sjkp->x, 24);
    EXPECT_EQ(d.text("XLZR.sjkp.sjts"), "升级成功率为100%");
    EXPECT_EQ(d.text("XLZR.sjkp.sjan.wz"), "升级");
    EXPECT_FALSE(d.visible("XLZR.sjkp.fqan"));
    EXPECT_EQ(d.text("XLZR.sjkp.fqan.wz"), "完成");
    EXPECT_EQ(x->sjkp->sjt->currentFrame(), 1);
    EXPECT_FALSE(x->sjkp->sjt->playing());
    EXPECT_FALSE(x->ggb->a1().visible);

    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        const ZHK& card = *x->A[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(card.currentFrame(), 1);
        EXPECT_EQ(card.IDa, k);
        EXPECT_EQ(card.zhtext->text, "训练投入:   " + std::to_string(card.xltl));
        EXPECT_EQ(card.gztext->text, "敬业:   " + std::to_string(card.jy));
        EXPECT_EQ(card.nltext->text, "野心:   " + std::to_string(card.yex));
    }
    EXPECT_LT(x->A[0]->x, x->A[1]->x);
    const int badges[] = {1, 2, 3, 4, 1};  // an unknown rank leaves the badge
    for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(x->A[k]->nml->currentFrame(), badges[k]);

    // Thirty entries, all different, from 1 to 30: szArr is a permutation that uses each attribute
    // exactly once.
    ASSERT_EQ(x->szArr.size(), 30u);
    std::set<int> numbers(x->szArr.begin(), x->szArr.end());
    EXPECT_EQ(numbers.size(), 30u);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 30);
    // There is one name fewer than there are numbers, so labels are compared from entry 2 on.
    ASSERT_EQ(x->ssArr.size(), 29u);
    for (int e = 2; e <= 30; ++e)
        EXPECT_EQ(x->label(e), kAttributes[static_cast<std::size_t>(x->entry(e) - 1)].label);
}

TEST_F(TrainingTest, TheOrderComesFromTheSharedSource) {
    // Seeds the shared source and builds a screen that never reaches the stage; the order is
    // complete once the constructor returns.
    auto drawOrder = [](std::uint64_t seed) {
        rng().seed(seed);
        auto screen = std::make_shared<XLZR>();
        return screen->szArr;
    };
    EXPECT_EQ(drawOrder(7), drawOrder(7));
    EXPECT_NE(drawOrder(7), drawOrder(8));
    std::vector<int> ascending(30);
    for (int i = 0; i < 30; ++i) ascending[static_cast<std::size_t>(i)] = i + 1;
    // Equal seeds giving equal orders would also hold if nothing were shuffled, so the plain
    // ascending order is ruled out too.
    EXPECT_NE(drawOrder(7), ascending);
}

TEST_F(TrainingTest, FirstAttemptAlwaysSucceedsWithoutADraw) {
    // With a sum of 0 no draw could lie below it, so a success here can only come from level 1
    // skipping the draw.
    setTrainingValues(0);  // the weakest squad
    open();
    rng().script({0.999});
    pressUpgrade();
    EXPECT_TRUE(x->attempting());
    EXPECT_TRUE(x->sjkp->sjt->playing());
    EXPECT_TRUE(x->sjkp->jjt->playing());
    // Stopping just short of two seconds and then adding the last tenth pins down when the result
    // arrives.
    d.advance(1.9);
    EXPECT_FALSE(d.visible("XLZR.ggb"));
    d.advance(0.1);
    EXPECT_FALSE(x->attempting());
    EXPECT_EQ(x->sjkp->sjt->currentFrame(), 1);
    EXPECT_FALSE(x->sjkp->sjt->playing());
    EXPECT_FALSE(x->sjkp->jjt->playing());
    EXPECT_TRUE(rng().scripted()) << "level 1 draws nothing";
    EXPECT_EQ(XLZR::sjInt, 2);
    EXPECT_EQ(d.text("XLZR.ggb.wz"), successText(2));
    EXPECT_EQ(d.text("XLZR.sjkp.sjts"), "升级成功率约80%");
    EXPECT_TRUE(d.visible("XLZR.sjkp.fqan"));
    d.frames(1);
    EXPECT_EQ(d.text("XLZR.sjkp.ss"), "上升:2");

    // The message slides in from the left in half a second.
    EXPECT_LT(x->ggb->x, 0);
    d.advance(0.25);
    EXPECT_LT(x->ggb->x, 0);
    d.advance(0.25);
    EXPECT_EQ(x->ggb->x, 0);
    pressMessage();
    EXPECT_FALSE(d.visible("XLZR.ggb"));
    EXPECT_TRUE(d.visible("XLZR.sjkp.fqan")) << "完成 stays";
}

// A draw wins only when it is strictly below the sum: with 870, a draw of 869 succeeds and 870
// fails. A sum above the divisor wins even with the highest draw, 1500, and its rate of 107% is
// shown without a cap.
TEST_F(TrainingTest, LevelTwoSucceedsOnlyBelowTheTrainingSum) {
    struct Case {
        int sum, r;
        bool success;
        const char* rate;
    };
    // 870 / 1500 * 100 is 57.99..: the division comes first and the fraction is cut.
    const Case cases[] = {{870, 869, true, "升级成功率约57%."},
                          {870, 870, false, "升级成功率约57%."},
                          {870, 1, true, "升级成功率约57%."},
                          {1605, 1500, true, "升级成功率约107%."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        // The level reached in the previous case is static and has to be reset, and the old screen
        // has to go so that the paths find the new one.
        XLZR::classLoad();
        if (x) x->removeFromParent();
        // Both sums are multiples of 15, so the division loses nothing; the assertion below
        // confirms it.
        setTrainingValues(c.sum / 15);
        ASSERT_EQ(XLZR::trainingSum(), c.sum);
        open();
        attempt();  // level 1
        pressMessage();
        rng().script({drawing(c.r, 1500)});
        attempt();
        EXPECT_FALSE(rng().scripted());
        // The line keeps the rate of the attempt just made. After a success at 870 it still says
        // 57%, although level 3 with its divisor of 2000 would give 43%.
        EXPECT_EQ(d.text("XLZR.sjkp.sjts"), c.rate);
        EXPECT_EQ(d.text("XLZR.ggb.wz"), c.success ? successText(3) : std::string(kFailure));
        EXPECT_EQ(XLZR::sjInt, c.success ? 3 : 2);
    }
}

TEST_F(TrainingTest, DivisorsAndRates) {
    // Indexed by level. The zeros stand at level 0 and at levels 1 and 10, where an attempt makes
    // no draw.
    const int divisors[] = {0, 0, 1500, 2000, 3000, 4000, 5000, 6000, 10000, 20000, 0};
    for (int level = 0; level <= 10; ++level) EXPECT_EQ(XLZR::divisor(level), divisors[level]);
    EXPECT_EQ(XLZR::ratePercent(870, 1500), 57);
    EXPECT_EQ(XLZR::ratePercent(1000, 20000), 5);
    // The rate is not limited to 100.
    EXPECT_EQ(XLZR::ratePercent(30000, 20000), 150);
}

TEST_F(TrainingTest, LevelTenOnlyPlaysTheArrows) {
    open();
    raiseTo(10);
    // Remembered because a press at level 10 must leave the rate line as the ninth success wrote
    // it.
    const std::string rate = d.text("XLZR.sjkp.sjts");
    rng().script({0.0});
    pressUpgrade();
    d.advance(1);
    EXPECT_TRUE(x->sjkp->sjt->playing());
    d.advance(1);
    EXPECT_FALSE(x->sjkp->sjt->playing());
    EXPECT_EQ(x->sjkp->sjt->currentFrame(), 1);
    EXPECT_TRUE(rng().scripted()) << "no draw";
    EXPECT_EQ(XLZR::sjInt, 10);
    EXPECT_FALSE(d.visible("XLZR.ggb"));
    EXPECT_EQ(d.text("XLZR.sjkp.sjts"), rate);
    pressUpgrade();
    EXPECT_TRUE(x->attempting()) << "升级 answers again";
}

TEST_F(TrainingTest, GridShowsTheRaisedAndTheLoweredBars) {
    // 2 leaves bars hidden, 8 is the last count with room for the lowered bar, 9 fills the grid
    // with raised ones, and 10 has one more than the grid can show.
    for (int raised : {2, 8, 9, 10}) {
        SCOPED_TRACE(raised);
        XLZR::classLoad();
        if (x) x->removeFromParent();
        open();
        raiseTo(raised);
        showCard();
        EXPECT_EQ(x->sjkp->parent(), nullptr) << "no further attempts";
        ASSERT_TRUE(x->sjck);
        EXPECT_EQ(x->sjck->parent(), x.get());
        EXPECT_EQ(x->sjck->x, 0);
        EXPECT_EQ(x->sjck->y, 0);
        ASSERT_EQ(x->sjck->nArr.size(), 9u);
        int plus = 0, minus = 0;
        // Bar j shows entry j + 2 of the order. With 2 raised, bars 1 and 2 show entries 3 and 4
        // with +1, bar 3 shows entry 5 with -1, and bars 4 to 9 are hidden.
        for (int j = 1; j <= 9; ++j) {
            SCOPED_TRACE(j);
            const int column = (j - 1) % 3, row = (j - 1) / 3;
            SJTIAO& bar = x->sjck->bar(column, row);
            // Bars are numbered along the rows but stored column by column: bar 2 is column 1, row
            // 0, and so sits at index 3.
            EXPECT_EQ(&bar, x->sjck->nArr[static_cast<std::size_t>(column * 3 + row)].get());
            if (j <= raised) {
                EXPECT_TRUE(bar.visible);
                EXPECT_EQ(bar.wz().text, x->label(j + 2) + "+1");
                EXPECT_EQ(bar.aa().currentFrame(), 1);
                ++plus;
            } else if (j == raised + 1) {
                EXPECT_TRUE(bar.visible);
                EXPECT_EQ(bar.wz().text, x->label(j + 2) + "-1");
                EXPECT_EQ(bar.aa().currentFrame(), 2);
                ++minus;
            } else {
                EXPECT_FALSE(bar.visible);
            }
        }
        // With 10 raised the tenth attribute has no bar, so the count stops at 9.
        EXPECT_EQ(plus, std::min(raised, 9));
        EXPECT_EQ(minus, raised <= 8 ? 1 : 0);
        // Rows run left to right: bar 2 is beside bar 1, bar 4 below it.
        EXPECT_LT(x->sjck->bar(0, 0).x, x->sjck->bar(1, 0).x);
        EXPECT_LT(x->sjck->bar(0, 0).y, x->sjck->bar(0, 1).y);
    }
}

TEST_F(TrainingTest, ApplyingTheCardChangesOnePlayerAndIsSaved) {
    open();
    // Three raised means entries 3, 4 and 5 go up by one and entry 6 goes down by one; the checks
    // on marks, values and text below all follow from this.
    raiseTo(3);
    // The deep copy keeps the old values for comparison. The handle after it keeps the old
    // record's identity, to show that the slot receives another record.
    const Value before = index::heroArr.at(2).deepCopy();
    const Value oldRecord = index::heroArr.at(2);
    const int week = index::dqz;
    tapCard(3);
    ASSERT_TRUE(sheetOpen());
    EXPECT_EQ(x->sjNum, 3);
    EXPECT_EQ(d.text("XLZR.nxuan.anngm.wz"), "升级");
    EXPECT_EQ(d.text("XLZR.nxuan.anngb.wz"), "关闭");
    EXPECT_TRUE(d.visible("XLZR.nxuan.anngm"));
    EXPECT_GT(x->anngb->y, x->anngm->y);
    // The card's attributes show its arrows, the others their grades as the legend gives them.
    for (int e = 1; e <= 30; ++e) {
        const int n = x->entry(e);
        const int expected = e >= 3 && e <= 5 ? 4
                             : e == 6         ? 5
                                              : static_cast<int>(gradeOf(attribute(before, n)));
        EXPECT_EQ(x->nxuan->mark(n).currentFrame(), expected) << e;
    }
    EXPECT_EQ(x->nxuan->d1->text, before.get("namea").str());
    EXPECT_EQ(x->nxuan->attrText(x->entry(3)).text, std::to_string(attribute(before, x->entry(3))));

    const auto commits = index::kksa->commits();
    d.tap("XLZR.nxuan.anngm");
    EXPECT_EQ(index::kksa->commits(), commits + 1) << "the player and the week in one flush";
    EXPECT_EQ(index::kksa->get("dqz"), Value(week + 1));
    EXPECT_FALSE(sheetOpen());
    const Value after = index::heroArr.at(2);
    EXPECT_FALSE(after.same(oldRecord)) << "a fresh record takes the slot";
    for (int e = 1; e <= 30; ++e) {
        const int n = x->entry(e);
        const int change = e >= 3 && e <= 5 ? 1 : e == 6 ? -1 : 0;
        EXPECT_EQ(attribute(after, n), attribute(before, n) + change) << e;
    }
    EXPECT_EQ(after.get("pzz"), before.get("pzz"));
    EXPECT_EQ(after.get("namea"), before.get("namea"));
    // The other four must still equal the fixture's records, as this test never changes their
    // training values.
    for (std::size_t k : {0u, 1u, 3u, 4u})
        EXPECT_EQ(index::heroArr.at(k), testing::fiveRecords().at(k)) << k;
    const std::string result = before.get("namea").str() + "的" + x->label(3) + "属性、" +
                               x->label(4) + "属性、" + x->label(5) + "属性、" + "得到了提升," +
                               x->label(6) + "属性被降低了.";
    EXPECT_EQ(x->sjzhe, result);
    d.advance(0.5);
    EXPECT_EQ(d.text("XLZR.ggb.wz"), result);

    Value saved = index::kksa->get("heroarr");
    // same() compares identity while == compares contents, so the two checks together prove a
    // separate but equal copy.
    EXPECT_FALSE(saved.same(index::heroArr)) << "the roster is stored as a copy";
    EXPECT_EQ(saved, index::heroArr);

    pressMessage();
    EXPECT_EQ(index::kksa->commits(), commits + 1) << "nothing left to write at the end";
    EXPECT_EQ(x->parent(), nullptr);
    EXPECT_EQ(index::dqz, week + 1);
    EXPECT_EQ(GAME::newxs, 1);
    EXPECT_EQ(XLZR::sjInt, 1);

    // From here the values come from the store, not from what the running game held in memory.
    d.restart();
    EXPECT_EQ(index::dqz, week + 1);
    ASSERT_EQ(index::heroArr.size(), 5u);
    EXPECT_EQ(index::heroArr.at(2), after);
}

// A quit between the applied card and its result's button: the next run finds the trained
// player and the following week (or the new season), never the same week to train again.
TEST_F(TrainingTest, AQuitBeforeTheResultFindsTheWeekAlreadyTrained) {
    // Week 7 simply moves on to 8, while week 52 wraps to week 1 and also sets sj back to 0.
    for (int week : {7, 52}) {
        SCOPED_TRACE(week);
        index::dqz = week;
        // The restart reads the store, so the starting week is written there as well as in memory.
        index::putAndSave("dqz", week);
        index::sj = 2;
        index::putAndSave("sj", 2);
        open();
        tapCard(1);
        d.tap("XLZR.nxuan.anngm");
        const Value trained = index::heroArr.at(0).deepCopy();
        // The restart takes the place of the press on the message, so whatever is found afterwards
        // was stored when the card was applied.
        d.restart();
        EXPECT_EQ(index::heroArr.at(0), trained);
        EXPECT_EQ(index::dqz, week == 52 ? 1 : week + 1);
        EXPECT_EQ(index::sj, week == 52 ? 0 : 2);
        // Lets the restarted hub finish its staged start, as SetUp does, before the next round
        // opens a screen.
        d.advance(5);
    }
}

TEST_F(TrainingTest, ClosingTheSheetAppliesNothingAndAnEarlyCardRaisesOne) {
    open();
    const Value squad = index::heroArr.deepCopy();
    tapCard(1);
    ASSERT_TRUE(sheetOpen());
    d.tap("XLZR.nxuan.anngb");
    EXPECT_FALSE(sheetOpen());
    EXPECT_EQ(index::heroArr, squad);
    EXPECT_EQ(x->parent(), &d.stage());

    // No attempt was made, so the level is still 1: entry 3 goes up and entry 4 goes down.
    tapCard(2);
    EXPECT_EQ(x->nxuan->mark(x->entry(3)).currentFrame(), 4);
    EXPECT_EQ(x->nxuan->mark(x->entry(4)).currentFrame(), 5);
    d.tap("XLZR.nxuan.anngm");
    const Value after = index::heroArr.at(1);
    for (int e = 1; e <= 30; ++e) {
        const int n = x->entry(e);
        const int change = e == 3 ? 1 : e == 4 ? -1 : 0;
        EXPECT_EQ(attribute(after, n), attribute(squad.at(1), n) + change) << e;
    }
    EXPECT_EQ(x->sjzhe, squad.at(1).get("namea").str() + "的" + x->label(3) + "属性、得到了提升," +
                            x->label(4) + "属性被降低了.");
}

TEST_F(TrainingTest, NineAndTenRaisedStillLowerTheNextEntry) {
    open();
    raiseTo(10);
    const Value before = index::heroArr.at(0).deepCopy();
    tapCard(1);
    // Ten raised are entries 3 to 12, which makes entry 13 the lowered one and leaves entry 14
    // alone. The grid's nine bars limit what is shown, not what is applied.
    EXPECT_EQ(x->nxuan->mark(x->entry(13)).currentFrame(), 5);
    d.tap("XLZR.nxuan.anngm");
    const Value after = index::heroArr.at(0);
    for (int e = 3; e <= 12; ++e)
        EXPECT_EQ(attribute(after, x->entry(e)), attribute(before, x->entry(e)) + 1);
    EXPECT_EQ(attribute(after, x->entry(13)), attribute(before, x->entry(13)) - 1);
    EXPECT_EQ(attribute(after, x->entry(14)), attribute(before, x->entry(14)));
}

TEST_F(TrainingTest, FailureLosesTheWeekAndKillsTheScreen) {
    setTrainingValues(0);
    index::dqz = 7;
    open();
    attempt();
    pressMessage();
    const Value squad = index::heroArr.deepCopy();
    // With every training value at 0 the sum is 0, so any draw at level 2 fails.
    rng().script({0.5});
    attempt();
    ASSERT_EQ(d.text("XLZR.ggb.wz"), kFailure);
    // Neither the cards nor the panel answer any more, even a click that reaches them.
    click(*x->A[0]);
    click(*x->sjkp->sjan);
    click(*x->sjkp->fqan);
    // Long enough for a whole attempt and the slide of its message, so a wrongly accepted click
    // would show up here.
    d.advance(2.5);
    EXPECT_FALSE(sheetOpen());
    EXPECT_FALSE(x->attempting());
    EXPECT_EQ(d.text("XLZR.ggb.wz"), kFailure);

    // Cleared so that the 1 found below must come from this screen's end.
    GAME::newxs = 0;
    pressMessage();
    EXPECT_EQ(x->parent(), nullptr);
    EXPECT_EQ(index::heroArr, squad);
    EXPECT_EQ(index::dqz, 8);
    EXPECT_EQ(index::kksa->get("dqz"), Value(8));
    EXPECT_EQ(GAME::newxs, 1);
    EXPECT_EQ(XLZR::sjInt, 1);
    EXPECT_EQ(XLZR::jjInt, 1);
    d.restart();
    EXPECT_EQ(index::dqz, 8);
}

TEST_F(TrainingTest, PressesDuringAnAttemptDoNothing) {
    open();
    // Gets past level 1 first: that attempt draws nothing, so the count of used random values
    // would prove nothing there.
    attempt();
    pressMessage();
    // Two values are scripted and one must remain; a second attempt would use both and reach level
    // 4.
    rng().script({0.0, 0.0});
    pressUpgrade();
    pressUpgrade();
    tapCard(1);
    d.tap("XLZR.sjkp.fqan");
    click(*x->A[1]);  // even a click that reaches a card
    click(*x->sjkp->sjan);
    EXPECT_FALSE(sheetOpen());
    EXPECT_FALSE(d.visible("XLZR.ggb"));
    d.advance(2);
    EXPECT_EQ(XLZR::sjInt, 3) << "one attempt";
    EXPECT_TRUE(rng().scripted()) << "one draw";
    EXPECT_EQ(d.text("XLZR.ggb.wz"), successText(3));
    // While the message slides in, nothing below it answers.
    pressUpgrade();
    tapCard(1);
    EXPECT_FALSE(x->attempting());
    EXPECT_FALSE(sheetOpen());
}

TEST_F(TrainingTest, PressesAfterTheEndDoNothing) {
    index::dqz = 20;
    open();
    tapCard(4);
    // The position is worked out while the sheet is open, so that the second tap lands on the same
    // spot after the sheet has gone.
    const Point button = x->anngm->localToGlobal(Point{84, 28});
    d.tapAt(button.x, button.y);
    d.tapAt(button.x, button.y);  // the sheet has gone; the touch falls on the message's shield
    const Value once = index::heroArr.at(3).deepCopy();
    click(*x->anngm);
    EXPECT_EQ(index::heroArr.at(3), once) << "the card is applied once";
    tapCard(4);
    EXPECT_FALSE(sheetOpen());
    click(*x->A[3]);
    EXPECT_FALSE(sheetOpen()) << "the cards are dead after the application";

    d.advance(0.5);
    // Fetched while the message is up, so the same button can be clicked directly once the screen
    // has ended.
    auto ok = x->ggb->child<Clip>("a2");
    pressMessage();
    EXPECT_EQ(index::dqz, 21);
    // A second run of the ending would set this back to 1.
    GAME::newxs = 0;
    click(*ok);  // a second press that still reached the button
    EXPECT_EQ(index::dqz, 21) << "the week advances by exactly one";
    EXPECT_EQ(GAME::newxs, 0);
}

TEST_F(TrainingTest, WeekFiftyTwoResetsTheSeason) {
    // Everything the reset clears starts with a value of its own, so a skipped field is noticed.
    // zhiji and fssl are set as well because they must survive.
    index::dqz = 52;
    index::sj = 3;
    index::dsint = 140;
    index::tidsArr = Value::list({"LGD", "EG"});
    for (int i = 1; i <= 16; ++i) index::zdjf[i] = 4;
    for (int i = 1; i <= 10; ++i) index::pm[i] = "TS";
    index::tijs = 1;
    index::jhspm = 2;
    index::zhiji = 88.5;
    index::fssl = 900;
    index::put("tidsarr", index::tidsArr);
    for (int i = 1; i <= 16; ++i) index::put("zdjf" + std::to_string(i), 0);
    // Makes the store differ from memory. The reset clears all sixteen points in memory but writes
    // only the first twelve, so these keep their 6.
    for (int i = 13; i <= 16; ++i) index::put("zdjf" + std::to_string(i), 6);  // a marker
    index::put("zhiji", index::zhiji);
    index::save();
    // Taken before the training values are zeroed in memory. The comparison after the restart
    // expects the squad as it was saved, without that change.
    const Value squad = index::heroArr.deepCopy();

    setTrainingValues(0);
    open();
    attempt();
    pressMessage();
    rng().script({0.9});
    attempt();
    ASSERT_EQ(d.text("XLZR.ggb.wz"), kFailure);
    pressMessage();

    EXPECT_EQ(index::dqz, 1);
    EXPECT_EQ(index::sj, 0);
    EXPECT_EQ(index::dsint, 0);
    EXPECT_EQ(index::tidsArr.size(), 0u);
    for (int i = 1; i <= 16; ++i) EXPECT_EQ(index::zdjf[i], 0) << i;
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(index::pm[i], "") << i;
    EXPECT_EQ(index::tijs, 0);
    EXPECT_EQ(index::jhspm, 0);
    EXPECT_EQ(index::zhiji, 88.5);
    EXPECT_EQ(index::fssl, 900);
    EXPECT_EQ(GAME::newxs, 1);

    // Every key of the reset, and none of the last four points.
    auto& store = *index::kksa;
    // Unlike the roster, this list is stored as the very object the game holds.
    EXPECT_TRUE(store.get("tidsarr").same(index::tidsArr));
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(store.get("zdjf" + std::to_string(i)), Value(0)) << i;
    for (int i = 13; i <= 16; ++i) EXPECT_EQ(store.get("zdjf" + std::to_string(i)), Value(6)) << i;
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(store.get("pm" + std::to_string(i)), Value("")) << i;
    const std::pair<const char*, int> numbers[] = {
        {"dsint", 0}, {"sj", 0}, {"dqz", 1}, {"tijs", 0}, {"jhspm", 0}};
    for (const auto& [key, value] : numbers) EXPECT_EQ(store.get(key), Value(value)) << key;

    d.restart();
    EXPECT_EQ(index::dqz, 1);
    EXPECT_EQ(index::sj, 0);
    EXPECT_EQ(index::dsint, 0);
    EXPECT_EQ(index::tidsArr.size(), 0u);
    EXPECT_EQ(index::zdjf[1], 0);
    EXPECT_EQ(index::pm[1], "");
    EXPECT_EQ(index::tijs, 0);
    EXPECT_EQ(index::jhspm, 0);
    EXPECT_EQ(index::zhiji, 88.5);
    EXPECT_EQ(index::heroArr, squad) << "players stay";

    // The new season's first week: a card of one raised and one lowered again.
    open();
    d.frames(1);
    EXPECT_EQ(d.text("XLZR.sjkp.ss"), "上升:1");
    EXPECT_EQ(d.text("XLZR.sjkp.xj"), "降低:1");
    tapCard(1);
    d.tap("XLZR.nxuan.anngm");
    d.advance(0.5);
    pressMessage();
    EXPECT_EQ(index::dqz, 2);
}

TEST(TrainingArt, SymbolsHoldTheNamesTheirClassesBind) {
    GameDriver d;
    d.launch();
    using Kind = testing::ArtKind;
    struct Binding {
        const char* symbol;
        std::vector<testing::Bound> names;
    };
    // A dotted name looks inside a child. An empty list asks only that the symbol exists.
    const Binding bindings[] = {
        {"XLZR",
         {{"A1", Kind::Clip},
          {"A2", Kind::Clip},
          {"A3", Kind::Clip},
          {"A4", Kind::Clip},
          {"A5", Kind::Clip}}},
        {"SJKP",
         {{"sjan", Kind::Clip},
          {"fqan", Kind::Clip},
          {"sjt", Kind::Clip},
          {"jjt", Kind::Clip},
          {"sjts", Kind::Text},
          {"ss", Kind::Text},
          {"xj", Kind::Text},
          {"sjan.wz", Kind::Text},
          {"fqan.wz", Kind::Text}}},
        {"SJTIAO", {{"wz", Kind::Text}, {"aa", Kind::Clip}}},
        {"SJCK", {}},
        {"SJJT", {}},
        {"JJJT", {}},
        {"XLZR_shield", {}},
    };
    auto& lib = ArtLibrary::instance();
    for (const Binding& b : bindings) {
        SCOPED_TRACE(b.symbol);
        const SymbolDef* def = lib.find(b.symbol);
        ASSERT_NE(def, nullptr);
        // Built as a plain clip of the art, so the check needs no career state.
        testing::expectBinds(Clip(b.symbol), b.names);
    }
    EXPECT_GT(lib.require("SJJT").frames.size(), 1u);
    EXPECT_GT(lib.require("JJJT").frames.size(), 1u);
    // Exactly two frames: the grid shows the first on a raised bar and the second on a lowered
    // one.
    EXPECT_EQ(lib.require("SJTIAO_aa").frames.size(), 2u);
    // The classes get their own types from the art that places them.
    Clip panel("SJKP");
    EXPECT_NE(dynamic_cast<ANN*>(panel.findChild("sjan")), nullptr);
    EXPECT_NE(dynamic_cast<SJJT*>(panel.findChild("sjt")), nullptr);
    EXPECT_NE(dynamic_cast<JJJT*>(panel.findChild("jjt")), nullptr);
    Clip screen("XLZR");
    EXPECT_NE(dynamic_cast<ZHK*>(screen.findChild("A1")), nullptr);
}

}  // namespace
}  // namespace wexo
