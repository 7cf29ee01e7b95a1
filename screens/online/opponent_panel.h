// The opponent panel `DSZR`: the chosen opponent's five players as compact cards, each opening
// that player's sheet, and the five class-level sheets the online match plays against.
#pragma once

#include <array>
#include <memory>

#include "platform/display.h"

namespace wexo {

class ANN;
class XUANS;
class ZHK;

class DSZR : public Clip {
  public:
    // The opponent's five players, shared by every panel and read by the online match.
    static std::shared_ptr<XUANS> wlds1, wlds2, wlds3, wlds4, wlds5;
    // Sheet k (1..5), made on first use; never null.
    static XUANS& wlds(int k);
    // Every sheet back to the blank record of a fresh sheet, before it is filled from a
    // reply, so a number the roster does not know never shows an earlier player.
    static void resetSheets();
    static void classLoad();

    static constexpr std::array<double, 5> kCardX = {208, 384, 560, 736, 912};
    static constexpr double kCardY = 544;

    DSZR();

    std::array<std::shared_ptr<ZHK>, 5> A;  // A[k - 1] is card Ak
    std::shared_ptr<XUANS> nxuan;           // the sheet a card opens, on top of the lobby
    std::shared_ptr<ANN> anngb;             // its "关闭"

    // Lays the cards out in a row on their compact face, filled from wlds1..wlds5.
    void creat();
    void arrFun(int k);  // a press on card k

  private:
    static std::shared_ptr<XUANS>& slot(int k);
};

}  // namespace wexo
