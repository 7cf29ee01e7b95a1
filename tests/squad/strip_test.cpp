// The player strip: its cards, tags and badges, the sheet, and the refill requests.
#include "ui/strip.h"

#include <gtest/gtest.h>

#include "career/index.h"
#include "squad_support.h"
#include "ui/card.h"
#include "ui/sheet.h"

namespace wexo {
namespace {

using testing::rosterRecord;

// The tests run on a saved career of five players, whose records and ranks the strip reads from
// index::heroArr and index::herodjArr. Changing those lists does not refill the cards; a test
// raises the static requests MYZR::bl or MYZR::ndy and lets a frame run, and the strips serve
// them. Rank badges and form tags follow their data each frame without a request.
class StripTest : public testing::SquadStory {
  protected:
    std::shared_ptr<MYZR> strip;

    void SetUp() override {
        SquadStory::SetUp();
        // Five different ranks in rising order make each badge's frame equal its slot number, so a
        // badge on the wrong card shows up.
        saveCareer({11, 12, 13, 14, 15}, {"青铜", "白银", "黄金", "白金", "钻石"});
    }
    // A host clip at the stage's origin, as the hub holds its strip.
    std::shared_ptr<MYZR> hostStrip() {
        auto host = std::make_shared<Clip>();
        // The name is the first part of the paths the tests tap and read, such as host.MYZR.A4.
        host->name = "host";
        d.stage().addChild(host);
        auto s = std::make_shared<MYZR>();
        host->addChild(s);
        m_hosts.push_back(host);
        return s;
    }
    static std::string feeLine(const Value& rec) {
        return "转会费:   " + formatNumber(rec.get("zhf").num()) + "万元";
    }

  private:
    std::vector<std::shared_ptr<Clip>> m_hosts;
};

TEST_F(StripTest, FiveCompactCardsShowTheSquadsOwnRecordsWithBadgesAndTags) {
    // Rank-ups raised slot 2's fee in the record: the strip shows the record's figure.
    record(2).set("zhf", record(2).get("zhf").num() + 2);
    // The form texts are indexed by slot from 1, so this one belongs to card A3, while the squad
    // lists count from 0.
    index::dyzt[3] = "状态：兴奋";
    strip = hostStrip();
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        ZHK& c = strip->card(k);
        EXPECT_EQ(c.x, MYZR::kCardX[static_cast<std::size_t>(k - 1)]);
        EXPECT_EQ(c.y, MYZR::kCardY);
        EXPECT_EQ(c.currentFrame(), 2) << "compact";
        EXPECT_EQ(strip->slotOf(&c), k);
        EXPECT_EQ(c.xmtext->text, "姓名:   " + handle(k));
        EXPECT_EQ(c.zhtext->text, feeLine(record(k)));
        EXPECT_EQ(c.nml->currentFrame(), k) << "the five ranks in slot order";
        EXPECT_EQ(c.dh, record(k).get("IDa").toInt());
        EXPECT_EQ(strip->zt[static_cast<std::size_t>(k - 1)]->parent(), &c)
            << "the tag lies on its card";
        EXPECT_EQ(strip->zt[static_cast<std::size_t>(k - 1)]->name, "a" + std::to_string(k) + "zt");
    }
    // An object that is not one of the five cards has slot 0.
    EXPECT_EQ(strip->slotOf(strip->nxuan.get()), 0);
    EXPECT_EQ(strip->card(2).zhf, record(2).get("zhf").num()) << "the card carries the record";
    d.frames(1);
    EXPECT_EQ(d.text("host.MYZR.A3.a3zt.wz"), "状态：兴奋");
    EXPECT_EQ(d.text("host.MYZR.A1.a1zt.wz"), "状态：一般");
}

TEST_F(StripTest, TapOpensTheSlotsSheetWithCareerValuesAndCloses) {
    // The Value returned by record still refers to the squad's own record, so the 131 set through
    // it turns up on the sheet below.
    Value trained = record(4);
    trained.set("js", 131);
    strip = hostStrip();
    int duelCloses = 0;
    // Adds a second handler under its own key, as a holder of the strip would; it must run as well
    // as the strip's own closing of the sheet.
    onClick(*strip->anngb, "duelClose", [&] { ++duelCloses; });

    d.tap("host.MYZR.A4");
    ASSERT_TRUE(d.visible("host.MYZR.XUANS"));
    EXPECT_EQ(strip->nxuan->parent(), strip.get());
    EXPECT_EQ(strip->nxuan->x, 0);
    EXPECT_EQ(strip->nxuan->d1->text, handle(4));
    EXPECT_EQ(strip->nxuan->attrText(11).text, "131");
    EXPECT_EQ(strip->nxuan->mark(11).currentFrame(), 1);
    EXPECT_EQ(d.text("host.MYZR.XUANS.anngb.wz"), "关闭");
    d.tap("host.MYZR.XUANS.anngb");
    EXPECT_FALSE(d.visible("host.MYZR.XUANS"));
    EXPECT_EQ(duelCloses, 1) << "a holder's own handler on the close button runs";

    // A touch on a card's form tag opens that card's player.
    DisplayObject* tag = strip->zt[1].get();
    auto b = tag->localBounds();
    // The bounds are optional, so they are checked before the tag's centre is taken from them and
    // converted to stage coordinates.
    ASSERT_TRUE(b.has_value());
    Point at = tag->localToGlobal({b->x + b->w / 2, b->y + b->h / 2});
    // The tag lies on the card, but the card must be the object that receives the touch.
    EXPECT_EQ(d.tapAt(at.x, at.y), &strip->card(2));
    EXPECT_EQ(strip->nxuan->d1->text, handle(2));
}

TEST_F(StripTest, TagsFollowTheSlotWhileBadgesFollowThePlayers) {
    strip = hostStrip();
    for (int k = 1; k <= 5; ++k) index::dyzt[k] = "状态" + std::to_string(k);
    d.frames(1);
    // A trade: slot 2 sold, the others move up, a newcomer on slot 5.
    index::heroArr.removeAt(1);
    // The two lists are parallel: a trade has to remove and append in both, or the ranks would
    // slip to other players.
    index::herodjArr.removeAt(1);
    index::heroArr.push(rosterRecord(30));
    index::herodjArr.push("青铜");
    MYZR::bl = 1;
    MYZR::ndy = 1;
    d.frames(1);
    EXPECT_EQ(MYZR::bl, 0);
    EXPECT_EQ(MYZR::ndy, 0);
    // The ranks were frames 1 to 5. Taking out the second leaves 1, 3, 4, 5, and the newcomer's 青铜
    // adds a 1.
    const int badges[] = {1, 3, 4, 5, 1};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(strip->card(k).xmtext->text, "姓名:   " + handle(k));
        EXPECT_EQ(strip->card(k).nml->currentFrame(), badges[k - 1]);
        // The form texts were not moved with the trade, so each slot keeps its own whoever now
        // stands on it.
        EXPECT_EQ(strip->zt[static_cast<std::size_t>(k - 1)]->wz().text,
                  "状态" + std::to_string(k));
    }
    EXPECT_EQ(strip->card(5).dh, 30);
}

TEST_F(StripTest, ARankShowsAtOnceAndTheFeeOnlyAfterARefill) {
    strip = hostStrip();
    const std::string before = strip->card(1).zhtext->text;
    // No request is raised here: the badge is read from the rank list each frame, whereas the fee
    // text waits for a refill.
    index::herodjArr.setAt(0, "白银");
    record(1).set("zhf", record(1).get("zhf").num() + 2);
    d.frames(1);
    EXPECT_EQ(strip->card(1).nml->currentFrame(), 2);
    EXPECT_EQ(strip->card(1).zhtext->text, before);
    // A text that is no rank leaves the badge as it is.
    index::herodjArr.setAt(0, "传奇");
    d.frames(1);
    EXPECT_EQ(strip->card(1).nml->currentFrame(), 2);
    MYZR::ndy = 1;
    d.frames(1);
    EXPECT_EQ(strip->card(1).zhtext->text, feeLine(record(1)));
}

TEST_F(StripTest, EveryLiveStripServesARequestBeforeItReturnsToZero) {
    auto hub = hostStrip();
    auto duel = hostStrip();
    ASSERT_EQ(MYZR::liveCount(), 2u);
    index::heroArr.setAt(0, rosterRecord(40));

    MYZR::bl = 1;
    // Calling the handlers directly serves the strips one at a time; a whole frame would hide the
    // state in between.
    hub->shpdFrameHandler();
    EXPECT_EQ(MYZR::bl, 1) << "the duel's strip has not served it yet";
    EXPECT_EQ(hub->card(1).dh, 40);
    EXPECT_NE(duel->card(1).dh, 40);
    // The slot changes again while the request is pending. A second refill of the hub's strip
    // would show 41, so its staying at 40 proves it was served once.
    index::heroArr.setAt(0, rosterRecord(41));
    hub->shpdFrameHandler();
    EXPECT_EQ(hub->card(1).dh, 40) << "one refill a strip per request";
    duel->shpdFrameHandler();
    // The last live strip to serve clears the request. It fills from the squad as it is at that
    // moment, hence 41.
    EXPECT_EQ(MYZR::bl, 0);
    EXPECT_EQ(duel->card(1).dh, 41);

    // Both raised at once, as the market does: one frame serves both in every strip.
    index::heroArr.setAt(0, rosterRecord(42));
    MYZR::bl = 1;
    MYZR::ndy = 1;
    d.frames(1);
    EXPECT_EQ(MYZR::bl, 0);
    EXPECT_EQ(MYZR::ndy, 0);
    EXPECT_EQ(hub->card(1).dh, 42);
    EXPECT_EQ(duel->card(1).dh, 42);

    // A strip that goes while a request is pending does not hold it up.
    MYZR::ndy = 1;
    hub->shpdFrameHandler();
    duel->removeFromParent();
    // Leaving the host is not enough: the strip counts as live until its last reference goes.
    duel.reset();
    EXPECT_EQ(MYZR::liveCount(), 1u);
    // The strip's end does not clear the request by itself; that happens on the next frame, when
    // the remaining strip has already served it.
    EXPECT_EQ(MYZR::ndy, 1);
    d.frames(1);
    EXPECT_EQ(MYZR::ndy, 0);

    // A strip off screen still serves.
    hub->removeFromParent();
    index::heroArr.setAt(0, rosterRecord(43));
    MYZR::bl = 1;
    // The local reference keeps the hub's strip alive without a parent, so it must go on receiving
    // frames, or the request would never return to zero.
    d.frames(1);
    EXPECT_EQ(MYZR::bl, 0);
    EXPECT_EQ(hub->card(1).dh, 43);
}

TEST_F(StripTest, AShortSquadOrRankListIsNeverReadPastItsEnd) {
    // The higher index goes first, so that removing it does not move the other.
    index::heroArr.removeAt(4);
    index::heroArr.removeAt(3);
    index::herodjArr = Value::list({"黄金"});
    strip = hostStrip();
    EXPECT_FALSE(strip->card(4).visible);
    EXPECT_FALSE(strip->card(5).visible);
    EXPECT_EQ(strip->card(1).nml->currentFrame(), 3);
    // Slot 2 has a player but no rank in the list, and its badge stays on the first frame.
    EXPECT_EQ(strip->card(2).nml->currentFrame(), 1);
    // Slot 5 has no player, so asking for its sheet must open nothing.
    strip->arrFun(5);
    EXPECT_FALSE(d.visible("host.MYZR.XUANS"));
    MYZR::bl = 1;
    d.frames(2);
    // The request has to be finished with a short squad too, with the empty slots passed over.
    EXPECT_EQ(MYZR::bl, 0);
    index::heroArr.push(rosterRecord(50));
    index::heroArr.push(rosterRecord(51));
    MYZR::bl = 1;
    d.frames(1);
    EXPECT_TRUE(strip->card(5).visible) << "a refill finds the full squad";
    EXPECT_EQ(strip->card(5).dh, 51);
}

}  // namespace
}  // namespace wexo
