// The line-up screen.
#include "screens/squad/lineup.h"

#include "career/index.h"
#include "data/ranks.h"
#include "ui/card.h"
#include "ui/lineup_cards.h"
#include "ui/sheet.h"

namespace wexo {

namespace {

constexpr const char* kIntro = "依次选择1-5号位的选手，然后再制定战术！";
constexpr int kPositions = 5;

// The record of roster slot 1..5; undefined past the end of the squad.
Value slotRecord(int slot) {
    // Slot 0 is tested before the cast, where 0 - 1 would wrap to a huge index. sjNum starts at 0,
    // so this also covers a confirm with no sheet opened yet.
    return slot >= 1 ? index::heroArr.at(static_cast<std::size_t>(slot - 1)) : Value();
}

void setBadge(ZHK& card, std::size_t slot) {
    // A rank without a badge frame leaves the badge on the frame it already shows.
    if (auto frame = badgeFrame(index::herodjArr.at(slot))) card.nml->gotoAndStop(*frame);
}

// The record field `wz1`..`wz5` of a position, with its label "1号位能力".."5号位能力".
const AttributeInfo& positionAttribute(int position) {
    // The five position abilities must stay together in kAttributes at indexes 5 to 9: position 1
    // reads entry 5, position 5 entry 9.
    return kAttributes.at(static_cast<std::size_t>(5 + position - 1));
}

}  // namespace

WZKP::WZKP() : Clip("WZKP") {}

BZMV::BZMV() : Clip("BZMV") {
    wzkp = child<WZKP>("wzkp");
    nan = child<ANN>("nan");
    nana = child<ANN>("nana");
    nan->setLabel("重新设置");
    nana->setLabel("关闭");
    onClick(*nan, "czFun", [this] { czFun(); });
    onClick(*nana, "gbFun", [this] { gbFun(); });

    for (int k = 1; k <= kPositions; ++k) {
        auto card = std::make_shared<ZHK>();
        card->name = "A" + std::to_string(k);
        card->x = kCardX[static_cast<std::size_t>(k - 1)];
        card->y = kLowerY;
        onClick(*card, "arrFun", [this, k] { arrFun(k); });
        addChild(card);
        A[static_cast<std::size_t>(k - 1)] = std::move(card);
    }

    nxuan = std::make_shared<XUANS>();
    anngb = makeSheetCloseButton(*nxuan);
    anngm = makeSheetActionButton("确定位置", "qdFun", [this] { qdFun(); });
    ggb = std::make_shared<GGB>();

    // The presence of the key alone picks the mode. qdFun stores it with the first pick, so a
    // line-up left after two picks is shown, not resumed, next time.
    if (!index::hasKey("zrArr"))
        creat();
    else
        duqu();
}

BZMV::~BZMV() = default;

void BZMV::showButtons(bool shown) {
    nan->visible = shown;
    nana->visible = shown;
}

// Also runs again from czFun, so it must undo what the picks changed: card height, visibility and
// texts. It does not reset wzwc, which has to be 1 beforehand.
void BZMV::creat() {
    m_setting = true;
    m_taking = true;
    showButtons(false);
    for (int k = 1; k <= kPositions; ++k) {
        ZHK& card = *A[static_cast<std::size_t>(k - 1)];
        card.y = kLowerY;
        Value rec = slotRecord(k);
        // A squad short of five leaves the missing slots' cards out.
        card.visible = rec.isRecord();
        if (!card.visible) continue;
        GEIZI(card, rec, positionView(wzwc));
        setBadge(card, static_cast<std::size_t>(k - 1));
    }
    wzkp->visible = false;
    addChild(ggb);
    ggb->setNotice(kIntro, std::nullopt, "确定", {}, [this] { closeIntro(); });
}

void BZMV::closeIntro() {
    ggb->detachActions();
    ggb->removeFromParent();
    wzkp->visible = true;
}

void BZMV::arrFun(int slot) {
    if (!m_taking) return;
    Value rec = slotRecord(slot);
    if (!rec.isRecord()) return;
    // Remembered for qdFun, which takes no slot of its own.
    sjNum = slot;
    GEIZIz(*nxuan, rec);
    nxuan->openOn(*this);
    nxuan->placeButtons(anngb, anngm);
}

void BZMV::qdFun() {
    Value rec = slotRecord(sjNum);
    if (!m_taking || wzwc > kPositions || !rec.isRecord()) return;
    // Kept because wzwc moves on below, while the card's texts need the position just filled.
    const int n = wzwc;
    ZHK& card = *A[static_cast<std::size_t>(sjNum - 1)];
    // Hiding the card keeps the same player from being picked twice. The texts set next are seen
    // once complete() shows it again: for position 3, "3号位" and his value for that position.
    card.visible = false;
    const AttributeInfo& ability = positionAttribute(n);
    card.zhtext->text = std::to_string(n) + "号位";
    card.gztext->text = std::string(ability.label) + std::to_string(card.*ability.member);
    card.nltext->text.clear();

    nxuan->close();
    wzwc = n + 1;
    // The handle first, so that the saved line-up holds this pick, the fifth included.
    index::zrArr.push(fieldsFromRecord(rec).namea);
    index::putAndSave("zrArr", index::zrArr);

    if (wzwc <= kPositions) {
        // The cards still to be picked switch to their ability at the next position.
        for (auto& c : A)
            if (c->visible) c->show(positionView(wzwc));
        wzkp->wz().text = std::string(kPositionLabels[static_cast<std::size_t>(wzwc - 1)]);
    } else {
        complete();
    }
}

// The cards stay in roster order here, each naming its position in its text; duqu instead puts the
// player of position p on card p.
void BZMV::complete() {
    for (int k = 1; k <= kPositions; ++k) {
        ZHK& card = *A[static_cast<std::size_t>(k - 1)];
        card.visible = slotRecord(k).isRecord();
        card.y = kUpperY;
    }
    wzkp->visible = false;
    m_taking = false;
    showButtons(true);
}

void BZMV::duqu() {
    m_setting = false;
    m_taking = false;
    showButtons(true);
    wzkp->visible = false;
    for (int p = 1; p <= kPositions; ++p) {
        ZHK& card = *A[static_cast<std::size_t>(p - 1)];
        card.y = kUpperY;
        card.visible = true;
        // The first player with the handle, and its own rank; no player leaves the card as drawn.
        const int slot = lineUpCard(card, p - 1, PositionViews::Position, LineUpRecords::First);
        // Ranks are stored by roster slot, so the badge needs the slot that was found, not the
        // position. A negative slot means nobody was found and must not reach the cast.
        if (slot >= 0) setBadge(card, static_cast<std::size_t>(slot));
    }
}

void BZMV::czFun() {
    // Has to come before creat(), which draws the cards for position wzwc; after a full line-up
    // that is still 6.
    wzwc = 1;
    wzkp->wz().text = std::string(kPositionLabels[0]);
    index::zrArr = Value::list();
    // Removed and saved at once, so that leaving before a new first pick reopens the screen in
    // setting mode.
    index::removeKey("zrArr");
    index::save();
    creat();
}

void BZMV::gbFun() {
    removeFromParent();
}

}  // namespace wexo
