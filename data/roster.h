// The roster table: the built-in players by card number, the roster fill and the teams.
// Layer data/: the game's pure tables and look-ups (roster, heroes, special moves, player
// fields, ranks, team lists), no screens and no career state; it includes platform/ only.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "data/player_fields.h"

namespace wexo {

// A team's name in the rows (`zd`). Its name in the cup and group-stage lists is the list's
// own (teams::kCup, teams::kGroup, which `lsJBa`, `lsJBb` of `index` copy), by the team's place.
struct TeamName {
    std::string_view zd;
};

// Team k (1..24) is kTeams[k - 1]: cards 5k-4..5k, base slot 5(k-1) of the roster pool.
// The first nine play the cup (lsJBa order), the other fifteen the group stage (lsJBb order).
inline constexpr std::array<TeamName, 24> kTeams = {{
    {"DK"},  {"VG.P"}, {"HGT"},   {"TongFu"}, {"CDEC"}, {"OB"},          {"MVP"},      {"IMG"},
    {"EP"},  {"NV"},   {"EHOME"}, {"NEWBEE"}, {"Rave"}, {"Hellraisers"}, {"ALLIANCE"}, {"NiP"},
    {"LGD"}, {"TE"},   {"C9"},    {"ASUS"},   {"IG"},   {"EG"},          {"VG"},       {"TS"},
}};
inline constexpr int kQualifierTeamCount = 9;
inline constexpr std::string_view kNoTeam = "无";
inline constexpr std::string_view kRetired = "退役";

inline constexpr std::size_t kMaxBestHeroes = 11;

// One row: the 39 stored fields of a record in record order (pzz is computed, never stored).
struct RosterRow {
    int IDa;
    std::string_view namea;
    std::string_view zd;
    std::string_view gj;
    std::array<int, kAttributeCount> attrs;  // gank..yex
    double yux;
    std::array<const char*, kMaxBestHeroes> scyx;  // the names, then nullptr
    double zhf;
    int fssl;
    std::string_view dazhao;

    std::size_t heroCount() const;
    std::span<const char* const> heroes() const { return {scyx.data(), heroCount()}; }
};

// The row of a card number: 1..131 and 151..156; nullptr for every other number.
const RosterRow* rosterRow(int card);

// The roster fill (FUZHI): with a row, sets the 39 row fields (scyx a new list); in every
// case then sets pzz from the attributes. True when dh has a row.
bool fillFromRoster(PlayerFields& f, int dh);

// Base slot of a group-stage team by its lsJBb name ("NV" 45 .. "TS" 115); -1 for any other.
int baseSlotOfTeam(std::string_view lsJBbName);

}  // namespace wexo
