// The match engine shared by the three match screens.
#include "screens/match/engine.h"

#include <algorithm>
#include <iterator>

#include "career/index.h"
#include "career/squad_lookup.h"
#include "data/player_fields.h"
#include "data/ranks.h"
#include "data/roster.h"
#include "platform/runtime.h"
#include "screens/match/events.h"
#include "screens/match/picks.h"
#include "ui/card.h"
#include "ui/lineup_cards.h"
#include "ui/sheet.h"

namespace wexo {

MatchTracer* MatchScreen::tracer = nullptr;

namespace {

// A bound on one lead in a verdict test.
struct LeadBound {
    enum Cmp { Above, AtLeast, Below, AtMost } cmp;
    int value;
    constexpr bool holds(int lead) const {
        switch (cmp) {
            case Above:
                return lead > value;
            case AtLeast:
                return lead >= value;
            case Below:
                return lead < value;
            case AtMost:
                return lead <= value;
        }
        return false;
    }
};

struct LeadTest {
    LeadBound experience, gold;
    bool won;
};

// Both leads past the clear one decide, or one past the crushing one while the other is not
// against it.
constexpr int kClearLead = 2000;
constexpr int kCrushingLead = 4000;

// Tests 1 to 6, the first that holds deciding; when none does, the ratings (7a, 7b).
constexpr LeadTest kLeadTests[] = {
    {{LeadBound::Above, kClearLead}, {LeadBound::Above, kClearLead}, true},
    {{LeadBound::Above, kCrushingLead}, {LeadBound::AtLeast, 0}, true},
    {{LeadBound::AtLeast, 0}, {LeadBound::Above, kCrushingLead}, true},
    {{LeadBound::Below, -kClearLead}, {LeadBound::AtMost, -kClearLead}, false},
    {{LeadBound::AtMost, 0}, {LeadBound::Below, -kCrushingLead}, false},
    {{LeadBound::Below, -kCrushingLead}, {LeadBound::AtMost, 0}, false},
};

struct VerdictRow {
    const char* line;
    const char* popup;
};

// The career texts; the other matches put their own side words in place of 我方 and 敌方.
constexpr VerdictRow kVerdicts[8] = {
    {"\n最后一波团战中，装备和等级均碾压对手，我方轻松获胜。",
     "比赛波澜不惊，我方轻松取胜。得到比赛单场比赛奖金一万元。"},
    {"\n最后一波团战中，高于对方的等级让我方轻松获胜。",
     "显然我方对节奏把握的更好，几次团战和击杀都取得了成功，赢得比赛的胜利。得到比赛单场比赛奖金一"
     "万元。"},
    {"\n最后一波团战中，装备的碾压让我方轻松获胜。",
     "整场比赛我们推进很顺利，取得了比赛的胜利。得到比赛单场比赛奖金一万元。"},
    {"\n最后一波团战中，在敌方高等级英雄面前我方的反击苍白无力，我方输掉了比赛。",
     "整场比赛被对手压制，无论从任何方面看，这次都不是一次成功的比赛，我们失利了。"},
    {"\n最后一波团战中，装备上的巨大劣势让我方输掉了比赛。",
     "也许我们团战并没有输给对手，但在推线方面我们确实应该可以做的更好，我们失利了。"},
    {"\n最后一波团战中，在敌方高等级英雄面前我方的反击苍白无力，我方输掉了比赛。",
     "如果比赛中的团队配合不是这么糟糕，也许我们能赢，但最后我们还是失利了。"},
    {"\n最后一波团战中，我方队友实力明显高于对手，取得了最后的胜利。",
     "对手发挥真的是很好，但明显我们更加技赢一筹，我们赢得了比赛，得到单场比赛奖金一万元。"},
    {"\n最后一波团战中，对员能力上的差距让我们输掉了最后的比赛。",
     "整场比赛我们都做的很好，但最后因为队员实力上的差距，我们还是输了。"},
};

static_assert(std::size(kLeadTests) + 2 == std::size(kVerdicts), "texts for 7a and 7b too");

// The end minute, drawn afresh at every tick.
constexpr int kEndMinutes[5] = {45, 50, 55, 65, 75};
// The minute moves on by 1 to this at every tick.
constexpr int kMinuteStep = 2;
// The kinds an event draws from: 1..3, after minute 10 1..7, after minute 20 the variant's.
constexpr int kMidMinute = 10, kLateMinute = 20;
constexpr int kEarlyKinds = 3, kMidKinds = 7;
// The side draw: 1..4, 1..5 once our ratings lead by more than 30, 1..6 by more than 100.
constexpr int kSideLead = 30, kWideSideLead = 100;
constexpr int kSideDraws = 4, kSideDrawsLead = 5, kSideDrawsWideLead = 6;
// Which row each side draw lets act (1 the top row): 1 and 2 stand, 3 is 2, 4 and above are 1.
constexpr int kSideOfDraw[kSideDrawsWideLead + 1] = {0, 1, 2, 2, 1, 1, 1};
// The report panel empties before a line once the lines since the last emptying weigh this.
constexpr int kPanelWeight = 5;

void replaceAll(std::string& s, std::string_view from, std::string_view to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// Our packed row stands 100 apart, so each card but the last shows only its left 100 units:
// its lines get the small size and that width, the badge its top-right corner.
void packFace(ZHK& card) {
    constexpr double kLineY[4] = {30, 51, 72, 93};
    TextField* lines[4] = {card.xmtext.get(), card.zhtext.get(), card.gztext.get(),
                           card.nltext.get()};
    // Cards 100 apart: each line keeps to the part of its card that the next leaves visible.
    for (int i = 0; i < 4; ++i) {
        lines[i]->style.size = 15;
        lines[i]->style.fit = true;
        lines[i]->style.wrap = false;
        lines[i]->width = 94;
        lines[i]->height = 20;
        lines[i]->x = 4;
        lines[i]->y = kLineY[i];
    }
    card.nml->x = 68;
    card.nml->y = 4;
}

int rowSum(const MatchScreen::Row& row) {
    int sum = 0;
    for (const auto& c : row)
        if (c) sum += c->pzz;
    return sum;
}

}  // namespace

MatchScreen::MatchScreen(MatchVariant v, std::string_view symbol)
    : Clip(symbol), variant(std::move(v)) {
    zanbao = child<TextField>("zanbao");
    jyc = child<TextField>("jyc");
    jjc = child<TextField>("jjc");
    wfsq = child<TextField>("wfsq");
    dfsq = child<TextField>("dfsq");
    yxsdan = child<ANN>("yxsdan");
    wfsq->visible = dfsq->visible = variant.morale;
    yxsdan->setLabel(std::to_string(st.yxsd));
    for (std::size_t i = 0; i < 5; ++i) {
        st.B[i] = std::make_shared<ZHK>();
        st.B[i]->name = "B" + std::to_string(i + 1);
        st.A[i] = std::make_shared<ZHK>();
        st.A[i]->name = "A" + std::to_string(i + 1);
        // Ranks are ours to show: the top row never has one, ours only where the variant says.
        st.B[i]->nml->visible = false;
        st.A[i]->nml->visible = variant.badges;
    }
    nxuan = std::make_shared<XUANS>();
    anngb = makeSheetCloseButton(*nxuan);
    onClick(*anngb, "delFun", [this] { delFun(); });
    introPopup = std::make_shared<GGB>();
    introPopup->name = "kaisi";
    resultPopup = std::make_shared<GGB>();
    resultPopup->name = "jieguo";
    summaryPopup = std::make_shared<GGBD>();
    summaryPopup->name = "zongjie";
    startButton = std::make_shared<ANN>();
    startButton->name = "ksan";
    st.replay = [this] { delayedCall(*this, st.yxsd, [this] { attachTick(); }); };
}

MatchScreen::~MatchScreen() = default;

// ---------------------------------------------------------------- opponent builder

void MatchScreen::creatds(int slot, Value& into, Ratings& ratings) {
    // A slot past the pool reads as card number 0.
    const int dh = slot >= 0 ? index::zdArr.at(static_cast<std::size_t>(slot)).toInt() : 0;
    creatdsCard(dh, into, ratings);
}

void MatchScreen::creatdsCard(int dh, Value& into, Ratings& ratings) {
    // A fresh sheet by the card number; a number without a row keeps the sheet's start values.
    PlayerFields sheet;
    fillFromRoster(sheet, dh);
    heroOBJ::heroSJ = sheet;
    into.push(cloneRecord(heroOBJ::heroSJ));
    const int wz[5] = {sheet.wz1, sheet.wz2, sheet.wz3, sheet.wz4, sheet.wz5};
    for (std::size_t k = 0; k < 5; ++k) ratings[k].push_back(wz[k]);
}

void MatchScreen::buildRow(int base, Value& into, Ratings& ratings) {
    for (int i = 0; i < 5; ++i) creatds(base + i, into, ratings);
}

void MatchScreen::placeRow(Row& row, double y, const Value& records) {
    for (std::size_t i = 0; i < 5; ++i) {
        ZHK& card = *row[i];
        card.x = kPositionX[i];
        card.y = y;
        card.visible = true;
        if (!card.parent()) addChild(row[i]);
        Value rec = records.at(i);
        if (rec.isRecord()) GEIZI(card, rec, CardView::ONE1);
    }
}

void MatchScreen::placeLineUp(Row& row, double y) {
    for (std::size_t p = 0; p < 5; ++p) {
        ZHK& card = *row[p];
        card.x = kPositionX[p];
        card.y = y;
        if (!card.parent()) addChild(row[p]);
        lineUpCard(card, static_cast<int>(p), PositionViews::Record, LineUpRecords::Every);
    }
}

void MatchScreen::creat() {
    // 1. The opponent's row; dsArr empties when the result shows, the sheet still opens them.
    placeRow(st.B, kTopY, index::dsArr);
    for (std::size_t i = 0; i < 5; ++i) m_topRecords[i] = index::dsArr.at(i);
    // 2. Our row by the line-up, with the squad record's own values.
    placeLineUp(st.A, kBottomY);
    wireCards();
    // 3. The result popup waits, its first button hidden.
    resultPopup->a1().visible = false;
    // 4. The opponent's positions.
    st.dswanb = assign(st.B, dswz);
}

std::vector<int> MatchScreen::greedyPicks(const Ratings& ratings) {
    std::vector<int> dswan;
    for (std::size_t k = 0; k < 5; ++k) {
        const auto& wz = ratings[k];
        auto rating = [&wz](std::size_t i) { return i < wz.size() ? wz[i] : 0; };
        int cand = 0;
        for (int i = 1; i <= 4; ++i) {
            const bool picked = std::find(dswan.begin(), dswan.end(), i) != dswan.end();
            if (!picked &&
                rating(static_cast<std::size_t>(i)) > rating(static_cast<std::size_t>(cand)))
                cand = i;
        }
        dswan.push_back(cand);
    }
    return dswan;
}

void MatchScreen::bcfFun(std::vector<int>& dswan) {
    std::size_t j = 0;
    for (std::size_t a = 0; a < dswan.size(); ++a)
        for (std::size_t b = 0; b < dswan.size(); ++b)
            if (a != b && dswan[a] == dswan[b]) j = b;
    if (j >= dswan.size()) return;
    for (int c = 0; c <= 4; ++c)
        if (std::find(dswan.begin(), dswan.end(), c) == dswan.end()) dswan[j] = c;
}

std::array<int, 5> MatchScreen::assign(Row& row, const Ratings& ratings) {
    // The picks move their cards as they are made; the repair's result then places them all.
    std::vector<int> dswan = greedyPicks(ratings);
    for (std::size_t k = 0; k < 5; ++k) {
        ZHK& card = *row[static_cast<std::size_t>(dswan[k])];
        card.x = kPositionX[k];
        card.show(positionView(static_cast<int>(k) + 1));
    }
    for (int pass = 0; pass < 5; ++pass) bcfFun(dswan);
    std::array<int, 5> placed{};
    for (std::size_t k = 0; k < 5; ++k) {
        placed[k] = dswan[k];
        ZHK& card = *row[static_cast<std::size_t>(dswan[k])];
        card.x = kPositionX[k];
        card.show(positionView(static_cast<int>(k) + 1));
    }
    return placed;
}

// ---------------------------------------------------------------- card detail

void MatchScreen::wireCards() {
    for (int k = 1; k <= 5; ++k) {
        onClick(cardB(k), "BFun", [this, k] { BFun(k); });
        onClick(cardA(k), "arrFun", [this, k] { arrFun(k); });
    }
}

Value MatchScreen::cardRecord(bool top, int k) {
    if (k < 1 || k > 5) return {};
    if (top) return m_topRecords[static_cast<std::size_t>(k - 1)];
    // A card whose line-up name matched no player holds no handle and opens nothing.
    return squadRecord(cardA(k).namea);
}

void MatchScreen::BFun(int k) {
    Value rec = cardRecord(true, k);
    if (!rec.isRecord()) return;
    nxuan->x = nxuan->y = 0;
    nxuan->openOn(*this);
    GEIZIz(*nxuan, rec);
    nxuan->placeButtons(anngb);
}

void MatchScreen::arrFun(int k) {
    Value rec = cardRecord(false, k);
    if (!rec.isRecord()) return;
    nxuan->x = nxuan->y = 0;
    nxuan->openOn(*this);
    GEIZIz(*nxuan, rec);
    nxuan->placeButtons(anngb);
}

void MatchScreen::delFun() {
    nxuan->close();
}

// ---------------------------------------------------------------- flow

void MatchScreen::yxsdFun() {
    if (!variant.speedToggle) return;
    st.yxsd = st.yxsd == kSlowPause ? kFastPause : kSlowPause;
    yxsdan->setLabel(std::to_string(st.yxsd));
}

void MatchScreen::kaisi() {
    introPopup->setNotice(kIntroText, std::nullopt, "下一步", {}, [this] {
        // One press: a second during the slide does nothing.
        if (m_introDone) return;
        m_introDone = true;
        bsksFun();
    });
    introPopup->x = kIntroFrom;
    addChild(introPopup);
    tweenTo(*introPopup, kSlideSeconds, {.x = 0.0});
}

void MatchScreen::bsksFun() {
    // 1. The intro leaves (when there was one).
    if (introPopup->parent() == this) tweenTo(*introPopup, kSlideSeconds, {.x = kIntroAway});
    // 2. The start button.
    startButton->x = kStartX;
    startButton->y = kStartY;
    startButton->setLabel(kStartLabel);
    addChild(startButton);
    onClick(*startButton, "bsjsFun", [this] { bsjsFun(); });
    // 3. Compact faces; our row packed or kept in place.
    for (std::size_t i = 0; i < 5; ++i) {
        st.A[i]->gotoAndStop(2);
        st.B[i]->gotoAndStop(2);
        st.B[i]->nml->visible = false;  // a frame's layout shows the badge again
        st.A[i]->nml->visible = variant.badges;
        st.A[i]->y = kPackedY;
        if (variant.packOurRow) {
            st.A[i]->x = kPackedX[i];
            packFace(*st.A[i]);
        }
    }
    // 4. Badges: each of our cards by its own player's rank.
    if (variant.badges) {
        for (int k = 1; k <= 5; ++k) {
            ZHK& card = cardA(k);
            const int s = squadSlot(card.namea);
            if (s < 0) continue;  // no player: the art's badge stays
            if (auto frame = badgeFrame(index::herodjArr.at(static_cast<std::size_t>(s))))
                card.nml->gotoAndStop(*frame);
        }
    }
    // 5 to 7.
    startAnalysis();
    // 8. The summary over the start button.
    if (variant.summary) {
        summaryPopup->setNotice(m_summary, std::nullopt, "确定", {},
                                [this] { summaryPopup->removeFromParent(); });
        summaryPopup->x = summaryPopup->y = 0;
        addChild(summaryPopup);
    }
}

void fillPositionHandles(MatchState& st) {
    for (std::size_t k = 0; k < 5; ++k) {
        const int i = st.dswanb[k];
        const ZHK* top = i >= 0 && i <= 4 ? st.B[static_cast<std::size_t>(i)].get() : nullptr;
        st.dswanmc[k] = top ? top->namea : std::string();
        st.dswanmca[k] = st.A[k] ? st.A[k]->namea : std::string();
    }
}

void MatchScreen::startAnalysis() {
    fillPositionHandles(st);
    if (variant.summary) m_summary = analyseAndSummarise(st);
}

void MatchScreen::bsjsFun() {
    if (m_started) return;
    m_started = true;
    startButton->removeFromParent();
    if (tracer) tracer->match(*this);
    attachTick();
}

bool MatchScreen::running() const {
    return hasEventListener(EventType::EnterFrame, "shpdFrameHandler");
}

void MatchScreen::attachTick() {
    if (m_ended) return;
    addEventListener(EventType::EnterFrame, "shpdFrameHandler", [this] { shpdFrameHandler(); });
}

void MatchScreen::detachTick() {
    removeEventListener(EventType::EnterFrame, "shpdFrameHandler");
}

int MatchScreen::ourSum() const {
    return rowSum(st.A);
}
int MatchScreen::theirSum() const {
    return rowSum(st.B);
}

void MatchScreen::shpdFrameHandler() {
    auto& r = rng();
    TickDraws t;
    // 1. Minute step; 2. end minute.
    t.step = r.draw(kMinuteStep);
    st.Zzdhh += t.step;
    t.endDraw = r.draw(static_cast<int>(std::size(kEndMinutes)));
    st.bssc = kEndMinutes[t.endDraw - 1];
    t.minute = st.Zzdhh;
    t.endMinute = st.bssc;
    if (st.Zzdhh < st.bssc) {
        // 3. One event.
        t.kind = st.Zzdhh > kLateMinute  ? r.draw(variant.maxKind)
                 : st.Zzdhh > kMidMinute ? r.draw(kMidKinds)
                                         : r.draw(kEarlyKinds);
        const int lead = ourSum() - theirSum();
        t.sideDraw = lead > kWideSideLead ? r.draw(kSideDrawsWideLead)
                     : lead > kSideLead   ? r.draw(kSideDrawsLead)
                                          : r.draw(kSideDraws);
        t.side = kSideOfDraw[t.sideDraw];
        t.actor = r.draw(5);
        t.target = r.draw(5);
        t.place = r.draw(5);
        EventNotes notes;
        st.notes = tracer ? &notes : nullptr;
        if (tracer) t.before = {st.Zjyc, st.Zjjc, st.sqwf, st.sqdf, st.Zrs, st.chu, st.dshl};
        t5Fun(st, variant, t.kind, t.side, t.actor, t.target, t.place);
        st.notes = nullptr;
        detachTick();
        reportUpdate();
        if (tracer) tracer->event(*this, t, notes);
        return;
    }
    // 4. The verdict; the tick stops for good.
    gameover();
    detachTick();
    reportUpdate();
    if (tracer) tracer->ended(*this, t);
}

void MatchScreen::reportUpdate() {
    // 5. The report.
    if (st.dshl >= kPanelWeight) {
        st.dshl = 0;
        zanbao->text.clear();
    }
    if (!st.zkuangStr.empty()) zanbao->text += "\n" + st.zkuangStr;
    // 6. The counters.
    jyc->text = "经验差" + std::to_string(st.Zjyc);
    jjc->text = "经济差" + std::to_string(st.Zjjc);
    if (variant.morale) {
        wfsq->text = "我方志气" + std::to_string(st.sqwf);
        dfsq->text = "敌方志气" + std::to_string(st.sqdf);
    }
}

std::string MatchScreen::sideWords(std::string text, const MatchVariant& v) {
    replaceAll(text, "我方", v.ourWord);
    replaceAll(text, "敌方", v.theirWord);
    return text;
}

Verdict MatchScreen::decide(int Zjyc, int Zjjc, int ourSum, int theirSum, const MatchVariant& v) {
    int test = 0;
    bool won = false;
    for (std::size_t i = 0; i < std::size(kLeadTests) && test == 0; ++i) {
        const LeadTest& t = kLeadTests[i];
        if (t.experience.holds(Zjyc) && t.gold.holds(Zjjc)) {
            test = static_cast<int>(i) + 1;
            won = t.won;
        }
    }
    if (test == 0) {
        won = ourSum >= theirSum;
        test = won ? Verdict::kTest7a : Verdict::kTest7b;
    }
    const VerdictRow& row = kVerdicts[test - 1];
    return Verdict{test, won, sideWords(row.line, v), sideWords(row.popup, v)};
}

void MatchScreen::gameover() {
    m_ended = true;
    delayedCall(*this, kResultDelay, [this] { jieshu(); });
    decided = decide(st.Zjyc, st.Zjjc, ourSum(), theirSum(), variant);
    st.zkuangStr += decided.line;
    resultText = decided.popup;
    st.whoy = decided.won ? 1 : 0;
    if (tracer) tracer->verdict(*this, decided);
    verdictEffects(decided);
}

void MatchScreen::setResultText(std::string text) {
    resultText = std::move(text);
    if (resultPopup->parent() == this) resultPopup->wz().text = resultText;
}

void MatchScreen::jieshu() {
    resultShown();
    resultPopup->setNotice(resultText, std::nullopt, "确定", {}, [this] { guanbiFun(); });
    resultPopup->x = resultPopup->y = 0;
    addChild(resultPopup);
}

void MatchScreen::guanbiFun() {
    // One press: the screen is leaving.
    if (m_closing) return;
    m_closing = true;
    // The close may drop the last hold on the screen; the tracer still reads it afterwards.
    auto keep = tracer ? weak_from_this().lock() : nullptr;
    close();
    if (tracer) tracer->closed(*this);
}

}  // namespace wexo
