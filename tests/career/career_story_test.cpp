// One career across the screens: a new team buys its squad, sets its line-up, trains a week,
// and a restart continues where it stopped.
#include <gtest/gtest.h>

#include "career/index.h"
#include "data/roster.h"
#include "hub/hub.h"
#include "screens/squad/lineup.h"
#include "screens/squad/training.h"
#include "support/game_driver.h"

namespace wexo {
namespace {

TEST(CareerStory, NewTeamBuysSetsItsLineUpTrainsAndContinuesAfterARestart) {
    testing::GameDriver d;
    d.launch();

    // Title and naming.
    d.tap("newa");
    d.advance(0.25);
    d.tap("BEGIN.zdmc");
    d.type("BEGIN.zdmc", "闪电战队");
    d.frames(1);
    d.tap("BEGIN.qd");
    d.tap("BEGIN.GGB.a1");

    // The purchase: cards 1 to 5, the first column's and the next ones of page 1.
    d.tap("BEGIN.CRD.GGB.a2");
    double fees = 0;
    for (int card = 1; card <= 5; ++card) {
        d.tap("BEGIN.CRD.card" + std::to_string(card));
        d.tap("BEGIN.CRD.XUANS.anngm");
        d.tap("BEGIN.CRD.GGB.a2");
        fees += rosterRow(card)->zhf;
    }
    d.frames(2);
    ASSERT_EQ(d.find("BEGIN"), nullptr) << "the naming screen handed over";
    ASSERT_TRUE(d.visible("GAME"));
    EXPECT_EQ(index::zhiji, 25 - fees);
    ASSERT_TRUE(d.visible("GAME.GGB")) << "the welcome notice of a new career";
    d.tap("GAME.GGB.a2");

    // The line-up through the hub's button.
    d.tap("GAME.bzan");
    d.tap("GAME.BZMV.GGB.a2");
    for (int slot = 1; slot <= 5; ++slot) {
        d.tap("GAME.BZMV.A" + std::to_string(slot));
        d.tap("GAME.BZMV.XUANS.anngm");
    }
    EXPECT_EQ(index::zrArr.size(), 5u);
    d.tap("GAME.BZMV.nana");
    EXPECT_EQ(d.find("GAME.BZMV"), nullptr);

    // Week 1 is a training week: apply the card as dealt to slot 1.
    d.advance(3.2);
    EXPECT_EQ(d.text("GAME.xlan.wz"), "训练");
    EXPECT_TRUE(d.visible("GAME.MYZR")) << "the player strip is on the hub";
    const Value before = index::heroArr.at(0).deepCopy();
    d.tap("GAME.xlan");
    d.advance(0.3);
    d.tap("GAME.XIAOX");
    ASSERT_NE(d.get<XLZR>("GAME.XLZR"), nullptr);
    d.advance(0.6);
    d.tap("GAME.XLZR.A1");
    d.tap("GAME.XLZR.nxuan.anngm");
    d.advance(0.6);
    d.tap("GAME.XLZR.ggb.a2");
    EXPECT_EQ(d.find("GAME.XLZR"), nullptr);
    EXPECT_EQ(index::dqz, 2);
    EXPECT_NE(index::heroArr.at(0), before) << "the card changed the player";
    d.advance(1.2);
    EXPECT_EQ(d.text("GAME.xlan.wz"), "比赛") << "week 2 is the first cup match";
    EXPECT_EQ(d.text("GAME.riqi.a2"), "第2周");

    // A new run continues the same career.
    const Value squad = index::heroArr.deepCopy();
    d.restart();
    d.frames(1);
    d.tap("dq");
    d.advance(3.5);
    ASSERT_TRUE(d.visible("GAME"));
    EXPECT_FALSE(d.visible("GAME.GGB")) << "the welcome notice was closed for good";
    EXPECT_EQ(index::heroArr, squad);
    EXPECT_EQ(index::zrArr.size(), 5u);
    EXPECT_EQ(index::dqz, 2);
    EXPECT_EQ(d.text("GAME.zdmc"), "闪电战队");
    EXPECT_EQ(d.text("GAME.xlan.wz"), "比赛");
}

}  // namespace
}  // namespace wexo
