// What a round's results bring to the career: the league points, the stage end they leave due,
// and the playoff's prize, wage room and end of the run. The hub's refresh applies them; a
// career match's close saves them with its own keys first.
#pragma once

#include <optional>
#include <string>

namespace wexo {

struct Round;

namespace season {

// Writes the league points zdjf[from..to] to the store (no flush).
void putPoints(int from, int to);

// Adds the points of the round that week `dqz` takes to `points`, each pairing's winner by the
// hand-over's results; the round, or null when the week takes none.
const Round* addRoundPoints(double (&points)[17]);

// The stage end that a stage's last round leaves due: 1 the cup's, 2 the group stage's.
int stageEndAfter(const Round* round);
// Leaves that stage end due (`scjs`) in the field and the store; 0 changes nothing.
void markStageEnd(int due);

// What the playoff round that week `dqz` closes pays: its notice, the prize and wage room, and
// whether the run is over. Nothing for a week that closes no round.
struct PlayoffOutcome {
    std::string text;
    double prize = 0, wage = 0;
    bool over = false;
};
std::optional<PlayoffOutcome> playoffOutcome(bool won);

// Called by a career match's close before its flush: the round's points, the stage end they
// leave due and the playoff's pay, written to the store with the close's keys.
void putHandOver();

}  // namespace season
}  // namespace wexo
