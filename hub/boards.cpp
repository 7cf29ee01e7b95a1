// The pairings board, and the results board with the fans' change after a cup or group match.
#include "hub/boards.h"

#include <string>

#include "career/fixtures.h"
#include "career/index.h"
#include "hub/hub.h"
#include "platform/runtime.h"

namespace wexo {

namespace {
constexpr double kRowTop = 118;
constexpr double kRowPitch = 48;
constexpr double kMarkLeftX = 268;
constexpr double kMarkRightX = 976;
constexpr double kMarkOffsetY = 3;  // a 36-high mark in a 42-high row
constexpr int kMaxFanChange = 500;

// Names that `findChild` does not return are skipped, so a board may lack some of a row's three
// children.
void setRowShown(Clip& board, int k, bool shown) {
    std::string n = std::to_string(k);
    for (const std::string& name : {"a" + n, "b" + n, "r" + n})
        if (auto* obj = board.findChild(name)) obj->visible = shown;
}

// Writes a round's names into a board's `a1`..`a8` / `b1`..`b8` (the user's pairing as
// `ZDMC` against the opponent) and hides the rows the round does not use.
void writeRound(Clip& board, const Round& round) {
    const Value& teams = round.teams();
    for (std::size_t k = 1; k <= round.pairings.size(); ++k) {
        const Pairing& p = round.pairings[k - 1];
        std::string n = std::to_string(k);
        // Row 1 takes `ZDMC` whatever `p.left` says, so the user's pairing must come first in the
        // round with the opponent on its right.
        board.text("a" + n).text = k == 1 ? index::ZDMC : teams.at(p.left).str();
        board.text("b" + n).text = teams.at(p.right).str();
    }
    // Goes through every possible row, not just the used ones: the hub keeps one `BLDZ`, and rows
    // hidden for a short round must come back for a longer one.
    for (int k = 1; k <= fixtures::kGroupPairings; ++k)
        setRowShown(board, k, k <= static_cast<int>(round.pairings.size()));
}

}  // namespace

BLDZ::BLDZ() : Clip("BLDZ") {}

void BLDZ::creat() {
    const Round* round = fixtures::roundOfWeek(index::dqz);
    if (!round) return;
    writeRound(*this, *round);
    // Read back from the board, so this must follow `writeRound`.
    index::dsmc = text("b1").text;
}

double BLDZA::markX(bool left) {
    return left ? kMarkLeftX : kMarkRightX;
}
double BLDZA::rowY(int k) {
    // Rows count from 1: row 3 starts at 118 + 2 * 48 = 214, and its mark stands at 217.
    return kRowTop + (k - 1) * kRowPitch;
}

BLDZA::BLDZA() : Clip("BLDZA") {
    // The count is fixed here, so the frame step matches the marks built even if `sj` changes
    // while the board is open.
    m_marks = index::sj == 0 ? fixtures::kCupPairings : fixtures::kGroupPairings;
    for (int k = 1; k <= m_marks; ++k) {
        auto mark = makeClip("WHOY");
        mark->name = "who" + std::to_string(k);
        mark->mouseEnabled = false;
        mark->x = markX(true);
        mark->y = rowY(k) + kMarkOffsetY;
        addChild(mark);
        who[k] = mark;
    }
    addEventListener(EventType::EnterFrame, "shpdFrameHandler", [this] { shpdFrameHandler(); });
}

void BLDZA::creat() {
    if (const Round* round = fixtures::resultsRound(index::dqz)) writeRound(*this, *round);
}

void BLDZA::shpdFrameHandler() {
    // A single draw serves both the text and the change in `fssl`.
    int n = rng().draw(kMaxFanChange);
    if (GAME::bsjg[1] == 0) {
        who[1]->x = markX(false);
        text("fszj").text = "你已经连续输掉" + std::to_string(index::lxbc) +
                            "场比赛了,粉丝们都伤心坏了。已经有" + std::to_string(n) +
                            "个人决定不在关注你的战队。";
        // Fans stop at zero: with a draw of 300, 500 fans become 200 and 120 become 0.
        index::fssl = index::fssl >= n ? index::fssl - n : 0;
    } else {
        who[1]->x = markX(true);
        text("fszj").text = "你已经连续获胜" + std::to_string(index::lxcc) +
                            "场比赛了,有很多人感觉你的战队棒极了，有" + std::to_string(n) +
                            "个人决定成为你们的粉丝。";
        index::fssl += n;
    }
    index::putAndSave("fssl", index::fssl);
    // The step must run once only; left attached, it would draw again and change the saved fans on
    // every frame.
    removeEventListener(EventType::EnterFrame, "shpdFrameHandler");
    // Row 1 was placed above. A 1 in `bsjg` puts the mark beside the left team, anything else
    // beside the right.
    for (int k = 2; k <= m_marks; ++k) who[k]->x = markX(GAME::bsjg[k] == 1);
}

}  // namespace wexo
