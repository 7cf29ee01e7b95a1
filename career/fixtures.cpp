// The fixture table.
#include "career/fixtures.h"

#include <stdexcept>
#include <string>

#include "career/index.h"
#include "career/season.h"

namespace wexo {

namespace {

// Turns a season table written in team names into rounds of list indices, and picks the round that
// belongs to a given week. The first call of allRounds runs buildRounds, which looks up each name
// through teamIndex in the cup or group list held by index; later calls reuse the result.
// roundOfWeek searches those rounds by match week, while pointsRound and resultsRound first
// translate the current week dqz into a match week. The two differ in the cup, where a round spans
// two weeks.
constexpr const char* kUser = season::kUserTeam;

// The cup flag decides which team list the names are looked up in, so a name has to be in the list
// of its own stage. Left and right keep their sides when they become a Pairing.
struct NamedRound {
    int week;
    bool cup;
    std::vector<std::pair<const char*, const char*>> pairings;
};

// The table as the season is drawn up, by team names. Weeks 26, 27 and 31 each pair one team
// twice (C9, IG, EHOME) and leave one out (TE, TE, NiP): kept on purpose, as the season has
// always been played so and the standings of every save count those rounds' points.
// clang-format off
const std::vector<NamedRound>& namedRounds() {
    // A week may appear only once, because roundOfWeek returns the first match. The user's pairing
    // has to stay first in its row, as Round promises.
    static const std::vector<NamedRound> rounds = {
        {2, true, {{kUser, "DK"}, {"VG.P", "EP"}, {"HGT", "IMG"}, {"TONGFU", "MVP"}, {"CDEC", "OB"}}},
        {4, true, {{kUser, "VG.P"}, {"DK", "TONGFU"}, {"HGT", "MVP"}, {"CDEC", "IMG"}, {"EP", "OB"}}},
        {6, true, {{kUser, "HGT"}, {"DK", "IMG"}, {"VG.P", "OB"}, {"TONGFU", "EP"}, {"CDEC", "MVP"}}},
        {8, true, {{kUser, "TONGFU"}, {"DK", "MVP"}, {"VG.P", "IMG"}, {"HGT", "OB"}, {"CDEC", "EP"}}},
        {10, true, {{kUser, "CDEC"}, {"VG.P", "DK"}, {"HGT", "EP"}, {"TONGFU", "IMG"}, {"MVP", "OB"}}},
        {12, true, {{kUser, "OB"}, {"DK", "HGT"}, {"VG.P", "MVP"}, {"CDEC", "TONGFU"}, {"IMG", "EP"}}},
        {14, true, {{kUser, "MVP"}, {"DK", "EP"}, {"VG.P", "CDEC"}, {"HGT", "TONGFU"}, {"OB", "IMG"}}},
        {16, true, {{kUser, "IMG"}, {"DK", "CDEC"}, {"VG.P", "HGT"}, {"TONGFU", "OB"}, {"MVP", "EP"}}},
        {18, true, {{kUser, "EP"}, {"DK", "OB"}, {"VG.P", "TONGFU"}, {"HGT", "CDEC"}, {"MVP", "IMG"}}},
        {22, false, {{kUser, "TS"}, {"NV", "EHOME"}, {"RAVE", "NEWBEE"}, {"ALLIANCE", "HELLRAISERS"},
                     {"LGD", "NiP"}, {"C9", "TE"}, {"IG", "ASUS"}, {"VG", "EG"}}},
        {23, false, {{kUser, "VG"}, {"NV", "NEWBEE"}, {"RAVE", "EHOME"}, {"NiP", "HELLRAISERS"},
                     {"LGD", "ALLIANCE"}, {"ASUS", "TE"}, {"IG", "C9"}, {"TS", "EG"}}},
        {24, false, {{kUser, "EG"}, {"RAVE", "NV"}, {"NEWBEE", "EHOME"}, {"LGD", "HELLRAISERS"},
                     {"NiP", "ALLIANCE"}, {"IG", "TE"}, {"ASUS", "C9"}, {"TS", "VG"}}},
        {25, false, {{kUser, "IG"}, {"HELLRAISERS", "NV"}, {"ALLIANCE", "EHOME"}, {"NiP", "NEWBEE"},
                     {"LGD", "RAVE"}, {"EG", "TE"}, {"VG", "C9"}, {"TS", "ASUS"}}},
        {26, false, {{kUser, "ASUS"}, {"ALLIANCE", "NV"}, {"HELLRAISERS", "EHOME"}, {"LGD", "NEWBEE"},
                     {"NiP", "RAVE"}, {"VG", "C9"}, {"EG", "C9"}, {"TS", "IG"}}},
        {27, false, {{kUser, "C9"}, {"NiP", "NV"}, {"LGD", "EHOME"}, {"HELLRAISERS", "NEWBEE"},
                     {"ALLIANCE", "RAVE"}, {"TS", "IG"}, {"EG", "ASUS"}, {"IG", "VG"}}},
        {28, false, {{kUser, "TE"}, {"LGD", "NV"}, {"NiP", "EHOME"}, {"ALLIANCE", "NEWBEE"},
                     {"HELLRAISERS", "RAVE"}, {"TS", "C9"}, {"VG", "ASUS"}, {"EG", "IG"}}},
        {29, false, {{kUser, "LGD"}, {"TE", "NV"}, {"C9", "EHOME"}, {"ASUS", "NEWBEE"},
                     {"IG", "RAVE"}, {"EG", "HELLRAISERS"}, {"VG", "ALLIANCE"}, {"TS", "NiP"}}},
        {30, false, {{kUser, "NiP"}, {"C9", "NV"}, {"TE", "EHOME"}, {"IG", "NEWBEE"},
                     {"ASUS", "RAVE"}, {"VG", "HELLRAISERS"}, {"EG", "ALLIANCE"}, {"TS", "LGD"}}},
        {31, false, {{kUser, "ALLIANCE"}, {"ASUS", "NV"}, {"IG", "EHOME"}, {"TE", "NEWBEE"},
                     {"C9", "RAVE"}, {"TS", "HELLRAISERS"}, {"EG", "EHOME"}, {"VG", "LGD"}}},
        {32, false, {{kUser, "HELLRAISERS"}, {"IG", "NV"}, {"ASUS", "EHOME"}, {"C9", "NEWBEE"},
                     {"TE", "RAVE"}, {"TS", "ALLIANCE"}, {"VG", "NiP"}, {"EG", "LGD"}}},
        {33, false, {{kUser, "EHOME"}, {"TS", "NV"}, {"EG", "NEWBEE"}, {"VG", "RAVE"},
                     {"ASUS", "HELLRAISERS"}, {"IG", "ALLIANCE"}, {"TE", "NiP"}, {"C9", "LGD"}}},
        {34, false, {{kUser, "NV"}, {"TS", "EHOME"}, {"VG", "NEWBEE"}, {"EG", "RAVE"},
                     {"IG", "HELLRAISERS"}, {"ASUS", "ALLIANCE"}, {"C9", "NiP"}, {"TE", "LGD"}}},
        {35, false, {{kUser, "RAVE"}, {"EG", "EHOME"}, {"VG", "NV"}, {"TS", "NEWBEE"},
                     {"TE", "HELLRAISERS"}, {"C9", "ALLIANCE"}, {"ASUS", "NiP"}, {"IG", "LGD"}}},
        {36, false, {{kUser, "NEWBEE"}, {"VG", "NV"}, {"EG", "EHOME"}, {"TS", "RAVE"},
                     {"C9", "HELLRAISERS"}, {"TE", "ALLIANCE"}, {"IG", "NiP"}, {"ASUS", "LGD"}}},
    };
    return rounds;
}
// clang-format on

int teamIndex(const Value& teams, const char* name) {
    int i = teams.indexOf(Value(name));
    // A misspelt name stops the build with an exception instead of leaving a negative index in a
    // Pairing, where it would fail later and far from its cause.
    if (i < 0) throw std::logic_error(std::string("fixture team not in its list: ") + name);
    return i;
}

std::vector<Round> buildRounds() {
    std::vector<Round> out;
    for (const auto& nr : namedRounds()) {
        Round r;
        r.week = nr.week;
        r.cup = nr.cup;
        // Reads r.cup, so the flag must be set before this line; with the default false, cup names
        // would be looked up in the group list.
        const Value& teams = r.teams();
        for (const auto& [l, rt] : nr.pairings)
            r.pairings.push_back(Pairing{teamIndex(teams, l), teamIndex(teams, rt)});
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace

const Value& Round::teams() const {
    return cup ? index::lsJBa : index::lsJBb;
}

namespace fixtures {

std::span<const Round> allRounds() {
    // Built on first use and not at program start, because it reads lists that are static objects
    // of another source file, whose initialization order against this one is not fixed. The vector
    // does not change afterwards, so the pointers handed out by roundOfWeek stay valid.
    static const std::vector<Round> rounds = buildRounds();
    return rounds;
}

const Round* roundOfWeek(int week) {
    for (const Round& r : allRounds())
        if (r.week == week) return &r;
    return nullptr;
}

const Round* pointsRound(int dqz) {
    // Only odd weeks count in the cup, so a round is returned for one week and its points are not
    // added twice: dqz 5 gives the round of week 4, dqz 4 and 6 give null here.
    if (dqz >= 3 && dqz <= season::kCupLastWeek + 1 && dqz % 2 == 1) return roundOfWeek(dqz - 1);
    // Group rounds are played weekly, so there is no parity test: dqz 23 gives week 22 and dqz 37
    // gives week 36.
    if (dqz >= season::kGroupFirstWeek + 1 && dqz <= season::kAfterGroupWeek)
        return roundOfWeek(dqz - 1);
    return nullptr;
}

const Round* resultsRound(int dqz) {
    // Subtracting the remainder rounds down to the even match week, so dqz 4 and 5 both give the
    // round of week 4. At dqz 4 the board therefore already has a round for which pointsRound
    // still returns null.
    if (dqz >= 2 && dqz <= season::kCupLastWeek + 1) return roundOfWeek(dqz - dqz % 2);
    if (dqz >= season::kGroupFirstWeek + 1 && dqz <= season::kAfterGroupWeek)
        return roundOfWeek(dqz - 1);
    return nullptr;
}

}  // namespace fixtures

}  // namespace wexo
