// The season calendar `CKSC` with its week cells `RIQI` and week panel `RIZHI`, and the hub's
// calendar widget.
#pragma once

#include <memory>
#include <vector>

#include "ui/widgets.h"

namespace wexo {

// The hub's calendar widget (the art's class 日历主游戏用_23): the day type `a1`, the week `a2`
// and the icon `xx` (frame 1 training, 2 match), none of them taking touches.
class RILI : public Clip {
  public:
    RILI();
    TextField& a1() const { return text("a1"); }
    TextField& a2() const { return text("a2"); }
    Clip& xx() const { return *child<Clip>("xx"); }
};

// One week of the calendar grid; a tap anywhere on it reaches the cell.
class RIQI : public Clip {
  public:
    RIQI();
    int Num = 0;
    TextField& a1() const { return text("a1"); }
    TextField& a2() const { return text("a2"); }
    Clip& xx() const { return *child<Clip>("xx"); }
};

// The panel that says what a week holds; a tap anywhere on it reaches the panel.
class RIZHI : public Clip {
  public:
    RIZHI();
    TextField& a1() const { return text("a1"); }
    TextField& a2() const { return text("a2"); }
    Clip& xx() const { return *child<Clip>("xx"); }
};

class CKSC : public Clip {
  public:
    CKSC();

    std::shared_ptr<ANN> gb;
    int Xint = 9;
    int Yint = 6;
    int num = 0;
    std::vector<std::vector<std::shared_ptr<RIQI>>> Arr;  // Arr[row][column]
    std::shared_ptr<RIZHI> rizhi;

    void creat();
    void arrFun(const RIQI& cell);
    void rizhiFun();
    void gbfun();

    // The grid's kind of week n for group place `place` (it reads neither the week nor `tijs`).
    static bool matchWeek(int n, int place);

    // Layout of the grid and the panel's resting place.
    static constexpr double kGridX = 32, kGridY = 92, kCellPitchX = 136, kCellPitchY = 96;
    static constexpr double kPanelX = 736, kPanelY = 92;
};

}  // namespace wexo
