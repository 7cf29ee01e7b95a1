// The standings tables and their ranking.
#include "career/standings.h"

#include <algorithm>

#include "career/index.h"

namespace wexo {

namespace standings {

// Ranks teams by league points and writes the ranking into the tables' texts. On each frame a
// table's handler asks cupRows or groupRows for its rows and hands them to write; when there are
// none, the texts stay as they were. Points are read from index::zdjf at that moment, so a changed
// score needs no notification to show.
std::vector<StandingRow> rank(const Value& teams, int count) {
    std::vector<StandingRow> rows;
    // Names count from 0 and points from 1; 16 is the last index of zdjf, so a larger count is cut
    // there.
    for (int k = 1; k <= count && k <= 16; ++k) {
        Value name = teams.at(static_cast<std::size_t>(k - 1));
        rows.push_back(StandingRow{name.isString() ? name.str() : std::string(), index::zdjf[k]});
    }
    // Ascending and stable, read from the end: equal points keep the later entry higher.
    std::stable_sort(rows.begin(), rows.end(), [](const StandingRow& a, const StandingRow& b) {
        return a.points < b.points;
    });
    // With A listed before B and both on 3 points, the stable sort keeps A, B and the reversal
    // gives B, A. A stable descending sort would put A on top instead.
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

StandingsTable::StandingsTable(std::string_view symbol, int rows) : Clip(symbol), m_rows(rows) {}

std::string StandingsTable::name(int place) const {
    if (place < 1 || place > m_rows) return {};
    return text("paim" + std::to_string(place)).text;
}

void StandingsTable::write(const std::vector<StandingRow>& ranked) {
    // Stops at the shorter of ranking and table: ten cup rows in the sixteen-row `lspmz` leave
    // places 11 to 16 untouched.
    for (std::size_t i = 0; i < ranked.size() && static_cast<int>(i) < m_rows; ++i) {
        std::string k = std::to_string(i + 1);
        text("paim" + k).text = ranked[i].name;
        text("jifen" + k).text = formatNumber(ranked[i].points);
    }
}

lspm::lspm() : StandingsTable("lspm", 10) {
    addEventListener(EventType::EnterFrame, "onEnterFrameHandler",
                     [this] { onEnterFrameHandler(); });
}

void lspm::onEnterFrameHandler() {
    if (auto rows = standings::cupRows()) write(*rows);
}

lspmz::lspmz() : StandingsTable("lspmz", 16) {
    addEventListener(EventType::EnterFrame, "onEnterFrameHandler",
                     [this] { onEnterFrameHandler(); });
}

void lspmz::onEnterFrameHandler() {
    if (auto rows = standings::groupRows()) write(*rows);
}

}  // namespace wexo
