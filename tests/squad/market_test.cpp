// The transfer market and its rank-up card, as stories through the headless driver.
#include "screens/squad/market.h"

#include <gtest/gtest.h>

#include <functional>

#include "career/index.h"
#include "screens/squad/rankup.h"
#include "squad_support.h"
#include "support/art_check.h"
#include "ui/card.h"
#include "ui/sheet.h"
#include "ui/strip.h"

namespace wexo {
namespace {

using testing::rosterRecord;

// Stories of the transfer market, in which a career with a card pool, funds and wages is staged
// and the driver taps through one of two modes: 1 ranks up an own card, 2 sells a player and then
// buys another. Money, squad, ranks and pool change in the live fields of index first and reach
// the store later, in one flush with the draw or the purchase. That is why tests compare index
// fields with index::read, count commits and restart: a restart brings back just what was saved.
// Fees are added and taken with the tenths helpers, and expected sums must use them too.
const std::vector<std::string> kBronze(5, "青铜");
// Cards 1..5 in order make slot k hold card k, so handle(k), record(k) and rosterRow(k) speak of
// the same player until a sale moves the later ones up.
const std::vector<int> kSquad = {1, 2, 3, 4, 5};

// The first roster card from `from` to 130 that satisfies `want`.
int findCard(const std::function<bool(const RosterRow&)>& want, int from = 1) {
    // Searching by condition keeps the stories free of fixed table figures. Rows are dereferenced
    // unchecked, so c has to stay in the range that has rows; when nothing fits, the test is
    // marked failed and 0, which is no card, comes back.
    for (int c = from; c <= 130; ++c)
        if (want(*rosterRow(c))) return c;
    ADD_FAILURE() << "no such card in the roster";
    return 0;
}

class MarketTest : public testing::SquadStory {
  protected:
    std::shared_ptr<ZHUI> market;

    // The career a start-of-career purchase of cards 1..5 leaves: substitutes in their pool
    // slots, the bought cards remembered in slots 200..204.
    void saveBoughtCareer(const std::vector<std::string>& ranks, double funds, double wages) {
        Value pool = Value::list();
        for (int i = 1; i <= 249; ++i) pool.push(i);
        for (int k = 0; k < 5; ++k) {
            // Card c has its entry at index c - 1, so cards 1..5 give way to substitutes 151..155
            // at indices 0..4. The next line puts the cards themselves at 200..204, over the
            // 201..205 written by the loop above. Card 3 thus leaves 153 at index 2 and 3 at index
            // 202.
            pool.setAt(static_cast<std::size_t>(kSquad[static_cast<std::size_t>(k)] - 1), 151 + k);
            pool.setAt(static_cast<std::size_t>(200 + k), kSquad[static_cast<std::size_t>(k)]);
        }
        index::kksa->set("zdArr", pool);
        index::kksa->set("zhiji", funds);
        index::kksa->set("gongzi", wages);
        // Comes last because the tests find pool, funds and wages in index right after it, with no
        // flush or restart of their own.
        saveCareer(kSquad, ranks);
    }
    void openMarket(int mode) {
        market = open<ZHUI>();
        // The popup needs 0.2 seconds to slide in from x = -1280 to 0; before that its buttons are
        // not yet in their places.
        d.advance(0.2);
        d.tap(mode == 1 ? "ZHUI.GGB.a1" : "ZHUI.GGB.a2");
        ASSERT_EQ(market->mode(), mode);
        d.frames(1);
    }
    // The parent check ties the answer to the market's own popup; the rank-up card has a GGB too.
    bool popupShown() const {
        return d.visible("ZHUI.GGB") && market->ggb->parent() == market.get();
    }
    // Reads the popup object, not the stage, so it does not tell whether the popup is up;
    // popupShown() does.
    std::string popupText() const { return market->ggb->wz().text; }
    bool sheetShown() const { return d.visible("ZHUI.XUANS"); }
    bool actionShown() const { return d.visible("ZHUI.XUANS.anngm"); }
    // Null when no rank-up card is open. The pointer does not own the card, so it is fetched again
    // after a tap that may close it.
    HEC* rankCard() const { return d.get<HEC>("ZHUI.HEC"); }
    // The rank-up result as the player sees it: its words, in a panel across the middle of the
    // stage, over the sliding cards.
    void expectResult(const std::string& words) {
        HEC* card = rankCard();
        ASSERT_TRUE(card && card->result && card->result->shownOnStage());
        auto texts = testing::shownTexts(*card->result);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, words);
        auto local = card->result->localBounds();
        ASSERT_TRUE(local.has_value());
        // Two opposite corners go through localToGlobal, so the limits below are in stage
        // coordinates wherever the card places its panel.
        Point a = card->result->localToGlobal({local->x, local->y});
        Point b = card->result->localToGlobal({local->x + local->w, local->y + local->h});
        EXPECT_NEAR((a.x + b.x) / 2, 640, 1) << "centred";
        EXPECT_GT(b.x - a.x, 300) << "a panel, not an icon";
        EXPECT_GT(a.y, 200);
        EXPECT_LT(b.y, 560);
        const DisplayObject* hit = d.stage().hitTest((a.x + b.x) / 2, (a.y + b.y) / 2);
        EXPECT_TRUE(hit && card->result->contains(hit)) << "nothing lies over it";
    }

    void openOwn(int slot) {
        d.tap("ZHUI.A" + std::to_string(slot));
        ASSERT_TRUE(sheetShown());
    }
    // Walks the whole sale: sheet, confirmation, then the prompt to buy, which it closes so that
    // the card grid is free for openGridCard(). The sale is in the live fields only at this point;
    // a purchase has to follow before anything of it is saved.
    void sell(int slot) {
        openOwn(slot);
        ASSERT_EQ(d.text("ZHUI.XUANS.anngm.wz"), "卖出");
        d.tap("ZHUI.XUANS.anngm");
        ASSERT_EQ(popupText(), "你确定卖出这张卡牌吗？");
        d.tap("ZHUI.GGB.a1");
        ASSERT_TRUE(market->soldOne());
        ASSERT_EQ(popupText(), "购买一个新队员吧！");
        d.tap("ZHUI.GGB.a2");
    }
    int page() const { return market->sb / 10; }
    // p has to be a page the buttons can reach, since the loops end only when page() equals p.
    void goToPage(int p) {
        while (page() < p) d.tap("ZHUI.ann");
        while (page() > p) d.tap("ZHUI.anna");
    }
    void openGridCard(int card) {
        // Ten cards a page, both counted from 1: card 21 is page 3, card1, and card 30 is page 3,
        // card10. Without the - 1 card 30 would be looked for on page 4.
        goToPage((card - 1) / 10 + 1);
        d.tap("ZHUI.card" + std::to_string((card - 1) % 10 + 1));
        ASSERT_TRUE(sheetShown());
        ASSERT_EQ(market->nxuan->dh, card);
    }
    // Ends with the tap on 购买 and does not check the answer, so it serves refused purchases as
    // well. A player must have been sold before.
    void buy(int card) {
        openGridCard(card);
        ASSERT_TRUE(actionShown());
        ASSERT_EQ(d.text("ZHUI.XUANS.anngm.wz"), "购买");
        d.tap("ZHUI.XUANS.anngm");
    }
    // Buys a rank-up card for the slot whose sheet is open and plays it with `draw`.
    void playRankUp(std::vector<double> draw) {
        d.tap("ZHUI.XUANS.anngm");
        ASSERT_NE(rankCard(), nullptr);
        // The script has to be in place before the tap, which makes the draw. An empty list leaves
        // the generator alone, which is enough for 青铜, whose draw succeeds whatever comes up.
        if (!draw.empty()) rng().script(std::move(draw));
        d.tap("ZHUI.HEC.GGB.a2");
    }
    // Live squad in slot order. The order matters to the callers: a sale closes the gap and a
    // purchase goes to the end.
    static std::vector<int> cardsOfSquad() {
        std::vector<int> out;
        for (std::size_t i = 0; i < index::heroArr.size(); ++i)
            out.push_back(index::heroArr.at(i).get("IDa").toInt());
        return out;
    }
    // Runs parallel to cardsOfSquad(): entry i is the rank of the player in entry i, so a trade
    // must change both lists alike.
    static std::vector<std::string> ranks() {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < index::herodjArr.size(); ++i)
            out.push_back(index::herodjArr.at(i).str());
        return out;
    }
};

// These fields are static and outlive any one market, so values left by an earlier one must not
// survive a restart.
TEST_F(MarketTest, TheClassLoadResetsTheSharedFields) {
    ZHUI::huan = 3;
    ZHUI::huanStr = "黄金";
    MYZR::bl = 1;
    MYZR::ndy = 1;
    restart();
    EXPECT_EQ(ZHUI::huan, 0);
    EXPECT_EQ(ZHUI::huanStr, "");
    EXPECT_EQ(MYZR::bl, 0);
    EXPECT_EQ(MYZR::ndy, 0);
}

// ---- the opening

TEST_F(MarketTest, IntroductionSlidesInFromTheLeftAndCloseLeavesTheMarket) {
    saveBoughtCareer(kBronze, 10, 1);
    market = open<ZHUI>();
    EXPECT_EQ(market->ggb->x, -1280);
    EXPECT_EQ(popupText(),
              "转会期你可以购买已有队员的强化卡牌进行升级，也可以购买一个新的队友，但必须卖出已方的"
              "一个队员。现在请选择你的方式。");
    EXPECT_EQ(d.text("ZHUI.GGB.a1.wz"), "升级卡牌");
    EXPECT_EQ(d.text("ZHUI.GGB.a2.wz"), "购买新队员");
    d.advance(0.1);
    EXPECT_GT(market->ggb->x, -1280);
    EXPECT_LT(market->ggb->x, 0);
    d.advance(0.1);
    EXPECT_EQ(market->ggb->x, 0);
    EXPECT_EQ(market->mode(), 0);
    d.tap("ZHUI.clo");
    EXPECT_EQ(market->parent(), nullptr);
}

TEST_F(MarketTest, OwnCardsShowTheRecordsWithTagsAndTheFiguresFollowEachFrame) {
    saveBoughtCareer(kBronze, 10, 1);
    // A fee that differs from the roster's shows which source the own cards read: the career's
    // record, not the table.
    record(2).set("zhf", 7.5);  // raised by rank-ups
    index::dyzt[2] = "状态：兴奋";
    openMarket(2);
    EXPECT_FALSE(popupShown());
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        ZHK& c = *market->A[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(c.xmtext->text, "姓名:   " + handle(k));
        EXPECT_EQ(c.zhtext->text, "转会费:   " + formatNumber(record(k).get("zhf").num()) + "万元");
        EXPECT_EQ(market->zt[static_cast<std::size_t>(k - 1)]->parent(), &c);
    }
    EXPECT_LT(market->A[0]->x, market->A[1]->x);
    EXPECT_EQ(d.text("ZHUI.A2.a2zt.wz"), "状态：兴奋");
    EXPECT_EQ(d.text("ZHUI.zhsx"), "转会费：10万元");
    EXPECT_EQ(d.text("ZHUI.gzsx"), "工资：1万元");
    index::zhiji = 12.5;
    index::dyzt[5] = "状态：低迷";
    d.frames(1);
    EXPECT_EQ(d.text("ZHUI.zhsx"), "转会费：12.5万元");
    EXPECT_EQ(d.text("ZHUI.A5.a5zt.wz"), "状态：低迷");
}

// ---- rank-up mode

TEST_F(MarketTest, BronzeRankUpSucceedsAndIsSavedAcrossARestart) {
    saveBoughtCareer(kBronze, 10, 1);
    // A deep copy, because the rank-up changes the record in place and would carry a plain handle
    // along with it.
    Value before = record(3).deepCopy();
    const double fee = before.get("zhf").num();
    openMarket(1);
    openOwn(3);
    // huan counts slots from 0 and sjNum from 1, so slot 3 gives 2 and 3.
    EXPECT_EQ(ZHUI::huan, 2);
    EXPECT_EQ(market->sjNum, 3);
    EXPECT_EQ(d.text("ZHUI.XUANS.anngm.wz"), "升级青铜");
    EXPECT_EQ(d.text("ZHUI.XUANS.anngb.wz"), "关闭");

    d.tap("ZHUI.XUANS.anngm");
    ASSERT_NE(rankCard(), nullptr);
    EXPECT_EQ(ZHUI::huanStr, "青铜");
    // Opening the card takes the fee from the live funds at once, while the store still has 10.
    // The two agree again only after the draw has flushed.
    EXPECT_EQ(index::zhiji, subtractTenths(10, fee));
    EXPECT_EQ(index::read("zhiji").num(), 10) << "the fee is saved with the draw";
    EXPECT_EQ(rankCard()->ggb->wz().text,
              "升级的概率为：青铜->白银，100%。白银->黄金，50%。黄金->白金，25%。白金->钻石，10%。"
              "失败不会降低等级。");
    EXPECT_FALSE(rankCard()->ggb->a1().visible);

    rng().script({0.99});  // the bronze draw is 1 whatever it reads
    const auto commits = index::kksa->commits();
    d.tap("ZHUI.HEC.GGB.a2");
    EXPECT_EQ(index::kksa->commits(), commits + 1) << "fee, records and ranks in one flush";
    EXPECT_EQ(index::read("zhiji").num(), subtractTenths(10, fee));
    EXPECT_EQ(index::read("herodjArr").at(2).str(), "白银");
    HEC& card = *rankCard();
    EXPECT_EQ(card.ramzb, 1);
    // gs is the upper end of the draw and ramzb the number drawn, with 1 as success: 1 of 1 for 青铜
    // here, 1 or 2 for 白银 in the stories below.
    EXPECT_EQ(card.gs, 1);
    ASSERT_NE(card.result, nullptr);
    expectResult("升级成功！");
    EXPECT_TRUE(d.visible("ZHUI.HEC.an")) << "the result shows while the cards slide";
    EXPECT_EQ(card.A1->x, HEC::kLeftX);
    EXPECT_EQ(card.A1->zhtext->text, "转会费:   " + formatNumber(fee) + "万元") << "as before";
    d.advance(2.1);
    EXPECT_EQ(card.A1->x, HEC::kMeetX);
    EXPECT_EQ(card.A2->x, HEC::kMeetX);

    EXPECT_EQ(ranks(), (std::vector<std::string>{"青铜", "青铜", "白银", "青铜", "青铜"}));
    for (const AttributeInfo& a : kAttributes)
        EXPECT_EQ(record(3).get(a.field).toInt(), before.get(a.field).toInt() + 1) << a.field;
    EXPECT_EQ(record(3).get("zhf").num(), fee + 2);
    EXPECT_EQ(record(3).get("pzz").toInt(), before.get("pzz").toInt()) << "overall kept";

    d.tap("ZHUI.HEC.an");
    EXPECT_EQ(rankCard(), nullptr);
    EXPECT_TRUE(sheetShown());
    EXPECT_EQ(d.text("ZHUI.XUANS.anngm.wz"), "升级青铜") << "the sheet is not refreshed";

    restart();
    EXPECT_EQ(ranks(), (std::vector<std::string>{"青铜", "青铜", "白银", "青铜", "青铜"}));
    EXPECT_EQ(record(3).get("gank").toInt(), before.get("gank").toInt() + 1);
    EXPECT_EQ(record(3).get("zhf").num(), fee + 2);
    EXPECT_EQ(index::zhiji, subtractTenths(10, fee));
}

TEST_F(MarketTest, ASecondCardFromTheSameSheetPaysTheRaisedFeeForTheNewRank) {
    saveBoughtCareer(kBronze, 20, 1);
    const double fee = record(1).get("zhf").num();
    openMarket(1);
    openOwn(1);
    playRankUp({});
    d.tap("ZHUI.HEC.an");
    // Taken after the first fee, so the check below covers the second charge alone: fee + 2, as
    // the first success raised the record's fee by 2.
    const double funds = index::zhiji;
    playRankUp({0.0});  // 白银 draws 1..2: 1 succeeds
    EXPECT_EQ(ZHUI::huanStr, "白银");
    EXPECT_EQ(index::zhiji, subtractTenths(funds, fee + 2));
    EXPECT_EQ(rankCard()->gs, 2);
    EXPECT_EQ(index::herodjArr.at(0).str(), "黄金");
    EXPECT_EQ(record(1).get("zhf").num(), fee + 4);
}

TEST_F(MarketTest, AFailedDrawKeepsTheRankAndTheFeeStaysSpent) {
    saveBoughtCareer({"白银", "青铜", "青铜", "青铜", "青铜"}, 10, 1);
    Value before = record(1).deepCopy();
    const double fee = before.get("zhf").num();
    openMarket(1);
    openOwn(1);
    EXPECT_EQ(d.text("ZHUI.XUANS.anngm.wz"), "升级白银");
    playRankUp({0.5});  // draws 2 of 1..2
    HEC& card = *rankCard();
    EXPECT_EQ(card.ramzb, 2);
    expectResult("升级失败");
    EXPECT_EQ(index::herodjArr.at(0).str(), "白银");
    // Compared as a whole with the deep copy, so a change to any attribute or to the fee would
    // show.
    EXPECT_EQ(record(1), before) << "the record is untouched";
    EXPECT_EQ(index::zhiji, subtractTenths(10, fee));
    restart();
    EXPECT_EQ(index::zhiji, subtractTenths(10, fee)) << "the spent fee is saved";
    EXPECT_EQ(index::herodjArr.at(0).str(), "白银");
}

TEST_F(MarketTest, AQuitWithTheChancesShowingSpendsNothing) {
    saveBoughtCareer(kBronze, 10, 1);
    const Value squad = index::read("heroarr").deepCopy();
    openMarket(1);
    openOwn(2);
    // Counted after the market and sheet are open, so that a flush made by opening the card would
    // stand out.
    const auto commits = index::kksa->commits();
    d.tap("ZHUI.XUANS.anngm");
    ASSERT_NE(rankCard(), nullptr);
    EXPECT_EQ(index::zhiji, subtractTenths(10, record(2).get("zhf").num()))
        << "as the market shows";
    EXPECT_EQ(index::kksa->commits(), commits) << "nothing saved before the draw";
    restart();
    EXPECT_EQ(index::zhiji, 10);
    EXPECT_EQ(ranks(), kBronze);
    EXPECT_EQ(index::read("heroarr"), squad);
}

TEST_F(MarketTest, TheLadderDrawsByRankAndDiamondAlwaysFails) {
    struct Case {
        const char* rank;
        double draw;
        bool success;
        const char* after;
        int gain;
    };
    // The draws sit on the edge of each chance. At 25% a draw of 0.25 already misses, at 10% 0.09
    // still wins and 0.1 misses. 钻石 gets 0.0, the best draw there is, and fails all the same.
    const Case cases[] = {
        {"黄金", 0.0, true, "白金", 4},  {"黄金", 0.25, false, "黄金", 0},
        {"白金", 0.09, true, "钻石", 8}, {"白金", 0.1, false, "白金", 0},
        {"钻石", 0.0, false, "钻石", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank + std::string(" ") + std::to_string(c.draw));
        saveBoughtCareer({c.rank, "青铜", "青铜", "青铜", "青铜"}, 50, 1);
        Value before = record(1).deepCopy();
        openMarket(1);
        openOwn(1);
        EXPECT_EQ(d.text("ZHUI.XUANS.anngm.wz"), std::string("升级") + c.rank);
        playRankUp({c.draw});
        HEC& card = *rankCard();
        expectResult(c.success ? "升级成功！" : "升级失败");
        EXPECT_EQ(index::herodjArr.at(0).str(), c.after);
        EXPECT_EQ(record(1).get("wz1").toInt(), before.get("wz1").toInt() + c.gain);
        EXPECT_EQ(index::zhiji, subtractTenths(50, before.get("zhf").num())) << "charged";
        if (std::string(c.rank) == "钻石") {
            EXPECT_FALSE(card.ramzb.has_value()) << "no draw";
            // The scripted 0.0 is still waiting, so the generator was not asked at all; the next
            // rng().script({}) clears it so that no later draw picks it up.
            EXPECT_TRUE(rng().scripted()) << "nothing was drawn";
        }
        rng().script({});
        // The next round stages a new career and needs a market opened on it, not this one with
        // its old sheet and popup.
        market->removeFromParent();
    }
}

TEST_F(MarketTest, RankUpRefusedWithoutTheFundsAndTheCardTakesTheTouches) {
    saveBoughtCareer(kBronze, 0, 1);
    const double fee = record(4).get("zhf").num();
    index::zhiji = subtractTenths(fee, 0.1);
    openMarket(1);
    openOwn(4);
    d.tap("ZHUI.XUANS.anngm");
    EXPECT_EQ(rankCard(), nullptr);
    ASSERT_TRUE(popupShown());
    EXPECT_EQ(popupText(), "你的资金买不起这升级牌。");
    EXPECT_FALSE(market->ggb->a1().visible);
    EXPECT_EQ(d.text("ZHUI.GGB.a2.wz"), "关闭");
    d.tap("ZHUI.GGB.a2");
    EXPECT_FALSE(popupShown());

    index::zhiji = fee;  // equal suffices
    d.tap("ZHUI.XUANS.anngm");
    ASSERT_NE(rankCard(), nullptr);
    EXPECT_EQ(index::zhiji, 0);
    // Under the open card the sheet and the market's close button can't be reached.
    index::zhiji = 100;
    d.tap("ZHUI.XUANS.anngm");
    d.tap("ZHUI.clo");
    // Counts the children because a second card could lie hidden behind the first; the unchanged
    // 100 shows that no second fee was taken either.
    int cards = 0;
    for (const auto& c : market->children()) cards += dynamic_cast<HEC*>(c.get()) != nullptr;
    EXPECT_EQ(cards, 1);
    EXPECT_EQ(index::zhiji, 100);
    EXPECT_NE(market->parent(), nullptr);
}

// ---- sell, then buy

TEST_F(MarketTest, AFullTradeIsSavedInOneWriteAndReadBackAfterARestart) {
    saveBoughtCareer({"青铜", "黄金", "白银", "白金", "钻石"}, 20, 1);
    for (int k = 1; k <= 5; ++k) index::dyzt[k] = "状态" + std::to_string(k);
    // Opened before the trade so that it is there to answer the requests the purchase leaves in
    // the static MYZR fields.
    auto hubStrip = open<MYZR>();
    record(2).set("zhf", record(2).get("zhf").num() + 4);  // rank-ups do not raise the sale price
    const RosterRow& sold = *rosterRow(2);
    const double funds = addTenths(20, sold.zhf), wages = addTenths(1, sold.yux);
    // A newcomer past the first page, affordable after the sale.
    const int bought = findCard(
        [&](const RosterRow& r) { return r.zhf <= funds && r.yux <= wages && r.zhf != int(r.zhf); },
        21);
    const RosterRow& row = *rosterRow(bought);

    openMarket(2);
    openOwn(2);
    EXPECT_EQ(market->nxuan->zhf, sold.zhf) << "the sheet shows the roster's values";
    EXPECT_EQ(market->nxuan->d5->text, formatNumber(sold.zhf) + " 万元");
    sell(2);
    EXPECT_EQ(index::zhiji, funds);
    EXPECT_EQ(index::gongzi, wages);
    EXPECT_EQ(cardsOfSquad(), (std::vector<int>{1, 3, 4, 5}));
    EXPECT_EQ(ranks(), (std::vector<std::string>{"青铜", "白银", "白金", "钻石"}));
    // The sold card's number goes to index 300 of a pool that had 249 entries, so the list grows
    // to 301 and 249..299 stay undefined. Save and reload have to keep those gaps.
    EXPECT_EQ(index::zdArr.size(), 301u);
    EXPECT_EQ(index::zdArr.at(300).toInt(), 2);
    EXPECT_TRUE(index::zdArr.at(260).isUndefined()) << "the entries between stay empty";
    for (const auto& c : market->A) EXPECT_EQ(c->parent(), nullptr) << "own cards removed";
    EXPECT_EQ(market->kArr.size(), 130u);
    // The squad and rank lists close up after a sale, but dyzt does not: the text of slot 2 now
    // belongs to whoever moved into slot 2.
    EXPECT_EQ(index::dyzt[2], "状态2") << "form texts stay by slot";

    buy(bought);
    ASSERT_TRUE(popupShown());
    EXPECT_EQ(popupText(), "购买完成," + std::string(row.namea) + "已经加入俱乐部。");
    EXPECT_FALSE(market->ggb->a1().visible);
    EXPECT_EQ(d.text("ZHUI.GGB.a2.wz"), "确定");
    EXPECT_EQ(MYZR::bl, 1);
    EXPECT_EQ(MYZR::ndy, 1);
    EXPECT_EQ(cardsOfSquad(), (std::vector<int>{1, 3, 4, 5, bought}));
    EXPECT_EQ(ranks(), (std::vector<std::string>{"青铜", "白银", "白金", "钻石", "青铜"}));
    EXPECT_EQ(index::zhiji, subtractTenths(funds, row.zhf));
    EXPECT_EQ(index::gongzi, subtractTenths(wages, row.yux));
    EXPECT_EQ(record(5).get("zd").str(), row.zd) << "the table's team";
    EXPECT_EQ(record(5), rosterRecord(bought));
    // The newcomer's pool entry receives the sold card's number, 2, so the sold player takes his
    // place there. The sold player's own entry still holds 152, the substitute from the start of
    // the career.
    EXPECT_EQ(index::zdArr.at(static_cast<std::size_t>(bought - 1)).toInt(), 2) << "the swap";
    EXPECT_EQ(index::zdArr.at(1).toInt(), 152) << "the sold player's own entry stays";
    EXPECT_EQ(index::zdArr.at(300).toInt(), 2);

    d.frames(1);
    EXPECT_EQ(MYZR::bl, 0) << "the strip served the requests";
    // The strip follows the new squad order: with slot 2 gone card 3 moves up to slot 2, and the
    // newcomer stands in slot 5.
    EXPECT_EQ(hubStrip->card(5).dh, bought);
    EXPECT_EQ(hubStrip->card(2).dh, 3);

    d.tap("ZHUI.GGB.a2");
    EXPECT_EQ(market->parent(), nullptr) << "the purchase's 确定 ends the market";

    // Copies taken before the restart, because index is loaded anew and the test needs something
    // of its own to compare with.
    Value pool = index::zdArr.deepCopy();
    Value squad = index::heroArr.deepCopy();
    const double fundsAfter = index::zhiji, wagesAfter = index::gongzi;
    restart();
    EXPECT_EQ(index::zdArr, pool);
    EXPECT_EQ(index::zdArr.size(), 301u);
    EXPECT_EQ(index::heroArr, squad);
    EXPECT_EQ(ranks(), (std::vector<std::string>{"青铜", "白银", "白金", "钻石", "青铜"}));
    EXPECT_EQ(index::zhiji, fundsAfter);
    EXPECT_EQ(index::gongzi, wagesAfter);
}

TEST_F(MarketTest, ARestartBetweenTheSaleAndThePurchaseRestoresTheSquad) {
    saveBoughtCareer({"青铜", "黄金", "白银", "白金", "钻石"}, 20, 1);
    Value squad = index::heroArr.deepCopy();
    Value pool = index::zdArr.deepCopy();
    openMarket(2);
    sell(4);
    d.tap("ZHUI.clo");
    EXPECT_NE(market->parent(), nullptr) << "after a sale only a purchase leaves";
    // Between sale and purchase the live squad has four players and the store five. The sale has
    // to stay out of the store even when index::save() flushes for another reason, or a restart
    // would find a squad of four.
    EXPECT_EQ(index::read("herodjArr").size(), 5u) << "the store keeps the ranks of before";
    EXPECT_TRUE(index::read("zdArr").at(300).isUndefined());
    // Another writer's flush in between saves nothing of the sale either.
    index::save();
    restart();
    EXPECT_EQ(index::heroArr, squad);
    EXPECT_EQ(index::zdArr, pool);
    EXPECT_EQ(ranks(), (std::vector<std::string>{"青铜", "黄金", "白银", "白金", "钻石"}));
    EXPECT_EQ(index::zhiji, 20);
    EXPECT_EQ(index::gongzi, 1);
}

TEST_F(MarketTest, BuyingBackTheCardJustSoldLeavesThePoolUnchanged) {
    // With nothing in hand the sale brings exactly the roster's fee and wage, and buying back
    // costs the same, so both end at 0. This also covers the case where the funds just suffice.
    saveBoughtCareer(kBronze, 0, 0);
    Value pool = index::zdArr.deepCopy();
    openMarket(2);
    sell(3);
    openGridCard(3);
    EXPECT_TRUE(actionShown()) << "the sold player can be bought back";
    EXPECT_EQ(market->nxuan->zhf, rosterRow(3)->zhf) << "at the fee the sale paid";
    d.tap("ZHUI.XUANS.anngm");
    EXPECT_EQ(popupText(), "购买完成," + std::string(rosterRow(3)->namea) + "已经加入俱乐部。");
    EXPECT_EQ(index::zhiji, 0);
    EXPECT_EQ(index::gongzi, 0);
    EXPECT_EQ(cardsOfSquad(), (std::vector<int>{1, 2, 4, 5, 3}));
    // Here the swap would write 3 over the 153 at index 2 and so put the player into the pool
    // while he is in the squad. The first 249 entries must stay as they were; index 300 still
    // records the sale.
    for (std::size_t i = 0; i < 249; ++i) EXPECT_EQ(index::zdArr.at(i), pool.at(i)) << i;
    EXPECT_EQ(index::zdArr.at(2).toInt(), 153) << "he stands in no opponent team";
    EXPECT_EQ(index::zdArr.at(300).toInt(), 3);
    restart();
    EXPECT_EQ(index::zdArr.at(2).toInt(), 153);
    EXPECT_EQ(cardsOfSquad(), (std::vector<int>{1, 2, 4, 5, 3}));
}

// A double tap on "购买": the second tap lands on the success message's "确定", which has just
// opened under the finger, and must not close the market before the message is read.
// An open sheet never hides the close button: in rank-up mode it still closes the market.
TEST_F(MarketTest, TheCloseButtonStaysAboveAnOpenSheet) {
    saveBoughtCareer(kBronze, 10, 1);
    openMarket(1);
    openOwn(2);
    // tap() returns the object that was hit, which proves that the button itself took the touch
    // and not the sheet below it.
    DisplayObject* took = d.tap("ZHUI.clo");
    EXPECT_TRUE(took && market->clo->contains(took));
    EXPECT_EQ(market->parent(), nullptr) << "closed from over the sheet";
}

TEST_F(MarketTest, ADoubleTapOnBuyLeavesTheSuccessMessageUp) {
    saveBoughtCareer(kBronze, 0, 0);
    openMarket(2);
    sell(3);
    openGridCard(3);
    // The stage point is worked out before the first tap and used for all three, as a finger that
    // stays where it is.
    const Point at = market->anngm->localToGlobal({84, 28});
    const auto commits = index::kksa->commits();
    d.tapAt(at.x, at.y);
    EXPECT_EQ(index::kksa->commits(), commits + 1) << "the whole trade in one flush";
    d.frames(3);
    DisplayObject* second = d.tapAt(at.x, at.y);
    // Proves that the second tap reached the button and was ignored there; without this check a
    // tap that missed would pass as well. After another 0.3 seconds the same tap counts.
    ASSERT_TRUE(second && market->ggb->a2().contains(second)) << "lands on 确定";
    EXPECT_TRUE(popupShown());
    EXPECT_NE(market->parent(), nullptr);
    d.advance(0.3);
    d.tapAt(at.x, at.y);
    EXPECT_EQ(market->parent(), nullptr) << "a later tap closes it";
}

TEST_F(MarketTest, KeptPlayersOfferNoPurchaseAndARefusalAnswersOncePerOpening) {
    saveBoughtCareer(kBronze, 0, 0);
    openMarket(2);
    sell(1);
    for (int kept : {2, 3, 4, 5}) {
        SCOPED_TRACE(kept);
        openGridCard(kept);
        EXPECT_FALSE(actionShown());
        d.tap("ZHUI.XUANS.anngb");
    }
    const RosterRow& sold = *rosterRow(1);
    // From funds of 0 the sale brings just sold.zhf, so any higher fee is out of reach. The search
    // starts at 6 to pass over the squad's own cards, which offer no purchase.
    const int dear = findCard([&](const RosterRow& r) { return r.zhf > sold.zhf; }, 6);
    buy(dear);
    EXPECT_EQ(popupText(), "你的奖金或工资不足以购买这个队员。");
    EXPECT_EQ(d.text("ZHUI.GGB.a2.wz"), "确定");
    d.tap("ZHUI.GGB.a2");
    EXPECT_FALSE(popupShown());
    // With ample money the next tap could succeed, so its silence shows that the sheet has used up
    // its one answer. Closing and reopening the sheet gives it a new one.
    index::zhiji = 1000;
    index::gongzi = 1000;
    d.tap("ZHUI.XUANS.anngm");
    EXPECT_FALSE(popupShown()) << "no second answer before the sheet is opened again";
    EXPECT_EQ(index::heroArr.size(), 4u);
    d.tap("ZHUI.XUANS.anngb");
    buy(dear);
    EXPECT_EQ(index::heroArr.size(), 5u);
    // The popup takes the touches: the sheet's "购买" below it buys nothing more.
    d.tap("ZHUI.XUANS.anngm");
    // Called directly, past the popup that covers the button: the handler itself has to refuse a
    // second purchase after the first.
    market->newrFun();
    EXPECT_EQ(index::heroArr.size(), 5u);
}

TEST_F(MarketTest, CancelledSaleAnswersOncePerOpening) {
    saveBoughtCareer(kBronze, 10, 1);
    openMarket(2);
    openOwn(5);
    d.tap("ZHUI.XUANS.anngm");
    EXPECT_EQ(popupText(), "你确定卖出这张卡牌吗？");
    EXPECT_EQ(d.text("ZHUI.GGB.a1.wz"), "确定");
    EXPECT_EQ(d.text("ZHUI.GGB.a2.wz"), "取消");
    d.tap("ZHUI.GGB.a2");
    EXPECT_FALSE(popupShown());
    d.tap("ZHUI.XUANS.anngm");
    EXPECT_FALSE(popupShown());
    d.tap("ZHUI.XUANS.anngb");
    EXPECT_FALSE(sheetShown());
    // Reopening the sheet renews its one answer, so the confirmation comes up again.
    openOwn(5);
    d.tap("ZHUI.XUANS.anngm");
    EXPECT_TRUE(popupShown());
    d.tap("ZHUI.GGB.a2");
    d.tap("ZHUI.XUANS.anngb");
    d.tap("ZHUI.clo");
    EXPECT_EQ(market->parent(), nullptr) << "before a sale the market closes";
    EXPECT_EQ(index::heroArr.size(), 5u);
}

TEST_F(MarketTest, TheGridPagesOverAllHundredThirtyCards) {
    saveBoughtCareer(kBronze, 10, 1);
    openMarket(2);
    sell(1);
    EXPECT_FALSE(d.visible("ZHUI.anna"));
    EXPECT_TRUE(d.visible("ZHUI.ann"));
    d.tap("ZHUI.ann");
    // The ten cards run down the columns: Arr[0] and Arr[1] share an x and differ in y, so an
    // index does not count along a row.
    EXPECT_EQ(market->Arr[0]->dh, 11) << "top left";
    EXPECT_EQ(market->Arr[1]->dh, 12) << "below it";
    EXPECT_EQ(market->Arr[0]->x, market->Arr[1]->x);
    EXPECT_LT(market->Arr[0]->y, market->Arr[1]->y);
    goToPage(13);
    EXPECT_EQ(market->Arr[0]->dh, 121);
    EXPECT_EQ(market->Arr[9]->dh, 130);
    EXPECT_EQ(market->Arr[9]->zhtext->text,
              "转会费:   " + formatNumber(rosterRow(130)->zhf) + "万元");
    EXPECT_TRUE(d.visible("ZHUI.ann"));
    // 130 cards fill exactly 13 pages, yet the forward button still leads to one more, empty page.
    // There it disappears, and the way back must restore all ten cards.
    d.tap("ZHUI.ann");
    for (const auto& c : market->Arr) EXPECT_FALSE(c->visible);
    EXPECT_FALSE(d.visible("ZHUI.ann"));
    d.tap("ZHUI.anna");
    EXPECT_EQ(market->Arr[0]->dh, 121);
    for (const auto& c : market->Arr) EXPECT_TRUE(c->visible);
    EXPECT_TRUE(d.visible("ZHUI.ann"));
}

TEST_F(MarketTest, AShortRankListIsNeverReadOrWrittenPastItsEnd) {
    saveBoughtCareer(kBronze, 50, 5);
    // Five players but two ranks, so slot 4 has a record and no rank to go with it.
    index::herodjArr = Value::list({"青铜", "白银"});
    openMarket(1);
    openOwn(4);
    EXPECT_EQ(d.text("ZHUI.XUANS.anngm.wz"), "升级") << "no rank to name";
    Value before = record(4).deepCopy();
    // 0.0 would win for any rank that draws, so a failure here comes from the missing rank and not
    // from bad luck.
    playRankUp({0.0});
    expectResult("升级失败");  // no rank draws nothing
    EXPECT_EQ(index::herodjArr.size(), 2u);
    EXPECT_EQ(record(4), before);
    d.tap("ZHUI.HEC.an");
    d.tap("ZHUI.XUANS.anngb");
    market->removeFromParent();

    openMarket(2);
    sell(4);
    // Selling slot 4 takes a player away but no rank: the two entries belong to slots 1 and 2 and
    // must both remain.
    EXPECT_EQ(index::herodjArr.size(), 2u);
    EXPECT_EQ(index::heroArr.size(), 4u);
}

}  // namespace
}  // namespace wexo
