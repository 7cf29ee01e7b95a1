// The match trace of the autoplay tool: JSON lines of every match, event, verdict and close,
// enough to recompute a match from its lines alone, and the counts of the results.
#pragma once

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/value.h"
#include "screens/match/engine.h"
#include "screens/match/press.h"

namespace wexo::headless {

class Pilot;

class MatchTrace : public MatchTracer, public PressTracer {
  public:
    // Where the lines go; none: only the counts are kept.
    std::ostream* out = nullptr;
    // Knows the tactic pressed, which changes nothing in the match.
    const Pilot* pilot = nullptr;
    int wins = 0, losses = 0;
    int watched = 0, bottomWins = 0;  // watched matches and the prizes they paid

    static bool isWatched(const MatchScreen& m);

    // The conference comes before the match's start, so its questions wait for the match
    // line; without output nothing is kept.
    std::size_t pendingQuestions() const { return m_press.size(); }

    void asked(const DUIHUA& d,
               const std::vector<std::pair<std::string, std::string>>& named) override;
    void answered(const DUIHUA&, int answer, int slot, const std::string& form) override;
    void match(const MatchScreen& m) override;
    void event(const MatchScreen& m, const TickDraws& t, const EventNotes& notes) override;
    void verdict(const MatchScreen& m, const Verdict& v) override;
    void ended(const MatchScreen& m, const TickDraws& t) override;
    void closed(const MatchScreen& m) override;

    // One line of the tool's own (a bet), when there is output.
    void write(const nlohmann::json& line);

  private:
    nlohmann::json m_press = nlohmann::json::array();
};

}  // namespace wexo::headless
