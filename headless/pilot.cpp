// Playing the game headless through its real screens.
#include "headless/pilot.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "career/index.h"
#include "data/roster.h"
#include "hub/hub.h"
#include "platform/list_control.h"
#include "platform/remoting.h"
#include "platform/runtime.h"
#include "screens/match/career_match.h"
#include "screens/newcareer/purchase.h"
#include "screens/online/lobby.h"
#include "screens/online/online_match.h"
#include "ui/card.h"
#include "ui/widgets.h"

namespace wexo::headless {

namespace {

// Looks through the direct children first and goes deeper only when none has the name, so a near
// object wins over one buried in a sibling. Both passes run from the last child to the first,
// because later children are drawn on top and the visible one of two equal names is the one
// wanted.
DisplayObject* searchDown(const DisplayObject& from, std::string_view name) {
    const Clip* clip = from.asClip();
    if (!clip) return nullptr;
    const auto& kids = clip->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if ((*it)->name == name) return it->get();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (auto* hit = searchDown(**it, name)) return hit;
    return nullptr;
}

}  // namespace

DisplayObject* findPath(const DisplayObject& from, std::string_view path) {
    const DisplayObject* at = &from;
    // Each segment is searched at every depth below the object found before, so a path may skip
    // levels. "BEGIN.CRD.GGB" finds BEGIN, then CRD somewhere under it, then GGB under that. The
    // first hit for a segment is final: if the next segment is not below it, the result is null
    // and no other object of the same name is tried. An empty path gives back the start object.
    while (!path.empty()) {
        auto dot = path.find('.');
        auto seg = path.substr(0, dot);
        path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
        at = searchDown(*at, seg);
        if (!at) return nullptr;
    }
    return const_cast<DisplayObject*>(at);
}

// The touch usually lands on a part of a popup, so the search climbs through the parents. The
// nearest GGB decides, and without one there is nothing to wait for.
double tapGuardLeft(const DisplayObject& target) {
    for (const DisplayObject* p = &target; p; p = p->parent())
        if (const auto* popup = dynamic_cast<const GGB*>(p)) return popup->guardLeft();
    return 0.0;
}

DisplayObject* tapAt(Stage& stage, double x, double y) {
    DisplayObject* target = stage.hitTest(x, y);
    // The tap's own handlers may destroy the target, so a weak reference watches it. In that case
    // null is returned although the tap did take effect; callers that need to know should look at
    // the screen afterwards.
    auto keep = target ? target->weak_from_this() : std::weak_ptr<DisplayObject>{};
    stage.pointerDown(x, y);
    stage.pointerUp(x, y);
    return keep.expired() ? nullptr : target;
}

Point centreOf(const DisplayObject& obj) {
    auto b = obj.localBounds();
    // An object without bounds is tapped at its own origin.
    Point centre = b ? Point{b->x + b->w / 2, b->y + b->h / 2} : Point{0, 0};
    return obj.localToGlobal(centre);
}

void advance(double seconds) {
    auto& rt = Runtime::current();
    // The end is a fixed time in whole microseconds, 0.25 s being 250000. Whole steps run until it
    // is reached, so the clock may pass it by part of a step, and zero or negative seconds run no
    // step.
    std::int64_t target = rt.nowMicros() + static_cast<std::int64_t>(std::llround(seconds * 1e6));
    while (rt.nowMicros() < target) rt.step();
}

void frames(int n) {
    for (int i = 0; i < n; ++i) Runtime::current().step();
}

Pilot::Pilot(Stage& stage, Fail fail) : m_stage(stage), m_fail(std::move(fail)) {}

DisplayObject* Pilot::find(std::string_view path) const {
    return findPath(m_stage, path);
}

bool Pilot::shown(std::string_view path) const {
    auto* obj = find(path);
    return obj && obj->shownOnStage();
}

// True means that the path was found and a tap was sent, not that a control reacted to it. The
// methods below therefore check what a tap should have brought about with find() or shown().
bool Pilot::tap(std::string_view path) {
    auto* obj = find(path);
    if (!obj) {
        if (m_fail) m_fail("tap: nothing at '" + std::string(path) + "'");
        return false;
    }
    Point g = centreOf(*obj);
    // A user reads a popup before pressing it: frame by frame, a few seconds at most.
    for (int i = 0; i < 300; ++i) {
        // The object under the point is looked up on each frame, as a popup can come over it or
        // leave while the clock runs. When the 300 frames are used up, the tap goes out anyway.
        const DisplayObject* target = m_stage.hitTest(g.x, g.y);
        if (!target || tapGuardLeft(*target) <= 0) break;
        frames(1);
    }
    tapAt(m_stage, g.x, g.y);
    return true;
}

void Pilot::type(std::string_view path, std::string_view text) {
    auto* field = dynamic_cast<TextField*>(find(path));
    if (!field) {
        if (m_fail) m_fail("type: no text field at '" + std::string(path) + "'");
        return;
    }
    if (!field->focused()) tap(path);
    m_stage.textInput(text);
}

bool Pilot::openPurchase(std::string_view team) {
    // One frame first, since the title's buttons are wired on it and would not answer before.
    frames(1);
    if (!tap("newa")) return false;
    advance(0.25);
    type("BEGIN.zdmc", team);
    frames(1);
    tap("BEGIN.qd");
    tap("BEGIN.GGB.a1");
    tap("BEGIN.CRD.GGB.a2");
    // The results of the taps before this are not looked at; whether the purchase stands with its
    // cards built shows if the whole chain worked.
    auto* crd = dynamic_cast<CRD*>(find("BEGIN.CRD"));
    if (!crd || !crd->built()) {
        if (m_fail) m_fail("the purchase shows no cards");
        return false;
    }
    return true;
}

bool Pilot::buy(const std::array<int, 5>& cards) {
    auto* crd = dynamic_cast<CRD*>(find("BEGIN.CRD"));
    if (!crd) return false;
    // Holds the purchase in memory through the loop, because the taps below may take it off the
    // stage while its lists are still being read.
    auto keep = crd->weak_from_this().lock();
    for (int card : cards) {
        const auto at = std::find(crd->kArr.begin(), crd->kArr.end(), card);
        if (at == crd->kArr.end()) {
            if (m_fail) m_fail("the purchase offers no card " + std::to_string(card));
            return false;
        }
        // The card's place in the whole list of offers, not on the page; it picks the direction to
        // turn. With a page of 8 and sb at 16 the border is 8: entry 5 turns by `anna`, entry 20
        // by `ann`.
        const int entry = static_cast<int>(at - crd->kArr.begin());
        const int pageSize = static_cast<int>(crd->Arr.size());
        // Page by page to the card, as a user leafs through the grid.
        std::string name;
        // At most one round more than there are offers, which is enough to reach each page; a grid
        // that does not turn ends in the failure below and not in an endless loop.
        for (int turn = 0; turn <= static_cast<int>(crd->kArr.size()) && name.empty(); ++turn) {
            for (const auto& c : crd->Arr)
                if (c->visible && c->dh == card) name = c->name;
            if (name.empty() &&
                !tap(entry < crd->sb - pageSize ? "BEGIN.CRD.anna" : "BEGIN.CRD.ann"))
                return false;
        }
        if (name.empty()) {
            if (m_fail) m_fail("the purchase never showed card " + std::to_string(card));
            return false;
        }
        tap("BEGIN.CRD." + name);
        tap("BEGIN.CRD.XUANS.anngm");
        tap("BEGIN.CRD.GGB.a2");
    }
    // The purchase taps were not checked one by one, so arriving at the hub is the test of them
    // all. `bought` is set only after it, and keeps its earlier value on a failure.
    frames(2);
    if (!shown("GAME")) {
        if (m_fail) m_fail("the purchase did not reach the hub");
        return false;
    }
    bought = cards;
    if (shown("GAME.GGB")) tap("GAME.GGB.a2");
    return true;
}

bool Pilot::newCareer(std::string_view team, const std::array<int, 5>& cards) {
    return openPurchase(team) && buy(cards);
}

bool Pilot::newCareer(std::string_view team) {
    if (!openPurchase(team)) return false;
    auto* crd = dynamic_cast<CRD*>(find("BEGIN.CRD"));
    // What the sheet shows of each offered card: its fee and wage, in tenths of 万 as the
    // purchase counts them. A card at or over a cap on its own is refused outright.
    struct Offer {
        int card;
        long long fee, wage;
    };
    // Rounded whole tenths make the sums exact. As doubles, 0.1 + 0.2 comes out slightly above 0.3
    // and would miss a cap of 0.3; as tenths it is 3 against 3.
    auto tenths = [](double x) { return std::llround(x * 10); };
    const long long funds = tenths(CRD::kFunds), room = tenths(CRD::kWageRoom);
    std::vector<Offer> offers;
    for (int card : crd->kArr) {
        PlayerFields f;
        fillFromRoster(f, card);
        // Strictly less here, but "at most" for the totals below: with a cap of 100, a single
        // offer of 100 is left out, while five that add up to exactly 100 are accepted.
        if (tenths(f.zhf) < funds && tenths(f.yux) < room)
            offers.push_back({card, tenths(f.zhf), tenths(f.yux)});
    }
    // Five distinct offers until a set fits both caps: each fitting set equally likely.
    for (int attempt = 0; offers.size() >= 5 && attempt < 100000; ++attempt) {
        long long fee = 0, wage = 0;
        std::array<int, 5> cards{};
        for (std::size_t k = 0; k < 5; ++k) {
            // Swaps place k with a random place from k to the end, so the first five places hold
            // five different offers, each choice equally likely. The loop's test for five offers
            // also keeps this range from being empty. The draws come from m_choices and not from
            // the game's rng(), so the picks here do not use up draws of the game.
            std::uniform_int_distribution<std::size_t> pickFrom(k, offers.size() - 1);
            std::swap(offers[k], offers[pickFrom(m_choices)]);
            cards[k] = offers[k].card;
            fee += offers[k].fee;
            wage += offers[k].wage;
        }
        if (fee <= funds && wage <= room) return buy(cards);
    }
    if (m_fail) m_fail("no five offered cards fit the budget");
    return false;
}

bool Pilot::saveLineUp() {
    if (!tap("GAME.bzan")) return false;
    tap("GAME.BZMV.GGB.a2");
    for (int slot = 1; slot <= 5; ++slot) {
        tap("GAME.BZMV.A" + std::to_string(slot));
        tap("GAME.BZMV.XUANS.anngm");
    }
    tap("GAME.BZMV.nana");
    advance(3.2);  // the hub's delayed start and first refresh
    // The saved line-up is what counts, not the taps, whose results are ignored above. A short
    // line-up returns false without a further report.
    return index::zrArr.size() == 5;
}

bool Pilot::startMatch() {
    // A match that is already open is taken up as it is; the button is tapped only when none is
    // there.
    if (!find("GAME.BISHAI") && !tap("GAME.xlan")) return false;
    if (!find("GAME.BISHAI")) {
        if (m_fail) m_fail("the match button opened no match");
        return false;
    }
    if (find("GAME.BLDZ")) tap("GAME.BLDZ");
    // Both return true at once when their screen is absent, so one sequence serves matches with
    // and without a conference. The conference has to be answered before the picks.
    if (!answerPress() || !pick()) return false;
    advance(0.6);  // the intro's slide
    tap("GAME.BISHAI.kaisi.a2");
    advance(0.6);
    if (find("GAME.BISHAI.zongjie")) tap("GAME.BISHAI.zongjie.a2");
    return tap("GAME.BISHAI.ksan");
}

bool Pilot::answerPress() {
    if (!find("GAME.BISHAI.DUIHUA")) return true;
    for (int q = 0; q < 3; ++q) {
        // Without this pause the tap would meet a question that does not take answers yet, and the
        // count of three would no longer fit the questions.
        advance(0.4);  // each question fades in before it takes an answer
        if (!tap("GAME.BISHAI.DUIHUA.a" + std::to_string(choose(4)))) return false;
    }
    advance(0.4);
    return tap("GAME.BISHAI.DUIHUA.GGB.a2");
}

bool Pilot::pick(std::string_view screen) {
    const std::string at(screen);
    if (!find(at + ".TDZS")) return true;
    advance(0.4);
    // Kept in a member because MatchTrace reads it for the match line.
    lastTactic = choose(4);
    if (!tap(at + ".TDZS.g" + std::to_string(lastTactic))) return false;
    // Five rounds of two taps, with a short wait before each for the sheet to be ready. After the
    // fifth the sheet should be gone, which is what the return value tests.
    for (int position = 1; position <= 5; ++position) {
        advance(0.1);
        if (!tap(at + ".GRZS.yx" + std::to_string(choose(6)))) return false;
        if (!tap(at + ".GRZS.g" + std::to_string(choose(6)))) return false;
    }
    return find(at + ".GRZS") == nullptr;
}

bool Pilot::waitForResult(double maxSeconds) {
    auto& rt = Runtime::current();
    // The limit is measured on the game's clock, so a slow machine does not change the outcome. It
    // is tested before each half second, so the wait can run past it by about that much.
    const double until = rt.now() + maxSeconds;
    while (!shown("GAME.BISHAI.jieguo")) {
        if (rt.now() > until) {
            if (m_fail) m_fail("the match did not end");
            return false;
        }
        // Whole pauses at a time: the tick runs on the first frame after each.
        advance(0.5);
    }
    return true;
}

bool Pilot::closeResult() {
    if (!tap("GAME.BISHAI.jieguo.a2")) return false;
    // Success means that the match has left the tree; a result that is merely hidden does not
    // count.
    return find("GAME.BISHAI") == nullptr;
}

Pilot::Bet Pilot::placeBet(int team, int stake, double maxSeconds) {
    auto fail = [this](const std::string& what) {
        if (m_fail) m_fail(what);
        return Bet::Failed;
    };
    if (!tap("GAME.DC")) return Bet::Failed;
    // Neither the table nor a notice means that the button was not live yet, so it gets a second
    // tap. A notice is an answer already and must not be tapped over.
    if (!find("GAME.DZT") && !shown("GAME.GGB")) {
        advance(2.5);  // a hub just built wires the button after its delayed start
        tap("GAME.DC");
    }
    if (!find("GAME.DZT")) {
        if (!shown("GAME.GGB")) return fail("the betting button answered nothing");
        tap("GAME.GGB.a2");  // the funds are short
        // Refused is a regular outcome, without a report, so a caller can go on playing; Failed
        // means that the screens did not behave as expected.
        return Bet::Refused;
    }
    tap("GAME.DZT.ggb.a2");
    advance(2.1);
    if (!tap("GAME.DZT.cggb.a" + std::to_string(team)) ||
        !tap("GAME.DZT.caiggb.a" + std::to_string(stake)) || !tap("GAME.DZT.DCZJ.ksan"))
        return Bet::Failed;
    auto& rt = Runtime::current();
    const double until = rt.now() + maxSeconds;
    // Polls as waitForResult() does, but on the watched match's own result under the betting
    // table. The match is closed before the table, since it lies within it.
    while (!shown("GAME.DZT.DCZJ.jieguo")) {
        if (rt.now() > until) return fail("the watched match did not end");
        advance(0.5);
    }
    if (!tap("GAME.DZT.DCZJ.jieguo.a2") || find("GAME.DZT.DCZJ"))
        return fail("the watched match did not close");
    if (!tap("GAME.DZT.clo") || find("GAME.DZT")) return fail("the betting table did not close");
    return Bet::Placed;
}

Pilot::RankUp Pilot::rankUp(int slot) {
    auto fail = [this](const std::string& what) {
        if (m_fail) m_fail(what);
        return RankUp::Failed;
    };
    if (!tap("GAME.zhan")) return RankUp::Failed;
    if (!find("GAME.ZHUI")) return fail("the market button opened no market");
    advance(0.25);  // the introduction slides in
    if (!tap("GAME.ZHUI.GGB.a1") || !tap("GAME.ZHUI.A" + std::to_string(slot)) ||
        !tap("GAME.ZHUI.XUANS.anngm"))
        return RankUp::Failed;
    // Refused stands unless HEC opens. Without HEC there must be a notice to dismiss, and its
    // absence is a failure. Drawn says that the draw was made, not how it turned out; the caller
    // has to read that from the squad.
    RankUp outcome = RankUp::Refused;
    if (find("GAME.ZHUI.HEC")) {
        if (!tap("GAME.ZHUI.HEC.GGB.a2") || !tap("GAME.ZHUI.HEC.an")) return RankUp::Failed;
        outcome = RankUp::Drawn;
    } else if (!tap("GAME.ZHUI.GGB.a2")) {
        return RankUp::Failed;
    }
    if (!tap("GAME.ZHUI.clo") || find("GAME.ZHUI")) return fail("the market did not close");
    return outcome;
}

void Pilot::clearNotices() {
    for (int round = 0; round < 20; ++round) {
        // Notices come one after another with gaps, so each look is preceded by a wait, and the
        // first look that finds nothing ends the loop. The 20 rounds, at least 24 s of game time,
        // bound it when notices keep coming.
        advance(1.2);
        // The notice first: it shows over the results board.
        if (shown("GAME.GGB")) {
            if (auto* text = dynamic_cast<TextField*>(find("GAME.GGB.wz")))
                notices.push_back(text->text);
            tap("GAME.GGB.a2");
        } else if (shown("GAME.BLDZA")) {
            tap("GAME.BLDZA");
        } else {
            return;
        }
    }
}

bool Pilot::playWeek() {
    // Emptied first, so that afterwards the list holds this week's notices alone.
    notices.clear();
    auto* label = dynamic_cast<TextField*>(find("GAME.xlan.wz"));
    if (!label) {
        if (m_fail) m_fail("no hub");
        return false;
    }
    // The text of the hub's main button decides the kind of week, compared exactly: "比赛" is a
    // match, and other texts lead to the training below.
    if (label->text == "比赛") {
        if (!startMatch() || !waitForResult() || !closeResult()) return false;
    } else {
        tap("GAME.xlan");
        advance(0.3);
        if (!tap("GAME.XIAOX")) return false;
        advance(0.6);
        // The first entry is chosen each time. This tap and the next are not checked, as the tap
        // on the closing popup fails if they led nowhere.
        tap("GAME.XLZR.A1");
        tap("GAME.XLZR.nxuan.anngm");
        advance(0.6);
        if (!tap("GAME.XLZR.ggb.a2")) return false;
    }
    clearNotices();
    return true;
}

bool Pilot::settleNetwork(int maxRealSeconds) {
    // Real time and not the game's clock, because the service answers at its own pace however fast
    // the virtual clock is driven.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(maxRealSeconds);
    while (remoting::callsInFlight() > 0) {
        if (std::chrono::steady_clock::now() > end) {
            if (m_fail) m_fail("the service did not answer");
            return false;
        }
        remoting::waitForNetwork(5);
        // The runtime is stepped between the waits so that the game keeps running while calls are
        // open. A handler may start another call, which is why the count is read again on each
        // round.
        Runtime::current().step();
    }
    frames(1);
    return true;
}

bool Pilot::openLobby() {
    if (!find("GAME.WEBGAME") && !tap("GAME.webpk")) return false;
    if (!settleNetwork()) return false;
    if (!shown("GAME.WEBGAME.GGB")) {
        if (m_fail) m_fail("the lobby shows no greeting");
        return false;
    }
    auto* text = dynamic_cast<TextField*>(find("GAME.WEBGAME.GGB.wz"));
    // The network message closes the lobby.
    if (!index::webname || (text && text->text.find("网络不通畅") != std::string::npos)) {
        if (m_fail) m_fail("the lobby could not reach the service");
        return false;
    }
    return tap("GAME.WEBGAME.GGB.a2");
}

bool Pilot::pickOpponent(std::size_t row) {
    auto* list = dynamic_cast<ListControl*>(find("GAME.WEBGAME.myList"));
    if (!list || row >= list->length()) {
        if (m_fail) m_fail("the lobby's list has no row " + std::to_string(row));
        return false;
    }
    // A row that is already selected needs no tap and no waiting for the service.
    if (list->selectedIndex() == static_cast<int>(row)) return true;
    list->scrollTo(static_cast<int>(row));
    // Cells are counted from the top of the visible part, so the scroll position is taken off: row
    // 12 with the list scrolled to 8 is cell 4. The position is read back from the list, which
    // need not have put the row at the very top.
    const TextField* cell = list->cell(static_cast<int>(row) - list->scrollPosition(), 0);
    if (!cell) return false;
    Point p = centreOf(*cell);
    tapAt(m_stage, p.x, p.y);
    return settleNetwork();
}

std::string Pilot::playOnlineMatch(double maxSeconds) {
    auto fail = [this](const std::string& what) {
        if (m_fail) m_fail(what);
        return std::string();
    };
    auto* lobby = dynamic_cast<WEBGAME*>(find("GAME.WEBGAME"));
    if (!lobby || lobby->pkButtons().empty()) return fail("no opponent to play");
    // The button is reached through the lobby's own list, not by a path; with several, the last
    // one is pressed.
    Point p = centreOf(*lobby->pkButtons().back());
    tapAt(m_stage, p.x, p.y);
    auto* match = dynamic_cast<WEBDZ*>(find("GAME.WEBGAME.WEBDZ"));
    if (!match) return fail("开始PK opened no match");
    // Holds the match in memory while the clock runs, since `match` is read again in the loop and
    // for the result's text.
    auto keep = match->weak_from_this().lock();
    if (!pick("GAME.WEBGAME.WEBDZ")) return fail("the online picks did not end");
    tap("GAME.WEBGAME.WEBDZ.ggb.a2");
    if (!tap("GAME.WEBGAME.WEBDZ.ksan")) return {};
    auto& rt = Runtime::current();
    const double until = rt.now() + maxSeconds;
    while (!match->ended()) {
        if (rt.now() > until) return fail("the online match did not end");
        advance(0.5);
    }
    // The match's calls to the service must be answered before the result is looked for, and only
    // then is the popup's delay waited out, with a little over so that it does not fall on the
    // border.
    if (!settleNetwork()) return {};
    advance(MatchScreen::kResultDelay + 0.05);
    if (!shown("GAME.WEBGAME.WEBDZ.ggb")) return fail("no result popup");
    // Copied before the tap that closes the match. An empty text returned from this method stands
    // for a failure.
    std::string text = match->ggb->wz().text;
    tap("GAME.WEBGAME.WEBDZ.ggb.a2");
    if (find("GAME.WEBGAME.WEBDZ")) return fail("the result's button did not close the match");
    return text;
}

}  // namespace wexo::headless
