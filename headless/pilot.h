// Playing the game headless as a user would: finding clips by path, taps, the virtual clock,
// and the career's steps through the real screens (shared by the tests' driver and the
// autoplay tool).
#pragma once

#include <array>
#include <functional>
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
    // the purchase screen's first page, the welcome notice closed.
    bool newCareer(std::string_view team, const std::array<int, 5>& cards);
    // The line-up: the five players in roster order, saved.
    bool saveLineUp();

    // One week of the hub: the training (its first card applied) or the match, played to its
    // end, then the hub's boards and notices tapped away. False when the hub did not answer.
    bool playWeek();
    // Match steps: the hub's button, the pairings board, the intro, the summary and the start
    // button; then to the result popup and its button.
    bool startMatch();
    bool waitForResult(double maxSeconds = 600);
    bool closeResult();
    // The online mode against the service of the user's setting. The hub's online button,
    // the answers of the lobby's opening calls, its greeting closed.
    bool openLobby();
    // Row `row` of the lobby's list (scrolled into view) picked, unless it is the selected
    // one, and its answer awaited. False when the list has no such row.
    bool pickOpponent(std::size_t row);
    // The newest "开始PK" button, the tactic, hero 1 and role 1 for every position, the
    // summary, the start button; the match run to its result popup with the upload answered.
    // Returns that popup's text, then closes it (back in the lobby); empty on a failure.
    std::string playOnlineMatch(double maxSeconds = 600);
    // Frames until no remote call is in flight, waiting for the network between them.
    bool settleNetwork(int maxRealSeconds = 30);

    // Taps away the results boards and the hub's notices that the refresh shows; the notices'
    // texts are kept in `notices` until the next week.
    void clearNotices();
    std::vector<std::string> notices;

  private:
    Stage& m_stage;
    Fail m_fail;
};

}  // namespace wexo::headless
