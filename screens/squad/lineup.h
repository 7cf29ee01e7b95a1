// The line-up `BZMV`: the user's five players put on positions 1 to 5 in turn, or the saved
// line-up shown by position; and the position label `WZKP`.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/display.h"
#include "ui/card_row.h"
#include "ui/widgets.h"

namespace wexo {

class XUANS;
class ZHK;

// The position label: one text `wz`, the position being filled on three lines.
class WZKP : public Clip {
  public:
    WZKP();
    TextField& wz() const { return text("wz"); }
};

class BZMV : public Clip {
  public:
    // Setting mode while the store holds no key "zrArr", showing mode otherwise.
    BZMV();
    ~BZMV() override;

    static constexpr std::array<std::string_view, 5> kPositionLabels = {
        "一\n号\n位", "二\n号\n位", "三\n号\n位", "四\n号\n位", "五\n号\n位"};
    // Card k stands at kCardX[k - 1]; the lower row while setting, the upper row after.
    static constexpr std::array<double, 5> kCardX = kPositionCardX;
    static constexpr double kLowerY = 420, kUpperY = 104;

    std::array<std::shared_ptr<ZHK>, 5> A;  // A[k - 1] is card Ak, showing roster slot k
    int wzwc = 1;                           // the position being filled; 6 once all five are
    int sjNum = 0;                          // the roster slot whose sheet is open
    std::shared_ptr<XUANS> nxuan;
    std::shared_ptr<ANN> anngm, anngb;  // the sheet's "确定位置" and "关闭"
    std::shared_ptr<GGB> ggb;
    std::shared_ptr<WZKP> wzkp;
    std::shared_ptr<ANN> nan, nana;  // "重新设置", "关闭"

    bool settingMode() const { return m_setting; }
    // The cards take taps (setting mode, before the fifth pick).
    bool takingTaps() const { return m_taking; }

    void creat();           // setting mode from its first step
    void duqu();            // showing mode
    void arrFun(int slot);  // a tap on the card of roster slot 1..5
    void qdFun();           // "确定位置"
    void czFun();           // "重新设置"
    void gbFun();           // "关闭"

  private:
    void closeIntro();
    void complete();
    void showButtons(bool shown);
    bool m_setting = true;
    bool m_taking = false;
};

}  // namespace wexo
