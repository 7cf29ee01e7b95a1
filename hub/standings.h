// The standings tables of the hub (`lspm` for the cup, `lspmz` for the group stage) and the one
// ranking that they and the season engine share.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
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
    // The rows of the frame: ranked again only when the stage or the points changed, since
    // the tables rewrite themselves on every frame of a whole season.
    template <class RankFn>
    const std::optional<std::vector<StandingRow>>& rowsFor(int stage, RankFn rankNow) {
        RankInput in{stage, {}};
        std::copy(std::begin(index_zdjf()), std::end(index_zdjf()), in.points.begin());
        if (!m_ranked || !(in == m_input)) {
            m_input = in;
            m_ranked = rankNow();
            ++m_rankings;
        }
        return *m_ranked;
    }

  private:
    struct RankInput {
        int stage = -1;
        std::array<double, 17> points{};
        bool operator==(const RankInput&) const = default;
    };
    static const double (&index_zdjf())[17];
    int m_rows;
    RankInput m_input;
    std::optional<std::optional<std::vector<StandingRow>>> m_ranked;
    std::vector<std::shared_ptr<TextField>> m_paim, m_jifen;
    std::uint64_t m_rankings = 0;        // how often the rows were ranked
    std::uint64_t m_writtenRanking = 0;  // the ranking m_written is a copy of (0: none)
    std::vector<StandingRow> m_written;  // what the texts were last written from
    std::vector<std::string> m_points;   // its points, formatted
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
