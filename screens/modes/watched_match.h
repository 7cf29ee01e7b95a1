// The watched match `DCZJ`: the betting table's pairing played on the match engine, both rows
// professionals (the top row the first team, the bottom row the second), no decisions, and
// only the funds written.
#pragma once

#include <string_view>

#include "screens/match/engine.h"

namespace wexo {

class DCZJ : public MatchScreen {
  public:
    static MatchVariant watchedVariant();
    // A pairing team's block in the roster pool: the playoff table's row, HGT its own five
    // slots; -1 for a name of neither.
    static int teamBase(std::string_view team);

    DCZJ();

    Ratings dswza;  // the bottom row's position ratings (the top row's are the engine's dswz)
    std::shared_ptr<TextField> mcB, mcA;  // the team names over the rows

    void dsjlFun();
    void creat();

  protected:
    Value cardRecord(bool top, int k) override;
    void startAnalysis() override;
    void verdictEffects(const Verdict& v) override;
    void resultShown() override;
};

}  // namespace wexo
