// What a round's results bring to the career.
#include "career/season_results.h"

#include <algorithm>
#include <iterator>

#include "career/fixtures.h"
#include "career/hub_state.h"
#include "career/index.h"
#include "career/season.h"

namespace wexo::season {

namespace {

struct PlayoffRound {
    int dqz;  // the week after the match
    const char* lost;
    double prize, wage;  // paid on a loss
    const char* won;     // followed by the next opponent
};

constexpr PlayoffRound kPlayoff[] = {
    {45, "败者组第一轮被淘汰出局，夺得奖金30万元，工资上限增加10万元。", 30, 10,
     "你在败者组第一轮中晋级，下轮对阵。"},
    {46, "败者组第二轮被淘汰出局，夺得奖金40万元，工资上限增加15万元。", 40, 15,
     "你在败者组第二轮中晋级，下轮对阵。"},
    {47, "败者组第三轮被淘汰出局，夺得奖金50万元，工资上限增加20万元。", 50, 20,
     "你在败者组第三轮中晋级，下轮对阵。"},
    {48, "胜者组第一轮被淘汰出局，夺得奖金100万元，工资上限增加25万元。", 100, 25,
     "你在胜者组第一轮中晋级，下轮对阵。"},
    {49, "胜者组第二轮被淘汰出局，夺得奖金150万元，工资上限增加30万元。", 150, 30,
     "你在胜者组第二轮中晋级，下轮对阵。"},
    {50, "半决赛中被淘汰出局，夺得奖金200万元，工资上限增加35万元。", 200, 35,
     "你在半决赛中晋级，下轮TI总决赛的对手是。"},
    {51, "决赛中失利，夺得奖金250万元，工资上限增加40万元。", 250, 40, nullptr},
};
constexpr const char* kTitleWon =
    "恭喜你夺得了TI总决赛的冠军，夺得奖金500万元，工资上限增加50万元。";
constexpr double kTitlePrize = 500, kTitleWage = 50;

std::string pointsKey(int k) {
    return "zdjf" + std::to_string(k);
}

}  // namespace

void putPoints(int from, int to) {
    for (int k = from; k <= to; ++k) index::put(pointsKey(k), index::zdjf[k]);
}

const Round* addRoundPoints(double (&points)[17]) {
    const Round* round = fixtures::pointsRound(index::dqz);
    if (!round) return nullptr;
    for (std::size_t k = 1; k <= round->pairings.size(); ++k) {
        const Pairing& p = round->pairings[k - 1];
        int winner = HubState::bsjg[k] == 1 ? p.left : p.right;
        points[winner + 1] += 1;
    }
    return round;
}

int stageEndAfter(const Round* round) {
    if (!round) return 0;
    if (round->week == kCupLastWeek) return 1;
    if (round->week == kGroupLastWeek) return 2;
    return 0;
}

void markStageEnd(int due) {
    if (due == 0) return;
    index::scjs = due;
    index::put("scjs", due);
}

std::optional<PlayoffOutcome> playoffOutcome(bool won) {
    const PlayoffRound* round = nullptr;
    for (const auto& r : kPlayoff)
        if (r.dqz == index::dqz) round = &r;
    if (!round) return std::nullopt;
    if (!won) return PlayoffOutcome{round->lost, round->prize, round->wage, true};
    if (!round->won) return PlayoffOutcome{kTitleWon, kTitlePrize, kTitleWage, true};
    Value next = index::tidsArr.at(0);
    return PlayoffOutcome{std::string(round->won) + (next.isString() ? next.str() : std::string())};
}

// The close saves what the round decides with the week it advances, in its own flush; the
// refresh a frame later applies the same to the fields and shows it, so the screens change
// when they always did and a crash in between loses nothing.
void putHandOver() {
    if (HubState::bsjs == 1 && index::dqz < kRoundsEndWeek) {
        double points[17];
        std::copy(std::begin(index::zdjf), std::end(index::zdjf), std::begin(points));
        const Round* round = addRoundPoints(points);
        if (!round) return;
        for (int k = 1; k <= 16; ++k) index::put(pointsKey(k), points[k]);
        markStageEnd(stageEndAfter(round));
    } else if (HubState::bsjs == 2) {
        if (auto outcome = playoffOutcome(HubState::bsjg[1] == 1)) {
            index::put("tijs", outcome->over ? 1 : index::tijs);
            index::put("gongzi", index::gongzi + outcome->wage);
            index::put("zhiji", index::zhiji + outcome->prize);
        }
    }
}

}  // namespace wexo::season
