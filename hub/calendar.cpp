// The season calendar view and the hub's calendar widget.
#include "hub/calendar.h"

#include <string>

#include "career/index.h"
#include "career/season.h"
#include "platform/runtime.h"

namespace wexo {

namespace {

// The calendar marks the weeks from the group stage's end to this one as training by a rule of
// its own; no playoff starts before week 44, so they are training weeks either way.
constexpr int kQuietLastWeek = 39;

void insensitive(Clip& clip) {
    for (const char* name : {"a1", "a2", "xx"}) clip.child(name)->mouseEnabled = false;
}

}  // namespace

RILI::RILI() : Clip("RILI") {
    insensitive(*this);
}

RIQI::RIQI() : Clip("RIQI") {
    insensitive(*this);
}

RIZHI::RIZHI() : Clip("RIZHI") {
    insensitive(*this);
}

CKSC::CKSC() : Clip("CKSC") {
    gb = child<ANN>("gb");
    // One panel serves all cells. It joins the display only when a cell is tapped, so its own tap
    // action is wired once here.
    rizhi = std::make_shared<RIZHI>();
    onClick(*rizhi, "rizhiFun", [this] { rizhiFun(); });
    creat();
}

// The rules run in order and a later one overrides an earlier one: even cup weeks, then the
// cleared ranges, then the group stage, where odd weeks count too, and last the playoff.
bool CKSC::matchWeek(int n, int place) {
    bool match = n % 2 == 0 && n <= season::kCupLastWeek;
    if (n > season::kLastPlayoffWeek) match = false;
    if (n >= season::kAfterGroupWeek && n <= kQuietLastWeek) match = false;
    if (n >= season::kGroupFirstWeek && n <= season::kGroupLastWeek) match = true;
    if (int first = season::firstPlayoffWeek(place);
        first != 0 && n >= first && n <= season::kLastPlayoffWeek)
        match = true;
    return match;
}

void CKSC::creat() {
    gb->setLabel("关闭");
    onClick(*gb, "gbfun", [this] { gbfun(); });
    const int place = index::jhspm;
    Arr.assign(static_cast<std::size_t>(Yint), {});
    for (int r = 0; r < Yint; ++r) {
        for (int c = 0; c < Xint; ++c) {
            // Weeks run row by row from 1, so row 2, column 3 (both from 0) is week 22, at x 440
            // and y 284. This needs `num` to be 0 on entry, as it is when the constructor calls.
            ++num;
            auto cell = std::make_shared<RIQI>();
            cell->name = "week" + std::to_string(num);
            cell->x = kGridX + c * kCellPitchX;
            cell->y = kGridY + r * kCellPitchY;
            addChild(cell);
            cell->a2().text = "第" + std::to_string(num) + "周";
            // The 9 by 6 grid makes 54 cells; those past the season's end are still built and
            // stored, but hidden.
            if (num > season::kSeasonWeeks) cell->visible = false;
            bool match = matchWeek(num, place);
            cell->xx().gotoAndStop(match ? 2 : 1);
            cell->a1().text = match ? "比赛" : "训练";
            cell->Num = num;
            Arr[static_cast<std::size_t>(r)].push_back(cell);
            // The handler sits on the cell itself, so capturing the shared pointer would make the
            // cell own itself and never be freed.
            RIQI* raw = cell.get();
            onClick(*cell, "arrFun", [this, raw] { arrFun(*raw); });
        }
    }
}

void CKSC::arrFun(const RIQI& cell) {
    const int n = cell.Num;
    // Back to the off-screen start on each tap, so a panel that is already open slides in again
    // with the new week's text.
    rizhi->x = kOffRight;
    rizhi->y = kPanelY;
    addChild(rizhi);
    tweenTo(*rizhi, 0.5, {.x = kPanelX});
    if (n % 2 == 0 && n >= 2 && n <= season::kCupLastWeek) {
        rizhi->a1().text = "W2CJ杯";
        rizhi->xx().gotoAndStop(2);
        // Cup weeks are even, so week 2 reads entry 0 and week 8 entry 3.
        rizhi->a2().text = "这一天是W2CJ杯比赛日，对手为 " + index::lsJBa.at(n / 2 - 1).str() +
                           " 战队，预选赛采用BO1比赛制，第一名进入TI正赛。";
    } else if (n >= season::kGroupFirstWeek && n <= season::kGroupLastWeek) {
        rizhi->a1().text = "TI小组循环赛";
        rizhi->xx().gotoAndStop(2);
        rizhi->a2().text = "这一天是TI小组循环赛比赛日，对手为 " +
                           index::lsJBb.at(n - season::kGroupFirstWeek).str() +
                           " 战队，小组赛采用BO1比赛制，前2名进入胜者组，3-10名进入败者组。";
    } else {
        rizhi->a1().text = "训练日";
        rizhi->xx().gotoAndStop(1);
        rizhi->a2().text = "这一天是训练日，提升你的选手水平。";
    }
}

void CKSC::rizhiFun() {
    // The tap can come during the half-second slide, so the tween is stopped before the panel
    // leaves. `rizhi` still holds the panel for the next cell.
    Runtime::current().killTweensOf(*rizhi);
    rizhi->removeFromParent();
}

void CKSC::gbfun() {
    removeFromParent();
}

}  // namespace wexo
