// The transfer market `ZHUI`: rank-up cards for the user's players, or the sale of one player
// and the purchase of one from the roster, saved together.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display.h"
#include "ui/card_grid.h"
#include "ui/widgets.h"

namespace wexo {

class GRZST;
class XUANS;
class ZHK;

class ZHUI : public Clip, public CardGrid {
  public:
    // Read by the rank-up card: the slot 0..4 of the player whose sheet was last opened in
    // rank-up mode, and his rank when the card was bought.
    static int huan;
    static std::string huanStr;
    static void classLoad() {
        huan = 0;
        huanStr.clear();
    }

    // The roster pool entry that remembers the card number of the player sold last.
    static constexpr std::size_t kParkingEntry = 300;
    static constexpr int kFirstCard = 1, kLastCard = 130;
    static constexpr double kOwnY = 200;  // the row of the user's five cards

    // Wires the close button and shows the introduction.
    ZHUI();
    ~ZHUI() override;

    std::shared_ptr<Clip> clo;  // the close button, a `fhan`
    std::shared_ptr<TextField> zhsx, gzsx;
    std::shared_ptr<GGB> ggb;
    std::array<std::shared_ptr<ZHK>, 5> A;     // A[k - 1] is card Ak, roster slot k
    std::array<std::shared_ptr<GRZST>, 5> zt;  // zt[k - 1] is tag akzt, on card Ak
    std::shared_ptr<XUANS> nxuan;
    std::shared_ptr<ANN> anngm, anngb;  // the sheet's action and "关闭"
    int sjNum = 0;                      // the own player's slot 1..5 whose sheet was last opened

    // 0 during the introduction, then 1 (rank-up) or 2 (sell, then buy).
    int mode() const { return m_mode; }
    bool soldOne() const { return m_sold; }
    bool boughtOne() const { return m_bought; }

    void begin();
    void creat(int mode);
    void shpdFrameHandler();
    // Rank-up mode.
    void arrFun(int slot);
    void upFun();
    // Sell-then-buy mode.
    void arrFuna(int slot);
    void gmFun();            // "卖出"
    void maiFun();           // the sale, on "确定"
    void dellFun(int slot);  // the sold player's slot 0..4
    void creatt();
    void annFun() { nextPage(); }       // "下一页"
    void annaFun() { previousPage(); }  // "上一页"
    void arrFunb(ZHK& card);
    void newrFun();  // "购买"
    void sjFun();
    void Baochun();
    void overFun();

    void gbFun();   // removes the popup
    void delFun();  // removes the sheet
    void closFun();

  private:
    void notice(std::string text, std::optional<std::string> a1Label, std::string a2Label,
                std::function<void()> onA1, std::function<void()> onA2);
    void setAction(std::string label, void (ZHUI::*action)());
    void openSheet();
    int m_mode = 0;
    bool m_answered = false;  // the sheet's "卖出" or "购买" has answered since it opened
    bool m_sold = false;
    bool m_bought = false;
    bool m_leaving = false;
};

}  // namespace wexo
