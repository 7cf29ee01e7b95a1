// What one event moves the leads by, from amount tables written out here.
#include "support/match_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <string_view>

#include "career/index.h"
#include "data/player_fields.h"
#include "data/roster.h"
#include "ui/card.h"

namespace wexo::testing {

namespace {

// Works out how far one event should move our team's lead in exp and gold. expectedLeadChange
// switches on the event kind, tells the branch taken from the end of the report line, the acting
// card's move or the draws, and takes the amounts from this source. Nearly all of them pass
// through one lambda that applies the sign, the swing and the match-up term. The tables of moves
// and form sentences are built on first use, and the first of these reads its signature names from
// the roster.
struct Amounts {
    int e = 0, g = 0;
};

// The special-move rows: the generic words, then the signature rows by the card that holds
// their value (the value itself is read from the roster).
const std::map<std::string, Amounts>& moveAmounts() {
    static const std::map<std::string, Amounts> table = [] {
        std::map<std::string, Amounts> t = {
            {"刷钱", {500, 1500}}, {"战意", {500, 500}},   {"拉野", {100, 500}},
            {"游走", {500, 500}},  {"三杀", {1500, 1500}}, {"反杀", {300, 300}},
            {"谋略", {500, 800}},  {"嘲讽", {400, 300}},   {"暴走", {1600, 1700}},
        };
        const std::pair<int, Amounts> signature[] = {
            {11, {2000, 2000}},  {27, {1900, 2100}},  {36, {2200, 1800}},  {54, {1600, 1600}},
            {55, {500, 2500}},   {71, {2000, 2500}},  {72, {2200, 1000}},  {76, {2100, 1500}},
            {80, {1500, 1000}},  {82, {1000, 1500}},  {85, {2500, 2500}},  {92, {2000, 2000}},
            {94, {1800, 800}},   {101, {2500, 2500}}, {102, {200, 3000}},  {103, {3000, 200}},
            {104, {2000, 2000}}, {109, {5000, 5000}}, {112, {1700, 1000}}, {114, {2200, 2200}},
            {115, {500, 500}},   {116, {2000, 1500}}, {121, {200, 200}},   {124, {500, 500}},
            {125, {100, 100}},   {128, {8000, 8000}},
        };
        for (const auto& [card, amounts] : signature) {
            PlayerFields f;
            fillFromRoster(f, card);
            // Runs only while the table is being built, so a failure here is added to whichever
            // test asks for a move first.
            EXPECT_FALSE(f.dazhao.empty()) << "card " << card << " has a signature move";
            // Plain assignment, so a signature move whose name is already a key replaces that
            // row's amounts.
            t[f.dazhao] = amounts;
        }
        return t;
    }();
    return table;
}

// The form check's sentence tells the list the form was found in.
const std::map<std::string, int>& formAmounts() {
    static const std::map<std::string, int> table = {
        {"今天状态非常不错，看上去喜气洋洋的，比赛打得很好。", 100},
        {"今天状态简直是超赞，兴奋极了。一直不停的指挥着队友。", 300},
        {"今天在故意送人头，这家伙根本不想在你队伍呆着了。", -100},
        {"今天状态差劲极了，他根本就没心思在比赛上。", -3500},
        {"的状态只能算是正常发挥，没什么特殊表现。", 0},
    };
    return table;
}

// Kinds 10..20: the amount, and whether our team gains it when we act (kind 20) or when the
// opponent acts (10..14, 17..19); 15 and 16 move nothing.
struct Flavour {
    int amount;
    bool gainWhenWeAct;
};
const std::map<int, Flavour> kFlavours = {
    {10, {300, false}}, {11, {500, false}},  {12, {300, false}}, {13, {300, false}},
    {14, {300, false}}, {15, {0, false}},    {16, {0, false}},   {17, {500, false}},
    {18, {300, false}}, {19, {2000, false}}, {20, {800, true}},
};

// The length is compared first, because s.size() - tail.size() would wrap around for a tail longer
// than the line.
bool endsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// The result is seen from our team: positive figures favour us whoever acted. Side 1 is the
// opponent and any other value is us. Without draws the swing counts as 0.
LeadChange expectedLeadChange(const MatchState& st, const MatchVariant& v, int kind, int side,
                              int actor, int target, const std::vector<int>& draws) {
    LeadChange out;
    const std::string& line = st.zkuangStr;
    const bool ours = side != 1;
    const int r = draws.empty() ? 0 : draws[0];
    const int term = 200 * st.banpdf;
    // Our team gains or loses (e, g) once: kinds 10..20 and every online kind take the swing
    // with the change's sign and the match-up term; the others add the swing either way.
    auto change = [&](bool ourGain, int e, int g) {
        // With e = 300, r = 50 and banpdf = 1 the term is 200, so a gain gives 550 and a loss
        // -150: the term keeps its own sign in both.
        if (kind >= 10 || v.amounts == AmountRule::Online) {
            out.exp += ourGain ? e + r + term : -e - r + term;
            out.gold += ourGain ? g + r + term : -g - r + term;
        } else {
            // With e = 1000 and r = 50 a gain gives 1050 but a loss only -950, since the swing is
            // not negated.
            out.exp += ourGain ? e + r : r - e;
            out.gold += ourGain ? g + r : r - g;
        }
    };
    auto actingWins = [&](int e, int g) { change(ours, e, g); };
    auto actingLoses = [&](int e, int g) { change(!ours, e, g); };
    auto card = [&](bool bottom, int j) -> const ZHK* {
        // Positions count from 1 while the arrays count from 0. A position outside 1..5 gives
        // null, which role() turns into an empty label that matches no role.
        if (j < 1 || j > 5) return nullptr;
        return (bottom ? st.A : st.B)[static_cast<std::size_t>(j - 1)].get();
    };
    auto role = [&](bool bottom, int j) {
        const ZHK* c = card(bottom, j);
        return c ? c->grzs : std::string();
    };

    switch (kind) {
        case 1: {
            // The target's side: protection of its core, then every covering card but the
            // target; the duel only when neither left its text.
            const bool otherBottom = !ours;
            bool guard = false;
            for (int j = 1; j <= 5; ++j)
                guard = guard || (j != target && role(otherBottom, j) == "保护核心");
            const bool protectedCore = draws.size() > 1 && draws[1] == 1 &&
                                       role(otherBottom, target) == "成为核心" && guard;
            if (protectedCore) actingLoses(200, 100);
            // Draws from index 2 on belong to the covering cards in position order. Each such card
            // costs the acting side 1500 and 800 whatever its draw; the draw only decides whether
            // the duel is skipped. With us acting offline, target 2, cover at 3 and 5 and draws
            // {50, 0, 0, 1}, the change is twice -1450 exp and -750 gold, and the 1 at index 3
            // rules out the duel.
            bool coverText = false;
            std::size_t next = 2;
            for (int j = 1; j <= 5; ++j) {
                if (j == target || role(otherBottom, j) != "后手掩护") continue;
                coverText = coverText || (next < draws.size() && draws[next] == 1);
                ++next;
                actingLoses(1500, 800);
            }
            if (!protectedCore && !coverText) {
                if (endsWith(line, "并成功将其击杀。"))
                    actingWins(1000, 800);
                else if (endsWith(line, "但水平不如对方，被反杀。"))
                    actingLoses(1000, 800);
                else
                    EXPECT_TRUE(endsWith(line, "但失败了。")) << line;
            }
            break;
        }
        case 2:
            // Set directly instead of through change(), so neither the swing nor the term enters,
            // even online.
            out.gold = ours ? 500 : -500;
            break;
        case 3:
            if (endsWith(line, ",并成功将其击杀")) actingWins(1000, 800);
            if (endsWith(line, "，但因为严重的走位失误，被反杀。")) actingLoses(1000, 800);
            break;
        case 4:
            if (endsWith(line, "仓促接团，被击杀三人。")) actingWins(3000, 1500);
            if (endsWith(line, "但终于实力有差距，反被击败两人。")) actingLoses(3000, 1500);
            break;
        case 5:
            if (endsWith(line, "成功击杀肉山。")) actingWins(1200, 500);
            break;
        case 6:
            if (endsWith(line, "被迫接团，实力差距最后放弃守塔。")) actingWins(200, 1200);
            if (endsWith(line, "成功应战，击退对手的进攻。")) actingLoses(200, 200);
            break;
        case 8: {
            const ZHK* c = card(ours, actor);
            const auto& table = moveAmounts();
            const auto it = c ? table.find(c->dazhao) : table.end();
            // A missing card or an unlisted move gives zero amounts, but the call below still adds
            // the swing, and online the term.
            const Amounts a = it == table.end() ? Amounts{} : it->second;
            actingWins(a.e, a.g);
            break;
        }
        case 9:
            // A form check on the opponent's side moves nothing. On ours even the sentence worth 0
            // goes through change(), so the swing still counts.
            if (ours) {
                int a = 0;
                bool found = false;
                for (const auto& [sentence, amount] : formAmounts())
                    if (endsWith(line, sentence)) a = amount, found = true;
                EXPECT_TRUE(found) << line;
                change(true, a, a);
            }
            break;
        default:
            if (kind >= 10 && kind <= 20 && !line.empty()) {
                const Flavour f = kFlavours.at(kind);
                // Kind 20 is a gain when we act and a loss when they do; for the others it is the
                // reverse. Kinds 15 and 16 must skip the call, or the swing and term would still
                // move the leads.
                if (f.amount != 0) change(f.gainWhenWeAct == ours, f.amount, f.amount);
            }
            break;
    }
    return out;
}

}  // namespace wexo::testing
