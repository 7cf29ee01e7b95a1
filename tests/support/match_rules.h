// The match's rules written out for the tests on their own, apart from the game's tables: the
// tactic and role labels, the opponent's tactic rows, and what one event moves the leads by.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "screens/match/match_state.h"

namespace wexo::testing {

// The tactic buttons g1..g4 and the role buttons g1..g6, in button order.
inline const std::array<std::string, 4> kTacticLabels = {"四保一", "双核心", "三核心", "速推战术"};
inline const std::array<std::string, 6> kRoleLabels = {"成为核心", "先手击杀", "后手掩护",
                                                       "团战",     "推进",     "保护核心"};

// The opponent's tactic for the draw 1..4, with its roles for positions 1..5.
struct TacticRow {
    int draw;
    std::string tactic;
    std::array<std::string, 5> roles;
};
inline const std::array<TacticRow, 4> kOpponentTactics = {{
    {.draw = 1,
     .tactic = "四保一",
     .roles = {"成为核心", "先手击杀", "团战", "保护核心", "保护核心"}},
    {.draw = 2,
     .tactic = "双核心",
     .roles = {"成为核心", "成为核心", "先手击杀", "后手掩护", "保护核心"}},
    {.draw = 3,
     .tactic = "三核心",
     .roles = {"成为核心", "成为核心", "团战", "先手击杀", "后手掩护"}},
    {.draw = 4, .tactic = "速推战术", .roles = {"成为核心", "推进", "团战", "推进", "推进"}},
}};

struct LeadChange {
    int exp = 0, gold = 0;
    friend bool operator==(const LeadChange&, const LeadChange&) = default;
};

// What one resolved event should have moved Zjyc and Zjjc by, from the amounts of the rules.
// The branch the event took is read from its report line (st.zkuangStr as the resolver left
// it), the card's special move and, for a kill attempt, the other side's roles and `draws`
// (the resolver's draws in order: the swing r first); the amounts come from the tables of this
// file's source. `v` gives the amount rule; st.banpdf the match-up term.
LeadChange expectedLeadChange(const MatchState& st, const MatchVariant& v, int kind, int side,
                              int actor, int target, const std::vector<int>& draws);

}  // namespace wexo::testing
