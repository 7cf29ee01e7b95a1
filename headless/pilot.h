// Playing the game headless as a user would: finding clips by path, taps, the virtual clock,
// and the career's steps through the real screens (shared by the tests' driver and the
// autoplay tool).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"

namespace wexo::headless {

// Finds a descendant by a dotted path of names; each name is searched among all descendants
// of the previous match, topmost first. Null when missing.
DisplayObject* findPath(const DisplayObject& from, std::string_view path);
// A press and release at a stage point; returns what took the touch when it still exists.
DisplayObject* tapAt(Stage& stage, double x, double y);
// The stage point at the middle of an object.
Point centreOf(const DisplayObject& obj);
// Seconds before a tap on `target` can take effect: a popup's buttons ignore taps at first.
double tapGuardLeft(const DisplayObject& target);
// Runs frames of the current runtime until its clock has moved on by `seconds`.
void advance(double seconds);
void frames(int n);

class Pilot {
  public:
    using Fail = std::function<void(const std::string&)>;
    Pilot(Stage& stage, Fail fail);

    DisplayObject* find(std::string_view path) const;
    bool shown(std::string_view path) const;
    // Taps the middle of the object; false (and a failure) when it is missing.
    bool tap(std::string_view path);
    void type(std::string_view path, std::string_view text);

    // From the title: a new career named `team`, the squad of roster cards `cards` bought on
    // the purchase screen (paging to each card), the welcome notice closed.
    bool newCareer(std::string_view team, const std::array<int, 5>& cards);
    // The same with five cards drawn from the choices among those the purchase offers, as a
    // user might pick them: every set within the budget and the wage room equally likely.
    bool newCareer(std::string_view team);
    // The cards the last new career bought, in purchase order.
    std::array<int, 5> bought{};
    // The line-up: the five players in roster order, saved.
    bool saveLineUp();

    // One week of the hub: the training (its first card applied) or the match, played to its
    // end, then the hub's boards and notices tapped away. False when the hub did not answer.
    bool playWeek();
    // Match steps: the hub's button, the pairings board, the press conference, the picks, the
    // intro, the summary and the start button; then to the result popup and its button.
    bool startMatch();
    // The press conference's three answers and its close.
    bool answerPress();
    // The team tactic, then a hero and a role for each position, all drawn from the choices;
    // `screen` is the match screen's path (the career's, or the online match's).
    bool pick(std::string_view screen = "GAME.BISHAI");
    // The user's choices (answers, tactic, heroes, roles) come from a source of their own, so
    // they never shift the game's own draws.
    void seedChoices(std::uint64_t seed) { m_choices.seed(seed); }
    int choose(int n) { return std::uniform_int_distribution<int>(1, n)(m_choices); }
    // The team tactic last pressed (1..4; it changes nothing in the match, so only the pilot
    // knows it).
    int lastTactic = 0;
    bool waitForResult(double maxSeconds = 600);
    bool closeResult();
    // One bet between weeks: the hub's betting button, the rules, the pairing, team 1 or 2 and
    // stake 1..3, the watched match played to its result and closed, then the table closed.
    enum class Bet { Placed, Refused, Failed };
    Bet placeBet(int team, int stake, double maxSeconds = 600);

    // One rank-up card in the transfer market: its rank-up mode, the sheet of `slot` (1..5),
    // "升级", the card's "开始" and its result's button, then the market closed. Refused when
    // the funds are short of the player's fee.
    enum class RankUp { Drawn, Refused, Failed };
    RankUp rankUp(int slot);

    // The online mode against the service of the user's setting. The hub's online button,
    // the answers of the lobby's opening calls, its greeting closed.
    bool openLobby();
    // Row `row` of the lobby's list (scrolled into view) picked, unless it is the selected
    // one, and its answer awaited. False when the list has no such row.
    bool pickOpponent(std::size_t row);
    // The newest "开始PK" button, the picks drawn as in a career match, the summary, the
    // start button; the match run to its result popup with the upload answered.
    // Returns that popup's text, then closes it (back in the lobby); empty on a failure.
    std::string playOnlineMatch(double maxSeconds = 600);
    // Frames until no remote call is in flight, waiting for the network between them.
    bool settleNetwork(int maxRealSeconds = 30);

    // Taps away the results boards and the hub's notices that the refresh shows; the notices'
    // texts are kept in `notices` until the next week.
    void clearNotices();
    std::vector<std::string> notices;

  private:
    bool openPurchase(std::string_view team);
    bool buy(const std::array<int, 5>& cards);
    Stage& m_stage;
    Fail m_fail;
    std::mt19937_64 m_choices{1};
};

}  // namespace wexo::headless
