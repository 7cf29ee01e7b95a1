// The player strip.
#include "ui/strip.h"

#include <algorithm>
#include <vector>

#include "career/index.h"
#include "data/ranks.h"
#include "ui/card.h"
#include "ui/sheet.h"

namespace wexo {

// Keeps a row of five cards in step with the squad. The constructor builds and fills them, then a
// per-frame handler rewrites the tag texts, serves refill requests and sets the badges. The two
// request flags are shared by all strips, so each strip marks what it has served, and a flag falls
// only when every strip on the live list has done so. A tap fills the strip's one detail sheet and
// opens it over the cards.
int MYZR::bl = 0;
int MYZR::ndy = 0;

namespace {

constexpr int kSlots = 5;

// Every strip alive, in order of building; a strip enters when built and leaves when freed.
std::vector<MYZR*>& liveStrips() {
    static std::vector<MYZR*> strips;
    return strips;
}

// Slots count from 1 and the array from 0, so slot 5 reads index 4. Slot 0 or below gives a
// default Value instead of a wrapped index.
Value slotRecord(int slot) {
    return slot >= 1 ? index::heroArr.at(static_cast<std::size_t>(slot - 1)) : Value();
}

}  // namespace

std::size_t MYZR::liveCount() {
    return liveStrips().size();
}

MYZR::MYZR() : Clip("MYZR") {
    liveStrips().push_back(this);
    nxuan = std::make_shared<XUANS>();
    anngb = makeSheetCloseButton(*nxuan);
    // Its own click handler detaches the sheet, as delFun does.
    for (int k = 1; k <= kSlots; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        auto card = std::make_shared<ZHK>();
        card->name = "A" + std::to_string(k);
        card->x = kCardX[i];
        card->y = kCardY;
        card->gotoAndStop(2);
        auto tag = std::make_shared<GRZST>();
        tag->name = "a" + std::to_string(k) + "zt";
        card->addChild(tag);
        m_tagText[i] = &tag->wz();
        onClick(*card, "arrFun", [this, k] { arrFun(k); });
        addChild(card);
        A[i] = std::move(card);
        zt[i] = std::move(tag);
    }
    addn();
    setBadges();
    addEventListener(EventType::EnterFrame, "shpdFrameHandler", [this] { shpdFrameHandler(); });
}

// The list holds raw pointers that serve() dereferences, so a strip must leave it before its
// memory goes.
MYZR::~MYZR() {
    auto& strips = liveStrips();
    strips.erase(std::remove(strips.begin(), strips.end(), this), strips.end());
}

int MYZR::slotOf(const DisplayObject* card) const {
    for (int k = 1; k <= kSlots; ++k)
        if (A[static_cast<std::size_t>(k - 1)].get() == card) return k;
    return 0;
}

void MYZR::addn() {
    for (int k = 1; k <= kSlots; ++k) {
        ZHK& c = card(k);
        Value rec = slotRecord(k);
        // A squad short of five leaves the missing slots' cards out until a refill finds them.
        c.visible = rec.isRecord();
        if (c.visible) GEIZI(c, rec, CardView::SHUZI);
    }
}

void MYZR::setBadges() {
    // Read in place: this runs on every frame.
    static const Value none;
    const std::vector<Value>* ranks = index::herodjArr.items();
    for (int k = 1; k <= kSlots; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const Value& rank = ranks && i < ranks->size() ? (*ranks)[i] : none;
        // When badgeFrame gives no frame, the badge stays on the one it already shows.
        if (auto frame = badgeFrame(rank)) card(k).nml->gotoAndStop(*frame);
    }
}

void MYZR::shpdFrameHandler() {
    for (int k = 1; k <= kSlots; ++k)
        syncText(m_tagText[static_cast<std::size_t>(k - 1)]->text, index::dyzt[k]);
    serve(ndy, &MYZR::m_servedNdy);
    serve(bl, &MYZR::m_servedBl);
    setBadges();
}

// With two strips alive and a request of 1, the first refills and marks itself, but the request
// stays up. The second then refills, finds all marks set, lowers the request to 0 and clears the
// marks. Without its mark the first would refill on each frame it waits. If the unserved strip is
// freed instead, the next frame of the remaining one lowers the request.
void MYZR::serve(int& request, bool MYZR::*served) {
    if (request != 1) {
        this->*served = false;
        return;
    }
    if (!(this->*served)) {
        addn();
        this->*served = true;
    }
    auto& strips = liveStrips();
    if (std::all_of(strips.begin(), strips.end(), [served](MYZR* s) { return s->*served; })) {
        request = 0;
        for (MYZR* s : strips) s->*served = false;
    }
}

void MYZR::arrFun(int slot) {
    Value rec = slotRecord(slot);
    // Checked before the sheet is opened, so a tap on a slot without a record changes nothing.
    if (!rec.isRecord()) return;
    nxuan->x = 0;
    nxuan->y = 0;
    nxuan->openOn(*this);
    GEIZIz(*nxuan, rec);
    nxuan->placeButtons(anngb);
}

void MYZR::delFun() {
    nxuan->close();
}

}  // namespace wexo
