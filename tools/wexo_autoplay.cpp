// Developer tool: plays whole seasons of a new career, or online matches against a running wexo2d,
// headless through the real screens on the virtual clock, and prints the figures; optionally a
// JSON-lines trace.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "career/index.h"
#include "career/season.h"
#include "game_init.h"
#include "headless/driver.h"
#include "headless/match_trace.h"
#include "headless/pilot.h"
#include "headless/session.h"
#include "hub/hub.h"
#include "platform/art.h"
#include "platform/events.h"
#include "platform/list_control.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/user_settings.h"
#include "screens/match/career_match.h"
#include "screens/modes/betting.h"
#include "screens/modes/watched_match.h"
#include "screens/online/online_match.h"

namespace fs = std::filesystem;
using namespace wexo;
using nlohmann::json;

namespace {

// Plays the game through a Pilot that works the real screens, in one of two modes: whole seasons
// with optional bets, or a number of online matches. main checks the arguments, opens a Session on
// a temporary store, starts a career and then runs playOnline or the season loop. The screens
// report to one shared Tracer, whose counters supply the printed wins and losses. A failure sets a
// flag that the later stages test, so play stops and the exit status becomes 1.
void usage() {
    std::fprintf(stderr,
                 "usage: wexo_autoplay --seed N --seasons K [--bets B] [--trace FILE]\n"
                 "       wexo_autoplay --seed N --online HOST[:PORT] --online-matches M\n"
                 "                     [--trace FILE]\n"
                 "  Starts a new career in a temporary store, buys five players, saves a line-up\n"
                 "  and plays K whole seasons through the real screens; prints per season the\n"
                 "  week reached, wins, losses, funds and final places. --bets places B bets at\n"
                 "  the betting table between weeks (weeks, teams and stakes drawn from the\n"
                 "  seed) and plays each watched match to its end. --trace writes one JSON line\n"
                 "  per match (watched ones marked), per event, per verdict and per bet.\n"
                 "  With --online it opens the online lobby against the wexo2d at HOST[:PORT]\n"
                 "  instead (registering the new team there) and plays M online matches, the\n"
                 "  opponents taken from the list's rows in turn; prints one line per match and\n"
                 "  the device's counts at the end.\n");
}

using Tracer = headless::MatchTrace;

// The lobby, then `matches` online matches against the list's rows in turn.
bool playOnline(headless::Pilot& pilot, long long matches, Tracer& tracer) {
    if (!pilot.openLobby()) return false;
    std::printf("online ID %s\n", index::webname->c_str());
    // The list is read once, as the lobby opens: on a new service it may not hold the team
    // that has just registered. A second visit lists it.
    auto* first = dynamic_cast<ListControl*>(pilot.find("GAME.WEBGAME.myList"));
    // One retry only: if the list is still empty after the second visit, or was not found at all,
    // the loop below reports it.
    if (first && first->length() == 0 && (!pilot.tap("GAME.WEBGAME.clo") || !pilot.openLobby()))
        return false;
    int faults = 0;
    // The list is looked up anew for each match and the rows are rebuilt from it, so no pointer or
    // row number is carried over from an earlier round.
    for (long long i = 0; i < matches; ++i) {
        auto* list = dynamic_cast<ListControl*>(pilot.find("GAME.WEBGAME.myList"));
        if (!list || list->length() == 0) {
            std::fprintf(stderr, "wexo_autoplay: the lobby lists no team\n");
            return false;
        }
        // Other teams in turn; the own team only when it is alone (the service refuses a
        // result of a team against itself).
        std::vector<std::size_t> rows;
        for (std::size_t r = 0; r < list->length(); ++r)
            if (list->itemAt(r).get("名称").toString() != *index::webname) rows.push_back(r);
        if (rows.empty()) rows.push_back(0);
        // The match number wraps around the candidates: with rows {0, 2}, matches 0, 1 and 2 pick
        // rows 0, 2 and 0.
        if (!pilot.pickOpponent(rows[static_cast<std::size_t>(i) % rows.size()])) return false;
        const std::string opponent = WEBDZ::WEBID;
        // playOnlineMatch returns only the popup's text, so the result is told by whether the
        // tracer's win count has grown past this value.
        const int wins = tracer.wins;
        const std::string popup = pilot.playOnlineMatch();
        if (popup.empty()) return false;
        // A failed upload is counted and printed but does not end the run; only an empty popup
        // text does.
        const bool failedUpload = popup == WEBDZ::kUploadFailed;
        faults += failedUpload;
        std::printf("online match %lld: %s against %s, funds %s, upload %s\n", i + 1,
                    tracer.wins > wins ? "won" : "lost", opponent.c_str(),
                    formatNumber(index::zhiji).c_str(), failedUpload ? "failed" : "sent");
    }
    std::printf("online: %lld matches, wins %d, losses %d, device counts %d/%d, upload faults %d\n",
                matches, tracer.wins, tracer.losses, index::win, index::loss, faults);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The -1 values mark options that were not given, which the check after the loop relies on. An
    // option that stands last without its value fails its i + 1 test and ends in the usage text.
    long long seed = -1, seasons = -1, bets = 0, onlineMatches = -1;
    std::string tracePath, online;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help") {
            usage();
            return 0;
        } else if (a == "--seed" && i + 1 < argc) {
            seed = std::atoll(argv[++i]);
        } else if (a == "--seasons" && i + 1 < argc) {
            seasons = std::atoll(argv[++i]);
        } else if (a == "--bets" && i + 1 < argc) {
            bets = std::atoll(argv[++i]);
        } else if (a == "--online" && i + 1 < argc) {
            online = argv[++i];
        } else if (a == "--online-matches" && i + 1 < argc) {
            onlineMatches = std::atoll(argv[++i]);
        } else if (a == "--trace" && i + 1 < argc) {
            tracePath = argv[++i];
        } else {
            usage();
            return 1;
        }
    }
    const bool onlineMode = !online.empty();
    // The modes exclude each other: online play needs at least one match and takes neither seasons
    // nor bets, while career play needs at least one season. atoll gives 0 for a word that is no
    // number, so such a season count is turned down here too.
    if (seed < 0 || bets < 0 ||
        (onlineMode ? onlineMatches < 1 || seasons != -1 || bets > 0 : seasons < 1)) {
        usage();
        return 1;
    }
    if (onlineMode) {
        auto server = normaliseServer(online);
        if (!server) {
            std::fprintf(stderr, "wexo_autoplay: not a HOST[:PORT]: %s\n", online.c_str());
            return 1;
        }
        online = *server;
    }

    // The clock's tick count goes into the directory name to keep the stores of separate runs
    // apart.
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const fs::path store = fs::temp_directory_path() / ("wexo-autoplay-" + std::to_string(stamp));
    fs::create_directories(store);
    std::ofstream trace;
    Tracer tracer;
    if (!tracePath.empty()) {
        trace.open(tracePath);
        if (!trace) {
            std::fprintf(stderr, "wexo_autoplay: cannot write %s\n", tracePath.c_str());
            return 1;
        }
        tracer.out = &trace;
    }

    int code = 0;
    try {
        headless::loadGameArt();
        // Declared before the session, so these services are destroyed after it and the pointers
        // passed to open() hold for its whole life.
        NullAds ads;
        NullNative native;
        NullSound sound;
        headless::Session session(store, static_cast<std::uint64_t>(seed));
        // Both screens reach the tracer through static pointers. They are set before the session
        // opens, and the tracer lives outside the try block, so it outlasts the session.
        MatchScreen::tracer = &tracer;
        DUIHUA::tracer = &tracer;
        session.open(&ads, &native, &sound);
        {
            Stage* stage = &session.stage();
            // Set by the pilot's callback and by the calls below that return failure. The loops
            // test it, so a failed step leads on to the clean-up and not to an early return.
            bool failed = false;
            headless::Pilot pilot(*stage, [&failed, stage](const std::string& what) {
                std::fprintf(stderr, "wexo_autoplay: %s (week %d)\n", what.c_str(), index::dqz);
                // With this variable set, a failure also lists the hub's direct children and
                // whether each is on show, which helps to see which screen the pilot was stuck on.
                if (std::getenv("WEXO_AUTOPLAY_DEBUG"))
                    if (auto* hub = dynamic_cast<Clip*>(headless::findPath(*stage, "GAME")))
                        for (const auto& c : hub->children())
                            std::fprintf(stderr, "  %s %s\n", c->name.c_str(),
                                         c->shownOnStage() ? "shown" : "hidden");
                failed = true;
            });
            // The user's answers and picks follow the seed too, from their own source.
            pilot.seedChoices(static_cast<std::uint64_t>(seed));
            tracer.pilot = &pilot;
            // The squad too is the user's choice: five affordable cards drawn from the seed.
            if (!pilot.newCareer("自动战队") || !pilot.saveLineUp()) failed = true;
            if (!failed)
                std::printf("squad: cards %d %d %d %d %d\n", pilot.bought[0], pilot.bought[1],
                            pilot.bought[2], pilot.bought[3], pilot.bought[4]);
            // The bets' weeks, teams and stakes come from a source of their own, so the seed
            // alone decides them and the game's own draws stay the game's.
            std::mt19937_64 picks(static_cast<std::uint64_t>(seed) ^ 0x5eedbe75ULL);
            std::vector<long long> betWeeks;
            // Each bet gets a week index counted over the whole run, from 0 to seasons *
            // kSeasonWeeks - 1. The same index may come up more than once, which puts several bets
            // in one week. Online mode has no bets, so its seasons value of -1 never gets here.
            for (long long b = 0; b < bets; ++b)
                betWeeks.push_back(static_cast<long long>(
                    picks() % static_cast<std::uint64_t>(seasons * season::kSeasonWeeks)));
            std::sort(betWeeks.begin(), betWeeks.end());
            std::size_t nextBet = 0;
            long long played = 0;
            int refused = 0;
            // Places the bets that have fallen due and leaves the cursor at the first later one,
            // which is why betWeeks must be sorted. With indices {3, 3, 10}, the call for 3 places
            // two bets and the third waits for 10.
            auto placeBets = [&](long long upTo) {
                for (; nextBet < betWeeks.size() && betWeeks[nextBet] <= upTo && !failed;
                     ++nextBet) {
                    // Team 1 or 2 and stake 1 to 3 are drawn before the outcome is known, so a
                    // refused bet uses up as many draws as a placed one.
                    const int team = static_cast<int>(picks() % 2) + 1;
                    const int stake = static_cast<int>(picks() % 3) + 1;
                    // Kept from before the bet, because index::zhiji is read again afterwards for
                    // the trace line.
                    const double funds = index::zhiji;
                    const auto r = pilot.placeBet(team, stake);
                    // Only Failed stops the run. A refusal is counted, and the bet is written to
                    // the trace in either case.
                    if (r == headless::Pilot::Bet::Failed) failed = true;
                    if (r == headless::Pilot::Bet::Refused) ++refused;
                    tracer.write({{"type", "bet"},
                                  {"week", index::dqz},
                                  {"placed", r == headless::Pilot::Bet::Placed},
                                  {"teams", {DZT::bszdA, DZT::bszdB}},
                                  {"team", team},
                                  {"stake", stake},
                                  {"fundsBefore", funds},
                                  {"fundsAfter", index::zhiji}});
                }
            };
            if (onlineMode && !failed) {
                // Has to come before playOnline, which opens the lobby and so reads the list from
                // the server set here.
                setUserSettings({.server = online});
                failed = !playOnline(pilot, onlineMatches, tracer);
            }
            // In online mode seasons is still -1, so this loop does not run.
            for (long long s = 1; s <= seasons && !failed; ++s) {
                // The printed figures are per season, so the counters start again here; played and
                // nextBet run on through all seasons.
                tracer.wins = tracer.losses = 0;
                tracer.watched = tracer.bottomWins = refused = 0;
                int reached = index::dqz;
                std::string cup = "-", group = "-", playoff = "-";
                // The season normally ends through the break below. The limit of 60 keeps the loop
                // finite should the week number never fall back.
                for (int weeks = 0; weeks < 60 && !failed; ++weeks) {
                    const int before = index::dqz;
                    // Passes the count of weeks played so far and then raises it, so the first
                    // week of the run is index 0.
                    placeBets(played++);
                    if (!failed && !pilot.playWeek()) failed = true;
                    // The stage ends as the hub's notices tell them.
                    for (const auto& n : pilot.notices) {
                        // The first matching phrase decides. The notice that the cup is over
                        // serves two stages, told apart by the week before play: up to 20 it means
                        // the cup was not won, later that the group was not survived. For the
                        // group place, atoi reads the digits right after the phrase, so a 3 there
                        // gives 第3名. The playoff text is cut at the first full-width comma, or
                        // kept whole without one.
                        if (n.find("W2CJ杯中夺冠") != std::string::npos)
                            cup = "冠军";
                        else if (n.find("W2CJ杯结束了") != std::string::npos)
                            (before <= 20 ? cup : group) = before <= 20 ? "未夺冠" : "未出线";
                        else if (auto at = n.find("TI小组赛中夺得第"); at != std::string::npos)
                            group = "第" +
                                    std::to_string(std::atoi(n.c_str() + at +
                                                             std::strlen("TI小组赛中夺得第"))) +
                                    "名";
                        else if (n.find("淘汰") != std::string::npos ||
                                 n.find("决赛中失利") != std::string::npos ||
                                 n.find("TI总决赛的冠军") != std::string::npos)
                            playoff = n.substr(0, n.find("，"));
                    }
                    // Must precede the break: the highest week is kept because index::dqz has
                    // already dropped when a new season begins.
                    if (index::dqz > reached) reached = index::dqz;
                    if (index::dqz < before) break;  // the season ended and a new one began
                }
                std::printf(
                    "season %lld: week %d, wins %d, losses %d, funds %s, cup %s, group %s, "
                    "playoff %s\n",
                    s, reached, tracer.wins, tracer.losses, formatNumber(index::zhiji).c_str(),
                    cup.c_str(), group.c_str(), playoff.c_str());
                if (bets > 0)
                    std::printf("  bets: %d watched, %d paid (bottom row won), %d refused\n",
                                tracer.watched, tracer.bottomWins, refused);
            }
            // This limit lies past the largest index drawn, so every bet still waiting falls due
            // now, unless the run has failed.
            placeBets(seasons * season::kSeasonWeeks);  // what the seasons' weeks left over
            if (failed) code = 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wexo_autoplay: %s\n", e.what());
        code = 1;
    }
    // The session ended with the try block, so it is gone before its store is deleted.
    fs::remove_all(store);
    return code;
}
