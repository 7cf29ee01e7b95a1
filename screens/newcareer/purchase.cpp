// The initial squad purchase.
#include "screens/newcareer/purchase.h"

#include <algorithm>

#include "career/index.h"
#include "data/roster.h"
#include "platform/value.h"
#include "ui/card.h"
#include "ui/sheet.h"

namespace wexo {

namespace {

// Sells the player five cards within a transfer budget and a wage room, then turns them into the
// saved start of a career. A card press opens the sheet, its buy button runs gmFun, and the frame
// handler refreshes the totals and calls complete once five are bought. index::zhiji and
// index::gongzi hold the running balances, while yjrArr, yjrInt and index::heroArr must grow and
// reset together, because completion pairs them by position.
constexpr const char* kOpening =
    "      现在进入队员选购阶段，因为队伍刚刚成立，在资金方面拥有30万元资金，月工资上限为5万元，"
    "留给你的转会资金只有25万元。您需要选购五个队员，转会资金花费上限不能超过25万元，"
    "五个队员的工资总和上限不能超过5万元。请点击确定";
constexpr const char* kFeeCap =
    "      这个队员的身价高于你的转会费上限，你根本买不起这个身价的队员，请重新选择一个新的队员。";
constexpr const char* kWageCap =
    "      "
    "这个队员的工资高于你的工资上限，不允许你签约这个工资额度的队员，请重新选择一个新的队员。";
constexpr const char* kBothCaps =
    "      这个队员的身价或工资都高于你的转会费和工资，请重新选择一个新的队员。";
constexpr const char* kBalance =
    "      你的转会费或工资余额已经不能购买这名队员。如果你想重新安排整个购买计划请点击 重置 "
    "键，如果你想再看看点击确定。";

constexpr int kFirstCard = 1;
constexpr int kLastCard = 120;
constexpr int kSubstituteCard = 151;  // takes the place of the first bought card in its team
constexpr int kBoughtSlot = 200;      // pool slots 200..204 remember the bought cards

}  // namespace

CRD::CRD() : Clip("CRD") {
    zhsx = child<TextField>("zhsx");
    gzsx = child<TextField>("gzsx");
    ygrdy = child<TextField>("ygrdy");
    bindPaging(child<ANN>("anna"), child<ANN>("ann"));

    nxuan = std::make_shared<XUANS>();
    anngb = makeSheetCloseButton(*nxuan);
    anngm = makeSheetActionButton("购买", "gmFun", [this] { gmFun(); });

    ggb = std::make_shared<GGB>();
    addChild(ggb);
    ggb->setNotice(kOpening, std::nullopt, "确定", {}, [this] { qdFun(); });
    addEventListener(EventType::EnterFrame, "shpdFrameHandler", [this] { shpdFrameHandler(); });
}

CRD::~CRD() = default;

void CRD::qdFun() {
    closeNotice();
    if (m_built) return;
    m_built = true;
    listCards(kFirstCard, kLastCard);
    buildGrid(*this, [this](ZHK& card) { kaFun(card); });
    // The popup and the sheet stay above the grid.
    if (ggb->parent() == this) addChild(ggb);
}

void CRD::kaFun(ZHK& card) {
    // After the fifth purchase no sheet opens, as completion is due on the next run of the frame
    // handler.
    if (yjrInt >= kSquadSize) return;
    lsNum = card.dh;
    nxuan->dh = card.dh;
    nxuan->FUZHI();
    nxuan->xianshi();
    nxuan->openOn(*this);
    // Withholding the buy button is what keeps a card from being bought twice; gmFun itself does
    // not look for duplicates.
    bool bought = std::find(yjrArr.begin(), yjrArr.end(), lsNum) != yjrArr.end();
    nxuan->placeButtons(anngb, bought ? nullptr : anngm);
    if (bought) anngm->removeFromParent();
}

void CRD::gmFun() {
    if (yjrInt >= kSquadSize) return;
    // The template copy from a fresh sheet, under the user's team name.
    PlayerFields fresh;
    fillFromRoster(fresh, nxuan->dh);
    heroOBJ::heroSJ = fresh;
    heroOBJ::heroSJ.zd = index::ZDMC;
    const double fee = heroOBJ::heroSJ.zhf;
    const double wage = heroOBJ::heroSJ.yux;

    // Measured against the full starting limits, not the balances: a fee of 25 or a wage of 5 is
    // refused even before anything is bought. No reset is offered here, since resetting could not
    // make the card affordable.
    if (fee >= kFunds || wage >= kWageRoom) {
        notice(fee >= kFunds && wage >= kWageRoom ? kBothCaps
               : fee >= kFunds                    ? kFeeCap
                                                  : kWageCap,
               false);
        return;
    }
    // Compared in tenths, so fractions such as 0.1 do not upset the result. Spending the exact
    // remainder is allowed: with 3.5 left, a fee of 3.5 passes and leaves 0.
    if (toTenths(fee) > toTenths(index::zhiji) || toTenths(wage) > toTenths(index::gongzi)) {
        notice(kBalance, true);
        return;
    }
    // Deducted before the notice is built, because its text quotes the balances after this
    // purchase.
    index::zhiji = subtractTenths(index::zhiji, fee);
    index::gongzi = subtractTenths(index::gongzi, wage);
    notice("      " + heroOBJ::heroSJ.namea + "已经准备加入你的战队，如果加入成功转会资金将下降为" +
               formatNumber(index::zhiji) + "万元，工资额度将下降为" + formatNumber(index::gongzi) +
               "万元。",
           false);
    // The list gets its own copy, as the next purchase overwrites the shared heroSJ.
    index::heroArr.push(cloneRecord(heroOBJ::heroSJ));
    yjrArr.push_back(nxuan->dh);
    ++yjrInt;
    nxuan->close();
}

// Undoes every purchase at once and saves the removal. The grid stays as built, and with yjrArr
// empty each card can be bought again.
void CRD::czFun() {
    yjrInt = 0;
    yjrArr.clear();
    closeNotice();
    nxuan->close();
    index::zhiji = kFunds;
    index::gongzi = kWageRoom;
    index::heroArr = Value::list();
    index::removeKey("heroarr");
    index::save();
}

void CRD::notice(std::string text, bool withReset) {
    // Every message reuses the one popup, so each call replaces the previous text and both button
    // actions; adding it again brings it to the front.
    addChild(ggb);
    ggb->setNotice(
        std::move(text), withReset ? std::optional<std::string>("重置") : std::nullopt, "确定",
        [this] { czFun(); }, [this] { closeNotice(); });
}

void CRD::closeNotice() {
    ggb->removeFromParent();
    ggb->a1().visible = false;
}

void CRD::shpdFrameHandler() {
    zhsx->text = "转会费：" + formatNumber(index::zhiji) + "万元";
    gzsx->text = "工资：" + formatNumber(index::gongzi) + "万元";
    ygrdy->text = "准备加入队伍的队员数量:" + std::to_string(index::heroArr.size()) + "人";
    if (yjrInt >= kSquadSize) {
        // Removed first, so completion is started from here only once.
        removeEventListener(EventType::EnterFrame, "shpdFrameHandler");
        complete();
    }
}

void CRD::complete() {
    if (m_completed) return;
    // The news, in purchase order.
    Value news = Value::list();
    int fans = 0;
    for (std::size_t k = 0; k < yjrArr.size(); ++k) {
        // Entry k of heroArr is the record of card yjrArr[k], since gmFun appends to both in the
        // same step.
        Value rec = index::heroArr.at(k);
        std::string handle = rec.get("namea").toString();
        int playerFans = rec.get("fssl").toInt();
        fans += playerFans;
        news.push(handle + "已经转会至" + index::ZDMC + "." + "转会费为：" +
                  formatNumber(rec.get("zhf").num()) + "万元." + "\n" + "因为" + handle +
                  "的加盟，战队粉丝增加了" + std::to_string(playerFans) + "人。");
    }
    // The bought players leave their teams: substitutes take their slots.
    for (std::size_t k = 0; k < yjrArr.size(); ++k) {
        // Card numbers start at 1 and pool slots at 0. If cards 7 and 30 were bought first, slot 6
        // gets 151 and slot 200 gets 7, then slot 29 gets 152 and slot 201 gets 30.
        int card = yjrArr[k];
        index::zdArr.setAt(static_cast<std::size_t>(card - 1),
                           kSubstituteCard + static_cast<int>(k));
        index::zdArr.setAt(static_cast<std::size_t>(kBoughtSlot) + k, card);
    }
    for (const Value& m : *news.items()) index::xxArr.push(m);
    index::fssl += fans;
    // The whole new career in one flush, so a crash never saves half of it.
    index::put("zdArr", index::zdArr);
    index::put("xxArr", index::xxArr.deepCopy());
    index::saveRoster();
    index::put("gongzi", index::gongzi);
    index::put("zhiji", index::zhiji);
    index::put("fssl", index::fssl);
    index::put("zdmc", index::ZDMC);
    index::save();
    // Set only after the save, because purchasePending turns false here and lets the naming screen
    // hand over.
    m_completed = true;
    removeFromParent();
}

}  // namespace wexo
