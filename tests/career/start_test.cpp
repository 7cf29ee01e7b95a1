// Start-up, the career save, the title's buttons, the naming screen and the quit dialog.
#include <gtest/gtest.h>

#include <algorithm>

#include "career/index.h"
#include "hub/hub.h"
#include "screens/newcareer/naming.h"
#include "support/game_driver.h"

namespace wexo {
namespace {

using testing::GameDriver;

// Plays the start of the game through a driver and compares the static career fields of index with
// the keys in its save store. Each test starts from a launch. One that needs a save writes it with
// saveKeys and restarts, so the fields are filled by the real loading path. The title's buttons
// act after a delay, so the tap helpers move the clock past it before anything is checked. Fields
// and store can differ for a while, as after a new career, and several tests restart to see which
// of the two wins.
class StartTest : public ::testing::Test {
  protected:
    GameDriver d;
    void SetUp() override { d.launch(); }
    void restart() {
        d.restart();
        d.frames(1);
    }
    // The wait of 0.25 s outlasts the button's delay; checked right after the tap, the title would
    // not have acted yet.
    void tapContinue() {
        d.tap("dq");
        d.advance(0.25);
    }
    void tapNewCareer() {
        d.tap("newa");
        d.advance(0.25);
    }
    // Finding the hub is not enough, because it is built ahead of time and can exist without being
    // shown. A missing GAME clip makes the cast null and the answer false.
    bool hubShown() const {
        auto* hub = dynamic_cast<GAME*>(d.find("GAME"));
        return hub && hub->shownOnStage();
    }
};

TEST_F(StartTest, FirstStartOnAnEmptyStoreHasTheStartValues) {
    EXPECT_EQ(index::zhiji, 25);
    EXPECT_EQ(index::gongzi, 5);
    EXPECT_EQ(index::dqz, 1);
    EXPECT_EQ(index::dsint, 5);
    EXPECT_EQ(index::dsmc, "VG");
    EXPECT_EQ(index::herodjArr, Value::list({"青铜", "青铜", "青铜", "青铜", "青铜"}));
    // The pool starts as the numbers 1 to 249 in order, so position i holds i + 1 and position 248
    // holds 249.
    ASSERT_EQ(index::zdArr.size(), 249u);
    EXPECT_EQ(index::zdArr.at(0).num(), 1);
    EXPECT_EQ(index::zdArr.at(248).num(), 249);
    EXPECT_FALSE(index::webname.has_value());
    EXPECT_EQ(index::win, 0);
    EXPECT_EQ(index::loss, 0);
    EXPECT_EQ(index::heroArr.size(), 0u);
    EXPECT_EQ(index::dyzt[3], "状态：一般");
    tapContinue();
    EXPECT_FALSE(hubShown()) << "continue without a saved roster shows nothing";
    // The button has faded out, so the tap did act; it is the empty roster that keeps the hub
    // away.
    EXPECT_EQ(d.find("dq")->alpha, 0);
    tapNewCareer();
    EXPECT_NE(d.find("BEGIN"), nullptr) << "the new-career button still works";
}

// Some keys differ from their fields: webgame loads into webname, zdmc into ZDMC and tidsarr into
// tidsArr. Numbered keys use their number as the array index, so zdjf16 lands in zdjf[16].
TEST_F(StartTest, SaveReadBackAfterRestartEqualsWhatWasWritten) {
    Value pool = Value::list();
    for (int i = 0; i < 249; ++i) pool.push(249 - i);
    // Writing past the end stretches the list to 301 entries and leaves positions 249 to 299 as
    // holes. That length also tells a loaded pool from the 249 entries of a fresh one.
    pool.setAt(300, 17);
    testing::saveKeys({{"pm1", "NV"},
                       {"pm10", "TS"},
                       {"dyint2", 3},
                       {"dyzt4", "状态：极佳"},
                       {"heroarr", testing::fiveRecords()},
                       {"herodjArr", Value::list({"白银", "青铜", "钻石", "青铜", "黄金"})},
                       {"zhiji", 12.3},
                       {"dsint", 40},
                       {"gongzi", 0.7},
                       {"zdmc", "我的战队名"},
                       {"gamedyc", 1},
                       {"xxArr", Value::list({"消息一", "消息二"})},
                       {"fssl", 1234},
                       {"zrArr", Value::list({"Zain", "Nys"})},
                       {"zdArr", pool},
                       {"xlcs", 2},
                       {"zdjf1", 3},
                       {"zdjf16", 7},
                       {"zdjf10", 5},
                       {"sj", 2},
                       {"lxcc", 4},
                       {"lxbc", 0},
                       {"scshu", 9},
                       {"lxcczg", 6},
                       {"lxbczg", 2},
                       {"tijs", 1},
                       {"dqz", 47},
                       {"tidsarr", Value::list({"LGD", "IG"})},
                       {"jhspm", 2},
                       {"webgame", "我的战队名123456"},
                       {"win", 3},
                       {"loss", 8}});
    restart();
    EXPECT_EQ(index::pm[1], "NV");
    EXPECT_EQ(index::pm[10], "TS");
    EXPECT_EQ(index::dyint[2], 3);
    EXPECT_EQ(index::dyzt[4], "状态：极佳");
    EXPECT_EQ(index::heroArr, testing::fiveRecords());
    EXPECT_EQ(index::herodjArr.at(2).str(), "钻石");
    // The comparison is exact, so a fraction has to come back from the store without rounding.
    EXPECT_EQ(index::zhiji, 12.3);
    EXPECT_EQ(index::dsint, 40);
    EXPECT_EQ(index::gongzi, 0.7);
    EXPECT_EQ(index::ZDMC, "我的战队名");
    EXPECT_EQ(index::gamedyc, 1);
    EXPECT_EQ(index::xxArr.size(), 2u);
    EXPECT_EQ(index::fssl, 1234);
    EXPECT_EQ(index::zrArr.at(0).str(), "Zain");
    EXPECT_EQ(index::zdArr.size(), 301u);
    EXPECT_TRUE(index::zdArr.at(250).isUndefined()) << "holes survive";
    EXPECT_EQ(index::zdArr.at(300).num(), 17);
    EXPECT_EQ(index::xlcs, 2);
    EXPECT_EQ(index::zdjf[1], 3);
    EXPECT_EQ(index::zdjf[10], 5);
    EXPECT_EQ(index::zdjf[16], 7);
    EXPECT_EQ(index::sj, 2);
    EXPECT_EQ(index::lxcc, 4);
    EXPECT_EQ(index::scshu, 9);
    EXPECT_EQ(index::lxcczg, 6);
    EXPECT_EQ(index::lxbczg, 2);
    EXPECT_EQ(index::tijs, 1);
    EXPECT_EQ(index::dqz, 47);
    EXPECT_EQ(index::tidsArr.at(1).str(), "IG");
    EXPECT_EQ(index::jhspm, 2);
    EXPECT_EQ(index::webname, "我的战队名123456");
    EXPECT_EQ(index::win, 3);
    EXPECT_EQ(index::loss, 8);
    // same() asks whether both are one list, not whether the contents match; the contents were
    // already found equal above. Changing the roster in place therefore leaves the store alone,
    // while a change to xxArr is a change to the stored list.
    EXPECT_FALSE(index::heroArr.same(index::kksa->get("heroarr"))) << "the roster is a copy";
    EXPECT_TRUE(index::xxArr.same(index::kksa->get("xxArr"))) << "other lists are shared";
}

TEST_F(StartTest, NewCareerResetsAllButTheCarriedOverKeys) {
    testing::saveKeys({{"scshu", 9},
                       {"webgame", "老战队111111"},
                       {"win", 3},
                       {"loss", 1},
                       {"gamedyc", 1},
                       {"heroarr", testing::fiveRecords()},
                       {"zhiji", 99},
                       {"dqz", 30},
                       {"zdjf5", 4},
                       {"tidsarr", Value::list({"NV"})}});
    restart();
    tapNewCareer();
    for (const char* key : {"scshu", "webgame", "win", "loss", "gamedyc", "heroarr"})
        EXPECT_TRUE(index::kksa->has(key)) << key;
    for (const char* key : {"zhiji", "dqz", "zdjf5", "tidsarr"})
        EXPECT_FALSE(index::kksa->has(key)) << key;
    // Memory and store part here: gamedyc and the roster are cleared in the fields while their
    // keys stay in the store. The restart below depends on those keys.
    EXPECT_EQ(index::gamedyc, 0);
    EXPECT_EQ(index::heroArr.size(), 0u);
    EXPECT_EQ(index::scshu, 9) << "total wins carry over";
    EXPECT_EQ(index::webname, "老战队111111");

    // A restart before the purchase completes brings the old roster back with a fresh career.
    restart();
    EXPECT_EQ(index::heroArr.size(), 5u);
    // The 99 saved earlier is gone with its key, so the start value returns.
    EXPECT_EQ(index::zhiji, 25);
    EXPECT_EQ(index::dqz, 1);
    EXPECT_EQ(index::zdjf[5], 0);
    EXPECT_EQ(index::gamedyc, 1);
    tapContinue();
    EXPECT_TRUE(hubShown());
}

// Every one of the 61 keys of the save, and what the reset does with it: the 55 removed keys
// and the six that survive, written out here on their own (not taken from the code).
TEST_F(StartTest, NewCareerRemovesExactlyTheResetKeysInOneFlush) {
    std::vector<std::string> removed;
    for (int i = 1; i <= 10; ++i) removed.push_back("pm" + std::to_string(i));
    removed.push_back("jhspm");
    for (int i = 1; i <= 5; ++i) removed.push_back("dyint" + std::to_string(i));
    for (int i = 1; i <= 5; ++i) removed.push_back("dyzt" + std::to_string(i));
    for (const char* k : {"herodjArr", "zhiji", "dsint", "gongzi", "zdmc", "xxArr", "fssl", "zrArr",
                          "zdArr", "xlcs"})
        removed.push_back(k);
    for (int i = 1; i <= 16; ++i) removed.push_back("zdjf" + std::to_string(i));
    for (const char* k : {"sj", "lxcc", "lxbc", "lxcczg", "lxbczg", "tijs", "dqz", "tidsarr"})
        removed.push_back(k);
    // The groups add up as 10 + 1 + 5 + 5 + 10 + 16 + 8 = 55. A key added to the reset has to be
    // added above as well.
    ASSERT_EQ(removed.size(), 55u);
    const std::vector<std::string> kept = {"heroarr", "gamedyc", "scshu", "webgame", "win", "loss"};

    // The 1 only makes the key exist. It is no list for keys such as xxArr, but a value of the
    // wrong kind just loads as the start value.
    for (const auto& k : removed) index::kksa->set(k, 1);
    for (const auto& k : kept)
        index::kksa->set(k, k == "heroarr" ? testing::fiveRecords() : Value(1));
    // Replaces the 1 from the loop, since a number under this key does not load as a name.
    index::kksa->set("webgame", "老战队");
    index::kksa->flush();
    restart();
    // Read after the restart, so that flushes made by the setup or the load are not counted
    // against the new career.
    const auto commits = index::kksa->commits();
    tapNewCareer();
    EXPECT_EQ(index::kksa->commits(), commits + 1) << "one flush at the end";
    // Both lists are sorted, so the check does not depend on the order in which the store returns
    // its keys.
    auto keys = index::kksa->keys();
    std::sort(keys.begin(), keys.end());
    auto want = kept;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(keys, want);
    restart();
    for (const auto& k : removed) EXPECT_FALSE(index::kksa->has(k)) << k << " also in the file";
}

TEST_F(StartTest, WelcomeNoticeAfterNewCareerButNotAfterRestart) {
    testing::saveKeys({{"gamedyc", 1}, {"heroarr", testing::fiveRecords()}});
    restart();
    tapContinue();
    ASSERT_TRUE(hubShown());
    EXPECT_FALSE(d.visible("GAME.GGB")) << "the notice was closed on this device before";

    restart();
    // The new career sets the gamedyc field to 0 although the key still holds 1, and the notice
    // appears again.
    tapNewCareer();
    ASSERT_NE(d.find("BEGIN"), nullptr);
    index::heroArr = testing::fiveRecords();  // as the purchase leaves it
    // Nothing is tapped here: the naming screen sees the filled roster by itself while the frames
    // run.
    d.frames(3);
    EXPECT_EQ(d.find("BEGIN"), nullptr) << "the naming screen hands over";
    ASSERT_TRUE(hubShown());
    EXPECT_TRUE(d.visible("GAME.GGB"));
    EXPECT_EQ(d.text("GAME.GGB.wz"),
              "你已经正式进入《Torvane》的游戏世界，请点击“新消息”按钮，查看最新信息。");
    d.tap("GAME.GGB.a2");
    EXPECT_FALSE(d.visible("GAME.GGB"));
    EXPECT_EQ(index::kksa->get("gamedyc").num(), 1);
}

TEST_F(StartTest, ShortRosterIsDroppedOnlyWhileTheWelcomeWasNeverClosed) {
    Value four = testing::fiveRecords();
    four.removeAt(4);
    testing::saveKeys({{"heroarr", four}});
    restart();
    EXPECT_EQ(index::heroArr.size(), 0u);
    EXPECT_FALSE(index::kksa->has("heroarr"));

    // The roster has to be written again because the load above erased its key. With gamedyc at 1
    // the same four records are kept as they are.
    testing::saveKeys({{"heroarr", four}, {"gamedyc", 1}});
    restart();
    EXPECT_EQ(index::heroArr.size(), 4u);
}

TEST_F(StartTest, ListLoadedAndChangedInPlaceIsSavedByAnotherKeysFlush) {
    testing::saveKeys({{"xxArr", Value::list({"一", "二", "三"})},
                       {"herodjArr", Value::list({"青铜", "青铜", "青铜", "青铜", "青铜"})}});
    restart();
    index::xxArr.removeAt(0);
    index::herodjArr.setAt(1, "白金");
    // Saving fssl flushes the whole store, and the two lists changed above are the store's own. If
    // loading copied them, the restart would bring back the old entries.
    index::putAndSave("fssl", 10);
    restart();
    EXPECT_EQ(index::xxArr, Value::list({"二", "三"}));
    EXPECT_EQ(index::herodjArr.at(1).str(), "白金");
}

TEST_F(StartTest, PoolAbsentOnAFilledPoolAppendsAnotherRun) {
    ASSERT_EQ(index::zdArr.size(), 249u);
    // Loads again without a restart, so the pool in memory is not emptied first. With no zdArr key
    // the load pushes 1 to 249 behind what is there: 249 + 249 = 498, and position 249 holds 1
    // again.
    static_cast<index*>(d.root())->kaishi();
    EXPECT_EQ(index::zdArr.size(), 498u);
    EXPECT_EQ(index::zdArr.at(249).num(), 1);
}

// Covers three kinds of damage: a wrong type (text for zhiji), a wrong length (one entry in
// herodjArr, three in zdArr) and wrong elements (numbers in tidsarr). Each key is judged alone, so
// one bad value does not cost the others.
TEST_F(StartTest, DamagedValuesLoadTheirStartValues) {
    testing::saveKeys({{"zhiji", "lots"},
                       {"dqz", Value::list()},
                       {"herodjArr", Value::list({"青铜"})},
                       {"zdArr", Value::list({1, 2, 3})},
                       {"xxArr", "not a list"},
                       {"zdmc", 5},
                       {"tidsarr", Value::list({1, 2})},
                       {"heroarr", "junk"},
                       {"webgame", 7},
                       {"fssl", 300}});
    restart();
    EXPECT_EQ(index::zhiji, 25);
    EXPECT_EQ(index::dqz, 1);
    EXPECT_EQ(index::herodjArr.size(), 5u);
    EXPECT_EQ(index::zdArr.size(), 249u);
    EXPECT_EQ(index::xxArr.size(), 0u);
    EXPECT_EQ(index::ZDMC, "");
    EXPECT_EQ(index::tidsArr.size(), 0u);
    EXPECT_EQ(index::heroArr.size(), 0u);
    EXPECT_FALSE(index::webname.has_value());
    EXPECT_EQ(index::fssl, 300) << "good keys still load";
    tapNewCareer();
    EXPECT_NE(d.find("BEGIN"), nullptr) << "the game goes on";
}

TEST_F(StartTest, TitleButtonsActOnceWithinTheirDelay) {
    d.tap("newa");
    // The second tap falls inside the first one's delay; it must neither play the sound again nor
    // queue a second screen.
    d.tap("newa");
    EXPECT_EQ(d.sound.played, std::vector<std::string>{"didong"});
    EXPECT_EQ(d.find("newa")->alpha, 0.5);
    d.advance(0.25);
    EXPECT_EQ(d.find("newa")->alpha, 0);
    // Counts the root's children, because a lookup by name would not reveal a second naming
    // screen.
    int begins = 0;
    for (const auto& c : static_cast<Clip*>(d.root())->children())
        if (dynamic_cast<BEGIN*>(c.get())) ++begins;
    EXPECT_EQ(begins, 1);
}

TEST_F(StartTest, NamingScreenConfirmsTheFieldsTextAtThatMoment) {
    tapNewCareer();
    EXPECT_FALSE(d.visible("BEGIN.qd")) << "hidden until the field was tapped and holds text";
    EXPECT_EQ(d.get<TextField>("BEGIN.zdmc")->style.color, kSecondaryText) << "a prompt";
    d.tap("BEGIN.zdmc");
    EXPECT_EQ(d.text("BEGIN.zdmc"), "") << "the first tap clears the default";
    EXPECT_EQ(d.get<TextField>("BEGIN.zdmc")->style.color, kMainText) << "typing in main text";
    // The confirm button's visibility is worked out as frames run, so each change to the text
    // needs a frame before it is checked.
    d.frames(1);
    EXPECT_FALSE(d.visible("BEGIN.qd"));
    d.type("BEGIN.zdmc", "   ");
    d.frames(1);
    EXPECT_TRUE(d.visible("BEGIN.qd")) << "a name of blanks is accepted";
    d.tap("BEGIN.qd");
    EXPECT_EQ(
        d.text("BEGIN.GGB.wz"),
        "      战队名称为   .点击确认，开始你的Torvane生涯.\n\n 本游戏承诺没有内购，请放心游戏。");
    d.tap("BEGIN.GGB.a2");  // 取消
    // Cancelling removes the dialog altogether, and the name typed so far stays in the field.
    EXPECT_EQ(d.find("BEGIN.GGB"), nullptr);
    EXPECT_TRUE(d.visible("BEGIN.qd"));
    d.tap("BEGIN.zdmc");  // focus again; later taps only edit
    EXPECT_EQ(d.text("BEGIN.zdmc"), "   ");
    // One backspace for each of the three blanks typed above.
    d.stage().backspace();
    d.stage().backspace();
    d.stage().backspace();
    d.frames(1);
    EXPECT_FALSE(d.visible("BEGIN.qd")) << "hidden again when the field is emptied";
    d.type("BEGIN.zdmc", "闪电\x01战队\nABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The control character and the line break are dropped first, then 4 Chinese characters and
    // the 16 letters A to P fill the 20 places. The limit counts characters, not bytes.
    EXPECT_EQ(d.text("BEGIN.zdmc"), "闪电战队ABCDEFGHIJKLMNOP") << "20 characters, no controls";
    d.frames(1);
    d.tap("BEGIN.qd");
    d.tap("BEGIN.GGB.a1");  // 确定
    EXPECT_EQ(index::ZDMC, "闪电战队ABCDEFGHIJKLMNOP");
    EXPECT_NE(d.find("BEGIN.CRD"), nullptr);
}

TEST_F(StartTest, FullScreenAdvertisementCycleOfTheNamingScreen) {
    // The prepared hub is built first (its preload), then the banner.
    EXPECT_EQ(d.ads.calls, (std::vector<std::string>{"request:wexo-house-interstitial",
                                                     "init:wexo-house-banner", "banner"}));
    d.ads.ready = true;
    d.ads.failRequests = true;  // a failing preload is ignored
    tapNewCareer();             // the naming screen is built 0.2 s after the tap
    // One request came from the hub at launch and one from the naming screen.
    EXPECT_EQ(d.ads.count("request:wexo-house-interstitial"), 2);
    EXPECT_EQ(d.ads.count("show"), 0);
    // The clock now stands 2.05 s after the tap. The hub's 2 s have passed, but the naming screen,
    // built at 0.2 s, is due at 2.2 s. The next 0.25 s reaches 2.3 s and brings the second show.
    d.advance(1.8);
    EXPECT_EQ(d.ads.count("show"), 1) << "the prepared hub's, 2 s after it was built";
    d.advance(0.25);
    EXPECT_EQ(d.ads.count("show"), 2) << "the naming screen's, 2 s after it was built";
}

TEST_F(StartTest, QuitDialogExitsOnYesAndReturnsOnNo) {
    d.back();
    ASSERT_EQ(d.native.dialogs.size(), 1u);
    // Refers into the driver's list of dialogs, so it is read before the next back() adds an
    // entry.
    const auto& dlg = d.native.dialogs[0];
    EXPECT_EQ(dlg.title, "Shut down");
    EXPECT_EQ(dlg.message, "You want to quit?");
    EXPECT_EQ(dlg.yes, "YES!");
    EXPECT_EQ(dlg.no, "NO!");
    d.native.answer(false);
    EXPECT_FALSE(d.native.exitCode);
    d.back();
    d.native.answer(true);
    EXPECT_EQ(d.native.exitCode, 0);

    // A second load subscribes nothing twice.
    static_cast<index*>(d.root())->kaishi();
    // Emptied so that the count below belongs to a single press; a handler subscribed twice would
    // open two dialogs.
    d.native.dialogs.clear();
    d.back();
    EXPECT_EQ(d.native.dialogs.size(), 1u);
}

}  // namespace
}  // namespace wexo
