// The season engine of the hub: the weekly refresh, the round's points, the ends of the cup and
// the group stage, and the playoff's rounds with their prizes.
#include <optional>
#include <string>

#include "career/fixtures.h"
#include "career/index.h"
#include "career/season.h"
#include "career/season_results.h"
#include "hub/boards.h"
#include "hub/calendar.h"
#include "hub/hub.h"
#include "hub/standings.h"

namespace wexo {

namespace {

using season::addRoundPoints;
using season::kUserTeam;
using season::markStageEnd;
using season::playoffOutcome;
using season::putPoints;
using season::stageEndAfter;

constexpr const char* kCupWon =
    "恭喜你在W2CJ杯中夺冠，夺得冠军奖金10万元，并且增加工资上限2万元。请在“查看赛程”中查看你下一步"
    "的赛事安排。";
constexpr const char* kCupOver = "W2CJ杯结束了，请在“查看赛程”中查看你下一步的赛事安排。";

// The opponents of a group place 1..10, first to last, as places of the final group table.
constexpr int kPlayoffPlaces[11][8] = {
    {},
    {5, 4, 3, 2},
    {5, 4, 3, 1},
    {6, 5, 4, 2, 1},
    {6, 5, 3, 2, 1},
    {7, 6, 4, 3, 2, 1},
    {7, 5, 4, 3, 2, 1},
    {10, 6, 5, 4, 3, 2, 1},
    {9, 6, 5, 4, 3, 2, 1},
    {8, 6, 5, 4, 3, 2, 1},
    {7, 6, 5, 4, 3, 2, 1},
};

}  // namespace

void GAME::suaxing() {
    // 1. Records.
    zgls->text = "最高连胜:" + std::to_string(index::lxcczg) + "场";
    zglb->text = "最高连败:" + std::to_string(index::lxbczg) + "场";
    zsc->text = "总胜场:" + std::to_string(index::scshu) + "场";

    // 2. The table of the stage.
    if (index::sj == 0) {
        jfb1->visible = true;
        jfb2->visible = false;
    } else if (index::sj == 1) {
        jfb2->visible = true;
        jfb1->visible = false;
    }

    // 3. After the group stage the points start again from nothing.
    if (index::dqz > season::kAfterGroupWeek) {
        for (int k = 1; k <= 16; ++k) index::zdjf[k] = 0;
        putPoints(1, 16);
        index::put("jhspm", index::jhspm);
        index::save();
        jfb1->visible = false;
        jfb2->visible = false;
    }

    // 4. Only a bet in week 52 takes the week past the season.
    if (index::dqz > season::kSeasonWeeks) {
        index::dqz = 1;
        riqi->visible = false;
    }

    // 5. Week type; exactly one action on the main button.
    if (season::isMatchWeek(index::dqz, index::tijs, index::jhspm)) {
        riqi->xx().gotoAndStop(2);
        riqi->a1().text = "比赛";
        xlan->setLabel("比赛");
        offClick(*xlan, "xlFun");
        onClick(*xlan, "bsFun", [this] { bsFun(); });
    } else {
        riqi->xx().gotoAndStop(1);
        riqi->a1().text = "训练";
        xlan->setLabel("训练");
        offClick(*xlan, "bsFun");
        onClick(*xlan, "xlFun", [this] { xlFun(); });
    }

    // 6. Labels.
    zdmc->text = index::ZDMC;
    fstext->text = "粉丝数量：" + std::to_string(index::fssl) + "人";
    zjz->text = "资金：" + formatNumber(index::zhiji) + "万";
    gzz->text = "工资：" + formatNumber(index::gongzi) + "万";

    // 7. Next opponent.
    if (auto name = season::nextOpponent(index::dqz, index::tijs, index::tidsArr))
        xldz->text = "下一场对手：" + *name;

    // 8., 9. The hand-over, handled once: each clears `bsjs`.
    if (bsjs == 1 && index::dqz < season::kRoundsEndWeek) roundResults();
    if (bsjs == 2) playoffResult();
    scheduleStageEnd();

    // 10. The request is cleared a second later, unless a newer one was raised meanwhile.
    const std::uint64_t raises = newxs.raises();
    delayedCall(*this, 1, [this, raises] { weekStep(newxs.raises() == raises); });
}

void GAME::newxsFun() {
    weekStep(true);
}

void GAME::weekStep(bool clearRequest) {
    riqi->a2().text = "第" + std::to_string(index::dqz) + "周";
    if (clearRequest) newxs = 0;
    if (jiazt == 0 && index::heroArr.size() >= 5) {
        jiazt = 1;
        delayedCall(*this, 0.5, [this] { addPlayerStrip(); });
    }
}

void GAME::roundResults() {
    auto board = std::make_shared<BLDZA>();
    addChild(board);
    board->creat();
    std::weak_ptr<BLDZA> weak = board;
    onClick(*board, "bldFun", [weak] {
        if (auto b = weak.lock()) b->removeFromParent();
    });
    bsjs = 0;

    const Round* round = addRoundPoints(index::zdjf);
    putPoints(1, 16);
    markStageEnd(stageEndAfter(round));
    index::save();
}

// A stage's end is due from the flush of its last points on, after a restart too; it runs a
// second after the refresh, when the tables, which rank themselves on every frame, show the
// new points.
void GAME::scheduleStageEnd() {
    if (index::scjs == 0 || m_stageEnd) return;
    m_stageEnd = delayedCall(*this, 1, [this] {
        m_stageEnd = 0;
        if (index::scjs == 1) scjs();
        if (index::scjs == 2) scjs2();
    });
}

void GAME::stageEndDone() {
    index::scjs = 0;
    index::removeKey("scjs");
}

// The stage-end steps write their keys and flush once at the end, so a crash never leaves a
// prize paid without its stage or the cup's points carried into the group stage.
void GAME::scjs() {
    // The cup table's first name, as its widget shows it.
    auto rows = standings::cupRows();
    const std::string first = rows ? rows->front().name : jfb1->name(1);
    shengji(first == kUserTeam ? 1 : 2);
    for (int k = 1; k <= 10; ++k) index::zdjf[k] = 0;
    putPoints(1, 10);
    stageEndDone();
    index::save();
}

void GAME::shengji(int kind) {
    std::string text;
    if (kind == 1) {
        text = kCupWon;
        index::zhiji += 10;
        index::gongzi += 2;
        index::sj = 1;
        index::put("gongzi", index::gongzi);
        index::put("zhiji", index::zhiji);
        index::put("sj", index::sj);
    } else {
        index::sj = 1;
        index::put("sj", index::sj);
        text = kCupOver;
    }
    showNotice(std::move(text), std::nullopt, "确定", {}, [this] { sc1Fun(); });
}

void GAME::scjs2() {
    auto names = groupTableNames();
    int place = 0;
    for (int k = 1; k <= 10 && k <= static_cast<int>(names.size()); ++k)
        if (names[static_cast<std::size_t>(k - 1)] == kUserTeam) place = k;

    if (place == 1 || place == 2) {
        shengji2(1, place);
        tidsFun(place);
    } else if (place >= 3) {
        shengji2(2, place);
        tidsFun(place);
    } else {
        shengji(2);
    }
    stageEndDone();
    index::save();
}

// The group table as its widget shows it, from the same ranking; in a later stage the widget
// keeps the texts it last wrote.
std::vector<std::string> GAME::groupTableNames() const {
    std::vector<std::string> names;
    if (auto rows = standings::groupRows()) {
        for (const auto& r : *rows) names.push_back(r.name);
    } else {
        for (int k = 1; k <= jfb2->rows(); ++k) names.push_back(jfb2->name(k));
    }
    return names;
}

void GAME::shengji2(int kind, int place) {
    // Read before the stage changes: the table then stops ranking.
    const auto names = groupTableNames();
    std::string text;
    if (kind == 1) {
        text = "恭喜你在TI小组赛中夺得第" + std::to_string(place) +
               "名，已经进入胜者组。请在“查看赛程”中查看你下一步的赛事安排。";
        index::zhiji += 30;
        index::gongzi += 10;
        index::sj = 2;
    } else {
        text = "恭喜你在TI小组赛中夺得第" + std::to_string(place) +
               "名，只有第1，2名才能进入胜者，你现在排名为败者组。请在“查看赛程”中查看你下一步的赛"
               "事安排。";
        index::zhiji += 10;
        index::gongzi += 5;
        index::sj = 3;
    }
    index::put("zhiji", index::zhiji);
    index::put("gongzi", index::gongzi);
    index::put("sj", index::sj);
    for (int k = 1; k <= 10; ++k) {
        auto i = static_cast<std::size_t>(k - 1);
        index::pm[k] = i < names.size() ? names[i] : std::string();
        index::put("pm" + std::to_string(k), index::pm[k]);
    }
    showNotice(std::move(text), std::nullopt, "确定", {}, [this] { sc1Fun(); });
}

void GAME::tidsFun(int place) {
    if (place < 1 || place > 10) return;
    if (!index::tidsArr.isList()) index::tidsArr = Value::list();
    for (int p : kPlayoffPlaces[place]) {
        if (p == 0) break;
        index::tidsArr.push(index::pm[p]);
    }
    index::jhspm = place;
    index::put("tidsarr", index::tidsArr);
    index::put("jhspm", index::jhspm);
}

void GAME::sc1Fun() {
    closeNotice();
}

void GAME::playoffResult() {
    bsjs = 0;
    auto outcome = playoffOutcome(bsjg[1] == 1);
    if (!outcome) return;
    index::zhiji += outcome->prize;
    index::gongzi += outcome->wage;
    if (outcome->over) index::tijs = 1;
    index::put("tijs", index::tijs);
    index::put("gongzi", index::gongzi);
    index::put("zhiji", index::zhiji);
    index::save();
    showNotice(std::move(outcome->text), std::nullopt, "确定", {}, [this] { tijsFun(); });
}

void GAME::tijsFun() {
    closeNotice();
    ggb->a1().visible = true;
    if (index::tijs == 1) {
        index::tidsArr.clear();
        index::removeKey("tidsarr");
        index::dsint = 0;
        index::putAndSave("dsint", index::dsint);
    }
}

}  // namespace wexo
