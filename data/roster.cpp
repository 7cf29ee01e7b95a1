// The roster table: direct look-up by card number, the derived substitute rows, the fill.
#include "data/roster.h"

#include "data/roster_data.h"
#include "data/teams.h"

namespace wexo {

namespace {

constexpr int kLastCard = 156;
constexpr int kLastStoredRun = 131;  // cards 1..131 come first in the stored rows
constexpr int kCard153 = 153;

struct Substitute {
    int card;
    int source;
};
// The substitutes repeat their retired rows; 156 also takes a handle of its own.
constexpr std::array<Substitute, 5> kSubstitutes = {
    {{151, 126}, {152, 127}, {154, 129}, {155, 130}, {156, 130}}};

class RosterTable {
  public:
    RosterTable() {
        const auto& stored = rosterdata::kStoredRows;
        // Card n is at index n - 1 of the stored rows, so card 131 is at index 130.
        for (int card = 1; card <= kLastStoredRun; ++card)
            m_byCard[static_cast<std::size_t>(card)] = &stored[static_cast<std::size_t>(card - 1)];
        // Index 131, the last of the 132 stored rows, is card 153.
        m_byCard[kCard153] = &stored[kLastStoredRun];
        for (std::size_t i = 0; i < kSubstitutes.size(); ++i) {
            // The source must already be in m_byCard. Sources 126 to 130 are, because the stored
            // run was indexed first. The row is copied, so the changes below leave the retired
            // player's row alone.
            RosterRow row = *m_byCard[static_cast<std::size_t>(kSubstitutes[i].source)];
            row.IDa = kSubstitutes[i].card;
            if (row.IDa == kLastCard) row.namea = rosterdata::kHandle156;
            m_derived[i] = row;
            m_byCard[static_cast<std::size_t>(row.IDa)] = &m_derived[i];
        }
    }
    // m_byCard points into this object's own m_derived, so a copied table would keep pointers into
    // the original.
    RosterTable(const RosterTable&) = delete;
    RosterTable& operator=(const RosterTable&) = delete;

    const RosterRow* row(int card) const {
        if (card < 0 || card > kLastCard) return nullptr;
        // Numbers in range without a row, 0 and 132 to 150, give the nullptr their slots were
        // initialised with.
        return m_byCard[static_cast<std::size_t>(card)];
    }

  private:
    std::array<RosterRow, kSubstitutes.size()> m_derived{};
    std::array<const RosterRow*, kLastCard + 1> m_byCard{};
};

const RosterTable& table() {
    // Built on the first look-up and kept until program exit, so row pointers stay valid for
    // callers to hold.
    static const RosterTable t;
    return t;
}

}  // namespace

// A row with all 11 names has no nullptr to end it, so the size is checked before the element is
// read.
std::size_t RosterRow::heroCount() const {
    std::size_t n = 0;
    while (n < scyx.size() && scyx[n] != nullptr) ++n;
    return n;
}

const RosterRow* rosterRow(int card) {
    return table().row(card);
}

bool fillFromRoster(PlayerFields& f, int dh) {
    const RosterRow* r = rosterRow(dh);
    if (r) {
        f.IDa = r->IDa;
        f.namea = r->namea;
        f.zd = r->zd;
        f.gj = r->gj;
        for (std::size_t i = 0; i < kAttributes.size(); ++i) f.*kAttributes[i].member = r->attrs[i];
        f.yux = r->yux;
        // A new list is filled rather than the old one edited, because other records may hold the
        // same scyx handle.
        Value heroes = Value::list();
        for (const char* name : r->heroes()) heroes.push(name);
        f.scyx = heroes;
        f.zhf = r->zhf;
        f.fssl = r->fssl;
        f.dazhao = r->dazhao;
    }
    // For a number without a row, such as 140, the other fields stay as they were and only the
    // rating is brought in line with the attributes.
    f.pzz = computePzz(f);
    return r != nullptr;
}

int baseSlotOfTeam(std::string_view lsJBbName) {
    // The group stage's teams follow the cup's nine; the list's last entry is the user's team.
    const std::size_t groupTeams = kTeams.size() - kQualifierTeamCount;
    // Index 0 gives 5 * 9 = 45 and index 14 gives 5 * 23 = 115. The user's team lies past the
    // loop's end and so gets -1.
    for (std::size_t i = 0; i < groupTeams; ++i) {
        if (teams::kGroup[i] == lsJBbName) return 5 * static_cast<int>(kQualifierTeamCount + i);
    }
    return -1;
}

}  // namespace wexo
