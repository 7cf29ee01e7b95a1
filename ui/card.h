// The compact card `ZHK` with its views, the record copies onto cards and sheets, and the
// card tag `GRZST`.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/value.h"
#include "ui/sheet.h"

namespace wexo {

// The card views; each writes the card's four lines. All but SHUZI first refill the card from
// the roster table by its card number.
enum class CardView {
    ONE1,
    TWO,
    THREE,
    FOUR,
    FIVE,  // line-up positions 1..5
    ONEn,
    TWOn,
    THREEn,
    FOURn,
    FIVEn,  // the duel's positions 1..5
    XLZ,    // training
    GEI,    // purchase and market grids
    SHUZI,  // the card's own values, no refill
};

// The position view of position 1..5 (ONE1..FIVE); ONE1 for any other.
CardView positionView(int position);
// The duel's view of position 1..5 (ONEn..FIVEn); ONEn for any other.
CardView duelView(int position);

class ZHK : public XUANS {
  public:
    ZHK();

    std::shared_ptr<TextField> xmtext;  // line 1, the name
    std::shared_ptr<TextField> zhtext;  // line 2
    std::shared_ptr<TextField> gztext;  // line 3
    std::shared_ptr<TextField> nltext;  // line 4
    std::shared_ptr<Clip> nml;  // rank badge, frames 1..5: 青铜 白银 黄金 白金 钻石
    std::shared_ptr<Clip> tx;   // avatar, 13 frames
    double ramzb = 0;           // the avatar frame drawn for this card, 1..13
    std::string grzs;           // the personal role of a match; empty until given

    // One view of the table.
    void show(CardView view);
    // The view of position 1..5 with the numbers of `record` (onea..fivea): refills the card
    // like the others, so its fields hold the table's values.
    void showRecord(int position, const Value& record);

    void ONE1() { show(CardView::ONE1); }
    void TWO() { show(CardView::TWO); }
    void THREE() { show(CardView::THREE); }
    void FOUR() { show(CardView::FOUR); }
    void FIVE() { show(CardView::FIVE); }
    void ONEn() { show(CardView::ONEn); }
    void TWOn() { show(CardView::TWOn); }
    void THREEn() { show(CardView::THREEn); }
    void FOURn() { show(CardView::FOURn); }
    void FIVEn() { show(CardView::FIVEn); }
    void XLZ() { show(CardView::XLZ); }
    void GEI() { show(CardView::GEI); }
    void SHUZI() { show(CardView::SHUZI); }
    void onea(const Value& record) { showRecord(1, record); }
    void twoa(const Value& record) { showRecord(2, record); }
    void threea(const Value& record) { showRecord(3, record); }
    void foura(const Value& record) { showRecord(4, record); }
    void fivea(const Value& record) { showRecord(5, record); }

    // The click dimming: running from a click until 0.5 s later.
    bool dimming() const { return m_dimming; }

  private:
    void djFun();
    void huifu();
    void listen();
    void writeLines(CardView view, const PlayerFields& figures);
    ColorMatrix m_dim;
    bool m_dimming = false;
};

// ---- the record copies, the same for every screen

// Onto a card: dh from the record's IDa, the 40 fields (the same scyx list), then `view`.
void GEIZI(ZHK& card, const Value& record, CardView view);

// Onto a sheet: dh and the 40 fields, then xianshi (or, for training, sjxsFun).
enum class SheetShow { Xianshi, SjxsFun };
void GEIZIz(XUANS& sheet, const Value& record, SheetShow show = SheetShow::Xianshi);

// Onto a card for the line-up position 0..4: the view of that position first, then the
// record's 40 fields, so the card holds the record's own values whatever the view refilled.
// Any other position shows no view. `handle` is not used.
enum class PositionViews { Position, Record };  // ONE1..FIVE, or onea..fivea with the record
void GEITT(ZHK& card, const Value& record, std::string_view handle, int position,
           PositionViews views = PositionViews::Position);

// The card tag: one text `wz`, laid on a card at its origin; a touch on it is the card's.
class GRZST : public Clip {
  public:
    GRZST();
    TextField& wz() const { return text("wz"); }
};

}  // namespace wexo
