// The self-made player: rolls, grades, the summary, the report's value and the sale.
#include "screens/squad/selfmade.h"

#include <gtest/gtest.h>

#include "career/index.h"
#include "data/heroes.h"
#include "hub/hub.h"
#include "support/game_driver.h"
#include "ui/sheet.h"

namespace wexo {
namespace {

using testing::GameDriver;

// Each test plays the screen as a player would: it launches the game, puts a ZZDY on the stage,
// enters a name, then stops thirty rolling numbers one after another. The helpers build on each
// other, so enterName has to run before stopAt, because confirming the name is what starts the
// rolling. stopAt writes the wanted value over the rolling one, which makes grades, labels,
// position and sale value predictable. The results are read from the screen's fields in z, from
// the texts on its sheet, and from the funds in index::zhiji.
class SelfMadeTest : public ::testing::Test {
  protected:
    GameDriver d;
    std::shared_ptr<ZZDY> z;

    void SetUp() override {
        d.launch();
        // The base is static, so a value left by one test would carry into the next; it is set
        // again before each screen is made.
        ZZDY::mxdj = 40;  // as the hub sets it
        z = std::make_shared<ZZDY>();
        d.stage().addChild(z);
        z->kaishi();
    }
    // Tapping the field empties it, and one frame must pass after typing before the button ZZDY.qd
    // shows. The popup's a1 then confirms the name and starts the first number.
    void enterName(const std::string& name) {
        d.tap("ZZDY.zdmc");
        d.type("ZZDY.zdmc", name);
        d.frames(1);
        d.tap("ZZDY.qd");
        d.tap("ZZDY.GGB.a1");
    }
    // Lets the number roll, then stops it on `value`.
    void stopAt(int value) {
        // The value is written after these frames because a later roll would replace it. num
        // counts the numbers already stopped, so the rolling one is num + 1: attr[1] before any
        // stop, attr[30] for the last.
        d.frames(2);
        z->lsshu = value;
        z->attr[z->num + 1] = value;
        d.tap("ZZDY.tzann");
        // Waits out the pause after a stop. While it lasts the button is hidden, and the next tap
        // would stop nothing.
        d.advance(0.1);
    }
    // Attributes count from 1, so values[0] is never read and the array needs 31 entries.
    void stopAll(const std::array<int, 31>& values) {
        for (int k = 1; k <= 30; ++k) stopAt(values[k]);
    }
    // Returns the frame of an attribute's grade mark: 1 is high, 2 middle, 3 low.
    int mark(int k) const {
        const char letter = k <= 10 ? 'a' : k <= 20 ? 'b' : 'c';
        // The marks are named in three groups of ten: 1 gives aa1, 10 gives aa10, 11 gives bb1 and
        // 30 gives cc10.
        return z->xuans->child<Clip>(std::string(2, letter) + std::to_string((k - 1) % 10 + 1))
            ->currentFrame();
    }
};

TEST_F(SelfMadeTest, RollStaysInsideEachProfilesRange) {
    struct Case {
        double base;
        int profile, low, high;
    };
    // With base 40, profiles 1 and 4 reach up to 100, 2 and 5 stop at 80, and 3 starts at 61. Base
    // 60 with profile 1 leaves a single possible result, 60.
    const Case cases[] = {{40, 1, 41, 100}, {40, 4, 41, 100}, {40, 2, 41, 80},
                          {40, 5, 41, 80},  {40, 3, 61, 100}, {60, 1, 60, 60}};
    for (const auto& c : cases) {
        ZZDY::mxdj = c.base;
        z->phsz = c.profile;
        // 0.0 and the largest double below 1 are the two ends of a draw from [0, 1), so the first
        // roll must give the lowest value and the second the highest.
        rng().script({0.0, std::nextafter(1.0, 0.0)});
        EXPECT_EQ(z->roll(), c.low) << c.profile;
        EXPECT_EQ(z->roll(), c.high) << c.profile;
        for (int i = 0; i < 300; ++i) {
            int v = z->roll();
            ASSERT_GE(v, c.low);
            ASSERT_LE(v, c.high);
        }
    }
}

TEST_F(SelfMadeTest, NameEntryAndItsPopup) {
    // The button stays hidden until the field holds a name.
    EXPECT_FALSE(d.visible("ZZDY.qd"));
    d.tap("ZZDY.zdmc");
    EXPECT_EQ(d.text("ZZDY.zdmc"), "");
    d.type("ZZDY.zdmc", "小明");
    d.frames(1);
    ASSERT_TRUE(d.visible("ZZDY.qd"));
    d.tap("ZZDY.qd");
    EXPECT_EQ(d.text("ZZDY.GGB.wz"), "      这个队员的名字是：小明.点击确认，开始制作。");
    d.tap("ZZDY.GGB.a2");  // 取消 keeps the name
    EXPECT_EQ(d.text("ZZDY.zdmc"), "小明");
    d.tap("ZZDY.qd");
    d.tap("ZZDY.GGB.a1");
    EXPECT_EQ(z->xuans->text("d1").text, "小明");
    // The average is worked out only when all thirty numbers have stopped; until then d0 shows
    // this placeholder.
    EXPECT_EQ(z->xuans->text("d0").text, "未计算");
    EXPECT_EQ(d.text("ZZDY.tzann.wz"), "停止");
    d.frames(1);
    EXPECT_EQ(z->xuans->text("a1").text, std::to_string(z->attr[1]))
        << "the number rolls on the sheet";
}

// A grade shows only once its number has stopped: a rolling attribute has no mark yet.
TEST_F(SelfMadeTest, MarksAppearAsTheirNumbersStop) {
    enterName("阿杰");
    auto markShown = [&](int k) {
        const char letter = k <= 10 ? 'a' : k <= 20 ? 'b' : 'c';
        return z->xuans->child<Clip>(std::string(2, letter) + std::to_string((k - 1) % 10 + 1))
            ->shownOnStage();
    };
    for (int k = 1; k <= 30; ++k) EXPECT_FALSE(markShown(k)) << k;
    stopAt(70);
    stopAt(40);
    EXPECT_TRUE(markShown(1));
    EXPECT_TRUE(markShown(2));
    // Attribute 3 is already rolling here and still has no mark.
    for (int k = 3; k <= 30; ++k) EXPECT_FALSE(markShown(k)) << k;
}

TEST_F(SelfMadeTest, GradesAtTheBoundariesAndOnlyLabelledAttributesCount) {
    enterName("阿杰");
    std::array<int, 31> v{};
    // 50 is a low grade and earns no label, so only the values set below can add to the lists.
    v.fill(50);
    v[1] = 80;   // GANK: high, labelled
    v[2] = 79;   // middle
    v[3] = 61;   // middle
    v[4] = 60;   // low on this screen
    v[6] = 100;  // a position: graded, never labelled
    v[14] = 80;  // mind
    stopAll(v);
    EXPECT_EQ(mark(1), 1);
    EXPECT_EQ(mark(2), 2);
    EXPECT_EQ(mark(3), 2);
    EXPECT_EQ(mark(4), 3);
    EXPECT_EQ(mark(6), 1);
    // Attribute 6 has 100 and is still missing here, because positions are graded without being
    // labelled.
    EXPECT_EQ(z->scndl, std::vector<std::string>{"GANK"});
    // Attribute 2 is a lane, and its 79 falls one short of the 80 that earns a label.
    EXPECT_TRUE(z->flnl.empty());
    EXPECT_EQ(z->jsnl, std::vector<std::string>{"敬业"});
    // Integer division drops the fraction: 460 + 1200 = 1660, and 1660 / 30 gives 55.
    EXPECT_EQ(z->pzz, (80 + 79 + 61 + 60 + 100 + 80 + 50 * 24) / 30);
    EXPECT_EQ(z->xuans->text("d0").text, std::to_string(z->pzz));
}

TEST_F(SelfMadeTest, StopPausesForATenthOfASecond) {
    enterName("阿杰");
    d.frames(1);
    d.tap("ZZDY.tzann");
    EXPECT_FALSE(d.visible("ZZDY.tzann"));
    d.tap("ZZDY.tzann");
    EXPECT_EQ(z->num, 1) << "a hidden button stops nothing";
    d.advance(0.1);
    EXPECT_TRUE(d.visible("ZZDY.tzann"));
}

TEST_F(SelfMadeTest, ThirtyStopsFinishThePlayerAndShuffleThePoolsForTheRun) {
    // A deep copy is needed because the pool is shuffled in place; a Value sharing its contents
    // would change with it and the comparison would prove nothing.
    Value before = GAME::hero2.deepCopy();
    enterName("阿杰");
    std::array<int, 31> v{};
    v.fill(70);
    // Attributes 6 to 10 are the positions one to five, so 7 is 二号位. It leads the others by 90 -
    // 70 = 20.
    v[7] = 90;  // wz2 best by more than 10
    stopAll(v);
    EXPECT_EQ(z->num, 30);
    EXPECT_EQ(z->wzsmb, "二号位");
    EXPECT_EQ(z->wzsm, "是一个纯正的二号位");
    EXPECT_EQ(z->dazhao, "三杀");
    ASSERT_EQ(z->scyx.size(), 5u);
    // The player's heroes are the first five entries of the pool after the shuffle.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_TRUE(z->scyx.at(i).same(GAME::hero2.at(i)));
    EXPECT_NE(GAME::hero2, before) << "the pool was shuffled in place";
    EXPECT_EQ(GAME::hero2.size(), before.size());
    auto declared = allHeroNames();
    // The full hero list must keep its declared order; only the pool is reordered.
    for (std::size_t i = 0; i < declared.size(); ++i)
        ASSERT_EQ(GAME::allhero.at(i).str(), declared[i]);
    EXPECT_EQ(z->xuans->text("e1").text, z->scyx.toString());
    // The report opens after a delay, not with the last stop.
    EXPECT_FALSE(d.visible("ZZDY.ggba"));
    d.advance(1);
    EXPECT_TRUE(d.visible("ZZDY.ggba"));
}

TEST_F(SelfMadeTest, BestPositionMarginDecidesThePhrase) {
    struct Case {
        int best, second;
        const char* phrase;
    };
    // A lead of 85 - 75 = 10 still counts as playing several positions, while 85 - 74 = 11 makes a
    // pure 五号位.
    const Case cases[] = {{85, 75, "是一个擅打多个位置的"}, {85, 74, "是一个纯正的五号位"}};
    for (const auto& c : cases) {
        auto screen = std::make_shared<ZZDY>();
        d.stage().addChild(screen);
        // enterName and stopAll reach the screen through the fixture, so z must point at the new
        // one before they run.
        z = screen;
        z->kaishi();
        enterName("阿杰");
        std::array<int, 31> v{};
        v.fill(50);
        v[10] = c.best;
        v[9] = c.second;
        stopAll(v);
        EXPECT_EQ(z->wzsm, c.phrase);
        z->removeFromParent();
    }
}

TEST_F(SelfMadeTest, ReportValueTable) {
    struct Case {
        std::size_t technique, lanes, mind;
        int value;
    };
    // The value is the sum of three steps. Technique gives 1 for one to three labels and 3 for
    // four; lanes give 1 for one or two and 2 for three; mind gives 0 at two, 1 from three to
    // five, 2 from six to ten and 10 at eleven. So {4, 3, 11} is 3 + 2 + 10 = 15 and {3, 2, 10} is
    // 1 + 1 + 2 = 4.
    const Case cases[] = {{0, 0, 2, 0},  {1, 0, 0, 1},   {3, 0, 0, 1},   {4, 0, 0, 3}, {0, 1, 0, 1},
                          {0, 2, 0, 1},  {0, 3, 0, 2},   {0, 0, 3, 1},   {0, 0, 5, 1}, {0, 0, 6, 2},
                          {0, 0, 10, 2}, {0, 0, 11, 10}, {4, 3, 11, 15}, {3, 2, 10, 4}};
    for (const auto& c : cases) {
        std::vector<std::string> tech(c.technique, "技术"), lanes(c.lanes, "中路");
        EXPECT_EQ(ZZDY::report(tech, lanes, c.mind).value, c.value)
            << c.technique << "/" << c.lanes << "/" << c.mind;
    }
    auto r = ZZDY::report({"GANK", "对线"}, {"中路"}, 0);
    // Each label is followed by 、, the last one too.
    EXPECT_EQ(r.technique, "他在技术方面的优点是：GANK、对线、");
    EXPECT_EQ(r.lanes, "他精通于在中路、");
    EXPECT_EQ(r.mind, "他的精神品质不堪入目。");
}

TEST_F(SelfMadeTest, SellingAddsTheValueToTheFundsAcrossARestart) {
    index::zhiji = 3.7;
    enterName("阿杰");
    std::array<int, 31> v{};
    v.fill(50);
    v[1] = v[5] = v[11] = v[12] = 90;  // four technique labels: 3
    v[2] = 90;                         // one lane: 1
    stopAll(v);
    d.advance(1);
    // Four technique labels give 3, one lane gives 1 and no mind label gives 0.
    EXPECT_EQ(z->gujia, 4);
    // All five positions tie at 50, so the lead is 0 and the phrase is the one for several
    // positions; the tie names the fifth.
    EXPECT_EQ(
        d.text("ZZDY.ggba.wz"),
        "      阿杰是一个擅打多个位置的选手，他最擅长打五号位,他在技术方面可以说是一个天才少年。"
        "他精通于在中路、他的精神品质不堪入目。这个选手的价值大概在4万左右。");
    EXPECT_EQ(d.text("ZZDY.ggba.a1.wz"), "转会市场");
    d.tap("ZZDY.ggba.a2");  // 查看能力
    EXPECT_FALSE(d.visible("ZZDY.ggba"));
    EXPECT_EQ(d.text("ZZDY.tzann.wz"), "返回");
    // With the report put aside, the stop button turns into the way back to it.
    d.tap("ZZDY.tzann");
    EXPECT_TRUE(d.visible("ZZDY.ggba"));
    EXPECT_EQ(d.text("ZZDY.ggba.a1.wz"), "转会市场") << "the report comes back unchanged";
    d.tap("ZZDY.ggba.a1");
    EXPECT_EQ(d.text("ZZDY.XZJL.a3.wz"), "卖出4万");
    EXPECT_FALSE(d.visible("ZZDY.XZJL.a2"));
    d.tap("ZZDY.XZJL.a1");  // 和网友PK(没做完）does nothing
    EXPECT_EQ(index::zhiji, 3.7);
    d.tap("ZZDY.XZJL.a3");
    EXPECT_EQ(index::zhiji, 7.7);
    EXPECT_EQ(z->parent(), nullptr);
    // Restarting shows that the sale was saved and not only added in memory.
    d.restart();
    EXPECT_EQ(index::zhiji, 7.7);
}

TEST_F(SelfMadeTest, WorthlessPlayerOnlyExitsAndLeavesTheFunds) {
    index::zhiji = 2.5;  // what the fee left
    enterName("阿杰");
    std::array<int, 31> v{};
    v.fill(50);
    stopAll(v);
    d.advance(1);
    // At 50 throughout, no attribute earns a label, so all three parts of the value are 0.
    EXPECT_EQ(z->gujia, 0);
    EXPECT_EQ(d.text("ZZDY.ggba.a1.wz"), "退出");
    EXPECT_NE(d.text("ZZDY.ggba.wz").find("这样的选手根本卖不出去。你的钱白花了。"),
              std::string::npos);
    d.tap("ZZDY.ggba.a1");
    EXPECT_EQ(z->parent(), nullptr);
    EXPECT_EQ(index::zhiji, 2.5);
    // Leaving must not write the funds to the save either; an equal number in memory alone would
    // not show that.
    EXPECT_FALSE(index::kksa->has("zhiji"));
}

}  // namespace
}  // namespace wexo
