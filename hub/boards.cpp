// The results board and the fans' change after a cup or group match.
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
}  // namespace

double BLDZA::markX(bool left) {
    return left ? kMarkLeftX : kMarkRightX;
}
double BLDZA::rowY(int k) {
    return kRowTop + (k - 1) * kRowPitch;
}

BLDZA::BLDZA() : Clip("BLDZA") {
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
    if (const Round* round = fixtures::resultsRound(index::dqz))
        fixtures::writeRound(*this, *round);
}

void BLDZA::shpdFrameHandler() {
    int n = rng().draw(kMaxFanChange);
    if (GAME::bsjg[1] == 0) {
        who[1]->x = markX(false);
        text("fszj").text = "你已经连续输掉" + std::to_string(index::lxbc) +
                            "场比赛了,粉丝们都伤心坏了。已经有" + std::to_string(n) +
                            "个人决定不在关注你的战队。";
        index::fssl = index::fssl >= n ? index::fssl - n : 0;
    } else {
        who[1]->x = markX(true);
        text("fszj").text = "你已经连续获胜" + std::to_string(index::lxcc) +
                            "场比赛了,有很多人感觉你的战队棒极了，有" + std::to_string(n) +
                            "个人决定成为你们的粉丝。";
        index::fssl += n;
    }
    index::putAndSave("fssl", index::fssl);
    removeEventListener(EventType::EnterFrame, "shpdFrameHandler");
    for (int k = 2; k <= m_marks; ++k) who[k]->x = markX(GAME::bsjg[k] == 1);
}

}  // namespace wexo
