// The initial squad purchase `CRD` of a new career: a paged grid of the roster's cards, the
// player sheet with "购买", the budget checks, and the completion that saves the new squad.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "ui/card_grid.h"
#include "ui/widgets.h"

namespace wexo {

class XUANS;
class ZHK;

// The grid of the offered cards with its paging is the shared CardGrid.
class CRD : public Clip, public CardGrid {
  public:
    // Shows the opening popup and starts the per-frame work.
    CRD();
    ~CRD() override;

    static constexpr double kFunds = 25;    // transfer budget of a new team, 万
    static constexpr double kWageRoom = 5;  // monthly wage room, 万
    static constexpr int kSquadSize = 5;

    int lsNum = 0;            // the card number whose sheet is open
    std::vector<int> yjrArr;  // bought since the screen opened or was reset, in order
    int yjrInt = 0;
    std::shared_ptr<XUANS> nxuan;
    std::shared_ptr<ANN> anngm, anngb;  // the sheet's "购买" and "关闭"
    std::shared_ptr<GGB> ggb;
    std::shared_ptr<TextField> zhsx, gzsx, ygrdy;

    void qdFun();  // "确定" of the opening popup: the list and the grid
    void shpdFrameHandler();
    void xiaFun() { nextPage(); }        // "下一页"
    void shangFun() { previousPage(); }  // "上一页"
    void kaFun(ZHK& card);
    void gmFun();  // "购买"
    void czFun();  // "重置"

    // Five players are bought and the completion has not yet saved them; the naming screen
    // waits for it before it hands over.
    bool purchasePending() const { return yjrInt >= kSquadSize && !m_completed; }

  private:
    void notice(std::string text, bool withReset);
    void closeNotice();
    void complete();
    bool m_built = false;
    bool m_completed = false;
};

}  // namespace wexo
