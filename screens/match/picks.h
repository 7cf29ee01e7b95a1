// The picks before a match: the opponent's tactic and roles, the team-tactic and per-position
// popups (hero, then role, for positions 1..5), our role tags, and the hero match-up analysis
// with the pick summary. Host-agnostic: the career and the online match screens share it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/value.h"
#include "screens/match/match_state.h"

namespace wexo {

class ZHK;

// Team tactics by button g1..g4 of TDZS; the roles by button g1..g6 of GRZS are kRoleWords.
inline constexpr std::array<std::string_view, 4> kTeamTactics = {"四保一", "双核心", "三核心",
                                                                 "速推战术"};

// The opponent's tactic table: row d (draw 1..4) is kOpponentRoles[d - 1], roles by position.
inline constexpr std::array<std::array<std::string_view, 5>, 4> kOpponentRoles = {{
    {"成为核心", "先手击杀", "团战", "保护核心", "保护核心"},
    {"成为核心", "成为核心", "先手击杀", "后手掩护", "保护核心"},
    {"成为核心", "成为核心", "团战", "先手击杀", "后手掩护"},
    {"成为核心", "推进", "团战", "推进", "推进"},
}};

inline constexpr std::string_view kTdzsTitle = "战队战术安排";
inline constexpr std::string_view kGrzsTitle = "个人战术安排";

// Where the cover stands: over the role buttons while a hero is awaited, over the hero
// buttons once it is picked.
inline constexpr double kCoverOverRoles = 980;
inline constexpr double kCoverOverHeroes = 600;

// The opponent's tactic: one draw 1..4 picks a row; the top-row card playing position k
// (st.dswanb) gets role k as its grzs and a new card tag showing it. Returns the draw.
int dszs(MatchState& st);

// Lays a new card tag showing `text` on the card, at its origin.
void addTag(ZHK& card, std::string_view text);

// The team-tactic popup: title wz, tactic buttons g1..g4 (each with a label wz).
class TDZS : public Clip {
  public:
    TDZS();
    TextField& wz() const { return text("wz"); }
    Clip& g(int i) const;  // 1..4
};

// The per-position popup: title wz, role buttons g1..g6, hero buttons yx1..yx6 (each with a
// label wz), the cover zd and the player panel dy (xmtext, zhtext, gztext, nltext). It runs
// the picks of positions 1..5 on one match state.
class GRZS : public Clip {
  public:
    GRZS();
    TextField& wz() const { return text("wz"); }
    Clip& g(int i) const;   // 1..6
    Clip& yx(int i) const;  // 1..6
    Clip& zd() const { return *child<Clip>("zd"); }
    Clip& dy() const { return *child<Clip>("dy"); }

    // The position being picked, 1..5 (6 once the fifth role is taken).
    int position() const { return m_position; }
    bool heroTaken() const { return m_heroTaken; }

    // Opens on position 1 (the tactic's press): panel, title and labels, the pools hero1..hero5
    // of GAME shuffled in place in that order, the first six names of hero1 on the buttons,
    // the cover over the roles, and the opponent's heroes Bhe1 (the first of each pool).
    // `st` must outlive the popup's presses; `afterFifthRole` runs once, after the tags.
    void open(MatchState& st, std::function<void()> afterFifthRole);

    // A press on hero button i (1..6): takes its label as the position's hero.
    void yxselFun(int i);
    // A press on role button i (1..6): the current position's role handler (grdjFun for
    // position 1 .. grdjFun4 for position 5).
    void grdjFun(int i);
    // The role chosen for each position, grzs1..grzs5.
    std::array<std::string, 5> grzs;

  private:
    void showPlayer(int k);
    void offerHeroes(int k);
    void coverRoles();
    MatchState* m_st = nullptr;
    std::function<void()> m_after;
    int m_position = 0;  // 0 until opened
    bool m_heroTaken = false;
};

// Both popups of one match's picks.
struct PickPopups {
    std::shared_ptr<TDZS> tdzs;
    std::shared_ptr<GRZS> grzs;
};

// Shows the team-tactic popup on `host` at (0, 0). A press on any tactic (tddjFun) removes it
// and opens the per-position popup at (0, 0) on the same parent; the fifth role removes that,
// tags our cards (addgrzs) and calls `afterFifthRole` (the career's intro, the online start
// view). Each step acts once, whatever is pressed twice.
PickPopups tdzsFun(Clip& host, MatchState& st, std::function<void()> afterFifthRole);

// Our role tags: for each position k, every bottom-row card whose handle is the line-up's
// name k (zrArr of index) gets role k as its grzs and a new tag showing it.
void addgrzs(MatchState& st, const std::array<std::string, 5>& roles);

// ---- the hero match-up score and the pick summary

// Best hero: each entry of `scyx` equal to `hero` appends a finding to hpdyx and moves banpdf
// by +1 for our side (side 1) or -1 for the opponent (side 0).
void jsscFun(MatchState& st, std::string_view hero, const Value& scyx, std::string_view handle,
             int side);

// The counter and partner passes over Ahe1 and Bhe1 in their loop order, then the verdict
// sentence by the final banpdf.
void jsuanFun(MatchState& st);

// The verdict sentence for a score.
std::string_view verdictSentence(int banpdf);

// The text of the pick summary popup (GGBD): both sides' handles (dswanmc, dswanmca) and heroes
// by position, then the analysis hpdyx.
std::string pickSummary(const MatchState& st);

// The start view's analysis: jsscFun for the top row's positions 1..5 (the card dswanb names,
// with Bhe1), then ours (A1..A5 with Ahe1), then jsuanFun; fills the handles by position and
// returns the summary text.
std::string analyseAndSummarise(MatchState& st);

}  // namespace wexo
