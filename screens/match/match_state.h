// The state of one match and the variant description that the three match screens fill in.
//
// One engine runs the career match (BISHAI), the watched betting match (DCZJ) and the online
// match (WEBDZ). Each screen owns one MatchState (fresh per match) and one MatchVariant (data,
// never code): the resolver and the tick read the variant where the three matches differ.
// The bottom row A1..A5 is "ours" (the user's line-up, or the second team of a watched
// pairing); leads are the bottom row's over the top row; side 1 means the top row acts.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace wexo {

class ZHK;

// How the leads of event kinds 1 and 3..9 move.
enum class AmountRule {
    Career,  // the swing r added both ways; no match-up term below kind 10
    Online,  // r with the sign of the change and 200 x banpdf on every change but kind 2
};

// What the role-driven texts (protector, cover, initiator, fighter, pusher) name.
enum class RoleNames {
    CardHandle,  // card j's own handle
    Position,    // the handle of position j (dswanmca / dswanmc)
};

// How the place stands in the phrases of "游走", "三杀" and "反杀".
enum class MovePlace {
    Text,   // "上路" ..
    Digit,  // "1" .. "5" (and "路" after it where the phrase goes on)
};

struct MatchVariant {
    std::string ourWord = "我方";    // the bottom row's side word
    std::string theirWord = "敌方";  // the top row's side word
    int maxKind = 20;                // the kinds drawn after minute 20: 1..maxKind
    AmountRule amounts = AmountRule::Career;
    RoleNames roleNames = RoleNames::CardHandle;
    // What the actor and target texts of every event name: the handle of the position
    // (dswanmca / dswanmc), or the drawn card's own handle where the match keeps no
    // position lists (the watched match).
    RoleNames actorNames = RoleNames::Position;
    MovePlace movePlace = MovePlace::Text;
    int kind11Weight = 1;
    bool speedToggle = true;  // the delay toggle answers presses
    bool morale = true;       // the morale counters are shown
    bool badges = true;       // our cards show rank badges in the start view
    bool packOurRow = true;   // the start view packs our row to x 50..450 (else keeps its x)
    bool summary = true;      // the start view shows the pick summary popup
};

// What decided one event, for the autoplay trace: every draw in order and named facts.
struct EventNotes {
    std::vector<int> draws;
    std::vector<std::pair<std::string, std::string>> facts;
    void fact(std::string name, std::string value) {
        facts.emplace_back(std::move(name), std::move(value));
    }
};

// The pause between events, seconds: the start value, and the other one of the delay toggle.
inline constexpr int kSlowPause = 3, kFastPause = 2;

struct MatchState {
    int Zzdhh = 1;          // game minute
    int bssc = 0;           // end minute, drawn at every tick
    int Zjyc = 0;           // experience lead, bottom row minus top row
    int Zjjc = 0;           // gold lead
    int sqwf = 0;           // our morale (shown only)
    int sqdf = 0;           // their morale
    int banpdf = 0;         // hero match-up score
    int Zrs = 0;            // boss flag
    int chu = 0;            // once-per-match flag of one special move
    int dshl = 0;           // report lines since the panel was last emptied
    int yxsd = kSlowPause;  // pause between events, seconds
    int whoy = 0;           // verdict: 1 the bottom row won
    std::string zkuangStr;  // the line the next report update appends
    std::string hpdyx;      // the match-up analysis

    std::array<std::string, 5> Ahe1, Bhe1;         // heroes by position 1..5
    std::array<std::string, 5> dswanmca, dswanmc;  // handles by position 1..5
    std::array<int, 5> dswanb{0, 1, 2, 3, 4};      // top-row card index by position

    std::array<std::shared_ptr<ZHK>, 5> A, B;  // bottom row, top row: card k at [k-1]

    // Set by the screen: schedules the next tick after `yxsd` seconds. The resolver calls it
    // as its last step, every time.
    std::function<void()> replay;
    // When set, the resolver records what decided each event here.
    EventNotes* notes = nullptr;
};

// dswanmc and dswanmca from the cards: the handle of the card that plays each position (the
// top row's by dswanb); empty for a missing card.
void fillPositionHandles(MatchState& st);

}  // namespace wexo
