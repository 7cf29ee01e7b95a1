// The betting table `DZT`: fifteen teams drawn into a qualifier bracket, the first pairing
// announced with its odds, a stake, then the pairing played as a watched match on top.
#pragma once

#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/value.h"
#include "ui/widgets.h"

namespace wexo {

class DZT : public Clip {
  public:
    // The pairing handed to the watched match (empty until the first stake).
    static std::string bszdA, bszdB;
    static void classLoad();

    static constexpr const char* kRules =
        "游戏规则：每一轮选择你的压注对象，把你的资金压注于一支队伍上，猜中根据赔率增加资金，"
        "一次只能压一千元。";
    static constexpr double kPairingDelay = 2;
    // The later-round slots are greyed: they are never filled.
    static constexpr double kGreySaturation = 0.1, kGreyBrightness = -50;

    DZT();
    ~DZT() override;

    // Fifteen rows {zd: team, pl: odds weight}; the odds shown for a team are the other's pl/10.
    Value my_Array;

    std::shared_ptr<Clip> clo;   // a `fhan`
    std::shared_ptr<Clip> winz;  // a1..a10, bzgj, d1l1..d5l1
    std::shared_ptr<GGB> ggb;    // the rules
    std::shared_ptr<GGB> cggb;   // the pairing, never removed
    std::shared_ptr<XZJL> caiggb;

    // The pairing popup's message for two rows.
    static std::string pairingText(const Value& a, const Value& b);
    static Value teamRows();

    void cloFun();
    void ggbFun();
    void kaishi();
    void dyl();
    void yzaFun();
    void yzbFun();
    void dz1Fun();
    void dz2Fun();
    void dz3Fun();
    void nextFun();

  private:
    void showStakes();
    void stake();
    void keepCloseOnTop();
};

}  // namespace wexo
