// The pairings board `BLDZ` before a cup or group match, and the results board `BLDZA`: the
// round just played with its winner marks, and the fans it brings.
#pragma once

#include <array>
#include <memory>

#include "ui/widgets.h"

namespace wexo {

// The pairings board shown over the match screen before a cup or group match.
class BLDZ : public Clip {
  public:
    BLDZ();
    // Fills the board for the current week and sets the press conference's opponent `dsmc`;
    // a week without a league round changes nothing.
    void creat();
};

class BLDZA : public Clip {
  public:
    // Adds the winner marks (five in the cup, eight otherwise) and the first-frame step.
    BLDZA();
    // Writes the names of the round just played (the week before `dqz`).
    void creat();

    std::array<ClipPtr, 9> who{};  // who[1]..who[8]; unused slots stay null
    int marks() const { return m_marks; }

    // Where a mark stands: beside the left or the right team of row k.
    static double markX(bool left);
    static double rowY(int k);

  private:
    void shpdFrameHandler();
    int m_marks = 0;
};

}  // namespace wexo
