// Every save that one whole season commits, resumed: a new process over it continues into the
// hub and plays on to the next week boundary, where the week, its round's points, the stage and
// the funds must agree as in a season that was never stopped. A crash or a quit at any instant
// leaves one of these saves, so none may hold half a step.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "career/index.h"
#include "career/season.h"
#include "screens/match/career_match.h"
#include "support/career_match.h"
#include "support/game_driver.h"

namespace wexo {
namespace {

using testing::GameDriver;

// The store's keys and values, copied out after a commit.
using Save = std::vector<std::pair<std::string, Value>>;

// What the steps of a season change and pay. `core` is what a week played again after a
// restart must reach too; `drawn` follows the other pairings' random results.
struct Career {
    struct Core {
        int dqz = 0, sj = 0, jhspm = 0, tijs = 0, scshu = 0, lxcc = 0, lxbc = 0;
        double zhiji = 0, gongzi = 0;
        double pointsSum = 0, userPoints = 0;
        Value ranks, squad;
        bool operator==(const Core&) const = default;
    } core;
    struct Drawn {
        std::vector<double> points;  // zdjf1..zdjf16
        std::vector<std::string> pm;
        Value openRun;  // the playoff list while the run is open (its close empties it)
        bool operator==(const Drawn&) const = default;
    } drawn;
    bool operator==(const Career&) const = default;
};

Career career() {
    Career c;
    auto& k = c.core;
    k.dqz = index::dqz;
    k.sj = index::sj;
    k.jhspm = index::jhspm;
    k.tijs = index::tijs;
    k.scshu = index::scshu;
    k.lxcc = index::lxcc;
    k.lxbc = index::lxbc;
    k.zhiji = index::zhiji;
    k.gongzi = index::gongzi;
    c.drawn.points.assign(index::zdjf + 1, index::zdjf + 17);
    k.pointsSum = std::accumulate(c.drawn.points.begin(), c.drawn.points.end(), 0.0);
    k.userPoints = index::zdjf[index::sj == 0 ? 10 : 16];
    k.ranks = index::herodjArr.deepCopy();
    k.squad = index::heroArr.deepCopy();
    c.drawn.pm.assign(index::pm + 1, index::pm + 11);
    if (index::tijs == 0) c.drawn.openRun = index::tidsArr.deepCopy();
    return c;
}

std::string describe(const Career& c) {
    std::ostringstream o;
    const auto& k = c.core;
    o << "week " << k.dqz << ", stage " << k.sj << ", place " << k.jhspm << ", run over " << k.tijs
      << ", funds " << formatNumber(k.zhiji) << ", wage room " << formatNumber(k.gongzi)
      << ", points " << formatNumber(k.pointsSum) << " (user " << formatNumber(k.userPoints)
      << "), wins " << k.scshu << ", ranks";
    for (std::size_t i = 0; i < k.ranks.size(); ++i) o << ' ' << k.ranks.at(i).toString();
    return o.str();
}

// League rounds played before week `dqz`: the cup's in the even weeks 2..18, the group
// stage's in 22..36.
int cupRoundsBefore(int dqz) {
    int n = 0;
    for (int w = 2; w <= season::kCupLastWeek; w += 2) n += w < dqz;
    return n;
}
int groupRoundsBefore(int dqz) {
    int n = 0;
    for (int w = season::kGroupFirstWeek; w <= season::kGroupLastWeek; ++w) n += w < dqz;
    return n;
}

// The season the recording plays: every league match won (so the user tops both tables
// whatever the other pairings draw), the playoff run from place 1 won until its semi-final.
constexpr int kLostPlayoffWeek = 49;
bool wins(int week) {
    return week != kLostPlayoffWeek;
}

class EverySave : public ::testing::Test {
  protected:
    GameDriver d{5};
    std::optional<headless::Pilot> pilot;

    struct Step {
        std::string name;
        bool week = false;
        Career before, after;
    };
    struct Recorded {
        Save save;
        std::size_t step = 0;
    };
    std::vector<Step> steps;
    std::vector<Recorded> saves;
    bool inStep = false;

    void SetUp() override {
        d.launch();
        pilot.emplace(d.pilot());
    }

    static Save storeNow() {
        Save s;
        for (const auto& key : index::kksa->keys())
            s.emplace_back(key, index::kksa->get(key).deepCopy());
        return s;
    }

    void record() {
        index::kksa->setCommitObserver([this] {
            if (!inStep) ADD_FAILURE() << "a commit outside the user's steps";
            Save now = storeNow();
            if (!saves.empty() && saves.back().save == now) return;
            saves.push_back({std::move(now), steps.size()});
        });
    }

    template <class Fn>
    void step(std::string name, bool week, Fn play) {
        Step s{std::move(name), week, career(), {}};
        inStep = true;
        play();
        inStep = false;
        s.after = career();
        steps.push_back(std::move(s));
    }

    // One week as the recording plays it, through the real screens; a match's tick is hurried
    // to the verdict the season wants.
    void playWeek() {
        const int week = index::dqz;
        if (d.text("GAME.xlan.wz") == "比赛") {
            d.tap("GAME.xlan");
            testing::runMatchToResult(d, wins(week));
            ASSERT_TRUE(pilot->closeResult());
            pilot->clearNotices();
        } else {
            ASSERT_TRUE(pilot->playWeek());
        }
        ASSERT_NE(index::dqz, week) << "the week moved on";
    }

    // A new process over `save`: the title's continue, the hub's delayed start and first
    // refresh, and whatever notices they bring.
    void resumeFrom(const Save& save) {
        for (const auto& key : index::kksa->keys()) index::kksa->remove(key);
        for (const auto& [key, value] : save) index::kksa->set(key, value.deepCopy());
        index::kksa->flush();
        d.restart();
        pilot.emplace(d.pilot());
        d.frames(1);
        d.tap("dq");
        d.advance(0.25);
        d.advance(4.2);
        if (d.visible("GAME.GGB") || d.visible("GAME.BLDZA")) pilot->clearNotices();
    }

    // What a sound save holds at a week boundary, from the fixture's and the stage's rules.
    static void expectSoundBoundary(const Career& c) {
        const auto& k = c.core;
        SCOPED_TRACE(describe(c));
        int stage = 0;
        double points = 0, user = 0;
        if (k.dqz <= season::kCupLastWeek) {
            points = 5.0 * cupRoundsBefore(k.dqz);
            user = cupRoundsBefore(k.dqz);
        } else if (k.dqz <= season::kGroupLastWeek) {
            stage = 1;
            points = 8.0 * groupRoundsBefore(k.dqz);
            user = groupRoundsBefore(k.dqz);
        } else {
            stage = 2;  // first in the group; from week 38 the points start again from nothing
            if (k.dqz == season::kGroupLastWeek + 1) {
                points = 8.0 * 15;
                user = 15;
            }
        }
        EXPECT_EQ(k.sj, stage) << "the stage agrees with the week";
        EXPECT_EQ(k.pointsSum, points) << "the week agrees with its rounds' points";
        EXPECT_EQ(k.userPoints, user) << "the user won every league round";
        EXPECT_EQ(k.jhspm, stage == 2 ? 1 : 0);
        EXPECT_EQ(k.tijs, k.dqz > kLostPlayoffWeek ? 1 : 0);
    }
};

TEST_F(EverySave, EachOneResumesToAWholeStepAndPlaysOnSoundly) {
    ASSERT_TRUE(pilot->newCareer("闪电战队", {1, 2, 3, 4, 5}));
    ASSERT_TRUE(pilot->saveLineUp());
    pilot->seedChoices(5);
    record();

    bool rankedUp = false, betPlaced = false;
    for (int week = 1; week <= season::kSeasonWeeks; ++week) {
        ASSERT_EQ(index::dqz, week);
        step("week " + std::to_string(week), true, [&] { playWeek(); });
        if (HasFatalFailure()) return;
        // A bronze player always rises: the first card the funds pay for.
        if (!rankedUp && index::dqz > season::kCupLastWeek + 1) {
            for (int slot = 1; slot <= 5 && !rankedUp; ++slot) {
                const double fee =
                    index::heroArr.at(static_cast<std::size_t>(slot - 1)).get("zhf").num();
                if (fee > index::zhiji) continue;
                step("rank-up of slot " + std::to_string(slot), false,
                     [&] { rankedUp = pilot->rankUp(slot) == headless::Pilot::RankUp::Drawn; });
            }
        }
        if (!betPlaced && index::dqz > season::kGroupFirstWeek && index::zhiji >= 5) {
            step("bet", false,
                 [&] { betPlaced = pilot->placeBet(1, 1) == headless::Pilot::Bet::Placed; });
        }
    }
    index::kksa->setCommitObserver({});
    ASSERT_TRUE(rankedUp) << "the season reached a rank-up";
    ASSERT_TRUE(betPlaced) << "the season reached a watched match";
    ASSERT_EQ(index::dqz, 1) << "the season's last training reset it";
    for (const Step& s : steps)
        if (s.week) expectSoundBoundary(s.after);
    if (HasFailure()) return;

    for (std::size_t i = 0; i < saves.size(); ++i) {
        const Step& s = steps[saves[i].step];
        SCOPED_TRACE("save " + std::to_string(i) + " of " + std::to_string(saves.size()) +
                     ", committed during " + s.name);
        resumeFrom(saves[i].save);
        Career now = career();
        if (now == s.after) {
            expectSoundBoundary(now);
        } else if (now == s.before) {
            if (s.week) {
                // Played on through the week, with the same result but its own draws.
                playWeek();
                if (HasFatalFailure()) return;
                now = career();
                EXPECT_EQ(now.core, s.after.core) << describe(now) << "\nwhere the season had\n"
                                                  << describe(s.after);
            }
            expectSoundBoundary(now);
        } else {
            ADD_FAILURE() << "half a step saved:\n"
                          << describe(now) << "\nbetween\n"
                          << describe(s.before) << "\nand\n"
                          << describe(s.after);
        }
    }
}

}  // namespace
}  // namespace wexo
