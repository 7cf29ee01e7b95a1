// The standings tables of the hub (`lspm` for the cup, `lspmz` for the group stage) and the one
// ranking that they and the season engine share.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/value.h"

namespace wexo {

struct StandingRow {
    std::string name;
    double points = 0;
};

namespace standings {

// Ranks the first `count` names of `teams`, the k-th owning `zdjf`k of the career, by points,
// highest first. Ties have a fixed order: of two teams with equal points the one later in the
// list stands higher, so the user's team (last in both lists) is above every team it ties with.
std::vector<StandingRow> rank(const Value& teams, int count);

// What the cup table shows now (nothing while `Lsjb` is not 1).
std::optional<std::vector<StandingRow>> cupRows();
// What the group table shows now: the cup's ten in stage 0, the sixteen in stage 1, nothing
// (its texts stay) in any later stage.
std::optional<std::vector<StandingRow>> groupRows();

}  // namespace standings

// A table that rewrites `paim`k / `jifen`k from its rows on every frame, visible or not.
class StandingsTable : public Clip {
  public:
    std::string name(int place) const;  // `paim`place; empty when the table has no such row
    int rows() const { return m_rows; }

  protected:
    StandingsTable(std::string_view symbol, int rows);
    void write(const std::vector<StandingRow>& ranked);

  private:
    int m_rows;
};

class lspm : public StandingsTable {
  public:
    lspm();
    void onEnterFrameHandler();
};

class lspmz : public StandingsTable {
  public:
    lspmz();
    void onEnterFrameHandler();
};

}  // namespace wexo
