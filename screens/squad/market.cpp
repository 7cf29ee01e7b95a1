// The transfer market.
#include "screens/squad/market.h"

#include "career/index.h"
#include "data/player_fields.h"
#include "data/ranks.h"
#include "platform/runtime.h"
#include "screens/squad/rankup.h"
#include "ui/card.h"
#include "ui/sheet.h"
#include "ui/strip.h"

namespace wexo {

int ZHUI::huan = 0;
std::string ZHUI::huanStr;

namespace {

constexpr const char* kIntro =
    "转会期你可以购买已有队员的强化卡牌进行升级，也可以购买一个新的队友，但必须卖出已方的一个队员"
    "。现在请选择你的方式。";
constexpr const char* kNoFundsForCard = "你的资金买不起这升级牌。";
constexpr const char* kSellQuestion = "你确定卖出这张卡牌吗？";
constexpr const char* kBuyOne = "购买一个新队员吧！";
constexpr const char* kCantAfford = "你的奖金或工资不足以购买这个队员。";
constexpr double kSlideSeconds = 0.2;
constexpr int kSlots = 5;

Value slotRecord(int slot) {
    return slot >= 1 ? index::heroArr.at(static_cast<std::size_t>(slot - 1)) : Value();
}

std::string rankText(std::size_t slot) {
    Value rank = index::herodjArr.at(slot);
    return rank.isString() ? rank.str() : std::string();
}

}  // namespace

ZHUI::ZHUI() : Clip("ZHUI") {
    clo = child<Clip>("clo");
    zhsx = child<TextField>("zhsx");
    gzsx = child<TextField>("gzsx");
    bindPaging(child<ANN>("anna"), child<ANN>("ann"));
    onClick(*clo, "closFun", [this] { closFun(); });

    nxuan = std::make_shared<XUANS>();
    anngb = makeSheetCloseButton(*nxuan);
    anngm = std::make_shared<ANN>();
    anngm->name = "anngm";
    ggb = std::make_shared<GGB>();
    begin();
}

ZHUI::~ZHUI() = default;

void ZHUI::begin() {
    notice(
        kIntro, "升级卡牌", "购买新队员",
        [this] {
            gbFun();
            creat(1);
        },
        [this] {
            gbFun();
            creat(2);
        });
    // Only the introduction slides in; later messages show at once.
    ggb->x = kOffLeft;
    tweenTo(*ggb, kSlideSeconds, TweenProps{.x = 0});
    // The market can be left from its introduction: the close button stays above the popup.
    addChild(clo);
}

void ZHUI::notice(std::string text, std::optional<std::string> a1Label, std::string a2Label,
                  std::function<void()> onA1, std::function<void()> onA2) {
    Runtime::current().killTweensOf(*ggb);
    ggb->x = 0;
    addChild(ggb);
    ggb->setNotice(std::move(text), std::move(a1Label), std::move(a2Label), std::move(onA1),
                   std::move(onA2));
}

void ZHUI::gbFun() {
    ggb->detachActions();
    ggb->removeFromParent();
}

void ZHUI::delFun() {
    nxuan->close();
}

void ZHUI::closFun() {
    removeFromParent();
}

void ZHUI::creat(int mode) {
    if (m_mode != 0) return;
    m_mode = mode == 1 ? 1 : 2;
    for (int k = 1; k <= kSlots; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        auto card = std::make_shared<ZHK>();
        card->name = "A" + std::to_string(k);
        card->x = kGridX + kColumnStep * (k - 1);
        card->y = kOwnY;
        // The market shows no ranks on its cards: the sheet's button names the rank.
        card->nml->visible = false;
        auto tag = std::make_shared<GRZST>();
        tag->name = "a" + std::to_string(k) + "zt";
        card->addChild(tag);
        Value rec = slotRecord(k);
        card->visible = rec.isRecord();
        if (card->visible) GEIZI(*card, rec, CardView::SHUZI);
        if (m_mode == 1)
            onClick(*card, "arrFun", [this, k] { arrFun(k); });
        else
            onClick(*card, "arrFuna", [this, k] { arrFuna(k); });
        addChild(card);
        A[i] = std::move(card);
        zt[i] = std::move(tag);
    }
    shpdFrameHandler();
    addEventListener(EventType::EnterFrame, "shpdFrameHandler", [this] { shpdFrameHandler(); });
}

void ZHUI::shpdFrameHandler() {
    zhsx->text = "转会费：" + formatNumber(index::zhiji) + "万元";
    gzsx->text = "工资：" + formatNumber(index::gongzi) + "万元";
    for (int k = 1; k <= kSlots; ++k)
        if (auto& tag = zt[static_cast<std::size_t>(k - 1)]) tag->wz().text = index::dyzt[k];
}

void ZHUI::setAction(std::string label, void (ZHUI::*action)()) {
    anngm->setLabel(label);
    offClick(*anngm, "action");
    onClick(*anngm, "action", [this, action] { (this->*action)(); });
}

void ZHUI::openSheet() {
    m_answered = false;
    nxuan->openOn(*this);
    // The close button stays above the sheet, where it closes the market as before (or shows
    // greyed once a sale has made it inert).
    addChild(clo);
}

// ---- rank-up mode

void ZHUI::arrFun(int slot) {
    Value rec = slotRecord(slot);
    if (!rec.isRecord()) return;
    GEIZIz(*nxuan, rec);
    sjNum = slot;
    huan = slot - 1;
    openSheet();
    setAction("升级" + rankText(static_cast<std::size_t>(huan)), &ZHUI::upFun);
    nxuan->placeButtons(anngb, anngm);
}

void ZHUI::upFun() {
    Value rec = index::heroArr.at(static_cast<std::size_t>(huan));
    if (!rec.isRecord()) return;
    const double fee = rec.get("zhf").num();
    if (fee <= index::zhiji) {
        huanStr = rankText(static_cast<std::size_t>(huan));
        // Spent whatever the card draws, and saved with the draw; the card opens over the
        // market and its sheet.
        index::zhiji = subtractTenths(index::zhiji, fee);
        addChild(std::make_shared<HEC>());
    } else {
        notice(kNoFundsForCard, std::nullopt, "关闭", {}, [this] { gbFun(); });
    }
}

// ---- sell-then-buy mode: the sale

void ZHUI::arrFuna(int slot) {
    Value rec = slotRecord(slot);
    if (m_sold || !rec.isRecord()) return;
    sjNum = slot;
    // The roster's figures of his card, not his career record's.
    nxuan->setDh(rec.get("IDa"));
    nxuan->FUZHI();
    nxuan->xianshi();
    openSheet();
    setAction("卖出", &ZHUI::gmFun);
    nxuan->placeButtons(anngb, anngm);
}

void ZHUI::gmFun() {
    if (m_answered || m_sold) return;
    m_answered = true;
    notice(
        kSellQuestion, "确定", "取消", [this] { maiFun(); }, [this] { gbFun(); });
}

void ZHUI::maiFun() {
    Value rec = slotRecord(sjNum);
    if (m_sold || !rec.isRecord()) return;
    m_sold = true;
    // 1. From now on only a purchase leaves the market.
    offClick(*clo, "closFun");
    clo->filters = {ColorMatrix::fromSaturationBrightness(0, -40)};
    // 2.
    gbFun();
    delFun();
    for (auto& card : A) card->removeFromParent();
    // The store keeps the career from before the sale until the purchase saves it, also when
    // someone flushes in between: the shared lists are let go before they change.
    index::zdArr = index::zdArr.deepCopy();
    index::herodjArr = index::herodjArr.deepCopy();
    // 3.
    index::zdArr.setAt(kParkingEntry, rec.get("IDa").toInt());
    // 4. The form texts stay by slot.
    dellFun(sjNum - 1);
    // 5.
    creatt();
    // 6.
    notice(kBuyOne, std::nullopt, "确定", {}, [this] { gbFun(); });
    // 7. The roster's fee and wage of the sold card, as the sheet shows them.
    index::zhiji = addTenths(index::zhiji, nxuan->zhf);
    index::gongzi = addTenths(index::gongzi, nxuan->yux);
}

void ZHUI::dellFun(int slot) {
    if (slot < 0) return;
    index::heroArr.removeAt(static_cast<std::size_t>(slot));
    index::herodjArr.removeAt(static_cast<std::size_t>(slot));
}

void ZHUI::creatt() {
    if (built()) return;
    listCards(kFirstCard, kLastCard);
    buildGrid(*this, [this](ZHK& card) { arrFunb(card); });
}

// ---- sell-then-buy mode: the purchase

void ZHUI::arrFunb(ZHK& card) {
    if (m_bought) return;
    nxuan->dh = card.dh;
    nxuan->FUZHI();
    nxuan->xianshi();
    openSheet();
    bool inSquad = false;
    for (const Value& rec : *index::heroArr.items())
        inSquad = inSquad || (rec.isRecord() && rec.get("IDa").toInt() == card.dh);
    setAction("购买", &ZHUI::newrFun);
    nxuan->placeButtons(anngb, inSquad ? nullptr : anngm);
    if (inSquad) anngm->removeFromParent();
}

void ZHUI::newrFun() {
    if (m_answered || m_bought) return;
    m_answered = true;
    if (index::zhiji >= nxuan->zhf && index::gongzi >= nxuan->yux) {
        m_bought = true;
        notice("购买完成," + nxuan->namea + "已经加入俱乐部。", std::nullopt, "确定", {},
               [this] { overFun(); });
        sjFun();
    } else {
        notice(kCantAfford, std::nullopt, "确定", {}, [this] { gbFun(); });
    }
}

void ZHUI::sjFun() {
    // 1. Template copy and clone: the card's roster values, its table team included.
    heroOBJ::heroSJ = static_cast<const PlayerFields&>(*nxuan);
    Value newcomer = cloneRecord(heroOBJ::heroSJ);
    // 2.
    index::zhiji = subtractTenths(index::zhiji, heroOBJ::heroSJ.zhf);
    index::gongzi = subtractTenths(index::gongzi, heroOBJ::heroSJ.yux);
    // 3.
    index::heroArr.push(newcomer);
    index::herodjArr.push(std::string(kFirstRank));
    // 4. The sold player takes the newcomer's place among the opponents, unless he is the
    // newcomer: then he would stand in the squad and in a team at once.
    const int card = heroOBJ::heroSJ.IDa;
    Value parked = index::zdArr.at(kParkingEntry);
    if (card >= 1 && parked.isNumber() && parked.toInt() != card)
        index::zdArr.setAt(static_cast<std::size_t>(card - 1), parked);
    // 5.
    MYZR::bl = 1;
    MYZR::ndy = 1;
    // 6.
    Baochun();
}

void ZHUI::Baochun() {
    // The whole trade in one flush.
    index::put("zdArr", index::zdArr);
    index::put("herodjArr", index::herodjArr);
    index::put("zhiji", index::zhiji);
    index::put("gongzi", index::gongzi);
    index::saveRoster();
    index::save();
}

void ZHUI::overFun() {
    if (m_leaving) return;
    m_leaving = true;
    gbFun();
    removeFromParent();
}

}  // namespace wexo
