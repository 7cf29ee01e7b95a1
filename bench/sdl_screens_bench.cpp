// CPU per frame of the game's real screens on SDL's software renderer: one runtime step (the
// screens' own per-frame work) and the drawing of what changed. "Static" leaves the screen as
// it is; "busy" changes one drawn label every frame, as counters do; "full" repaints the whole
// stage every frame, as the frame loop did before it drew only changes. The match screen's busy
// case appends a report line every frame to a full battle report; the report cases append one
// to a report of 5, 50 or 500 lines. "painted" is the share of frames that painted anything,
// "pixels" the pixels painted a frame.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "career/index.h"
#include "headless/game_driver.h"
#include "hub/hub.h"
#include "platform/sdl/screenshot.h"
#include "screens/match/career_match.h"

namespace {

using namespace wexo;
using wexo::headless::GameDriver;

// The shown texts of the topmost screen first, topmost first.
void labels(const DisplayObject& o, std::vector<TextField*>& out) {
    if (auto* t = dynamic_cast<const TextField*>(&o)) {
        if (!t->text.empty() && t->visible) out.push_back(const_cast<TextField*>(t));
        return;
    }
    if (auto* c = dynamic_cast<const Clip*>(&o))
        for (auto it = c->children().rbegin(); it != c->children().rend(); ++it)
            if ((*it)->visible) labels(**it, out);
}

// The label that changes in the busy case: the first whose change reaches the screen (a
// screen may write some of its texts back on every frame).
TextField* aLabel(GameDriver& d, sdl::SoftwareCanvas& canvas) {
    std::vector<TextField*> all;
    labels(d.stage(), all);
    auto settle = [&] {
        for (int i = 0; i < 10; ++i) {
            d.frames(1);
            if (!canvas.renderChanges(d.stage(), true)) return;
        }
    };
    for (TextField* t : all) {
        settle();
        const std::string was = t->text;
        d.frames(1);
        t->text = was + "0";
        const bool drawn = canvas.renderChanges(d.stage(), true);
        t->text = was;
        d.frames(1);
        canvas.renderChanges(d.stage(), true);
        if (drawn) return t;
    }
    return nullptr;
}

struct Screen {
    const char* name;
    std::function<void(GameDriver&)> open;
    // The busy case's change, frame n; by default the first label's text changes.
    std::function<void(GameDriver&, int)> busy = {};
};

BISHAI* runningMatch(GameDriver& d) {
    return d.get<BISHAI>("GAME.BISHAI");
}

// A career's first match, running, its report holding five lines; then the tick stops, so
// the static case is still.
void intoMatchWithFullReport(GameDriver& d) {
    auto pilot = d.pilot();
    pilot.newCareer("闪电战队", {1, 2, 3, 4, 5});
    pilot.saveLineUp();
    pilot.playWeek();
    pilot.startMatch();
    BISHAI* m = runningMatch(d);
    for (int i = 0; m && i < 600 && m->st.dshl < 5; ++i) d.advance(0.5);
    if (m) m->st.replay = [] {};
    d.advance(4);
}

// One more line at the bottom of the report, the oldest dropped: a full report scrolling.
void appendReportLine(GameDriver& d, int n) {
    BISHAI* m = runningMatch(d);
    if (!m) return;
    std::string& text = m->zanbao->text;
    const auto first = text.find('\n', 1);
    if (first != std::string::npos) text.erase(0, first);
    text += "\n" + std::to_string(20 + n % 40) +
            "分钟,在中路我方选手使用的英雄试图击杀敌方选手使用的英雄,成功将其击杀。";
}

// A report of `lines` lines, then each frame one more at the bottom and the oldest dropped.
std::string reportLine(int n) {
    return std::to_string(1 + n % 70) +
           "分钟,在中路我方选手使用的英雄试图击杀敌方选手使用的英雄,成功将其击杀。";
}
Screen reportOf(const char* name, int lines) {
    return {name,
            [lines](GameDriver& d) {
                intoMatchWithFullReport(d);
                if (BISHAI* m = runningMatch(d)) {
                    std::string text;
                    for (int i = 0; i < lines; ++i) text += (i ? "\n" : "") + reportLine(i);
                    m->zanbao->text = text;
                }
            },
            [lines](GameDriver& d, int n) {
                BISHAI* m = runningMatch(d);
                if (!m) return;
                std::string& text = m->zanbao->text;
                const auto first = text.find('\n');
                if (first != std::string::npos) text.erase(0, first + 1);
                text += "\n" + reportLine(lines + n);
            }};
}

void intoHub(GameDriver& d) {
    headless::saveKeys({{"heroarr", headless::fiveRecords()},
                        {"gamedyc", 1},
                        {"zdmc", "闪电战队"},
                        {"zrArr", Value::list()}});
    d.restart();
    d.frames(1);
    d.tap("dq");
    d.advance(3.5);
}

const Screen kScreens[] = {
    {"hub", intoHub},
    {"purchase under its notice",
     [](GameDriver& d) {
         d.tap("newa");
         d.advance(0.25);
         d.tap("BEGIN.zdmc");
         d.type("BEGIN.zdmc", "闪电战队");
         d.frames(1);
         d.tap("BEGIN.qd");
         d.tap("BEGIN.GGB.a1");
         d.advance(1);
     }},
    {"market",
     [](GameDriver& d) {
         intoHub(d);
         d.tap("GAME.zhan");
         d.advance(1);
     }},
    {"leaderboard",
     [](GameDriver& d) {
         intoHub(d);
         d.tap("GAME.phb");
         d.advance(1);
     }},
    {"match screen with a full battle report", intoMatchWithFullReport, appendReportLine},
    reportOf("report of 5 lines", 5),
    reportOf("report of 50 lines", 50),
    reportOf("report of 500 lines", 500),
};

enum class Mode { Static, Busy, Full };

void BM_Screen(benchmark::State& state, const Screen& screen, Mode mode) {
    GameDriver d;
    d.launch();
    screen.open(d);
    sdl::SoftwareCanvas canvas(1280, 720);
    canvas.render(d.stage(), true);
    TextField* label = screen.busy ? nullptr : aLabel(d, canvas);
    const std::string original = label ? label->text : "";
    int n = 0;
    double painted = 0, pixels = 0;
    for (auto _ : state) {
        if (mode == Mode::Busy && screen.busy) screen.busy(d, n++);
        d.frames(1);
        // After the step: a screen may write its own texts back on every frame.
        if (mode == Mode::Busy && !screen.busy && label)
            label->text = original + std::to_string(n++ % 10);
        if (mode == Mode::Full) {
            canvas.render(d.stage(), true);
            ++painted;
        } else if (canvas.renderChanges(d.stage(), true)) {
            ++painted;
        }
        pixels += double(canvas.scene().paintedPixels());
    }
    state.counters["painted"] = benchmark::Counter(painted, benchmark::Counter::kAvgIterations);
    state.counters["pixels"] = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
    if (mode == Mode::Busy && !screen.busy && !label)
        state.SkipWithError("no label reaches the screen");
    state.SetLabel(screen.busy ? "report line"
                   : label     ? "label \"" + original.substr(0, 24) + "\""
                               : "");
}

const int kRegistered = [] {
    for (const Screen& s : kScreens) {
        const bool report = std::string(s.name).rfind("report of", 0) == 0;
        for (auto [mode, label] : {std::pair{Mode::Static, "static"}, std::pair{Mode::Busy, "busy"},
                                   std::pair{Mode::Full, "full repaint"}}) {
            if (report && mode != Mode::Busy) continue;
            benchmark::RegisterBenchmark(
                (std::string(s.name) + " / " + label).c_str(),
                [&s, mode = mode](benchmark::State& st) { BM_Screen(st, s, mode); })
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.5);
        }
    }
    return 0;
}();

}  // namespace

BENCHMARK_MAIN();
