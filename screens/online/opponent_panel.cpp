// The opponent panel and the opponent's sheets.
#include "screens/online/opponent_panel.h"

#include "data/player_fields.h"
#include "ui/card.h"
#include "ui/sheet.h"
#include "ui/widgets.h"

namespace wexo {

std::shared_ptr<XUANS> DSZR::wlds1, DSZR::wlds2, DSZR::wlds3, DSZR::wlds4, DSZR::wlds5;

std::shared_ptr<XUANS>& DSZR::slot(int k) {
    switch (k) {
        case 1:
            return wlds1;
        case 2:
            return wlds2;
        case 3:
            return wlds3;
        case 4:
            return wlds4;
        default:
            return wlds5;
    }
}

XUANS& DSZR::wlds(int k) {
    auto& s = slot(k);
    if (!s) s = std::make_shared<XUANS>();
    return *s;
}

void DSZR::resetSheets() {
    for (int k = 1; k <= 5; ++k) {
        XUANS& s = wlds(k);
        static_cast<PlayerFields&>(s) = PlayerFields{};
        s.dh = 23;  // as on a fresh sheet
    }
}

void DSZR::classLoad() {
    for (int k = 1; k <= 5; ++k) slot(k).reset();
}

DSZR::DSZR() : Clip("DSZR") {
    nxuan = std::make_shared<XUANS>();
    anngb = makeSheetCloseButton(*nxuan);
    for (int k = 1; k <= 5; ++k) {
        auto card = std::make_shared<ZHK>();
        card->name = "A" + std::to_string(k);
        onClick(*card, "arrFun", [this, k] { arrFun(k); });
        A[static_cast<std::size_t>(k - 1)] = std::move(card);
    }
}

void DSZR::creat() {
    for (int k = 1; k <= 5; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        ZHK& card = *A[i];
        card.x = kCardX[i];
        card.y = kCardY;
        card.gotoAndStop(2);
        addChild(A[i]);
        GEIZI(card, toRecord(wlds(k)), CardView::SHUZI);
        // The rank badge is the user's own squad's; an opponent's players show none.
        card.nml->visible = false;
    }
}

void DSZR::arrFun(int k) {
    nxuan->x = 0;
    nxuan->y = 0;
    // On top of the whole lobby: the "开始PK" buttons lie above the panels.
    nxuan->openOn(parent() ? *parent() : *this);
    GEIZIz(*nxuan, toRecord(wlds(k)));
    nxuan->placeButtons(anngb);
}

}  // namespace wexo
