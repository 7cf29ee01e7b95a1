// The career match screen `BISHAI`: the engine with the user's line-up in the bottom row, its
// set-up order, the verdict's career effects and the hand-back to the hub.
#pragma once

#include "screens/match/engine.h"

namespace wexo {

class BISHAI : public MatchScreen {
  public:
    // The career match plays the engine's defaults: our words, every kind, toggle and picks.
    static MatchVariant careerVariant() { return MatchVariant{}; }

    // Set-up: the opponent's records, the cards and positions, then the picks.
    BISHAI();

    void dsjlFun();
    // Hands the cards to the press conference (am1/am2 of DUIHUA: A1..A5, B1..B5).
    void xwfun();

  protected:
    void verdictEffects(const Verdict& v) override;
    void resultShown() override;
    void close() override;

  private:
    void startPicks();
};

}  // namespace wexo
