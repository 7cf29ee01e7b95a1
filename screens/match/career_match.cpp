// The career match screen.
#include "screens/match/career_match.h"

#include "career/hub_state.h"
#include "career/index.h"
#include "career/season.h"
#include "career/season_results.h"
#include "data/roster.h"
#include "platform/runtime.h"
#include "screens/match/picks.h"
#include "screens/match/press.h"
#include "ui/card.h"

namespace wexo {

BISHAI::BISHAI() : MatchScreen(careerVariant()) {
    name = "BISHAI";
    dsjlFun();
    creat();
    startPicks();
    xwfun();
    onClick(*yxsdan, "yxsdFun", [this] { yxsdFun(); });
}

void BISHAI::dsjlFun() {
    // Playoff weeks take the block of the next playoff opponent; a name outside the table
    // (or no list) keeps the pointer the hub read.
    if (index::dqz >= season::kAfterGroupWeek) {
        const int base = baseSlotOfTeam(index::tidsArr.at(0).toString());
        if (base >= 0) index::dsint = base;
    }
    index::dsArr = Value::list();
    buildRow(index::dsint, index::dsArr, dswz);
}

// The opponent's tactic and roles, then our tactic, heroes and roles; the fifth role opens the
// intro.
void BISHAI::startPicks() {
    dszs(st);
    tdzsFun(*this, st, [this] { kaisi(); });
}

void BISHAI::xwfun() {
    DUIHUA::xwfun(st.A, st.B);
}

void BISHAI::verdictEffects(const Verdict& v) {
    // In memory only: the close writes these keys with its own in one flush, so a quit before
    // the close replays the week's match. The list is replaced, not changed in place, as the
    // store holds the saved one by handle.
    if (v.won) index::zhiji = addTenths(index::zhiji, 1);
    if (index::tidsArr.isList()) {
        Value list = index::tidsArr.deepCopy();
        if (index::dqz > season::kRoundsEndWeek && list.size() > 0) list.removeAt(0);
        index::tidsArr = list;
    }
    index::dqz += 1;
    index::dsint += 5;
}

void BISHAI::resultShown() {
    index::dsArr.clear();
}

void BISHAI::close() {
    const bool won = st.whoy == 1;
    HubState::bsjg[1] = won ? 1 : 0;
    if (won) {
        index::lxcc += 1;
        index::lxbc = 0;
        index::scshu += 1;
    } else {
        index::lxbc += 1;
        index::lxcc = 0;
    }
    HubState::bsjs = index::dqz > season::kRoundsEndWeek ? 2 : 1;
    if (index::lxbc > index::lxbczg) index::lxbczg = index::lxbc;
    if (index::lxcc > index::lxcczg) index::lxcczg = index::lxcc;
    for (int k = 2; k <= 8; ++k) HubState::bsjg[k] = rng().draw(2) - 1;
    // The verdict's keys, the close's and what the round decides (its points, the stage end
    // they leave due, the playoff's pay), in one flush: the week never advances without them.
    if (won) index::put("zhiji", index::zhiji);
    index::put("tidsarr", index::tidsArr);
    index::put("dqz", index::dqz);
    index::put("dsint", index::dsint);
    index::put("scshu", index::scshu);
    index::put("lxbc", index::lxbc);
    index::put("lxcc", index::lxcc);
    index::put("lxbczg", index::lxbczg);
    index::put("lxcczg", index::lxcczg);
    season::putHandOver();
    index::save();
    HubState::newxs = 1;
    removeFromParent();
}

}  // namespace wexo
