// The standings tables and their ranking.
#include "hub/standings.h"

#include <algorithm>

#include "career/index.h"

namespace wexo {

namespace standings {

// Ranks teams by the points in index::zdjf and keeps two on-screen tables showing the result. On a
// frame event a table's handler passes its stage and a ranking function to rowsFor, which ranks
// afresh when the stage or the points differ from the last call. The rows go on to write, which
// sets the text fields; when there are no rows, write is skipped and the texts stay.
std::vector<StandingRow> rank(const Value& teams, int count) {
    std::vector<StandingRow> rows;
    for (int k = 1; k <= count && k <= 16; ++k) {
        Value name = teams.at(static_cast<std::size_t>(k - 1));
        // Points are indexed from 1 and names from 0. A name that is not a string becomes empty,
        // while its row keeps its points.
        rows.push_back(StandingRow{name.isString() ? name.str() : std::string(), index::zdjf[k]});
    }
    // Ascending and stable, read from the end: equal points keep the later entry higher.
    std::stable_sort(rows.begin(), rows.end(), [](const StandingRow& a, const StandingRow& b) {
        return a.points < b.points;
    });
    // Points A 3, B 5, C 3 sort to A, C, B and reverse to B, C, A.
    std::reverse(rows.begin(), rows.end());
    return rows;
}

std::optional<std::vector<StandingRow>> cupRows() {
    if (index::Lsjb != 1) return std::nullopt;
    return rank(index::lsJBa, 10);
}

std::optional<std::vector<StandingRow>> groupRows() {
    if (index::sj == 0) return rank(index::lsJBa, 10);
    if (index::sj == 1) return rank(index::lsJBb, 16);
    return std::nullopt;
}

}  // namespace standings

StandingsTable::StandingsTable(std::string_view symbol, int rows) : Clip(symbol), m_rows(rows) {
    for (int k = 1; k <= rows; ++k) {
        m_paim.push_back(child<TextField>("paim" + std::to_string(k)));
        m_jifen.push_back(child<TextField>("jifen" + std::to_string(k)));
    }
}

const double (&StandingsTable::index_zdjf())[17] {
    return index::zdjf;
}

std::string StandingsTable::name(int place) const {
    if (place < 1 || place > m_rows) return {};
    return text("paim" + std::to_string(place)).text;
}

void StandingsTable::write(const std::vector<StandingRow>& ranked) {
    // The rows of the ranking last written need no comparing: that happens on every frame.
    const bool ofRanking = m_ranked && *m_ranked && &ranked == &**m_ranked;
    const bool same = (ofRanking && m_writtenRanking == m_rankings) ||
                      (ranked.size() == m_written.size() &&
                       std::equal(ranked.begin(), ranked.end(), m_written.begin(),
                                  [](const StandingRow& a, const StandingRow& b) {
                                      return a.name == b.name && a.points == b.points;
                                  }));
    // Zero matches no ranking, as rowsFor has raised m_rankings to at least 1 by the time m_ranked
    // holds anything.
    m_writtenRanking = ofRanking ? m_rankings : 0;
    if (!same) {
        m_written = ranked;
        m_points.clear();
        for (const auto& r : ranked) m_points.push_back(formatNumber(r.points));
    }
    // Every frame writes the texts back, also over a change made from outside.
    const std::size_t n = std::min(ranked.size(), static_cast<std::size_t>(m_rows));
    // A ten-row ranking in the sixteen-row table leaves rows 11 to 16 as they were.
    for (std::size_t i = 0; i < n; ++i) {
        syncText(m_paim[i]->text, ranked[i].name);
        syncText(m_jifen[i]->text, m_points[i]);
    }
}

lspm::lspm() : StandingsTable("lspm", 10) {
    addEventListener(EventType::EnterFrame, "onEnterFrameHandler",
                     [this] { onEnterFrameHandler(); });
}

void lspm::onEnterFrameHandler() {
    // The reference leads into m_ranked, which lets write recognise the ranking by its address
    // instead of comparing rows.
    if (const auto& rows = rowsFor(index::Lsjb, standings::cupRows)) write(*rows);
}

lspmz::lspmz() : StandingsTable("lspmz", 16) {
    addEventListener(EventType::EnterFrame, "onEnterFrameHandler",
                     [this] { onEnterFrameHandler(); });
}

void lspmz::onEnterFrameHandler() {
    if (const auto& rows = rowsFor(index::sj, standings::groupRows)) write(*rows);
}

}  // namespace wexo
