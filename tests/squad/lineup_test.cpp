// The line-up: five picks saved and read back, setting again, and the showing mode.
#include "screens/squad/lineup.h"

#include <gtest/gtest.h>

#include "career/index.h"
#include "squad_support.h"
#include "ui/card.h"
#include "ui/sheet.h"

namespace wexo {
namespace {

using testing::rosterRecord;

// Stories of the BZMV screen, run through the headless driver: a career is staged in the store,
// the screen opens on it, and its cards are checked against the live fields of index and the saved
// keys. A saved zrArr decides the mode: without one the screen asks for five picks in turn, with
// one it shows the players by position. A line-up staged for a restart is set and flushed first,
// because the restart loads index from the store. A restart after taps shows what those taps
// really saved.
const std::vector<std::string> kBronze(5, "青铜");

class LineupTest : public testing::SquadStory {
  protected:
    // Held here as well as by the stage, so a test can still ask for parent() after the close
    // button has taken the screen off.
    std::shared_ptr<BZMV> screen;

    void openScreen() { screen = open<BZMV>(); }
    // The position label waits behind this popup, so the stories that pick close it first. An
    // ASSERT in a helper ends the helper alone, not the test that called it.
    void closeIntro() {
        ASSERT_TRUE(d.visible("BZMV.GGB"));
        d.tap("BZMV.GGB.a2");
    }
    // k counts from 1 and must stay in 1..5, as A is indexed from 0. What k means follows the
    // mode: the squad slot while setting, the position while showing. With slot 3 at position 1,
    // card(1) is player 1 in one mode and player 3 in the other.
    ZHK& card(int k) const { return *screen->A[static_cast<std::size_t>(k - 1)]; }
    bool sheetShown() const { return d.visible("BZMV.XUANS"); }
    // Puts roster slot `slot` on the position being filled.
    void pick(int slot) {
        d.tap("BZMV.A" + std::to_string(slot));
        ASSERT_TRUE(sheetShown()) << "slot " << slot;
        ASSERT_EQ(d.text("BZMV.XUANS.anngm.wz"), "确定位置");
        d.tap("BZMV.XUANS.anngm");
        EXPECT_FALSE(sheetShown());
    }
    // A line-up is a list of handles in position order, not of slot numbers: {3, 1, 5, 2, 4} puts
    // handle(3) at position 1 and handle(4) at position 5.
    Value zrArrOf(const std::vector<int>& slots) const {
        Value v = Value::list();
        for (int s : slots) v.push(handle(s));
        return v;
    }
};

TEST_F(LineupTest, FivePicksAreSavedAndReadBackAfterARestart) {
    saveCareer({1, 2, 3, 4, 5}, kBronze);
    // Training raised slot 3's position-1 figure: the sheet shows it, the cards the table's.
    Value trained = record(3);
    const int tableWz1 = trained.get("wz1").toInt();
    trained.set("wz1", tableWz1 + 10);

    openScreen();
    EXPECT_TRUE(screen->settingMode());
    EXPECT_EQ(d.text("BZMV.GGB.wz"), "依次选择1-5号位的选手，然后再制定战术！");
    EXPECT_FALSE(d.visible("BZMV.GGB.a1"));
    EXPECT_FALSE(d.visible("BZMV.wzkp")) << "the label waits for the popup";
    EXPECT_FALSE(d.visible("BZMV.nan"));
    EXPECT_FALSE(d.visible("BZMV.nana")) << "no close before the fifth pick";
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(card(k).xmtext->text, "姓名:   " + handle(k));
        // rfind(prefix, 0) looks at offset 0 alone, so a result of 0 means the text starts with
        // the prefix; the figure behind it is left open.
        EXPECT_EQ(card(k).zhtext->text.rfind("1号位:   ", 0), 0u) << k;
        EXPECT_EQ(card(k).y, BZMV::kLowerY);
        EXPECT_EQ(card(k).currentFrame(), 1) << "full cards";
    }
    closeIntro();
    EXPECT_TRUE(d.visible("BZMV.wzkp"));
    EXPECT_EQ(d.text("BZMV.wzkp.wz"), "一\n号\n位");

    d.tap("BZMV.A3");
    ASSERT_TRUE(sheetShown());
    // attrText counts from 1 and attrs from 0: the position-1 figure is attrText(6) here and
    // attrs[5] in the roster table.
    EXPECT_EQ(screen->nxuan->attrText(6).text, std::to_string(tableWz1 + 10)) << "career values";
    EXPECT_EQ(d.text("BZMV.XUANS.anngb.wz"), "关闭");
    d.tap("BZMV.XUANS.anngb");
    EXPECT_FALSE(sheetShown());
    EXPECT_EQ(screen->wzwc, 1) << "closing picks nobody";

    const std::vector<int> order = {3, 1, 5, 2, 4};  // slots for positions 1..5
    const char* labels[] = {"二\n号\n位", "三\n号\n位", "四\n号\n位", "五\n号\n位"};
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int slot = order[i];
        const int position = static_cast<int>(i) + 1;
        SCOPED_TRACE(position);
        pick(slot);
        EXPECT_EQ(card(slot).zhtext->text, std::to_string(position) + "号位");
        // Entries 5 to 9 of attrs are the figures for positions 1 to 5, so position 3 reads
        // attrs[7]. The raised slot 3 is held to the table's number too.
        const int table = rosterRow(slot)->attrs[static_cast<std::size_t>(5 + position - 1)];
        EXPECT_EQ(card(slot).gztext->text,
                  std::to_string(position) + "号位能力" + std::to_string(table));
        EXPECT_EQ(card(slot).nltext->text, "");
        EXPECT_TRUE(index::hasKey("zrArr")) << "saved from the first pick on";
        EXPECT_EQ(index::read("zrArr").size(), i + 1) << "each pick saved with its handle";
        // The fifth pick is left out: it brings the picked cards back into view, and labels has
        // just four entries, each naming the position that comes next.
        if (position < 5) {
            EXPECT_FALSE(card(slot).visible);
            EXPECT_EQ(d.text("BZMV.wzkp.wz"), labels[i]);
            // The loop starts behind the card just taken: cards still to be picked move on to the
            // next position's figure, while picked ones keep their position.
            for (std::size_t j = i + 1; j < order.size(); ++j)
                EXPECT_EQ(
                    card(order[j]).zhtext->text.rfind(std::to_string(position + 1) + "号位:   ", 0),
                    0u);
        }
    }
    EXPECT_EQ(index::zrArr, zrArrOf(order));
    for (int k = 1; k <= 5; ++k) {
        EXPECT_TRUE(card(k).visible);
        EXPECT_EQ(card(k).y, BZMV::kUpperY) << "the upper row";
        EXPECT_EQ(card(k).x, BZMV::kCardX[static_cast<std::size_t>(k - 1)]) << "slot order";
    }
    EXPECT_FALSE(d.visible("BZMV.wzkp"));
    EXPECT_TRUE(d.visible("BZMV.nan"));
    EXPECT_EQ(d.text("BZMV.nan.wz"), "重新设置");
    EXPECT_EQ(d.text("BZMV.nana.wz"), "关闭");
    d.tap("BZMV.A1");
    EXPECT_FALSE(sheetShown()) << "no sheet once complete";

    restart();
    EXPECT_EQ(index::zrArr, zrArrOf(order)) << "the fifth pick came back too";
    openScreen();
    EXPECT_FALSE(screen->settingMode());
    d.tap("BZMV.nana");
    EXPECT_EQ(screen->parent(), nullptr);
}

TEST_F(LineupTest, ShowingModeStandsThePlayersByPositionWithTheirOwnBadges) {
    saveCareer({6, 7, 8, 9, 10}, {"白金", "青铜", "黄金", "白银", "钻石"});
    // Slot 1 ("白金") at position 4, slot 5 ("钻石") at position 1.
    const std::vector<int> order = {5, 3, 2, 1, 4};
    index::kksa->set("zrArr", zrArrOf(order));
    index::kksa->flush();
    restart();

    openScreen();
    EXPECT_FALSE(screen->settingMode());
    EXPECT_FALSE(d.visible("BZMV.GGB"));
    EXPECT_TRUE(d.visible("BZMV.nan"));
    EXPECT_TRUE(d.visible("BZMV.nana"));
    EXPECT_FALSE(d.visible("BZMV.wzkp"));
    // Position 1 is slot 5, a 钻石, hence frame 5; position 2 is slot 3, a 黄金, hence frame 3;
    // position 4 is slot 1, a 白金, hence frame 4.
    const int badges[] = {5, 3, 1, 4, 2};  // by position
    const char* third[] = {"预判:   ", "对线能力:   ", "勇猛:   ", "GANK:   ", "团队合作:   "};
    for (int p = 1; p <= 5; ++p) {
        SCOPED_TRACE(p);
        const int slot = order[static_cast<std::size_t>(p - 1)];
        // The squad is cards 6..10, so slot 5 is roster row 10.
        const RosterRow& row = *rosterRow(5 + slot);
        EXPECT_EQ(card(p).xmtext->text, "姓名:   " + handle(slot));
        EXPECT_EQ(card(p).zhtext->text,
                  std::to_string(p) +
                      "号位:   " + std::to_string(row.attrs[static_cast<std::size_t>(5 + p - 1)]));
        EXPECT_EQ(card(p).gztext->text, "技术:   " + std::to_string(row.attrs[10]));
        EXPECT_EQ(card(p).nltext->text.rfind(third[p - 1], 0), 0u);
        EXPECT_EQ(card(p).nml->currentFrame(), badges[p - 1]);
        EXPECT_EQ(card(p).y, BZMV::kUpperY);
    }
    d.tap("BZMV.A2");
    EXPECT_FALSE(sheetShown()) << "showing mode takes no taps on the cards";
}

// A trained player in showing mode: the card shows the position's view as the line-up always
// did, while it carries the record's own (trained) values, which the match plays.
TEST_F(LineupTest, ShowingModeCarriesATrainedRecordsOwnValues) {
    saveCareer({1, 2, 3, 4, 5}, kBronze);
    Value squad = index::kksa->get("heroarr");
    // at(2) is slot 3, which stands at position 1 below. The squad is not set back into the store:
    // the edit counts because this value shares the stored record.
    Value trained = squad.at(2);
    trained.set("wz1", trained.get("wz1").num() + 9);
    trained.set("js", trained.get("js").num() + 4);
    index::kksa->set("zrArr", zrArrOf({3, 1, 2, 4, 5}));
    index::kksa->flush();
    restart();
    openScreen();
    ASSERT_FALSE(screen->settingMode());
    const RosterRow& row = *rosterRow(3);
    EXPECT_EQ(card(1).xmtext->text, "姓名:   " + handle(3));
    EXPECT_EQ(card(1).zhtext->text, "1号位:   " + std::to_string(row.attrs[5])) << "the view";
    EXPECT_EQ(card(1).wz1, row.attrs[5] + 9) << "the record's own value on the card";
    EXPECT_EQ(card(1).js, row.attrs[10] + 4);
    EXPECT_EQ(card(1).IDa, 3);
}

TEST_F(LineupTest, AHandleOfNoCurrentPlayerAndAShortLineupLeaveCardsUnfilled) {
    saveCareer({1, 2, 3, 4, 5}, kBronze);
    // A sold player at position 1, and a line-up cut short after three picks.
    index::kksa->set("zrArr", Value::list({"离队的人", handle(2), handle(4)}));
    index::kksa->flush();
    restart();
    openScreen();
    // Position 1 names someone outside the squad, while 4 and 5 lie past the end of the three
    // entries; both cases must leave the same empty card. Positions 2 and 3 keep their own
    // players, so a gap shifts nobody up.
    for (int p : {1, 4, 5}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(card(p).xmtext->text, "姓名:   ") << "the lines of the art";
        EXPECT_EQ(card(p).zhtext->text, "");
        EXPECT_EQ(card(p).dh, 23) << "holds no player";
        EXPECT_EQ(card(p).nml->currentFrame(), 1);
    }
    EXPECT_EQ(card(2).xmtext->text, "姓名:   " + handle(2));
    EXPECT_EQ(card(3).xmtext->text, "姓名:   " + handle(4));
}

TEST_F(LineupTest, SettingAgainRemovesTheKeyAndStartsOver) {
    saveCareer({1, 2, 3, 4, 5}, {"黄金", "青铜", "青铜", "青铜", "青铜"});
    index::kksa->set("zrArr", zrArrOf({5, 4, 3, 2, 1}));
    index::kksa->flush();
    restart();
    openScreen();
    ASSERT_FALSE(screen->settingMode());
    ASSERT_EQ(card(5).nml->currentFrame(), 3) << "slot 1 stands at position 5";
    // Kept to tell a new list from one emptied in place, which the size check alone cannot do.
    Value oldList = index::zrArr;

    d.tap("BZMV.nan");
    EXPECT_FALSE(index::hasKey("zrArr"));
    EXPECT_EQ(index::zrArr.size(), 0u);
    EXPECT_FALSE(index::zrArr.same(oldList)) << "a new list";
    EXPECT_TRUE(screen->settingMode());
    EXPECT_FALSE(d.visible("BZMV.nan"));
    EXPECT_FALSE(d.visible("BZMV.nana"));
    EXPECT_EQ(d.text("BZMV.GGB.wz"), "依次选择1-5号位的选手，然后再制定战术！");
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(card(k).xmtext->text, "姓名:   " + handle(k)) << "cards by slot again";
        EXPECT_EQ(card(k).y, BZMV::kLowerY);
    }
    // The 黄金 badge moves from card 5 to card 1, so the badges have to be worked out anew when the
    // cards return to slot order.
    EXPECT_EQ(card(1).nml->currentFrame(), 3) << "badges follow the slots while setting";
    EXPECT_EQ(card(5).nml->currentFrame(), 1);
    closeIntro();
    EXPECT_EQ(d.text("BZMV.wzkp.wz"), "一\n号\n位");

    restart();
    EXPECT_FALSE(index::hasKey("zrArr")) << "removed with a flush";
    openScreen();
    EXPECT_TRUE(screen->settingMode());
    closeIntro();
    pick(2);
    EXPECT_EQ(index::read("zrArr"), zrArrOf({2}));
    restart();
    EXPECT_EQ(index::zrArr, zrArrOf({2})) << "a cut-short line-up comes back";
}

TEST_F(LineupTest, AShortSquadOrRankListIsNeverReadPastItsEnd) {
    saveCareer({1, 2, 3, 4, 5}, kBronze);
    // Four players but one rank: both lists are shorter than the five cards, and by different
    // amounts, so a bounds check on one does not cover the other.
    index::heroArr.removeAt(4);
    index::herodjArr = Value::list({"白银"});
    openScreen();
    EXPECT_FALSE(card(5).visible) << "no fifth player to show";
    EXPECT_EQ(card(1).nml->currentFrame(), 2);
    EXPECT_EQ(card(2).nml->currentFrame(), 1);
    closeIntro();
    // Called directly, since a hidden card takes no tap; the handler has to refuse slot 5 by
    // itself.
    screen->arrFun(5);
    EXPECT_FALSE(sheetShown());
    for (int slot : {1, 2, 3, 4}) pick(slot);
    EXPECT_EQ(screen->wzwc, 5);
    EXPECT_EQ(index::zrArr.size(), 4u);

    // Showing mode over a line-up that is longer than the squad.
    index::kksa->set("zrArr", Value::list({handle(1), handle(2), handle(3), handle(4), "无名"}));
    // No restart here: the shortened live squad and rank list have to stay as they are for this
    // part.
    screen->removeFromParent();
    openScreen();
    EXPECT_FALSE(screen->settingMode());
    EXPECT_EQ(card(1).nml->currentFrame(), 2);
    EXPECT_EQ(card(5).dh, 23);
    d.frames(2);
}

}  // namespace
}  // namespace wexo
