// The hub: its staged start, the notice popup, every button's guard, the message queue, the
// training notice, the match week's launch and the full-screen advertisement.
#include <gtest/gtest.h>

#include "career/fixtures.h"
#include "career/index.h"
#include "hub/calendar.h"
#include "hub/hub.h"
#include "platform/user_settings.h"
#include "screens/squad/lineup.h"
#include "screens/squad/market.h"
#include "screens/squad/selfmade.h"
#include "support/art_check.h"
#include "support/game_driver.h"
#include "ui/sheet.h"
#include "ui/strip.h"

namespace wexo {
namespace {

using testing::GameDriver;

constexpr const char* kWelcome =
    "你已经正式进入《Torvane》的游戏世界，请点击“新消息”按钮，查看最新信息。";
constexpr const char* kLineupRefusal =
    "你还没有一个基本的布阵思路，请先点击“战术布置”按钮布置一个阵容。";
constexpr const char* kTrainingNotice =
    "这次训练将进行到下周日的比赛日，根据下一个对手，请你制定一下训练的目标。训练后将得到升级卡牌，"
    "你可以使用升级卡牌提升队员能力。";

// The usual path of a test is to save keys, call continueIntoHub() and then startUp(). SetUp() has
// already launched the game before the test body saves anything, so the saved keys reach the game
// through the restart inside continueIntoHub().
class HubTest : public ::testing::Test {
  protected:
    GameDriver d;
    void SetUp() override { d.launch(); }

    // A career of five players whose welcome notice was closed before, plus `extra` keys.
    void saveCareer(std::initializer_list<std::pair<const char*, Value>> extra = {}) {
        // The stored "gamedyc" of 1 keeps the welcome notice away, so a popup seen later comes
        // from the button under test. No "dqz" is stored here, which puts the hub in week 1, a
        // training week; tests that need a match add that key through `extra`.
        testing::saveKeys(
            {{"heroarr", testing::fiveRecords()}, {"gamedyc", 1}, {"zdmc", "闪电战队"}});
        testing::saveKeys(extra);
    }
    // A new run over the save; continue shows the prepared hub.
    void continueIntoHub() {
        // The restart builds a hub ahead of the title's continue, and the one frame lets the title
        // appear before "dq" is tapped. The quarter second afterwards counts towards the hub's
        // delays, so startUp() ends at about 3.45 s.
        d.restart();
        d.frames(1);
        d.tap("dq");
        d.advance(0.25);
    }
    // The delayed start (2 s) and the first refresh (3 s) have run.
    void startUp() { d.advance(3.2); }
    // Looked up afresh on each call, because several tests restart the game midway and a reference
    // taken before that would point at the previous run's hub. The cast is unchecked: the root has
    // to be an index.
    GAME& hub() { return *static_cast<index*>(d.root())->ngame; }
    bool noticeShown() { return d.visible("GAME.GGB"); }
    std::string notice() { return d.text("GAME.GGB.wz"); }
};

TEST_F(HubTest, WelcomeNoticeAtEveryKaiUntilClosedOnceAlsoAfterRestart) {
    // Saved without saveCareer(), since that would store "gamedyc" and suppress the notice this
    // test waits for.
    testing::saveKeys({{"heroarr", testing::fiveRecords()}});
    continueIntoHub();  // a load at start-up and one at continue: kai twice
    ASSERT_TRUE(hub().shownOnStage());
    ASSERT_TRUE(noticeShown());
    EXPECT_EQ(notice(), kWelcome);
    EXPECT_FALSE(hub().ggb->a1().visible);
    EXPECT_EQ(hub().ggb->a2().text("wz").text, "确定");
    int popups = 0;
    // Compares by identity and adds the bool as 0 or 1, so two calls of kai that each added a
    // popup child would not pass as one.
    for (const auto& c : hub().children()) popups += c == hub().ggb;
    EXPECT_EQ(popups, 1) << "one popup, shown again";

    d.tap("GAME.GGB.a2");
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(index::gamedyc, 1);
    EXPECT_EQ(index::kksa->get("gamedyc").num(), 1);
    // Runs kai directly in the same run, so the notice stays away because of the stored flag's
    // value in memory; the restart below then checks the copy in the store.
    hub().kai();
    EXPECT_FALSE(noticeShown()) << "closed once: never again";

    continueIntoHub();
    EXPECT_TRUE(hub().shownOnStage());
    EXPECT_FALSE(noticeShown()) << "also after a restart";
}

TEST_F(HubTest, APressRunsOnlyTheActionsOfTheNoticeOnShow) {
    saveCareer();
    continueIntoHub();
    int first = 0, second = 0;
    // The first notice is replaced without being closed. Both its actions count into `first`, so a
    // listener left over from it on either button would show up as a non-zero count after the tap.
    hub().showNotice(
        "一", "甲", "乙", [&] { ++first; }, [&] { ++first; });
    // Without a label for a1 that button is hidden. The action closes the notice itself, and
    // closing also has to take the click listeners off both buttons, as the last two checks
    // require.
    hub().showNotice("二", std::nullopt, "确定", {}, [&] {
        ++second;
        hub().closeNotice();
    });
    EXPECT_FALSE(hub().ggb->a1().visible);
    EXPECT_EQ(notice(), "二");
    d.tap("GAME.GGB.a2");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(noticeShown());
    EXPECT_FALSE(hub().ggb->a2().hasEventListener(EventType::Click));
    EXPECT_FALSE(hub().ggb->a1().hasEventListener(EventType::Click));
}

TEST_F(HubTest, RefusalsCloseLikeTheWelcomeNotice) {
    testing::saveKeys({{"heroarr", testing::fiveRecords()}, {"zhiji", 1}});
    continueIntoHub();
    startUp();
    d.tap("GAME.GGB.a2");  // the welcome notice
    // Resets the value in memory after the welcome notice has set it to 1. The 1 expected at the
    // end can then come from nothing but the refusal's own button.
    index::gamedyc = 0;    // as after a new career in this run
    d.tap("GAME.webpk");
    EXPECT_EQ(notice(), kLineupRefusal);
    d.tap("GAME.GGB.a2");
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(index::gamedyc, 1) << "the refusal's 确定 also ends the welcome notice";
}

// Stepping back or declining is drawn as the secondary button, everything else as primary;
// buttons drawn by a symbol of their own keep their look.
TEST_F(HubTest, SecondaryActionsAreDrawnAsSecondaryButtons) {
    const std::pair<const char*, bool> labels[] = {
        {"取消", true},      {"放弃", true},  {"关闭", true}, {"确定", false},
        {"自制选手", false}, {"购买", false}, {"开始", false}};
    for (const auto& [label, secondary] : labels) {
        SCOPED_TRACE(label);
        ANN button;
        button.setLabel(label);
        EXPECT_EQ(button.secondary(), secondary);
        EXPECT_EQ(button.currentFrame(), secondary ? 2 : 1);
        auto fill = button.currentShapes().front()->fill;
        ASSERT_TRUE(fill.has_value());
        EXPECT_EQ(*fill, Color::parse(secondary ? "#3A4866" : "#F2B632"));
        EXPECT_EQ(button.wz().style.color, Color::parse(secondary ? "#F5F7FA" : "#1A1A1A"));
    }
    // The same label on a plain button gives the primary #F2B632. A button made from a named
    // symbol must keep #3A4866, so setLabel() may not repaint it.
    ANN hubButton("ANNB");
    hubButton.setLabel("确定");
    EXPECT_EQ(*hubButton.currentShapes().front()->fill, Color::parse("#3A4866"));

    // Funds of 10 are above the fee of 5, so the notice offers both buttons instead of the
    // single-button refusal.
    saveCareer({{"zhiji", 10}});
    continueIntoHub();
    startUp();
    d.tap("GAME.zzdy");
    EXPECT_FALSE(d.get<ANN>("GAME.GGB.a1")->secondary()) << "自制选手";
    EXPECT_TRUE(d.get<ANN>("GAME.GGB.a2")->secondary()) << "放弃";
}

TEST_F(HubTest, LabelsAndLateButtonsFromTheDelayedStart) {
    saveCareer({{"zhiji", 1}});
    continueIntoHub();
    EXPECT_EQ(d.text("GAME.dtms.wz"), "");
    d.tap("GAME.DC");
    EXPECT_FALSE(noticeShown()) << "the betting button has no action before 2 s";
    // Late enough for the delayed start at 2 s but before the first refresh at 3 s, so the labels
    // checked below are those the delayed start sets, not the refresh.
    d.advance(1.9);  // 2.15 s after the hub was built
    const std::pair<const char*, const char*> labels[] = {
        {"xlan", "训练"},        {"bzan", "战术布置"}, {"ryan", "查看赛程"}, {"zhan", "转会市场"},
        {"phb", "排行榜"},       {"xiaoan", "新消息"}, {"dtms", "SOLO战"},   {"zzdy", "自制队员"},
        {"webpk", "网络战队PK"}, {"DC", "赛事竞猜"}};
    for (auto [button, label] : labels)
        EXPECT_EQ(d.text(std::string("GAME.") + button + ".wz"), label) << button;
    // The same tap that did nothing earlier now answers. With funds of 1 it answers with the
    // refusal, which is enough to show that the action is attached.
    d.tap("GAME.DC");
    EXPECT_EQ(notice(), "金钱不足5万元，");
}

TEST_F(HubTest, MainButtonIsInertForTheFirstThreeSeconds) {
    saveCareer();
    continueIntoHub();
    for (double until : {1.0, 2.5, 2.9}) {
        // Subtracting the clock makes each probe land at an absolute time, whatever the earlier
        // steps used up. The probe at 2.5 s matters most: the delayed start has already labelled
        // the button, yet it must still do nothing.
        d.advance(until - Runtime::current().now());
        d.tap("GAME.xlan");
        EXPECT_FALSE(d.visible("GAME.XIAOX")) << "at " << until << " s";
    }
    // Moves from 2.9 s to 3.1 s, just across the limit, so the same tap now opens the notice.
    d.advance(0.2);
    d.tap("GAME.xlan");
    EXPECT_TRUE(d.visible("GAME.XIAOX")) << "week 1 is a training week";
    EXPECT_EQ(d.text("GAME.XIAOX.wz"), kTrainingNotice);
}

TEST_F(HubTest, TrainingNoticeSlidesInAndItsTapClosesIt) {
    saveCareer();
    continueIntoHub();
    startUp();
    d.tap("GAME.xlan");
    auto* panel = d.find("GAME.XIAOX");
    ASSERT_NE(panel, nullptr);
    EXPECT_GT(panel->x, GAME::kPanelX) << "starts off screen at the right";
    d.advance(0.21);
    // An exact comparison: the slide must end on kPanelX itself, not merely close to it. The 0.21
    // s leaves a little room after a slide of 0.2 s.
    EXPECT_EQ(panel->x, GAME::kPanelX);
    d.tap("GAME.XIAOX");
    EXPECT_EQ(d.find("GAME.XIAOX"), nullptr);
    EXPECT_FALSE(hub().nxiao->hasEventListener(EventType::Click, "xlzrFun"));
    // The message queue brings the same panel back half a second after a tap. Waiting a full
    // second shows that the training notice starts no such step.
    d.advance(1);
    EXPECT_EQ(d.find("GAME.XIAOX"), nullptr);
}

TEST_F(HubTest, ThePanelCarriesOnlyTheActionOfItsCurrentUse) {
    saveCareer({{"xxArr", Value::list({"消息一"})}});
    continueIntoHub();
    startUp();
    d.tap("GAME.xlan");  // the training notice
    // Called directly instead of through the button, so the panel passes to its second use while
    // the listener of the first is still attached. Each use has to remove the other's named
    // listener before adding its own.
    hub().xiaoFun();     // the messages reuse the panel before it was tapped
    EXPECT_EQ(d.text("GAME.XIAOX.wz"), "消息一");
    EXPECT_FALSE(hub().nxiao->hasEventListener(EventType::Click, "xlzrFun"));
    hub().xlFun();  // and the other way round
    EXPECT_EQ(d.text("GAME.XIAOX.wz"), kTrainingNotice);
    EXPECT_FALSE(hub().nxiao->hasEventListener(EventType::Click, "xiaoxFun"));
    d.tap("GAME.XIAOX");
    // Outlasts the half-second step that would drop a message, so the queue length checked next
    // would reveal a message action run by mistake.
    d.advance(1);
    EXPECT_EQ(index::xxArr.size(), 1u) << "closing the training notice reads no message";
}

// In a refused case the test returns before it reads `left`, and checks the funds against `funds`
// instead.
struct FundsCase {
    double funds;
    bool allowed;
    double left;  // after the fee
};

class SelfMadeFunds : public HubTest, public ::testing::WithParamInterface<FundsCase> {};

// Walks one funds value through the guard. A refused career ends at the single-button notice; an
// allowed one first declines, which must cost nothing, and then accepts, which charges 5 and opens
// the screen.
TEST_P(SelfMadeFunds, TheGuardAndTheFeeInTenths) {
    const auto c = GetParam();
    saveCareer({{"zhiji", c.funds}});
    continueIntoHub();
    startUp();
    d.tap("GAME.zzdy");
    ASSERT_TRUE(noticeShown());
    if (!c.allowed) {
        EXPECT_EQ(notice(), "金钱不足5万元，钱不够！");
        EXPECT_FALSE(hub().ggb->a1().visible);
        d.tap("GAME.GGB.a2");
        EXPECT_FALSE(noticeShown());
        EXPECT_EQ(index::zhiji, c.funds) << "nothing charged";
        EXPECT_EQ(d.find("GAME.ZZDY"), nullptr);
        return;
    }
    EXPECT_EQ(notice(), "将在你的资金中扣除5万元，请慎重决定。");
    EXPECT_EQ(d.text("GAME.GGB.a1.wz"), "自制选手");
    EXPECT_EQ(d.text("GAME.GGB.a2.wz"), "放弃");
    d.tap("GAME.GGB.a2");  // 放弃
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(index::zhiji, c.funds);
    EXPECT_EQ(d.find("GAME.ZZDY"), nullptr);
    // A value that differs from the 40 expected after opening, so the later check proves that
    // opening the screen sets it again.
    ZZDY::mxdj = 60;

    d.tap("GAME.zzdy");
    // The position is taken while the popup is open, because the same spot is tapped again after
    // it has closed. That second tap must not reach the old action and charge another 5.
    Point a1 = hub().ggb->a1().localToGlobal({84, 28});
    d.advance(0.3);       // the popup's buttons take taps
    d.tapAt(a1.x, a1.y);  // 自制选手
    EXPECT_FALSE(noticeShown());
    // Exact equality needs the result rounded to tenths. In binary floating point 5.3 - 5 gives
    // 0.2999999999999998 and 12.7 - 5 gives 7.699999999999999, neither of which equals the
    // expected 0.3 or 7.7.
    EXPECT_EQ(index::zhiji, c.left);
    EXPECT_EQ(index::kksa->get("zhiji").num(), c.left);
    EXPECT_TRUE(d.visible("GAME.ZZDY")) << "the self-made player screen opened";
    EXPECT_EQ(ZZDY::mxdj, 40);
    d.tapAt(a1.x, a1.y);
    EXPECT_EQ(index::zhiji, c.left) << "the closed notice charges once";
}

// 5 and 4.9 sit on either side of the guard: exactly 5 is allowed and leaves 0. The cases 5.3 and
// 12.7 are there for the rounding.
INSTANTIATE_TEST_SUITE_P(Funds, SelfMadeFunds,
                         ::testing::Values(FundsCase{5, true, 0}, FundsCase{4.9, false, 4.9},
                                           FundsCase{7.5, true, 2.5}, FundsCase{5.3, true, 0.3},
                                           FundsCase{12.7, true, 7.7}));

TEST_F(HubTest, BettingNeedsFiveThenOpensTheTable) {
    for (double funds : {4.9, 5.0}) {
        saveCareer({{"zhiji", funds}});
        continueIntoHub();
        startUp();
        d.tap("GAME.DC");
        if (funds < 5) {
            EXPECT_EQ(notice(), "金钱不足5万元，");
            EXPECT_EQ(d.text("GAME.GGB.a2.wz"), "确定");
        } else {
            EXPECT_FALSE(noticeShown());
        }
        EXPECT_EQ(d.visible("GAME.DZT"), funds >= 5);
        // Holds in both rounds of the loop: opening the table charges nothing, unlike the
        // self-made player's button, which takes its fee on acceptance.
        EXPECT_EQ(index::zhiji, funds);
    }
}

TEST_F(HubTest, LineUpKeyIsTestedForPresenceOnly) {
    // Without a saved line-up: both the match and the online mode refuse.
    saveCareer({{"dqz", 2}});
    // Week 2 is a match week, so the main button goes for a match and meets the line-up guard; in
    // a training week it would show the training notice.
    continueIntoHub();
    startUp();
    for (const char* button : {"GAME.xlan", "GAME.webpk"}) {
        d.tap(button);
        EXPECT_EQ(notice(), kLineupRefusal) << button;
        d.tap("GAME.GGB.a2");
    }
    EXPECT_EQ(d.find("GAME.BLDZ"), nullptr);

    // One name is enough: the online mode opens its lobby over the hub.
    saveCareer({{"dqz", 2}, {"zrArr", Value::list({"只有一人"})}});
    continueIntoHub();
    startUp();
    setUserSettings({.server = "127.0.0.1:9"});  // nothing listens: the lobby's calls fail
    d.tap("GAME.webpk");
    EXPECT_FALSE(noticeShown());
    EXPECT_TRUE(d.visible("GAME.WEBGAME"));
    d.tap("GAME.WEBGAME.clo");
    EXPECT_EQ(d.find("GAME.WEBGAME"), nullptr);
    // Puts the default settings back, so the dead address is not carried into what follows.
    setUserSettings({});
    d.tap("GAME.xlan");
    EXPECT_FALSE(noticeShown());
    EXPECT_TRUE(d.visible("GAME.BLDZ"));
}

struct MatchWeekCase {
    int dqz, jhspm;
    bool board;
    const char* opponent;  // b1 and dsmc when a board shows
};

// Each case launches a match twice from the same hub: first with no stored "dsint", then with 40
// stored, to see which weeks follow the key.
class MatchWeekLaunch : public HubTest, public ::testing::WithParamInterface<MatchWeekCase> {};

TEST_P(MatchWeekLaunch, BoardBelowWeek37AndThePointerFromItsKey) {
    const auto c = GetParam();
    saveCareer({{"dqz", c.dqz},
                {"jhspm", c.jhspm},
                {"zrArr", Value::list({"a", "b", "c", "d", "e"})},
                {"tidsarr", Value::list({"LGD"})}});
    continueIntoHub();
    startUp();
    // A marker that matches none of the expected values 0, 40 and 80, so a launch that left the
    // pointer alone would fail the check.
    index::dsint = 77;
    ASSERT_EQ(d.text("GAME.xlan.wz"), "比赛");
    d.tap("GAME.xlan");
    EXPECT_EQ(index::dsint, c.dqz < 37 ? 0 : 80)
        << "an absent \"dsint\" gives 0; a playoff week takes LGD's block";
    EXPECT_EQ(d.visible("GAME.BLDZ"), c.board);
    if (c.board) {
        EXPECT_EQ(d.text("GAME.BLDZ.a1"), "闪电战队");
        EXPECT_EQ(d.text("GAME.BLDZ.b1"), c.opponent);
        EXPECT_EQ(index::dsmc, c.opponent);
        d.tap("GAME.BLDZ");
        EXPECT_EQ(d.find("GAME.BLDZ"), nullptr) << "a tap anywhere removes the board";
    } else {
        EXPECT_EQ(index::dsmc, "VG") << "a playoff week keeps the last name";
    }
    ASSERT_NE(d.find("GAME.BISHAI"), nullptr) << "the match screen is the hub's child";
    // The match screen has to go before the main button can be tapped again.
    d.find("GAME.BISHAI")->removeFromParent();
    // Written to the store and not to index::dsint, because the launch reads the key. Week 2 then
    // gives 40, while week 44 ignores the key and gives 80 again.
    index::kksa->set("dsint", 40);
    d.tap("GAME.xlan");
    EXPECT_EQ(index::dsint, c.dqz < 37 ? 40 : 80);
}

// Week 36 is the last one below the limit of 37 and still shows the board; weeks 44 and 50 go
// straight to the match.
INSTANTIATE_TEST_SUITE_P(Weeks, MatchWeekLaunch,
                         ::testing::Values(MatchWeekCase{2, 0, true, "DK"},
                                           MatchWeekCase{22, 0, true, "TS"},
                                           MatchWeekCase{36, 0, true, "NEWBEE"},
                                           MatchWeekCase{44, 7, false, ""},
                                           MatchWeekCase{50, 1, false, ""}));

TEST_F(HubTest, CupWeeksShowFiveRowsOfTheBoard) {
    // Week 22 fills eight rows first. The later cup week must then hide rows 6 to 8, which still
    // hold that earlier content, and not just fill rows 1 to 5.
    saveCareer({{"dqz", 22}, {"zrArr", Value::list({"a"})}});
    continueIntoHub();
    startUp();
    d.tap("GAME.xlan");
    EXPECT_TRUE(d.visible("GAME.BLDZ.a8"));
    EXPECT_EQ(d.text("GAME.BLDZ.a6"), "C9");
    d.tap("GAME.BLDZ");
    // The same board in a cup week of a later season (the first match left unplayed).
    d.find("GAME.BISHAI")->removeFromParent();
    // Changes the week in memory alone, without a restart, so the hub shows its existing board
    // again.
    index::dqz = 4;
    d.tap("GAME.xlan");
    EXPECT_EQ(d.text("GAME.BLDZ.b1"), "VG.P");
    EXPECT_EQ(d.text("GAME.BLDZ.a5"), "EP");
    for (const char* row : {"GAME.BLDZ.a6", "GAME.BLDZ.b8", "GAME.BLDZ.r7"})
        EXPECT_FALSE(d.visible(row)) << row;
}

TEST_F(HubTest, MessagesLeaveOnlyAfterTheyWereShownAndTapped) {
    saveCareer({{"xxArr", Value::list({"消息一", "消息二"})}});
    continueIntoHub();
    startUp();
    d.tap("GAME.xiaoan");
    EXPECT_EQ(d.text("GAME.XIAOX.wz"), "消息一");
    d.advance(0.21);
    EXPECT_EQ(d.find("GAME.XIAOX")->x, GAME::kPanelX);
    d.advance(3);
    EXPECT_EQ(index::kksa->get("xxArr").size(), 2u) << "shown, not yet tapped";

    d.tap("GAME.XIAOX");
    EXPECT_EQ(d.find("GAME.XIAOX"), nullptr) << "removed at once";
    // The step that drops a message comes 0.5 s after the tap. At 0.4 s the queue still holds
    // both; at 0.55 s the first is gone and the second is on the panel.
    d.advance(0.4);
    EXPECT_EQ(index::xxArr.size(), 2u);
    d.advance(0.15);
    EXPECT_EQ(index::xxArr, Value::list({"消息二"}));
    EXPECT_EQ(d.text("GAME.XIAOX.wz"), "消息二");
    d.advance(0.55);
    EXPECT_EQ(d.find("GAME.XIAOX")->x, GAME::kPanelX) << "the second slide takes 0.5 s";

    d.tap("GAME.XIAOX");
    d.advance(0.55);
    // This text is a placeholder and not an entry of the queue, so tapping it has nothing to
    // remove and brings no further panel.
    EXPECT_EQ(d.text("GAME.XIAOX.wz"), "没有新的消息");
    d.tap("GAME.XIAOX");
    d.advance(1);
    EXPECT_EQ(d.find("GAME.XIAOX"), nullptr) << "the empty queue's tap closes the panel";

    continueIntoHub();
    EXPECT_EQ(index::xxArr.size(), 0u) << "the store holds the shortened queue";
}

// "点击任意处继续": a tap beside the panel, on a button of the hub, reads the message on and
// opens nothing below.
TEST_F(HubTest, TheMessagePanelTakesEveryTapOnTheStage) {
    saveCareer({{"xxArr", Value::list({"消息一", "消息二"})}});
    continueIntoHub();
    startUp();
    d.tap("GAME.xiaoan");
    d.advance(0.21);
    testing::expectTopmost(d.stage(), *hub().nxiao);
    // The tap aims at the line-up button's position and returns the object that actually took it,
    // which must be the panel or something inside it.
    DisplayObject* took = d.tap("GAME.bzan");
    EXPECT_TRUE(took && hub().nxiao->contains(took));
    EXPECT_EQ(d.find("GAME.BZMV"), nullptr) << "the line-up stays shut";
    EXPECT_EQ(d.find("GAME.XIAOX"), nullptr) << "read on, as a tap on the panel";
    d.advance(0.55);
    EXPECT_EQ(d.text("GAME.XIAOX.wz"), "消息二");
}

TEST_F(HubTest, EmptyQueueShowsNoMessagesAndOneTapClosesIt) {
    saveCareer();
    continueIntoHub();
    startUp();
    d.tap("GAME.xiaoan");
    EXPECT_EQ(d.text("GAME.XIAOX.wz"), "没有新的消息");
    d.tap("GAME.XIAOX");
    d.advance(1);
    EXPECT_EQ(d.find("GAME.XIAOX"), nullptr);
}

// The first tap plans a removal for 0.5 s later, and the queue is reopened and tapped again after
// 0.2 s. By the end both planned steps would be due. If the first were not dropped, two messages
// would go and only "三" would remain.
TEST_F(HubTest, ReopeningTheQueueBeforeItsStepRemovesOneMessage) {
    saveCareer({{"xxArr", Value::list({"一", "二", "三"})}});
    continueIntoHub();
    startUp();
    d.tap("GAME.xiaoan");
    d.tap("GAME.XIAOX");
    d.advance(0.2);
    d.tap("GAME.xiaoan");  // shows the first message again
    EXPECT_EQ(d.text("GAME.XIAOX.wz"), "一");
    d.tap("GAME.XIAOX");
    d.advance(0.6);
    EXPECT_EQ(index::xxArr, Value::list({"二", "三"})) << "one reading, one message";
    EXPECT_EQ(d.text("GAME.XIAOX.wz"), "二");
}

TEST_F(HubTest, PreparedHubOffScreenAnswersNoRefresh) {
    saveCareer({{"dqz", 5}});
    d.restart();
    d.frames(1);
    // Covers the first refresh at 3 s and the clearing of the flag about a second after it, so the
    // flag set below cannot be consumed by that earlier round.
    d.advance(4.5);  // its own first refresh and clear ran, off screen
    GAME& prepared = hub();
    ASSERT_FALSE(prepared.onStage());
    EXPECT_EQ(prepared.riqi->a2().text, "第5周");
    index::putAndSave("dqz", 6);  // as a week's end leaves it; continue loads it again
    index::dqz = 6;
    // Asks for a refresh. A hub that is off screen must neither clear the flag nor redraw,
    // otherwise the request would be lost before the player sees the hub.
    GAME::newxs = 1;
    d.advance(2);
    EXPECT_EQ(GAME::newxs, 1) << "no hub on screen answered";
    EXPECT_EQ(prepared.riqi->a2().text, "第5周");
    EXPECT_EQ(prepared.xlan->wz().text, "训练");

    d.tap("dq");
    d.advance(0.25);
    ASSERT_TRUE(prepared.shownOnStage());
    EXPECT_EQ(prepared.xlan->wz().text, "比赛") << "answered on its first frame on screen";
    // The answer comes in two parts: the button's label changes on the first frame, while the week
    // text and the clearing of the flag follow about a second later.
    d.advance(1.1);
    EXPECT_EQ(GAME::newxs, 0);
    EXPECT_EQ(prepared.riqi->a2().text, "第6周");
}

TEST_F(HubTest, FullScreenAdvertisementOfEachHub) {
    d.ads.ready = true;
    saveCareer();
    // A baseline taken before continuing, since the launch in SetUp() may already have made
    // requests of its own.
    const int requests = d.ads.count("request:wexo-house-interstitial");
    continueIntoHub();
    EXPECT_EQ(d.ads.count("request:wexo-house-interstitial"), requests + 1);
    EXPECT_EQ(d.ads.count("show"), 0);
    d.advance(1.8);
    EXPECT_EQ(d.ads.count("show"), 1) << "2 s after the hub was built";

    d.ads.ready = false;
    // Makes the hub's request throw while it is being built. The label checked at the end shows
    // that the exception did not stop the delayed start.
    d.ads.failRequests = true;
    continueIntoHub();  // the preload throws: ignored
    startUp();
    EXPECT_EQ(d.ads.count("show"), 1) << "none ready, none shown";
    EXPECT_EQ(d.text("GAME.xlan.wz"), "训练") << "the hub started all the same";
}

// There is no startUp() here: the leaderboard button acts straight away, unlike the betting
// button, which waits for the delayed start.
TEST_F(HubTest, LeaderboardOpensAndItsCloseRemovesIt) {
    saveCareer();
    continueIntoHub();
    d.tap("GAME.phb");
    ASSERT_TRUE(d.visible("GAME.DUC"));
    EXPECT_EQ(d.text("GAME.DUC.clo.wz"), "关闭");
    for (const char* tab : {"GAME.DUC.fsan", "GAME.DUC.lsan", "GAME.DUC.scan"}) {
        d.tap(tab);
        EXPECT_TRUE(d.visible("GAME.DUC")) << tab << " has no action";
    }
    d.tap("GAME.xlan");  // covered by the panel's backdrop
    EXPECT_FALSE(d.visible("GAME.XIAOX"));
    d.tap("GAME.DUC.clo");
    EXPECT_EQ(d.find("GAME.DUC"), nullptr);
}

TEST_F(HubTest, PlayerStripIsScheduledOncePerHub) {
    saveCareer();
    d.restart();
    d.frames(1);
    EXPECT_EQ(hub().jiazt, 0) << "the prepared hub was built before the load";
    d.advance(4.1);  // the first refresh's week step found five players
    EXPECT_EQ(hub().jiazt, 1);
    d.tap("dq");
    d.advance(0.25);
    // Asks for a second refresh, whose week step finds the five players again. The strip must not
    // be scheduled a second time, hence one MYZR among the children after two full seconds.
    GAME::newxs = 1;
    d.advance(2);
    EXPECT_EQ(hub().jiazt, 1);
    EXPECT_FALSE(d.visible("GAME.zrzhong"));
    int strips = 0;
    for (const auto& c : hub().children())
        if (dynamic_cast<MYZR*>(c.get())) ++strips;
    EXPECT_EQ(strips, 1);
    EXPECT_TRUE(d.visible("GAME.MYZR"));
}

// The strip lies above everything of the hub's art, and what opens later lies above the strip.
TEST_F(HubTest, StripSheetCoversTheWholeHubAndLaterNoticesCoverTheStrip) {
    saveCareer();
    continueIntoHub();
    startUp();
    d.advance(1.5);  // the strip's half-second step
    auto* strip = d.get<MYZR>("GAME.MYZR");
    ASSERT_NE(strip, nullptr);
    d.tap("GAME.MYZR.A1");
    ASSERT_TRUE(strip->nxuan->shownOnStage());
    testing::expectTopmost(d.stage(), *strip->nxuan);
    // Hit-tests the middle of each of the 30 values. Any part of the hub drawn above the sheet
    // would take the hit there, and the sheet would not contain the object returned.
    for (int n = 1; n <= 30; ++n) {
        const TextField& value = strip->nxuan->attrText(n);
        Point mid = value.localToGlobal({value.width / 2, value.height / 2});
        const DisplayObject* hit = d.stage().hitTest(mid.x, mid.y);
        EXPECT_TRUE(hit && strip->nxuan->contains(hit)) << "attribute " << n << " is covered";
    }

    hub().showNotice("一条通知", std::nullopt, "确定", {}, [this] { hub().closeNotice(); });
    testing::expectTopmost(d.stage(), *hub().ggb);
}

}  // namespace
}  // namespace wexo

namespace wexo {
namespace {

TEST_F(HubTest, SquadButtonsOpenTheirScreensAndTheLineUpUnlocksTheMatch) {
    saveCareer({{"dqz", 2}});
    continueIntoHub();
    startUp();
    d.tap("GAME.bzan");
    auto* lineup = d.get<BZMV>("GAME.BZMV");
    ASSERT_NE(lineup, nullptr);
    EXPECT_TRUE(lineup->settingMode());
    // Takes the line-up screen away without saving, so there is still no "zrArr" and the match is
    // refused below.
    lineup->removeFromParent();
    d.tap("GAME.zhan");
    ASSERT_NE(d.get<ZHUI>("GAME.ZHUI"), nullptr);
    d.tap("GAME.ZHUI.clo");
    EXPECT_EQ(d.find("GAME.ZHUI"), nullptr);

    d.tap("GAME.xlan");  // a match week without a line-up
    EXPECT_EQ(notice(), kLineupRefusal);
    d.tap("GAME.GGB.a2");
    // Sets the line-up both in memory and in the store. One name is enough to lift the refusal,
    // because the guard looks for the key and does not count the players.
    index::zrArr = Value::list({"Nys"});
    index::putAndSave("zrArr", index::zrArr);
    d.tap("GAME.xlan");
    EXPECT_FALSE(noticeShown()) << "the key is there: no refusal";
}

}  // namespace
}  // namespace wexo
