// The player strip `MYZR`: the user's five players as compact cards with their ranks and form
// tags, each opening the player's sheet.
#pragma once

#include <array>
#include <memory>

#include "platform/display.h"
#include "ui/widgets.h"

namespace wexo {

class GRZST;
class XUANS;
class ZHK;

class MYZR : public Clip {
  public:
    // Refill requests, raised by the transfer market after a purchase. Every live strip serves
    // a raised request on its next frame; it returns to 0 once all of them have.
    static int bl;
    static int ndy;
    static void classLoad() {
        bl = 0;
        ndy = 0;
    }
    // Strips alive now, whether on screen or not.
    static std::size_t liveCount();

    static constexpr std::array<double, 5> kCardX = {50, 220, 390, 560, 730};
    static constexpr double kCardY = 500;

    // Builds the five cards from the squad at once and starts the per-frame step.
    MYZR();
    ~MYZR() override;

    std::array<std::shared_ptr<ZHK>, 5> A;     // A[k - 1] is card Ak, showing roster slot k
    std::array<std::shared_ptr<GRZST>, 5> zt;  // zt[k - 1] is tag akzt, lying on card Ak
    std::shared_ptr<XUANS> nxuan;              // the detail view
    std::shared_ptr<ANN> anngb;                // its "关闭", the same for the strip's life

    // The roster slot 1..5 that a card of this strip shows; 0 for anything else. Screens that
    // listen to the cards read the chosen slot here rather than from the card's place.
    int slotOf(const DisplayObject* card) const;
    ZHK& card(int slot) const { return *A.at(static_cast<std::size_t>(slot - 1)); }

    void addn();  // the five cards from the squad again
    void shpdFrameHandler();
    void arrFun(int slot);  // a tap on the card of roster slot 1..5
    void delFun();          // "关闭" of the detail view

  private:
    // One raised request: refill once, and lower it when every live strip has served it.
    void serve(int& request, bool MYZR::*served);
    void setBadges();
    bool m_servedBl = false;
    bool m_servedNdy = false;
    // Each tag's text, found once: the strip rewrites them on every frame of a season.
    std::array<TextField*, 5> m_tagText{};
};

}  // namespace wexo
