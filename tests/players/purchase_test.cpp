// The squad purchase of a new career, as stories through the headless driver.
#include "screens/newcareer/purchase.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "career/index.h"
#include "data/roster.h"
#include "hub/hub.h"
#include "screens/newcareer/naming.h"
#include "support/game_driver.h"
#include "ui/card.h"
#include "ui/sheet.h"

namespace wexo {
namespace {

using testing::GameDriver;

// Typed into the naming screen, then expected back in each bought player's record and in the
// transfer news, so those texts must change with it.
constexpr const char* kTeam = "闪电";

// The roster's figures of a card on the grid.
double fee(int card) {
    // The row is dereferenced unchecked, so a card passed to fee() or wage() must exist in the
    // roster. The searches below stay within 1..120, the cards that belong to teams.
    return rosterRow(card)->zhf;
}
double wage(int card) {
    return rosterRow(card)->yux;
}
// Sums and limits are compared as whole tenths, because steps such as 0.4 and 0.6 have no exact
// binary form. The full budget is 250 tenths of fees and 50 tenths of wages.
long long tenths(double v) {
    return toTenths(v);
}

// Cards 1..120 that pass both caps of the purchase.
std::vector<int> buyableCards() {
    // Both limits are strict, since a fee of exactly 25 or a wage of exactly 5 is refused by
    // itself. The result is in ascending order, so an index names the same card as long as the
    // roster stays as it is. The first five teams pass whole, which makes entries 0 to 24 the
    // cards 1 to 25.
    std::vector<int> out;
    for (int c = 1; c <= 120; ++c)
        if (fee(c) < 25 && wage(c) < 5) out.push_back(c);
    return out;
}

// Gives the lowest matching card, so a test picks the same one on each run. Most callers
// dereference the result directly and so rely on the roster holding a match; a roster edit that
// removes the last card of a wanted kind breaks them.
std::optional<int> findCard(const std::function<bool(int)>& want) {
    for (int c = 1; c <= 120; ++c)
        if (want(c)) return c;
    return std::nullopt;
}

// Drives the game from launch to the purchase screen. The helpers build on one another:
// openPurchase() brings up the screen with its opening popup, confirmOpening() makes the grid, and
// openCard(), pressBuy() and buy() need that grid. Results are read both from the widgets and from
// the index state that the screen changes.
class PurchaseTest : public ::testing::Test {
  protected:
    GameDriver d;

    // The game is already running when a test body starts, so a test that needs an earlier save
    // writes the keys first and then calls d.restart() to have them loaded.
    void SetUp() override { d.launch(); }

    // A new career named kTeam, its purchase screen confirmed.
    void openPurchase() {
        d.tap("newa");
        d.advance(0.25);
        d.tap("BEGIN.zdmc");
        d.type("BEGIN.zdmc", kTeam);
        d.frames(1);
        d.tap("BEGIN.qd");
        // Two popups share the name GGB. The naming screen's own one is answered with a1, while
        // the purchase screen's popup under CRD is confirmed with a2.
        d.tap("BEGIN.GGB.a1");
        // A fatal assertion in a helper leaves the helper alone; the calling test carries on, so
        // its later failures may merely follow from this one.
        ASSERT_NE(crd(), nullptr);
    }
    void confirmOpening() { d.tap("BEGIN.CRD.GGB.a2"); }

    // Looked up anew on each call, because the screen leaves the stage once the fifth purchase
    // completes. The helpers that dereference it work just while the screen is up.
    CRD* crd() const { return d.get<CRD>("BEGIN.CRD"); }
    // sb holds ten times the page number: 10 on the first page, 120 on the last full one.
    int page() const { return crd()->sb / 10; }
    bool popupShown() const { return d.visible("BEGIN.CRD.GGB"); }
    std::string popupText() const { return d.text("BEGIN.CRD.GGB.wz"); }
    bool sheetShown() const { return d.visible("BEGIN.CRD.XUANS"); }
    bool buyOffered() const { return d.visible("BEGIN.CRD.XUANS.anngm"); }

    // Turns one page per tap until the number matches. p must lie in 1..13: the back button is
    // hidden on page 1 and the forward button on the empty page 13, so a number outside that range
    // could not be reached and the loop would not end.
    void goToPage(int p) {
        while (page() < p) d.tap("BEGIN.CRD.ann");
        while (page() > p) d.tap("BEGIN.CRD.anna");
    }
    // Opens the sheet of a card from the grid (all 120 are listed, in order).
    void openCard(int card) {
        // Cards count from 1 and a page holds ten. Card 47 gives 46 / 10 + 1 = page 5 and 46 % 10
        // + 1 = tile 7; card 50 gives page 5 and tile 10. Without the subtraction, card 50 would
        // land on page 6.
        goToPage((card - 1) / 10 + 1);
        d.tap("BEGIN.CRD.card" + std::to_string((card - 1) % 10 + 1));
        ASSERT_TRUE(sheetShown());
        // Confirms that the tile led to the wanted card, so a paging mistake shows here and not as
        // a wrong price later.
        ASSERT_EQ(crd()->nxuan->dh, card);
    }
    // Presses "购买" on a card's sheet; the popup stays for the caller.
    void pressBuy(int card) {
        openCard(card);
        ASSERT_TRUE(buyOffered());
        // A popup answers the press whether the card is accepted or refused. The sheet tells the
        // two apart: it is removed on a purchase and stays under the popup on a refusal.
        d.tap("BEGIN.CRD.XUANS.anngm");
        ASSERT_TRUE(popupShown());
    }
    // Does not check that the purchase went through, so callers must choose cards that fit the
    // remaining budget. The fifth purchase uses pressBuy() instead, because its popup disappears
    // with the screen and needs no answer.
    void buy(int card) {
        pressBuy(card);
        d.tap("BEGIN.CRD.GGB.a2");
    }
    bool hubShown() const {
        auto* hub = d.get<GAME>("GAME");
        return hub && hub->shownOnStage();
    }
    // Deep copies keep the snapshot independent of the running game, so it can be compared with
    // the store after a restart.
    std::map<std::string, Value> storeContents() const {
        std::map<std::string, Value> out;
        for (const auto& k : index::kksa->keys()) out[k] = index::kksa->get(k).deepCopy();
        return out;
    }
};

TEST_F(PurchaseTest, ScreenIsBuiltWithTheNamingScreenAndShowsTheOpeningPopup) {
    d.tap("newa");
    d.advance(0.25);
    // Reached through the naming screen's member, because the purchase screen has no parent yet
    // and so is not on the stage.
    auto* hidden = d.get<BEGIN>("BEGIN")->crd.get();
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->parent(), nullptr) << "added only on confirmation";
    EXPECT_EQ(hidden->zhsx->text, "转会费：25万元") << "its labels run from construction";
    EXPECT_EQ(hidden->gzsx->text, "工资：5万元");
    EXPECT_EQ(hidden->ygrdy->text, "准备加入队伍的队员数量:0人");

    d.tap("BEGIN.zdmc");
    d.type("BEGIN.zdmc", kTeam);
    d.frames(1);
    d.tap("BEGIN.qd");
    d.tap("BEGIN.GGB.a1");
    // The same pointer proves that confirmation attaches the screen built earlier and does not
    // construct a second one.
    EXPECT_EQ(crd(), hidden);
    EXPECT_TRUE(popupShown());
    EXPECT_EQ(
        popupText(),
        "      "
        "现在进入队员选购阶段，因为队伍刚刚成立，在资金方面拥有30万元资金，月工资上限为5万元，"
        "留给你的转会资金只有25万元。您需要选购五个队员，转会资金花费上限不能超过25万元，"
        "五个队员的工资总和上限不能超过5万元。请点击确定");
    EXPECT_FALSE(d.visible("BEGIN.CRD.GGB.a1"));
    EXPECT_EQ(d.text("BEGIN.CRD.GGB.a2.wz"), "确定");
    EXPECT_TRUE(crd()->Arr.empty()) << "the grid waits for the confirmation";
}

TEST_F(PurchaseTest, ConfirmationBuildsTheGridOnce) {
    openPurchase();
    // Held by reference so that a second click can be dispatched straight to the button after the
    // popup has been hidden.
    Clip& okButton = crd()->ggb->a2();
    confirmOpening();
    EXPECT_FALSE(popupShown());
    ASSERT_EQ(crd()->Arr.size(), 10u);
    EXPECT_EQ(crd()->kArr.size(), 120u) << "every card of the teams passes the list's limits";
    // A copy of the list of tile pointers. Comparing it later detects tiles that were rebuilt,
    // even if their number stayed at ten.
    auto first = crd()->Arr;

    // A second press of the same button, and the "确定" of a later popup, build nothing.
    Event again;
    again.type = EventType::Click;
    okButton.dispatchBubbling(again);
    // The first five teams have fees up to 8 and the sixth starts at 25, so this finds card 26 on
    // page 3. A grid rebuilt by the later popup would fall back to page 1 and be noticed.
    int capped = *findCard([](int c) { return fee(c) >= 25; });
    d.tap("BEGIN.CRD.ann");
    pressBuy(capped);
    d.tap("BEGIN.CRD.GGB.a2");
    int cards = 0;
    // Counts the tiles among the screen's children as well, since a second set could be attached
    // to the screen without showing up in Arr.
    for (const auto& c : crd()->children()) cards += dynamic_cast<ZHK*>(c.get()) != nullptr;
    EXPECT_EQ(cards, 10);
    EXPECT_EQ(crd()->Arr, first);
    EXPECT_EQ(crd()->kArr.size(), 120u);
    EXPECT_EQ(page(), (capped - 1) / 10 + 1) << "the page on show stays";
}

TEST_F(PurchaseTest, GridFillsColumnByColumnAndPagesOverTheList) {
    openPurchase();
    confirmOpening();
    // Paging refills the same ten tiles, so this one reference serves for the whole test.
    const auto& arr = crd()->Arr;
    EXPECT_EQ(arr[0]->x, arr[1]->x) << "the first column, top then bottom";
    EXPECT_LT(arr[0]->y, arr[1]->y);
    EXPECT_LT(arr[1]->x, arr[2]->x);
    EXPECT_EQ(arr[0]->y, arr[2]->y);
    // Checks a page against the roster itself. On page 3 sb is 30, and tile index 4 must show card
    // 10 * 2 + 4 + 1 = 25.
    auto expectPage = [&](int p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(crd()->sb, 10 * p);
        for (int k = 0; k < 10; ++k) {
            int card = 10 * (p - 1) + k + 1;
            EXPECT_TRUE(arr[static_cast<std::size_t>(k)]->visible);
            EXPECT_EQ(arr[static_cast<std::size_t>(k)]->dh, card);
            EXPECT_EQ(arr[static_cast<std::size_t>(k)]->zhtext->text,
                      "转会费:   " + formatNumber(fee(card)) + "万元");
        }
        EXPECT_EQ(arr[3]->xmtext->text,
                  "姓名:   " + std::string(rosterRow(10 * (p - 1) + 4)->namea));
    };
    expectPage(1);
    EXPECT_FALSE(d.visible("BEGIN.CRD.anna"));
    EXPECT_TRUE(d.visible("BEGIN.CRD.ann"));
    // The 120 cards fill exactly twelve pages, yet the forward button is still offered on the
    // twelfth and leads to a page without cards.
    for (int p = 2; p <= 12; ++p) {
        d.tap("BEGIN.CRD.ann");
        expectPage(p);
        EXPECT_TRUE(d.visible("BEGIN.CRD.anna"));
        EXPECT_TRUE(d.visible("BEGIN.CRD.ann"));
    }
    d.tap("BEGIN.CRD.ann");  // past the last full page: an empty thirteenth
    for (const auto& c : arr) EXPECT_FALSE(c->visible);
    EXPECT_FALSE(d.visible("BEGIN.CRD.ann"));
    EXPECT_TRUE(d.visible("BEGIN.CRD.anna"));
    // Coming back from the empty page must show the hidden tiles again and bring back the forward
    // button.
    d.tap("BEGIN.CRD.anna");
    expectPage(12);
    EXPECT_TRUE(d.visible("BEGIN.CRD.ann"));
    for (int p = 11; p >= 1; --p) {
        d.tap("BEGIN.CRD.anna");
        expectPage(p);
    }
    EXPECT_FALSE(d.visible("BEGIN.CRD.anna"));
}

TEST_F(PurchaseTest, SheetShowsTheCardsTableValuesAndCloses) {
    openPurchase();
    confirmOpening();
    // Card 47 carries the highest team fee, 500, which is far over the cap. The sheet still opens
    // and shows it, because the caps are applied when the buy button is pressed.
    openCard(47);
    XUANS& sheet = *crd()->nxuan;
    EXPECT_EQ(sheet.d1->text, rosterRow(47)->namea);
    EXPECT_EQ(sheet.d5->text, "500 万元");
    EXPECT_EQ(d.text("BEGIN.CRD.XUANS.anngm.wz"), "购买");
    EXPECT_EQ(d.text("BEGIN.CRD.XUANS.anngb.wz"), "关闭");
    EXPECT_EQ(crd()->lsNum, 47);
    d.tap("BEGIN.CRD.XUANS.anngb");
    EXPECT_FALSE(sheetShown());
}

TEST_F(PurchaseTest, CapsRefuseFromExactly25And5) {
    // Each pick isolates one rule: fee at its cap with a lower wage, wage at its cap with a lower
    // fee, then both at or over. Exact comparison works here because 25 and 5 are represented
    // exactly as doubles.
    int feeCap = *findCard([](int c) { return fee(c) == 25 && wage(c) < 5; });
    int wageCap = *findCard([](int c) { return wage(c) == 5 && fee(c) < 25; });
    int both = *findCard([](int c) { return fee(c) >= 25 && wage(c) >= 5; });
    const std::pair<int, const char*> cases[] = {
        {feeCap,
         "      "
         "这个队员的身价高于你的转会费上限，你根本买不起这个身价的队员，请重新选择一个新的队员。"},
        {wageCap,
         "      "
         "这个队员的工资高于你的工资上限，不允许你签约这个工资额度的队员，请重新选择一个新的队员"
         "。"},
        {both, "      这个队员的身价或工资都高于你的转会费和工资，请重新选择一个新的队员。"},
    };
    openPurchase();
    confirmOpening();
    // The three refusals run one after another on the same screen, so the untouched budget and
    // empty squad checked at the end also show that refusals do not add up. A card over both caps
    // gets its own text and not the fee text.
    for (auto [card, text] : cases) {
        SCOPED_TRACE(card);
        pressBuy(card);
        EXPECT_EQ(popupText(), text);
        EXPECT_FALSE(d.visible("BEGIN.CRD.GGB.a1"));
        EXPECT_EQ(d.text("BEGIN.CRD.GGB.a2.wz"), "确定");
        EXPECT_TRUE(sheetShown()) << "the sheet stays under the popup";
        d.tap("BEGIN.CRD.GGB.a2");
        EXPECT_FALSE(popupShown());
        EXPECT_TRUE(sheetShown());
        EXPECT_TRUE(buyOffered()) << "a refused card still offers 购买";
        d.tap("BEGIN.CRD.XUANS.anngb");
    }
    EXPECT_EQ(index::zhiji, 25);
    EXPECT_EQ(index::gongzi, 5);
    EXPECT_EQ(index::heroArr.size(), 0u);
    EXPECT_TRUE(crd()->yjrArr.empty());
}

TEST_F(PurchaseTest, FeeEqualToTheFundsIsBoughtToTheLastTenth) {
    // Two real cards whose fees make exactly 25 and whose wages fit.
    auto cards = buyableCards();
    std::optional<std::pair<int, int>> exact;
    // Works in tenths so that the sum is exact: fees of 5 and 20 give 50 + 200 = 250. The first
    // pair found is kept, and a != b is needed because a bought card is no longer offered.
    for (int a : cards)
        for (int b : cards)
            if (!exact && a != b && tenths(fee(a)) + tenths(fee(b)) == 250 &&
                tenths(wage(a)) + tenths(wage(b)) <= 50)
                exact = {a, b};
    ASSERT_TRUE(exact.has_value());
    openPurchase();
    confirmOpening();
    buy(exact->first);
    // The budget is already reduced when the popup appears, so the state is read before the popup
    // is answered. The text quotes the balances after this purchase.
    pressBuy(exact->second);
    EXPECT_EQ(index::zhiji, 0) << "accepted, the funds are spent to the last tenth";
    EXPECT_EQ(popupText(),
              "      " + std::string(rosterRow(exact->second)->namea) +
                  "已经准备加入你的战队，如果加入成功转会资金将下降为0万元，工资额度将下降为" +
                  formatNumber(
                      fromTenths(50 - tenths(wage(exact->first)) - tenths(wage(exact->second)))) +
                  "万元。");
    EXPECT_FALSE(sheetShown()) << "the sheet is removed on a purchase";
}

TEST_F(PurchaseTest, ATenthOverTheWageRoomGetsTheBalanceText) {
    // Roster fees are whole or half, so the funds never sit a tenth below a fee; wages do.
    auto cards = buyableCards();
    std::optional<std::tuple<int, int, int>> found;
    for (int a : cards)
        for (int b : cards)
            for (int c : cards) {
                // Stops looking once a triple is found and keeps the three cards different, as a
                // card cannot be bought twice.
                if (found || a == b || a == c || b == c) continue;
                // The third wage must exceed the room by exactly one tenth while its fee still
                // fits, so the wage alone causes the refusal. If the first two wages are 1.5 and
                // 2, the room is 50 - 15 - 20 = 15 tenths and the third must be 1.6.
                long long room = 50 - tenths(wage(a)) - tenths(wage(b));
                long long funds = 250 - tenths(fee(a)) - tenths(fee(b));
                if (funds >= 0 && room >= 0 && tenths(wage(c)) == room + 1 &&
                    tenths(fee(c)) <= funds)
                    found = {a, b, c};
            }
    ASSERT_TRUE(found.has_value());
    auto [a, b, c] = *found;
    openPurchase();
    confirmOpening();
    buy(a);
    buy(b);
    // Taken after two purchases and compared exactly below, since a refusal must leave both
    // figures untouched.
    double funds = index::zhiji, room = index::gongzi;
    pressBuy(c);
    EXPECT_EQ(
        popupText(),
        "      你的转会费或工资余额已经不能购买这名队员。如果你想重新安排整个购买计划请点击 重置 "
        "键，如果你想再看看点击确定。");
    EXPECT_TRUE(d.visible("BEGIN.CRD.GGB.a1"));
    EXPECT_EQ(d.text("BEGIN.CRD.GGB.a1.wz"), "重置");
    EXPECT_EQ(d.text("BEGIN.CRD.GGB.a2.wz"), "确定");
    EXPECT_EQ(index::zhiji, funds);
    EXPECT_EQ(index::gongzi, room);
    EXPECT_EQ(index::heroArr.size(), 2u);
    d.tap("BEGIN.CRD.GGB.a2");
    EXPECT_FALSE(d.visible("BEGIN.CRD.GGB.a1")) << "确定 hides the first button again";
    EXPECT_TRUE(buyOffered());
}

TEST_F(PurchaseTest, FeeOverTheFundsGetsTheBalanceText) {
    auto cards = buyableCards();
    // The mirror of the wage case: the wages fit together, but the second fee exceeds what the
    // first leaves. After a fee of 20, 50 tenths remain, so a fee of 7.5 qualifies. Both cards
    // pass the caps alone, so the refusal comes from the balance.
    std::optional<std::pair<int, int>> found;
    for (int a : cards)
        for (int c : cards)
            if (!found && a != c && tenths(fee(c)) > 250 - tenths(fee(a)) &&
                tenths(wage(a)) + tenths(wage(c)) <= 50)
                found = {a, c};
    ASSERT_TRUE(found.has_value());
    openPurchase();
    confirmOpening();
    buy(found->first);
    pressBuy(found->second);
    EXPECT_NE(popupText().find("余额已经不能购买这名队员"), std::string::npos);
    EXPECT_EQ(index::heroArr.size(), 1u);
}

TEST_F(PurchaseTest, MoneyIsCountedInWholeTenths) {
    // Each case holds the amount, the cost, the expected remainder and its printed form. The
    // remainder must equal the literal exactly: 4.6 - 0.6 counts as 46 - 6 = 40 tenths, which is 4
    // and prints without a decimal.
    const std::tuple<double, double, double, const char*> cases[] = {
        {25, 2.5, 22.5, "22.5"}, {22.5, 3.3, 19.2, "19.2"},
        {5, 0.4, 4.6, "4.6"},    {4.6, 0.6, 4, "4"},  // plain subtraction gives 3.9999999999999996
        {0.3, 0.3, 0, "0"},      {4.2, 0.4, 3.8, "3.8"},
    };
    for (auto [amount, cost, left, shown] : cases) {
        EXPECT_EQ(subtractTenths(amount, cost), left) << amount << " - " << cost;
        EXPECT_EQ(formatNumber(subtractTenths(amount, cost)), shown);
    }

    // Through the screen: a fee of 2.5, then two wages whose plain difference drifts.
    int half = *findCard([](int c) { return fee(c) == 2.5 && wage(c) < 1; });
    std::optional<std::pair<int, int>> drift;
    for (int a : buyableCards())
        for (int b : buyableCards()) {
            // Keeps the three purchases within budget: fees come to at most 2.5 + 20 = 22.5, and
            // wages stay under 1 + 3 = 4.
            if (drift || a == b || a == half || b == half || fee(a) + fee(b) > 20 ||
                wage(a) + wage(b) > 3)
                continue;
            // Subtracts plain doubles in the order of the purchases. A pair is kept just when this
            // differs from the count in tenths, so a screen that did its sums in plain doubles
            // would fail the check on gongzi.
            double plain = ((5 - wage(half)) - wage(a)) - wage(b);
            if (plain != fromTenths(50 - tenths(wage(half)) - tenths(wage(a)) - tenths(wage(b))))
                drift = {a, b};
        }
    ASSERT_TRUE(drift.has_value());
    openPurchase();
    confirmOpening();
    buy(half);
    // The index values change with the purchase itself; the labels are read after a frame has run.
    d.frames(1);
    EXPECT_EQ(index::zhiji, 22.5);
    EXPECT_EQ(d.text("BEGIN.CRD.zhsx"), "转会费：22.5万元");
    buy(drift->first);
    buy(drift->second);
    d.frames(1);
    double room = fromTenths(50 - tenths(wage(half)) - tenths(wage(drift->first)) -
                             tenths(wage(drift->second)));
    EXPECT_EQ(index::gongzi, room);
    EXPECT_EQ(d.text("BEGIN.CRD.gzsx"), "工资：" + formatNumber(room) + "万元");
    EXPECT_EQ(d.text("BEGIN.CRD.ygrdy"), "准备加入队伍的队员数量:3人");
}

TEST_F(PurchaseTest, BoughtCardOffersOnlyClose) {
    openPurchase();
    confirmOpening();
    int card = buyableCards().at(3);
    buy(card);
    // yjrArr holds the numbers of the bought cards and yjrInt their count; the two must move
    // together.
    EXPECT_EQ(crd()->yjrArr, std::vector<int>{card});
    EXPECT_EQ(crd()->yjrInt, 1);
    openCard(card);
    EXPECT_FALSE(buyOffered());
    EXPECT_TRUE(d.visible("BEGIN.CRD.XUANS.anngb"));
    d.tap("BEGIN.CRD.XUANS.anngb");
    openCard(buyableCards().at(4));
    EXPECT_TRUE(buyOffered()) << "the action comes back for another card";
}

TEST_F(PurchaseTest, ResetRestoresTheBudgetAndEmptiesTheSquad) {
    // Sets up an earlier career with a full squad in the store, so that the reset has a saved
    // roster to remove.
    testing::saveKeys({{"heroarr", testing::fiveRecords()}, {"gamedyc", 1}});
    d.restart();
    d.frames(1);
    openPurchase();
    confirmOpening();
    ASSERT_TRUE(index::kksa->has("heroarr")) << "the old roster survives the new career";
    auto cards = buyableCards();
    int a = cards.at(0), b = cards.at(1);
    // The first two buyable cards are 1 and 2, whose team's fees run from 2 to 5, so at least 15
    // remains. A fee above that passes the cap, fails the balance and cannot belong to either card
    // already bought. That brings up the one popup that offers the reset.
    int over = *findCard([&](int c) {
        return fee(c) < 25 && wage(c) < 5 && tenths(fee(c)) > 250 - tenths(fee(a)) - tenths(fee(b));
    });
    buy(a);
    buy(b);
    pressBuy(over);
    // The reset has to undo the purchase in three places: the budget and squad in index, the
    // screen's own list and count, and the saved roster.
    d.tap("BEGIN.CRD.GGB.a1");  // 重置
    EXPECT_FALSE(popupShown());
    EXPECT_FALSE(sheetShown());
    EXPECT_EQ(index::zhiji, 25);
    EXPECT_EQ(index::gongzi, 5);
    EXPECT_EQ(index::heroArr.size(), 0u);
    EXPECT_EQ(crd()->yjrInt, 0);
    EXPECT_TRUE(crd()->yjrArr.empty());
    EXPECT_FALSE(index::kksa->has("heroarr"));
    d.frames(1);
    EXPECT_EQ(d.text("BEGIN.CRD.ygrdy"), "准备加入队伍的队员数量:0人");
    EXPECT_EQ(d.text("BEGIN.CRD.zhsx"), "转会费：25万元");
    EXPECT_EQ(d.text("BEGIN.CRD.gzsx"), "工资：5万元");
    openCard(a);
    EXPECT_TRUE(buyOffered()) << "every card offers 购买 again";

    d.restart();
    d.frames(1);
    EXPECT_FALSE(index::kksa->has("heroarr")) << "the removal was flushed";
    EXPECT_EQ(index::heroArr.size(), 0u);
}

TEST_F(PurchaseTest, RestartAfterThreeBuysFindsTheStoreAsTheNewCareerLeftIt) {
    testing::saveKeys(
        {{"heroarr", testing::fiveRecords()}, {"gamedyc", 1}, {"zhiji", 3.5}, {"scshu", 4}});
    d.restart();
    d.frames(1);
    d.tap("newa");
    d.advance(0.25);
    // The steps of openPurchase() are written out here because the snapshot must fall after the
    // new career has cleared the store and before anything is bought.
    auto cleared = storeContents();
    // Makes sure the seeded 3.5 is gone, so the 25 read after the last restart cannot be confused
    // with an old balance.
    EXPECT_FALSE(cleared.count("zhiji"));
    d.tap("BEGIN.zdmc");
    d.type("BEGIN.zdmc", kTeam);
    d.frames(1);
    d.tap("BEGIN.qd");
    d.tap("BEGIN.GGB.a1");
    confirmOpening();
    auto cards = buyableCards();
    // Entries 0, 10 and 20 are cards 1, 11 and 21, from three different teams. Their fees come to
    // at most 12.5 and their wages to 2.3, so all three are accepted.
    for (int k = 0; k < 3; ++k) buy(cards.at(static_cast<std::size_t>(10 * k)));
    // Gives the per-frame handlers several chances to save, which they must not take with three
    // players.
    d.frames(3);
    EXPECT_EQ(index::heroArr.size(), 3u);

    d.restart();
    d.frames(1);
    EXPECT_EQ(storeContents(), cleared) << "nothing of the three buys was saved";
    EXPECT_EQ(index::heroArr, testing::fiveRecords()) << "the previous roster comes back";
    EXPECT_EQ(index::zhiji, 25);
}

TEST_F(PurchaseTest, FiveBuysSaveTheNewCareerAndReachTheHub) {
    // The cheapest card of five different pages, so the story pages too.
    std::vector<int> squad;
    for (int p : {1, 2, 4, 7, 9}) {
        // Zero means no card chosen yet. Pairs compare the fee first and the wage on equal fees;
        // on a full tie the earlier card stays.
        int best = 0;
        for (int c = 10 * (p - 1) + 1; c <= 10 * p; ++c)
            if (!best || std::make_pair(fee(c), wage(c)) < std::make_pair(fee(best), wage(best)))
                best = c;
        squad.push_back(best);
    }
    long long feeSum = 0, wageSum = 0;
    int fans = 0;
    for (int c : squad)
        feeSum += tenths(fee(c)), wageSum += tenths(wage(c)), fans += rosterRow(c)->fssl;
    // The story needs a squad that fits the budget, so a roster change that makes these five too
    // dear stops the test here.
    ASSERT_LE(feeSum, 250);
    ASSERT_LE(wageSum, 50);

    openPurchase();
    confirmOpening();
    for (std::size_t k = 0; k < 4; ++k) buy(squad[k]);
    EXPECT_FALSE(index::kksa->has("zdmc")) << "nothing saved before the fifth";
    pressBuy(squad[4]);
    EXPECT_TRUE(popupShown()) << "the fifth purchase's popup";
    ASSERT_EQ(index::heroArr.size(), 5u);
    // Read after the fifth press and before the next frame, so the difference of one counts just
    // what the completion writes.
    const auto commits = index::kksa->commits();
    d.frames(1);
    EXPECT_EQ(index::kksa->commits(), commits + 1) << "the completion is one flush";
    EXPECT_EQ(d.find("BEGIN.CRD"), nullptr) << "gone with its popup, unanswered";
    EXPECT_EQ(d.find("BEGIN"), nullptr);
    EXPECT_TRUE(index::kksa->get("heroarr").size() == 5u) << "saved before the hand-over";
    // The news is stored as a copy: reading a message in this run must not change the save
    // before the reading itself is saved.
    EXPECT_FALSE(index::kksa->get("xxArr").same(index::xxArr));
    EXPECT_EQ(index::kksa->get("xxArr"), index::xxArr);
    d.frames(1);
    ASSERT_TRUE(hubShown());

    // The new career in the state and the store.
    EXPECT_EQ(index::zhiji, fromTenths(250 - feeSum));
    EXPECT_EQ(index::gongzi, fromTenths(50 - wageSum));
    EXPECT_EQ(index::fssl, fans);
    ASSERT_EQ(index::xxArr.size(), 5u);
    // Purchase order is kept throughout: entry k of the news and of the squad both belong to the
    // k-th card bought.
    for (std::size_t k = 0; k < 5; ++k) {
        const RosterRow& r = *rosterRow(squad[k]);
        std::string handle(r.namea);
        EXPECT_EQ(index::xxArr.at(k).str(),
                  handle + "已经转会至闪电.转会费为：" + formatNumber(r.zhf) + "万元.\n因为" +
                      handle + "的加盟，战队粉丝增加了" + std::to_string(r.fssl) + "人。");
        Value rec = index::heroArr.at(k);
        EXPECT_EQ(rec.get("IDa").num(), squad[k]);
        EXPECT_EQ(rec.get("zd").str(), kTeam) << "bought under the user's team name";
        EXPECT_EQ(rec.get("namea").str(), handle);
        // The bought card and a substitute change places. The card's own slot, at its number less
        // one, receives 151 + k, and slot 200 + k receives the card. If the second purchase were
        // card 17, zdArr[16] would be 152 and zdArr[201] would be 17.
        EXPECT_EQ(index::zdArr.at(static_cast<std::size_t>(squad[k] - 1)).num(),
                  151 + static_cast<int>(k));
        EXPECT_EQ(index::zdArr.at(200 + k).num(), squad[k]);
    }
    // Records must not share one hero list, or a change to one player would show in another.
    EXPECT_FALSE(index::heroArr.at(0).get("scyx").same(index::heroArr.at(1).get("scyx")));
    // Keeps deep copies of the finished career, because the restart below loads the index state
    // anew and the comparison needs values independent of it.
    struct Saved {
        Value heroArr, xxArr, zdArr;
        double zhiji, gongzi;
        int fssl;
        std::string team;
    } saved{index::heroArr.deepCopy(),
            index::xxArr.deepCopy(),
            index::zdArr.deepCopy(),
            index::zhiji,
            index::gongzi,
            index::fssl,
            index::ZDMC};

    d.restart();
    d.frames(1);
    d.tap("dq");
    d.advance(0.25);
    ASSERT_TRUE(hubShown()) << "continue shows the saved squad";
    EXPECT_EQ(index::heroArr, saved.heroArr);
    EXPECT_EQ(index::xxArr, saved.xxArr);
    EXPECT_EQ(index::zdArr, saved.zdArr);
    EXPECT_EQ(index::zhiji, saved.zhiji);
    EXPECT_EQ(index::gongzi, saved.gongzi);
    EXPECT_EQ(index::fssl, saved.fssl);
    EXPECT_EQ(index::ZDMC, saved.team);
}

TEST_F(PurchaseTest, NamingScreenWaitsForTheCompletionsSave) {
    openPurchase();
    confirmOpening();
    auto cards = buyableCards();
    // The first five buyable cards are one whole team with fees from 2 to 5 and wages up to 0.8,
    // so all five fit: at most 22 in fees and 4 in wages.
    for (std::size_t k = 0; k < 4; ++k) buy(cards[k]);
    pressBuy(cards[4]);
    auto* begin = d.get<BEGIN>("BEGIN");
    // The fifth purchase marks the completion as pending, and the next frame carries it out. The
    // naming screen must not hand over in between, or the hub would start before the squad is
    // saved.
    ASSERT_TRUE(crd()->purchasePending());
    // However the per-frame handlers are ordered, the naming screen never hands over first.
    begin->shpdFrameHandler();
    EXPECT_EQ(index::gogogo, 0);
    EXPECT_NE(d.find("BEGIN"), nullptr);
    d.frames(1);
    // The screen may already be gone after the frame, so the pointer is tested first.
    EXPECT_FALSE(crd() && crd()->purchasePending());
    EXPECT_EQ(index::kksa->get("heroarr").size(), 5u);
}

}  // namespace
}  // namespace wexo

namespace wexo {
namespace {

TEST_F(PurchaseTest, NoSixthPurchaseBeforeTheCompletionFrame) {
    openPurchase();
    confirmOpening();
    auto cards = buyableCards();
    for (std::size_t k = 0; k < 4; ++k) buy(cards[k]);
    pressBuy(cards[4]);
    // Same frame, before the completion: a further card opens no sheet and buys nothing.
    // (The fifth purchase's popup can't be closed in this frame: its button waits 0.3 s.)
    auto sixth = crd()->child<Clip>("card" + std::to_string((cards[6] - 1) % 10 + 1));
    // Page 1 is still showing, because the five purchases all came from it; the seventh buyable
    // card is therefore tile 7. The tap goes to a point 20 units inside that tile, converted to
    // stage coordinates.
    Point at = sixth->localToGlobal({20, 20});
    d.tapAt(at.x, at.y);
    EXPECT_FALSE(sheetShown());
    // Called directly, past the sheet and its button, to show that the purchase step itself
    // refuses while the completion is pending.
    crd()->gmFun();
    EXPECT_EQ(index::heroArr.size(), 5u);
    EXPECT_EQ(crd()->yjrInt, 5);
    d.frames(1);
    EXPECT_EQ(index::kksa->get("heroarr").size(), 5u);
}

}  // namespace
}  // namespace wexo
