// Whole seasons through the hub's refresh, with the match screen's and training's hand-over
// played by stand-ins: week types, labels, the round's points, the stage ends with their notices
// and prizes, the playoff, and restarts at every stage boundary.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "career/fixtures.h"
#include "career/index.h"
#include "data/roster.h"
#include "hub/boards.h"
#include "hub/calendar.h"
#include "hub/hub.h"
#include "hub/standings.h"
#include "screens/squad/training.h"
#include "support/career_match.h"
#include "support/game_driver.h"

namespace wexo {
namespace {

using testing::GameDriver;

// The name under which the team lists hold the user. Places are looked up by it, while the hub and
// the board show the career's own team name below.
constexpr const char* kUser = "我的战队";
constexpr const char* kTeam = "闪电战队";
// For pairings 2 to 8 of every scripted round: the left team wins. This fixes all other results,
// so the user's wins alone decide the final place.
const std::array<int, 7> kLeftWins = {1, 1, 1, 1, 1, 1, 1};

// The hub's week rule, written out week by week.
bool expectedMatchWeek(int week, int place, int tijs) {
    // Kept apart from the game's own rule, so that a slip in either shows as a difference. Weeks
    // outside the two league stretches fall through to the playoff table.
    if (week >= 2 && week <= 18) return week % 2 == 0;
    if (week >= 22 && week <= 36) return true;
    const std::map<int, int> first = {{1, 47}, {2, 47}, {3, 46}, {4, 46}, {5, 45},
                                      {6, 45}, {7, 44}, {8, 44}, {9, 44}, {10, 44}};
    auto it = first.find(place);
    // A place that is not in the table, such as 0, has no playoff week. For place 3 the match
    // weeks are 46 to 50, as long as the run is not over.
    return tijs == 0 && it != first.end() && week >= it->second && week <= 50;
}

// The block of pool slots each playoff team plays from: 45 and then five further per team, in
// the group stage's list order.
const std::map<std::string, int> kPlayoffBlocks = {
    {"NV", 45},       {"EHOME", 50}, {"NEWBEE", 55}, {"RAVE", 60}, {"HELLRAISERS", 65},
    {"ALLIANCE", 70}, {"NiP", 75},   {"LGD", 80},    {"TE", 85},   {"C9", 90},
    {"ASUS", 95},     {"IG", 100},   {"EG", 105},    {"VG", 110},  {"TS", 115},
};

// Playoff opponents by group place, as places of the final table.
std::vector<int> playoffPlaces(int place) {
    // Holds only the places that the scripted seasons reach. A season ending on another playoff
    // place needs its list added here, or it is compared with an empty one.
    switch (place) {
        case 1:
            return {5, 4, 3, 2};
        case 3:
            return {6, 5, 4, 2, 1};
        case 7:
            return {10, 6, 5, 4, 3, 2, 1};
        default:
            return {};
    }
}

// The texts and prizes that follow one playoff match. A win's text is completed with the next
// opponent's name, except for the title, after which there is none.
struct PlayoffText {
    const char* lost;
    double prize, wage;
    const char* won;
};

const std::map<int, PlayoffText>& playoffTexts() {
    // Keyed by the week after the match, because the week has already moved on when the notice is
    // built: the match of week 44 is found under 45, the final of week 50 under 51.
    static const std::map<int, PlayoffText> t = {
        {45,
         {"败者组第一轮被淘汰出局，夺得奖金30万元，工资上限增加10万元。", 30, 10,
          "你在败者组第一轮中晋级，下轮对阵。"}},
        {46,
         {"败者组第二轮被淘汰出局，夺得奖金40万元，工资上限增加15万元。", 40, 15,
          "你在败者组第二轮中晋级，下轮对阵。"}},
        {47,
         {"败者组第三轮被淘汰出局，夺得奖金50万元，工资上限增加20万元。", 50, 20,
          "你在败者组第三轮中晋级，下轮对阵。"}},
        {48,
         {"胜者组第一轮被淘汰出局，夺得奖金100万元，工资上限增加25万元。", 100, 25,
          "你在胜者组第一轮中晋级，下轮对阵。"}},
        {49,
         {"胜者组第二轮被淘汰出局，夺得奖金150万元，工资上限增加30万元。", 150, 30,
          "你在胜者组第二轮中晋级，下轮对阵。"}},
        {50,
         {"半决赛中被淘汰出局，夺得奖金200万元，工资上限增加35万元。", 200, 35,
          "你在半决赛中晋级，下轮TI总决赛的对手是。"}},
        {51,
         {"决赛中失利，夺得奖金250万元，工资上限增加40万元。", 250, 40,
          "恭喜你夺得了TI总决赛的冠军，夺得奖金500万元，工资上限增加50万元。"}},
    };
    return t;
}

// One season's script: the user's results and where the playoff run ends.
struct SeasonCase {
    const char* name;
    bool cupWon;
    int place;          // the group place the results give (11: not among the first ten)
    int playoffLosses;  // 0: the title; k: lost the k-th playoff match
    bool userWins(int week) const {
        // With the left teams winning elsewhere, VG.P takes all nine of its cup matches once it
        // beats the user in week 4. That makes 9 points against the user's 8, so this one loss
        // costs the cup.
        if (week <= 18) return cupWon || week != 4;  // a lost cup: VG.P beats the user in week 4
        switch (place) {
            case 1:
                return true;
            case 3:
                // These losses leave the user with 12 points behind TS with 14 and IG with 13. VG
                // and EG also have 12, but the user wins the tie. With only two losses the user
                // would draw level with IG and come second.
                return week != 25 && week != 34 && week != 35;  // IG goes above
            case 7:
                // Eight wins, weeks 22 to 29. TS, IG, VG, EG, ASUS and C9 have more, and TE has 8
                // as well but loses the tie, which makes the user seventh.
                return week < 30;
            case 11:
                // Four wins. HELLRAISERS also end with 4 and stand below the user on the tie,
                // while ten teams have more: one place short of the playoff.
                return week == 32 || week >= 34;
        }
        return true;
    }
};

// GoogleTest finds this overload by the argument's type and prints the season's name in a failure
// message instead of the raw bytes.
void PrintTo(const SeasonCase& c, std::ostream* os) {
    *os << c.name;
}

// Plays the season and keeps its own account of it: funds, wage, fans, pool pointer, label and
// points. Each step first changes this account by the rules written out here and then compares it
// with the hub, the running values and the save. A new effect in the game must be added to the
// account too, or later weeks fail as well.
class SeasonTest : public ::testing::Test {
  protected:
    GameDriver d{7};
    // The state the season should leave, tracked beside the game.
    double funds = 25, wage = 5;
    // Saved as "fssl" in SetUp. Funds and wage are not saved there, so their starting numbers must
    // equal those of a new career.
    int fans = 1000;
    int pointer = 0;  // "dsint" is absent in a new career: the first match reads 0
    std::string label;
    // Counted from 1 like zdjf; slot 0 is unused.
    double points[17] = {};
    int place = 0;
    // Playoff matches played so far, so the next one has the number playoffMatch + 1.
    int playoffMatch = 0;
    std::vector<std::string> finalTable;
    // Raised when the playoff run ends and taken back by playSeason, which uses it to restart once
    // at that point.
    bool runEnded = false;

    void SetUp() override {
        d.launch();
        for (auto [k, v] : std::initializer_list<std::pair<const char*, Value>>{
                 {"heroarr", testing::fiveRecords()},
                 {"gamedyc", 1},
                 {"zdmc", kTeam},
                 {"zrArr", Value::list({"a", "b", "c", "d", "e"})},
                 {"fssl", fans}})
            index::kksa->set(k, v);
        index::kksa->flush();
        continueIntoHub();
    }
    void continueIntoHub() {
        d.restart();
        d.frames(1);
        d.tap("dq");
        d.advance(0.25);
        d.advance(4);  // the first refresh at 3 s, its week step 1 s later
    }
    GAME& hub() { return *static_cast<index*>(d.root())->ngame; }
    // Gives an empty text while no notice is up, so a test can compare for "no notice" and "this
    // notice" in the same way.
    std::string notice() { return d.visible("GAME.GGB") ? d.text("GAME.GGB.wz") : std::string(); }
    // A failed ASSERT leaves only this helper and not the test that called it, which is why
    // playSeason asks for fatal failures after its steps.
    void closeNotice() {
        ASSERT_TRUE(d.visible("GAME.GGB"));
        d.tap("GAME.GGB.a2");
        EXPECT_FALSE(d.visible("GAME.GGB"));
    }

    // Place and run state are handed in because the week type depends on them. The button, the
    // calendar's text and its picture must agree, as they show the same rule.
    void checkWeek(int week, int jhspm, int tijs) {
        ASSERT_EQ(index::dqz, week);
        bool match = expectedMatchWeek(week, jhspm, tijs);
        EXPECT_EQ(hub().xlan->wz().text, match ? "比赛" : "训练") << "week " << week;
        EXPECT_EQ(hub().riqi->a1().text, match ? "比赛" : "训练") << "week " << week;
        EXPECT_EQ(hub().riqi->xx().currentFrame(), match ? 2 : 1) << "week " << week;
        EXPECT_EQ(hub().riqi->a2().text, "第" + std::to_string(week) + "周");
        EXPECT_EQ(hub().xldz->text, label) << "week " << week;
        EXPECT_EQ(hub().zjz->text, "资金：" + formatNumber(funds) + "万") << "week " << week;
        EXPECT_EQ(hub().gzz->text, "工资：" + formatNumber(wage) + "万");
        EXPECT_EQ(hub().fstext->text, "粉丝数量：" + std::to_string(fans) + "人");
        EXPECT_EQ(hub().zdmc->text, kTeam);
    }

    // The label after the refresh of week w: the season's opponents, and the group stage's first
    // opponent in the weeks 19-21 between the stages.
    void updateLabel(int w) {
        // The division makes a training week name the match after it: week 3 gives (3 + 1) / 2 - 1
        // = 1, VG.P, the same as week 4. Week 1 and the weeks after a finished run match no
        // branch, so the label keeps its last text.
        if (w >= 2 && w <= 18)
            label = "下一场对手：" + index::lsJBa.at((w + 1) / 2 - 1).str();
        else if (w >= 19 && w <= 21)
            label = "下一场对手：NV";
        else if (w >= 22 && w <= 36)
            label = "下一场对手：" + index::lsJBb.at(w - 22).str();
        else if (w >= 37 && index::tijs == 0 && index::tidsArr.size() > 0)
            label = "下一场对手：" + index::tidsArr.at(0).str();
    }

    void checkPointsSaved() {
        // Memory and save are compared together; a point booked but not stored would otherwise
        // show only after a restart.
        for (int k = 1; k <= 16; ++k) {
            EXPECT_EQ(index::zdjf[k], points[k]) << "zdjf" << k << " in week " << index::dqz;
            EXPECT_EQ(index::kksa->get("zdjf" + std::to_string(k)).num(), points[k]) << "zdjf" << k;
        }
    }

    // Ranks positions instead of names, because points and tie rule both go by the position in the
    // list. Position i has its points in slot i + 1.
    std::vector<std::string> expectedTable(const Value& teams, int count) {
        std::vector<int> order(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
        // Highest first; on equal points the later entry of the list stands higher.
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            // Positions are distinct, so the order is complete and never left to the sort: at 8
            // points each, the user at 15 stands above TE at 8.
            return points[a + 1] != points[b + 1] ? points[a + 1] > points[b + 1] : a > b;
        });
        std::vector<std::string> names;
        for (int i : order) names.push_back(teams.at(static_cast<std::size_t>(i)).str());
        return names;
    }

    void train() {
        const int week = index::dqz;
        d.tap("GAME.xlan");
        ASSERT_TRUE(d.visible("GAME.XIAOX")) << "week " << week;
        d.tap("GAME.XIAOX");
        auto* training = d.get<XLZR>("GAME.XLZR");
        ASSERT_NE(training, nullptr) << "week " << week;
        // Ends the training at once by calling its finishing step, so the test reaches the
        // hand-over without playing the training through.
        training->jiesFun();
        d.frames(1);
        EXPECT_EQ(d.find("GAME.BLDZA"), nullptr) << "a training's end shows no board";
        EXPECT_EQ(notice(), "");
        // Lets the request run out, so the next week begins with the flag down.
        d.advance(1.1);
        EXPECT_EQ(GAME::newxs, 0);
    }

    // The order of the checks follows the game's frames: the points are booked by the refresh, the
    // fans by the board one frame later, and the board must be closed before the next tap on the
    // hub.
    void playMatch(int week, bool won, int fanChange) {
        // Playoff weeks take the block of the next opponent in place of the saved pointer.
        if (week >= 37) pointer = kPlayoffBlocks.at(index::tidsArr.at(0).str());
        d.tap("GAME.xlan");
        EXPECT_EQ(index::dsint, pointer) << "read from its key, or the playoff team's block";
        const Round* round = fixtures::roundOfWeek(week);
        // A league match first shows the pairing's card, which has to be tapped. A playoff match
        // starts straight from the button.
        if (week < 37) {
            ASSERT_NE(round, nullptr);
            ASSERT_TRUE(d.visible("GAME.BLDZ"));
            EXPECT_EQ(index::dsmc, round->teams().at(round->pairings[0].right).str());
            d.tap("GAME.BLDZ");
        } else {
            EXPECT_EQ(d.find("GAME.BLDZ"), nullptr);
        }
        // Needs to be a copy of its own, since the match takes the opponent off the list and the
        // size before it is compared afterwards.
        const Value nextBefore = index::tidsArr.deepCopy();
        testing::playCareerMatch(
            d, won,
            week < 37 ? std::optional(testing::RoundScript{kLeftWins, fanChange}) : std::nullopt);
        // A match uses five pool slots. The nine cup matches lead to 45, where the group teams
        // begin, and all 24 league matches lead to 120.
        pointer += 5;
        // A win pays 1, added as ten tenths so that funds keep one exact decimal: 60.5 becomes 605
        // + 10 = 615 tenths, or 61.5.
        if (won) funds = fromTenths(toTenths(funds) + 10);

        d.frames(1);  // the refresh answers
        // The hand-over must be used up in the first run of the refresh, as the request stays up
        // for another second and would book the round again.
        EXPECT_EQ(GAME::bsjs, 0);
        if (week < 37) {
            for (std::size_t k = 1; k <= round->pairings.size(); ++k) {
                const auto& p = round->pairings[k - 1];
                // Pairing 1 follows the user's result, with the user on the left; pairing k takes
                // entry k - 2 of the script.
                bool left = k == 1 ? won : kLeftWins[k - 2] == 1;
                points[(left ? p.left : p.right) + 1] += 1;
            }
            checkPointsSaved();  // before the results board's first frame
            auto* board = d.get<BLDZA>("GAME.BLDZA");
            ASSERT_NE(board, nullptr);
            EXPECT_EQ(board->marks(), week <= 18 ? 5 : 8);
            EXPECT_EQ(d.text("GAME.BLDZA.a1"), kTeam);
            EXPECT_EQ(d.text("GAME.BLDZA.b1"), round->teams().at(round->pairings[0].right).str());
            d.frames(1);  // its first frame: the fans
            fans = won ? fans + fanChange : std::max(0, fans - fanChange);
            EXPECT_EQ(index::fssl, fans);
            EXPECT_EQ(index::kksa->get("fssl").num(), fans);
            EXPECT_EQ(board->who[1]->x, BLDZA::markX(won));
            const std::string fanText =
                won ? "你已经连续获胜" + std::to_string(index::lxcc) +
                          "场比赛了,有很多人感觉你的战队棒极了，有" + std::to_string(fanChange) +
                          "个人决定成为你们的粉丝。"
                    : "你已经连续输掉" + std::to_string(index::lxbc) +
                          "场比赛了,粉丝们都伤心坏了。已经有" + std::to_string(fanChange) +
                          "个人决定不在关注你的战队。";
            EXPECT_EQ(d.text("GAME.BLDZA.fszj"), fanText);
            d.tap("GAME.BLDZA");
            EXPECT_EQ(d.find("GAME.BLDZA"), nullptr);
        } else {
            // Playoff matches have no other pairings and no fan change, so a notice takes the
            // place of the results board.
            playoffResult(won, nextBefore);
        }
        d.advance(1.1);
        EXPECT_EQ(GAME::newxs, 0);
    }

    void playoffResult(bool won, const Value& listBefore) {
        const auto& t = playoffTexts().at(index::dqz);
        ++playoffMatch;
        // The opponent just played was the first name. After the removal the first name is the
        // next opponent, which the win's text needs.
        EXPECT_EQ(index::tidsArr.size(), listBefore.size() - 1) << "the match removed its opponent";
        std::string expected;
        if (!won) {
            expected = t.lost;
            funds += t.prize;
            wage += t.wage;
        } else if (index::dqz == 51) {
            expected = t.won;
            funds += 500;
            wage += 50;
        } else {
            expected = std::string(t.won) + index::tidsArr.at(0).str();
        }
        EXPECT_EQ(notice(), expected);
        EXPECT_EQ(index::zhiji, funds);
        EXPECT_EQ(index::gongzi, wage);
        // A loss ends the run in any week. A win ends it only when the week has reached 51, after
        // the final.
        const bool over = !won || index::dqz == 51;
        EXPECT_EQ(index::tijs, over ? 1 : 0);
        EXPECT_EQ(index::kksa->get("tijs").num(), over ? 1 : 0);
        EXPECT_EQ(index::kksa->get("gongzi").num(), wage);
        EXPECT_EQ(index::kksa->get("zhiji").num(), funds);
        closeNotice();
        EXPECT_TRUE(hub().ggb->a1().visible) << "tijsFun shows a1 again";
        if (over) {
            EXPECT_EQ(index::tidsArr.size(), 0u);
            // The key is removed and not saved as an empty list.
            EXPECT_FALSE(index::kksa->has("tidsarr"));
            EXPECT_EQ(index::dsint, 0);
            EXPECT_EQ(index::kksa->get("dsint").num(), 0);
            // A finished run puts the pointer back to the start of the pool, so the next season's
            // first match reads from slot 0 again.
            pointer = 0;
            runEnded = true;
        }
    }

    void cupEnd(bool won) {
        d.advance(1.1);
        ASSERT_TRUE(d.visible("GAME.GGB"));
        if (won) {
            funds += 10;
            wage += 2;
            EXPECT_EQ(notice(),
                      "恭喜你在W2CJ杯中夺冠，夺得冠军奖金10万元，并且增加工资上限2万元。请在“查看赛"
                      "程”中查看你下一步的赛事安排。");
        } else {
            EXPECT_EQ(notice(), "W2CJ杯结束了，请在“查看赛程”中查看你下一步的赛事安排。");
        }
        EXPECT_FALSE(hub().ggb->a1().visible);
        EXPECT_EQ(d.text("GAME.GGB.a2.wz"), "确定");
        // Only the ten cup slots can hold points here; slots 11 to 16 are first used in the group
        // stage.
        for (int k = 1; k <= 10; ++k) points[k] = 0;
        checkPointsSaved();
        EXPECT_EQ(index::sj, 1);
        EXPECT_EQ(index::kksa->get("sj").num(), 1);
        EXPECT_EQ(index::zhiji, funds);
        EXPECT_EQ(index::kksa->get("zhiji").num(), funds);
        // Only a won cup raises the wage, so only then is there a new value to find in the save.
        if (won) {
            EXPECT_EQ(index::kksa->get("gongzi").num(), wage);
        }
        closeNotice();
    }

    void groupEnd(int expectedPlace) {
        // Worked out from the account's own points and not from the table on the screen, so the
        // place the game gives has something independent to agree with.
        auto table = expectedTable(index::lsJBb, 16);
        d.advance(1.1);
        ASSERT_TRUE(d.visible("GAME.GGB"));
        auto at = std::find(table.begin(), table.end(), kUser);
        place = static_cast<int>(at - table.begin()) + 1;
        ASSERT_EQ(place, expectedPlace) << "the scripted results give this place";
        // Outside the first ten the season goes on without a playoff: the stage stays 1, the place
        // stays 0, no list is made and nothing is paid.
        if (place > 10) {
            EXPECT_EQ(notice(), "W2CJ杯结束了，请在“查看赛程”中查看你下一步的赛事安排。");
            EXPECT_EQ(index::sj, 1);
            EXPECT_EQ(index::jhspm, 0);
            EXPECT_EQ(index::tidsArr.size(), 0u);
            EXPECT_EQ(index::zhiji, funds) << "nothing paid";
            place = 0;
            closeNotice();
            return;
        }
        const std::string p = std::to_string(place);
        // Places 1 and 2 enter the winners' side, stage 2, with the larger prize; 3 to 10 go to
        // stage 3.
        if (place <= 2) {
            funds += 30;
            wage += 10;
            EXPECT_EQ(notice(), "恭喜你在TI小组赛中夺得第" + p +
                                    "名，已经进入胜者组。请在“查看赛程”中查看你下一步的赛事安排。");
            EXPECT_EQ(index::sj, 2);
        } else {
            funds += 10;
            wage += 5;
            EXPECT_EQ(notice(), "恭喜你在TI小组赛中夺得第" + p +
                                    "名，只有第1，2名才能进入胜者，你现在排名为败者组。请在“查看赛"
                                    "程”中查看你下一步的赛事安排。");
            EXPECT_EQ(index::sj, 3);
        }
        EXPECT_EQ(index::kksa->get("sj").num(), index::sj);
        EXPECT_EQ(index::zhiji, funds);
        EXPECT_EQ(index::gongzi, wage);
        // Playoff opponents are named from these first ten places. They are saved as pm1 to pm10,
        // since the points behind them are cleared in week 38.
        finalTable.assign(table.begin(), table.begin() + 10);
        for (int k = 1; k <= 10; ++k) {
            EXPECT_EQ(index::pm[k], finalTable[static_cast<std::size_t>(k - 1)]) << "pm" << k;
            EXPECT_EQ(index::kksa->get("pm" + std::to_string(k)).str(), index::pm[k]);
        }
        Value list = Value::list();
        // Turns places into names. In the season that ends third the places 6, 5, 4, 2, 1 become
        // ASUS, EG, VG, IG, TS, so the strongest team comes last.
        for (int q : playoffPlaces(place)) list.push(finalTable[static_cast<std::size_t>(q - 1)]);
        EXPECT_EQ(index::tidsArr, list);
        EXPECT_EQ(index::kksa->get("tidsarr"), list);
        EXPECT_EQ(index::jhspm, place);
        EXPECT_EQ(index::kksa->get("jhspm").num(), place);
        closeNotice();
    }

    // A new run over the save, and the same state.
    void restartKeepsTheState() {
        // Every value a restart must bring back. The comparison covers all members, so a value
        // added here and filled in take is checked without further code.
        struct Snapshot {
            int dqz, sj, jhspm, tijs, dsint, fssl, scshu;
            double zhiji, gongzi;
            std::vector<double> zdjf;
            std::vector<std::string> pm;
            Value tids;
            bool operator==(const Snapshot&) const = default;
        };
        // Copies the values out, the list deeply, because the restart replaces the running ones.
        // The ranges take slots 1 to 16 of the points and 1 to 10 of the names and leave out the
        // unused slot 0.
        auto take = [] {
            return Snapshot{index::dqz,
                            index::sj,
                            index::jhspm,
                            index::tijs,
                            index::dsint,
                            index::fssl,
                            index::scshu,
                            index::zhiji,
                            index::gongzi,
                            std::vector<double>(index::zdjf + 1, index::zdjf + 17),
                            std::vector<std::string>(index::pm + 1, index::pm + 11),
                            index::tidsArr.deepCopy()};
        };
        Snapshot before = take();
        const std::string xlanBefore = hub().xlan->wz().text;
        continueIntoHub();
        EXPECT_TRUE(take() == before) << "restart in week " << before.dqz;
        EXPECT_EQ(hub().xlan->wz().text, xlanBefore);
        label.clear();  // a new hub's label starts empty, then names what the rule gives
        updateLabel(index::dqz);
        EXPECT_EQ(hub().xldz->text, label);
    }

    // Plays from the given week to 52. The week is checked before it is played, so a mistake left
    // by one week is reported at the start of the next.
    void playSeason(const SeasonCase& c, int fromWeek = 1) {
        int fanChange = 100;
        for (int week = fromWeek; week <= 52; ++week) {
            SCOPED_TRACE("week " + std::to_string(week));
            checkWeek(week, index::jhspm, index::tijs);
            if (::testing::Test::HasFatalFailure()) return;
            if (!expectedMatchWeek(week, index::jhspm, index::tijs)) {
                train();
            } else {
                // From week 44 on, the number of the playoff match decides. Place 3 starts in week
                // 46, so a fourth-match loss falls in week 49 and gives the semi-final text of
                // week 50. With 0 no match number fits, every match is won and the run ends with
                // the title.
                bool won = week < 44 ? c.userWins(week) : playoffMatch + 1 != c.playoffLosses;
                // Gives changing but repeatable fan numbers between 1 and 500: from 100 come 201,
                // then 408.
                fanChange = fanChange * 7 % 500 + 1;
                playMatch(week, won, fanChange);
                if (week == 18) cupEnd(c.cupWon);
                if (week == 36) groupEnd(c.place);
            }
            if (::testing::Test::HasFatalFailure()) return;
            if (index::dqz <= 52) updateLabel(index::dqz);
            // The points where much of the state changes at once and has to be in the save: the
            // end of the cup, of the group stage and of the playoff run.
            if (week == 18 || week == 36 || runEnded) restartKeepsTheState();
            runEnded = false;
            // After this training the week is 38, when the points are cleared and both tables
            // hidden. No playoff starts before week 44, so week 37 is a training week for any
            // place.
            if (week == 37) {
                EXPECT_FALSE(hub().jfb1->visible);
                EXPECT_FALSE(hub().jfb2->visible);
                for (int k = 1; k <= 16; ++k) points[k] = 0;
                checkPointsSaved();
            }
        }
        // The training of week 52 reset the season.
        EXPECT_EQ(index::dqz, 1);
        EXPECT_EQ(index::sj, 0);
        EXPECT_EQ(index::jhspm, 0);
        EXPECT_EQ(index::tijs, 0);
        EXPECT_EQ(index::dsint, 0);
        checkWeek(1, 0, 0);
        EXPECT_TRUE(hub().jfb1->visible);
    }
};

class WholeSeason : public SeasonTest, public ::testing::WithParamInterface<SeasonCase> {};

TEST_P(WholeSeason, ThroughTheRefreshWeekByWeek) {
    playSeason(GetParam());
    EXPECT_EQ(index::scshu, index::kksa->get("scshu").num());
}

// The name given for each season must consist of letters, digits and underscores, as it becomes
// part of the test's name.
INSTANTIATE_TEST_SUITE_P(Seasons, WholeSeason,
                         ::testing::Values(SeasonCase{"CupWonFirstTitle", true, 1, 0},
                                           SeasonCase{"CupLostThirdLostSemiFinal", false, 3, 4},
                                           SeasonCase{"CupWonSeventhLostWinnersFirst", true, 7, 4},
                                           SeasonCase{"CupLostEleventhNoPlayoff", false, 11, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A run from place 7 (weeks 44-50, losers' bracket first), lost at each of its seven rounds, and
// won to the title.
class PlayoffRun : public SeasonTest, public ::testing::WithParamInterface<int> {
  protected:
    void startAtWeek44() {
        // The user is seventh here, and the list below holds the places 10, 6, 5, 4, 3, 2, 1 of
        // this table. Both must fit the place saved with them, or the names in the notices would
        // not match.
        const char* table[] = {"TS", "IG", "VG", "EG", "ASUS", "C9", kUser, "TE", "LGD", "NiP"};
        Value list = Value::list({"NiP", "C9", "ASUS", "EG", "VG", "IG", "TS"});
        for (int k = 1; k <= 10; ++k) index::kksa->set("pm" + std::to_string(k), table[k - 1]);
        // The pointer 120 is what 24 league matches of five slots leave. The funds have a half, so
        // a payment that dropped the decimal would show.
        for (auto [k, v] : std::initializer_list<std::pair<const char*, Value>>{{"dqz", 44},
                                                                                {"sj", 3},
                                                                                {"jhspm", 7},
                                                                                {"tidsarr", list},
                                                                                {"dsint", 120},
                                                                                {"zhiji", 60.5},
                                                                                {"gongzi", 12}})
            index::kksa->set(k, v);
        index::kksa->flush();
        continueIntoHub();
        // The account must be set to the saved values by hand, because it starts with those of a
        // new career.
        funds = 60.5;
        wage = 12;
        pointer = 120;
        label = "下一场对手：NiP";
    }
};

TEST_P(PlayoffRun, LostAtRoundOrTitle) {
    startAtWeek44();
    const int lostAt = GetParam();
    // From week 44 on, the run is decided by lostAt alone; the cup result and the place in this
    // case are not asked.
    playSeason(SeasonCase{"playoff", true, 7, lostAt}, 44);
    // A loss in match k ends the run after k matches, and the title takes all seven. This also
    // shows that no playoff match is offered once the run is over.
    EXPECT_EQ(playoffMatch, lostAt == 0 ? 7 : lostAt);
}

INSTANTIATE_TEST_SUITE_P(Rounds, PlayoffRun, ::testing::Values(1, 2, 3, 4, 5, 6, 7, 0),
                         [](const auto& info) {
                             return info.param == 0 ? std::string("Title")
                                                    : "LostAt" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace wexo
