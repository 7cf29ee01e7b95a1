// The watched match.
#include "screens/modes/watched_match.h"

#include "career/hero_pools.h"
#include "career/index.h"
#include "data/roster.h"
#include "platform/runtime.h"
#include "screens/modes/betting.h"
#include "ui/card.h"

namespace wexo {

namespace {}  // namespace

MatchVariant DCZJ::watchedVariant() {
    MatchVariant v;
    v.ourWord = "天辉方";
    v.theirWord = "夜魇方";
    v.maxKind = 9;
    v.movePlace = MovePlace::Digit;
    v.actorNames = RoleNames::CardHandle;
    v.roleNames = RoleNames::CardHandle;
    v.speedToggle = false;
    v.morale = false;
    v.badges = false;
    v.packOurRow = false;
    v.summary = false;
    return v;
}

int DCZJ::teamBase(std::string_view team) {
    if (const int base = baseSlotOfTeam(team); base >= 0) return base;
    // HGT plays only in the cup, so the playoff table has no row for it: its own block, by its
    // place among the cup's teams (the roster's first teams, in that order).
    if (team == "HGT")
        for (std::size_t t = 0; t < kQualifierTeamCount; ++t)
            if (index::lsJBa.at(t).isString() && index::lsJBa.at(t).str() == team)
                return 5 * static_cast<int>(t);
    return -1;
}

DCZJ::DCZJ() : MatchScreen(watchedVariant(), "DCZJ") {
    name = "DCZJ";
    mcB = child<TextField>("mcB");
    mcA = child<TextField>("mcA");
    mcB->text = "夜魇方  " + DZT::bszdA;
    mcA->text = "天辉方  " + DZT::bszdB;
    // The delay stays 3 s: the toggle is drawn, dimmed, and answers nothing.
    yxsdan->filters = {ColorMatrix::fromSaturationBrightness(0, -40)};
    dsjlFun();
    creat();
    bsksFun();
}

void DCZJ::dsjlFun() {
    // In memory only: the career reads its own slot from the save before its next match.
    if (const int a = teamBase(DZT::bszdA); a >= 0) index::dsint = a;
    if (const int b = teamBase(DZT::bszdB); b >= 0) index::dsinta = b;
    index::dsArr = Value::list();
    index::dsArra = Value::list();
    buildRow(index::dsint, index::dsArr, dswz);
    buildRow(index::dsinta, index::dsArra, dswza);
}

void DCZJ::creat() {
    placeRow(st.B, kTopY, index::dsArr);
    placeRow(st.A, kBottomY, index::dsArra);
    wireCards();
    resultPopup->a1().visible = false;
    // Both rows take their positions; neither list is kept.
    assign(st.B, dswz);
    assign(st.A, dswza);
}

Value DCZJ::cardRecord(bool top, int k) {
    if (k < 1 || k > 5) return {};
    return (top ? index::dsArr : index::dsArra).at(static_cast<std::size_t>(k - 1));
}

void DCZJ::startAnalysis() {
    // No picks: each row fields one name of every pool, the top row the first, ours the second.
    shuffleHeroPools();
    for (int k = 1; k <= 5; ++k) {
        const Value& pool = positionPool(k);
        st.Bhe1[static_cast<std::size_t>(k - 1)] = pool.at(0).toString();
        st.Ahe1[static_cast<std::size_t>(k - 1)] = pool.at(1).toString();
    }
}

void DCZJ::verdictEffects(const Verdict& v) {
    if (!v.won) return;
    index::zhiji = addTenths(index::zhiji, 1);
    index::putAndSave("zhiji", index::zhiji);
}

void DCZJ::resultShown() {
    index::dsArr.clear();
    index::dsArra.clear();
}

}  // namespace wexo
