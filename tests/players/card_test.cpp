// The compact card: views against one fixture card, record copies, frames, avatar, dimming, tag.
#include "ui/card.h"

#include <gtest/gtest.h>

#include "data/roster.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "support/driver.h"

namespace wexo {
namespace {

std::string n(int v) {
    return std::to_string(v);
}
// Expected amounts pass through formatNumber, so a change of number format would move these
// expectations along with it. The literal texts such as 2.5万元 and 10万元 in the tests below pin the
// format itself.
std::string money(double v) {
    return formatNumber(v) + "万元";
}

PlayerFields row(int card) {
    PlayerFields f;
    fillFromRoster(f, card);
    return f;
}

// The fixture keeps two versions of card 40, the roster row (table) and a changed copy (trained,
// with record as its keyed form). Since all thirty attributes differ by 7, an expected line tells
// which of the two a view has read.
class CardTest : public ::testing::Test {
  protected:
    static constexpr int kCard = 40;
    // The next three members are initialised in the order they are declared, each from the one
    // before, so this order must stay. They are built before SetUp runs and therefore can't rely
    // on the art or on a reset runtime.
    PlayerFields table = row(kCard);
    PlayerFields trained = trainedOf(table);
    Value record = toRecord(trained);

    // The tests make their cards only after this has run, so the art is loaded and the runtime is
    // reset before the first ZHK exists.
    void SetUp() override {
        testing::loadGameArt();
        Runtime::reset(settings::kFramesPerSecond);
    }
    void TearDown() override { Runtime::reset(settings::kFramesPerSecond); }

    // The squad's record of the card after training and rank-ups: every attribute raised,
    // its own fee and wage, the overall of its purchase.
    static PlayerFields trainedOf(const PlayerFields& base) {
        // The rating pzz is copied and not recomputed. Thirty attributes raised by 7 add 210 to
        // the sum, so computePzz on this copy gives 7 more than its stored pzz as long as the sum
        // is not negative.
        PlayerFields t = base;
        for (const auto& a : kAttributes) t.*a.member += 7;
        t.zhf = 2.5;
        t.yux = 0.3;
        return t;
    }
    // The order here must match the order of the strings in the want lists: xmtext, zhtext,
    // gztext, nltext.
    static std::vector<std::string> lines(const ZHK& c) {
        return {c.xmtext->text, c.zhtext->text, c.gztext->text, c.nltext->text};
    }
};

// GEIZI is given the trained record each time, yet the views other than SHUZI are expected to show
// the table's numbers, because they refill the card from the roster. The name line is common to
// all cases, as training leaves namea alone.
TEST_F(CardTest, EveryViewWritesItsFourLines) {
    const PlayerFields& r = table;
    const PlayerFields& t = trained;
    const std::string name = "姓名:   " + r.namea;
    struct Case {
        CardView view;
        std::vector<std::string> want;
        bool holdsTheRecord;  // no refill: the card keeps the copied record
    };
    const Case cases[] = {
        {CardView::ONE1,
         {name, "1号位:   " + n(r.wz1), "技术:   " + n(r.js), "预判:   " + n(r.yp)},
         false},
        {CardView::TWO,
         {name, "2号位:   " + n(r.wz2), "技术:   " + n(r.js), "对线能力:   " + n(r.dxnl)},
         false},
        {CardView::THREE,
         {name, "3号位:   " + n(r.wz3), "技术:   " + n(r.js), "勇猛:   " + n(r.ym)},
         false},
        {CardView::FOUR,
         {name, "4号位:   " + n(r.wz4), "技术:   " + n(r.js), "GANK:   " + n(r.gank)},
         false},
        {CardView::FIVE,
         {name, "5号位:   " + n(r.wz5), "技术:   " + n(r.js), "团队合作:   " + n(r.tdhz)},
         false},
        {CardView::ONEn,
         {name, "1号位:   " + n(r.wz1), "技术:   " + n(r.js), "对线能力:   " + n(r.dxnl)},
         false},
        {CardView::TWOn,
         {name, "2号位:   " + n(r.wz2), "技术:   " + n(r.js), "对线能力:   " + n(r.dxnl)},
         false},
        {CardView::THREEn,
         {name, "3号位:   " + n(r.wz3), "技术:   " + n(r.js), "对线能力:   " + n(r.dxnl)},
         false},
        {CardView::FOURn,
         {name, "4号位:   " + n(r.wz4), "技术:   " + n(r.js), "对线能力:   " + n(r.dxnl)},
         false},
        {CardView::FIVEn,
         {name, "5号位:   " + n(r.wz5), "技术:   " + n(r.js), "对线能力:   " + n(r.dxnl)},
         false},
        {CardView::XLZ,
         {name, "训练投入:   " + n(r.xltl), "敬业:   " + n(r.jy), "野心:   " + n(r.yex)},
         false},
        {CardView::GEI,
         {name, "转会费:   " + money(r.zhf), "工资:   " + money(r.yux), "能力:   " + n(r.pzz)},
         false},
        {CardView::SHUZI,
         {name, "转会费:   2.5万元", "工资:   0.3万元", "能力:   " + n(t.pzz)},
         true},
    };
    for (const Case& c : cases) {
        // A failure prints the view as its enum number, since the loop has no name for it.
        SCOPED_TRACE(static_cast<int>(c.view));
        ZHK card;
        GEIZI(card, record, c.view);
        EXPECT_EQ(lines(card), c.want);
        EXPECT_EQ(card.dh, kCard);
        // Comparing whole records also covers the fields that no line shows, so a refill that
        // missed one of them fails here.
        EXPECT_EQ(toRecord(card), c.holdsTheRecord ? record : toRecord(r));
    }
}

// Here the texts and the fields differ on purpose: the lines come from the record passed in, while
// the card's fields are filled from the roster row. An attribute line therefore shows 7 more than
// the field of the same name holds.
TEST_F(CardTest, RecordViewsShowTheRecordsNumbersAndHoldTheTables) {
    const PlayerFields& t = trained;
    const std::string name = "姓名:   " + table.namea;
    const std::vector<std::string> want[] = {
        {name, "1号位:   " + n(t.wz1), "技术:   " + n(t.js), "预判:   " + n(t.yp)},
        {name, "2号位:   " + n(t.wz2), "技术:   " + n(t.js), "对线能力:   " + n(t.dxnl)},
        {name, "3号位:   " + n(t.wz3), "技术:   " + n(t.js), "勇猛:   " + n(t.ym)},
        {name, "4号位:   " + n(t.wz4), "技术:   " + n(t.js), "GANK:   " + n(t.gank)},
        {name, "5号位:   " + n(t.wz5), "技术:   " + n(t.js), "团队合作:   " + n(t.tdhz)},
    };
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        ZHK card;
        // The refill goes by dh, and a new card starts with 23. Without this line the fields would
        // be those of card 23 and the comparison with table would fail.
        card.dh = kCard;
        card.showRecord(k, record);
        EXPECT_EQ(lines(card), want[k - 1]);
        EXPECT_EQ(toRecord(card), toRecord(table)) << "the fields hold the table's values";
    }
    // foura must write the same four lines as showRecord(4, record), hence want[3].
    ZHK card;
    card.dh = kCard;
    card.foura(record);
    EXPECT_EQ(lines(card), want[3]);
}

TEST_F(CardTest, AmountsInShortestFormRightAfterTheNumber) {
    PlayerFields f = table;
    // A whole amount has to appear without a decimal point, 10 and not 10.0, and 0.3 must not show
    // the digits of its binary approximation.
    f.zhf = 10;
    f.yux = 0.3;
    ZHK card;
    GEIZI(card, toRecord(f), CardView::SHUZI);
    EXPECT_EQ(card.zhtext->text, "转会费:   10万元");
    EXPECT_EQ(card.gztext->text, "工资:   0.3万元");
}

TEST_F(CardTest, CopiesShareTheRecordsHeroListUntilARefill) {
    ZHK card;
    GEIZI(card, record, CardView::SHUZI);
    // same() compares list handles, not content. SHUZI does no refill, so the card still holds the
    // very list of the record; ONE1 refills and puts another list in its place.
    EXPECT_TRUE(card.scyx.same(record.get("scyx")));
    card.ONE1();
    EXPECT_FALSE(card.scyx.same(record.get("scyx"))) << "the refill puts the table's list";
}

TEST_F(CardTest, UnwrittenCardShowsItsArtAndFillsCard23) {
    ZHK card;
    // The number a refill goes by is dh, while IDa is one of the fields the refill writes. That is
    // why dh is already 23 here and IDa is checked only after GEI.
    EXPECT_EQ(card.dh, 23);
    EXPECT_EQ(card.xmtext->text, "姓名:   ");
    EXPECT_TRUE(card.grzs.empty());
    EXPECT_EQ(card.currentFrame(), 1);
    card.GEI();
    EXPECT_EQ(card.IDa, 23);
    EXPECT_EQ(card.xmtext->text, "姓名:   " + row(23).namea);
}

TEST_F(CardTest, CardNumberWithoutARowKeepsTheFields) {
    ZHK card;
    GEIZI(card, record, CardView::SHUZI);
    // There is no roster row 150, so the refill inside TWO finds nothing to copy. The trained
    // values stay, but pzz is still recomputed and moves from the copied rating to one that fits
    // the raised attributes.
    card.dh = 150;
    card.TWO();
    EXPECT_EQ(card.namea, trained.namea);
    EXPECT_EQ(card.wz2, trained.wz2);
    EXPECT_EQ(card.pzz, computePzz(trained)) << "only the overall is recomputed";
    EXPECT_EQ(card.zhtext->text, "2号位:   " + n(trained.wz2));
}

TEST_F(CardTest, ViewsChangeNoneOfTheCardsOwnState) {
    ZHK card;
    card.gotoAndStop(2);
    card.nml->gotoAndStop(4);
    card.grzs = "团战";
    card.x = 240;
    // The avatar number is drawn when the card is made. It is kept here to show that neither the
    // views nor a record copy draws or overwrites it.
    double avatar = card.ramzb;
    for (CardView v : {CardView::ONE1, CardView::GEI, CardView::SHUZI, CardView::XLZ})
        GEIZI(card, record, v);
    card.fivea(record);
    EXPECT_EQ(card.currentFrame(), 2);
    EXPECT_EQ(card.nml->currentFrame(), 4);
    EXPECT_EQ(card.grzs, "团战");
    EXPECT_EQ(card.x, 240);
    EXPECT_EQ(card.ramzb, avatar);
    EXPECT_EQ(card.tx->currentFrame(), static_cast<int>(avatar));
    EXPECT_EQ(card.dh, kCard);
}

TEST_F(CardTest, GEITTLeavesTheRecordsOwnValuesOnTheCard) {
    {
        ZHK card;
        // Positions count from 0 in GEITT: 0 gives the 1号位 view and 2 gives the 3号位 view. Without
        // a fifth argument the lines show the table's numbers, although the fields end up holding
        // the record.
        GEITT(card, record, "ignored", 0);
        EXPECT_EQ(card.zhtext->text, "1号位:   " + n(table.wz1)) << "the line-up shows the table";
        EXPECT_EQ(toRecord(card), record) << "the card holds the record's own fields";
        EXPECT_EQ(card.dh, kCard);
    }
    {
        ZHK card;
        GEITT(card, record, "", 2, PositionViews::Record);
        EXPECT_EQ(card.zhtext->text, "3号位:   " + n(trained.wz3));
        EXPECT_EQ(card.nltext->text, "勇猛:   " + n(trained.ym));
        EXPECT_EQ(toRecord(card), record);
    }
    // These are the nearest values outside 0 to 4. No view is written for them, but the record's
    // fields still reach the card.
    for (int position : {-1, 5}) {
        ZHK card;
        GEITT(card, record, "", position);
        EXPECT_EQ(card.zhtext->text, "") << "no view for position " << position;
        EXPECT_EQ(toRecord(card), record);
    }
}

TEST_F(CardTest, PositionAndDuelViewsByNumber) {
    const CardView pos[] = {CardView::ONE1, CardView::TWO, CardView::THREE, CardView::FOUR,
                            CardView::FIVE};
    const CardView duel[] = {CardView::ONEn, CardView::TWOn, CardView::THREEn, CardView::FOURn,
                             CardView::FIVEn};
    // positionView and duelView count from 1, unlike the position argument of GEITT.
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(positionView(k), pos[k - 1]);
        EXPECT_EQ(duelView(k), duel[k - 1]);
    }
}

TEST_F(CardTest, CompactFrameLiftsTheLinesBy100) {
    ZHK card;
    // The heights of frame 1 are the fixed reference for both passes. A lift applied again on the
    // second visit would give 200 less instead of 100 and fail.
    std::vector<double> full;
    for (auto* t : {card.xmtext.get(), card.zhtext.get(), card.gztext.get(), card.nltext.get()})
        full.push_back(t->y);
    for (int i = 0; i < 2; ++i) {  // a second visit changes nothing
        card.gotoAndStop(2);
        // The index restarts on each visit and relies on this list naming the four texts in the
        // same order as the list that filled full.
        std::size_t k = 0;
        for (auto* t : {card.xmtext.get(), card.zhtext.get(), card.gztext.get(), card.nltext.get()})
            EXPECT_EQ(t->y, full[k++] - 100);
    }
    EXPECT_EQ(card.currentFrame(), 2);
}

TEST_F(CardTest, AvatarIsDrawnOnceFromOneTo13) {
    // The three cards take the scripted draws in the order they are declared. The results fit 1 +
    // floor(13 * draw): 0.0 gives 1, 0.9999 gives floor(12.9987) + 1 = 13, and 0.5 gives
    // floor(6.5) + 1 = 7.
    rng().script({0.0, 0.9999, 0.5});
    ZHK first, last, middle;
    EXPECT_EQ(first.ramzb, 1);
    EXPECT_EQ(last.ramzb, 13);
    EXPECT_EQ(middle.ramzb, 7);
    EXPECT_EQ(last.tx->currentFrame(), 13);
    EXPECT_EQ(last.tx->totalFrames(), 13);
    EXPECT_EQ(last.nml->totalFrames(), 5);
    Runtime::current().step();
    EXPECT_EQ(last.tx->currentFrame(), 13) << "the avatar stands still";
}

// The card on a stage, with a screen's own click handler on it.
class CardOnStageTest : public CardTest {
  protected:
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(1280, 720);
    std::shared_ptr<ZHK> card;
    // The targets are only compared by address and never followed, because a test may free the
    // card while its pointer is still in this list.
    std::vector<DisplayObject*> clicked;

    void SetUp() override {
        // The base SetUp has to come first, as it loads the art and resets the runtime that the
        // card made next depends on.
        CardTest::SetUp();
        card = std::make_shared<ZHK>();
        card->x = 300;
        card->y = 200;
        stage->addChild(card);
        card->addEventListener(EventType::Click, "screenFun",
                               [this](Event& e) { clicked.push_back(e.target); });
    }
    // A click takes a press and a release; both go to the same point so that they land on the same
    // object.
    void tap(double x, double y) {
        stage->pointerDown(x, y);
        stage->pointerUp(x, y);
    }
    void tapCard() { tap(card->x + 80, card->y + 150); }
    // Time moves in whole runtime steps, so the clock may end slightly past the requested moment.
    // The checks on the half second leave room for that.
    void advance(double seconds) {
        auto& rt = Runtime::current();
        auto until = rt.nowMicros() + static_cast<std::int64_t>(seconds * 1e6);
        while (rt.nowMicros() < until) rt.step();
    }
};

TEST_F(CardOnStageTest, TapOnALineOrTheAvatarIsTheCards) {
    for (auto* part : {static_cast<DisplayObject*>(card->zhtext.get()),
                       static_cast<DisplayObject*>(card->tx.get()),
                       static_cast<DisplayObject*>(card->nml.get())}) {
        // The point (4, 4) lies in the part's own coordinates and is converted to stage
        // coordinates, so the test follows the parts if the layout moves them.
        Point p = part->localToGlobal({4, 4});
        tap(p.x, p.y);
    }
    ASSERT_EQ(clicked.size(), 3u);
    for (auto* t : clicked) EXPECT_EQ(t, card.get());
}

TEST_F(CardOnStageTest, ClickDimsForHalfASecondOnceAndScreensSeeEveryClick) {
    tapCard();
    ASSERT_EQ(card->filters.size(), 1u);
    EXPECT_TRUE(card->dimming());
    // Saturation 0.4, brightness -20: a paler, darker card.
    Color c = card->filters[0].apply(Color{200, 60, 60, 255});
    EXPECT_LT(c.r, 200);
    // Brightness alone would take green from 60 to 40. The lower saturation pulls it up towards
    // grey, so a value above 40 shows that both parts of the filter act.
    EXPECT_GT(c.g, 60 - 20);
    EXPECT_EQ(c.a, 255);

    advance(0.2);
    tapCard();  // within the half second: the screen hears it, no second dimming
    EXPECT_EQ(clicked.size(), 2u);
    advance(0.25);
    EXPECT_TRUE(card->dimming()) << "0.5 s from the first click, not the second";
    advance(0.1);
    EXPECT_FALSE(card->dimming());
    EXPECT_TRUE(card->filters.empty());

    tapCard();
    EXPECT_EQ(clicked.size(), 3u);
    EXPECT_EQ(card->filters.size(), 1u) << "the next click dims again";
}

TEST_F(CardOnStageTest, DimmingOfACardThatIsGoneIsSafe) {
    tapCard();
    std::weak_ptr<ZHK> weak = card;
    stage->removeChild(card.get());
    card.reset();
    // Once the stage and the fixture have let go, nothing else may own the card. A pending restore
    // that held a shared pointer would keep it alive and stop the test here.
    ASSERT_TRUE(weak.expired());
    advance(1);  // the pending restore must not touch the freed card
    EXPECT_EQ(Runtime::current().pendingCalls(), 0u);
}

TEST_F(CardOnStageTest, TagTapCountsAsATapOnItsCard) {
    auto tag = std::make_shared<GRZST>();
    tag->wz().text = "保护核心";
    card->addChild(tag);
    auto b = tag->localBounds();
    // The bounds are optional, and the next line dereferences them, so the test must stop here if
    // there are none.
    ASSERT_TRUE(b.has_value());
    Point centre = tag->localToGlobal({b->x + b->w / 2, b->y + b->h / 2});
    EXPECT_EQ(stage->hitTest(centre.x, centre.y), card.get());
    tap(centre.x, centre.y);
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], card.get());
    EXPECT_TRUE(card->dimming()) << "the card's own dimming runs too";
}

}  // namespace
}  // namespace wexo
