// Developer tool: builds the game's root screen headless, plays a few steps and writes a PNG.
#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "career/index.h"
#include "data/player_fields.h"
#include "data/roster.h"
#include "game_init.h"
#include "headless/pilot.h"
#include "headless/session.h"
#include "platform/art.h"
#include "platform/events.h"
#include "platform/remoting.h"
#include "platform/runtime.h"
#include "platform/sdl/house_ads.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/text.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/user_settings.h"
#include "screens/match/picks.h"
#include "screens/match/press.h"
#include "ui/card.h"
#include "ui/card_row.h"
#include "ui/lineup_cards.h"
#include "ui/widgets.h"

namespace fs = std::filesystem;
using namespace wexo;

namespace {

// Goes to stderr, as the path of a finished picture goes to stdout. It sets no exit status;
// callers return or set it themselves.
void usage() {
    std::fprintf(
        stderr,
        "usage: wexo_shot OUT.png [STEP...] [--size WxH] [--no-banner] [--store DIR]\n"
        "  STEP is one of:\n"
        "    N          run N frames (30 a second; while a remote call is in flight they\n"
        "               keep to real time, so the call has as long as in the game)\n"
        "    tap:X,Y    tap the stage at X,Y (stage units, 1280x720)\n"
        "    type:TEXT  type TEXT into the focused field\n"
        "    compose:TEXT  show TEXT as the IME's composition\n"
        "    back       press the back key (dialogs are answered with their second button)\n"
        "    press[:N]  open the press conference over the screen, with roster cards 1..10 as\n"
        "               the match's cards (and 1..5 as the squad); N shows case N\n"
        "    tapname:PATH  tap the middle of the clip at a dotted path of names (GAME.xlan)\n"
        "    career     from the title: a new career, five players bought, a line-up saved\n"
        "    week       play the hub's week through its screens (training or match)\n"
        "    answer     answer the match's press conference and close it\n"
        "    pick       choose the match's team tactic, then each position's hero and role\n"
        "    settext:PATH=TEXT  set a text field's text (\\n for a line break)\n"
        "    picks      lay ten match cards and the pre-match picks over the screen (a squad\n"
        "               of roster cards 11..15 when none is loaded)\n"
        "    summary    after the picks: the match-up analysis in the summary popup\n"
        "    wheel:X,Y,N  turn the wheel N notches at X,Y (positive: away from the user)\n"
        "    drag:X,Y,X2,Y2  press at X,Y, move to X2,Y2 and release there\n"
        "    net        run frames until every remote call has been answered or timed out\n"
        "  Without steps one frame runs. The store is a fresh temporary folder unless\n"
        "  --store names one (it is then used and kept). The remote service is the one its\n"
        "  settings.json names, as in the game.\n");
}

// Dialogs print and answer no, so a script never quits the game by accident.
class PrintingNative : public Native {
  public:
    bool supported() const override { return true; }
    // The answer is given before confirm returns, so whatever the dialog decides has already
    // happened when the step ends. The texts are views without a guaranteed terminating zero,
    // hence the explicit lengths in the format. An empty `done` is skipped because calling an
    // empty std::function throws.
    void confirm(std::string_view title, std::string_view message, std::string_view,
                 std::string_view no, std::function<void(bool)> done) override {
        std::printf("dialog \"%.*s\": %.*s -> %.*s\n", int(title.size()), title.data(),
                    int(message.size()), message.data(), int(no.size()), no.data());
        if (done) done(false);
    }
    // Only reports the request. The process goes on with the remaining steps and can still write
    // the picture.
    void exit(int code) override { std::printf("exit(%d) requested\n", code); }
};

// A press conference over the stage, the match's cards taken from the roster.
void openPress(Stage& stage, int caseNo) {
    std::array<std::shared_ptr<ZHK>, 5> ours, theirs;
    index::heroArr = Value::list();
    for (int k = 0; k < 10; ++k) {
        PlayerFields f;
        fillFromRoster(f, k + 1);
        Value record = toRecord(f);
        auto card = std::make_shared<ZHK>();
        GEIZI(*card, record, CardView::ONE1);
        (k < 5 ? ours : theirs)[static_cast<std::size_t>(k % 5)] = card;
        if (k < 5) index::heroArr.push(record);
    }
    // Without a saved team, a name of the longest length a team may have.
    if (index::ZDMC.empty()) index::ZDMC = "星火燎原电子竞技俱乐部青年精英预备梯队甲";
    DUIHUA::xwfun(ours, theirs);
    auto press = std::make_shared<DUIHUA>();
    if (caseNo > 0) press->ask(caseNo, 1, 2);
    stage.addChild(press);
}
// A stand-in match host for the picks: ten cards, the opponent's roles and the tactic popup.
struct PicksHost {
    MatchState st;
    std::shared_ptr<Clip> host = std::make_shared<Clip>();

    void lay(Stage& stage) {
        // A squad of five or more is kept as it is. With fewer, both lists are rebuilt together,
        // so entry k of zrArr is the name of record k in heroArr.
        if (index::heroArr.size() < 5) {
            index::heroArr = Value::list();
            index::zrArr = Value::list();
            for (int card : {13, 11, 15, 12, 14}) {
                PlayerFields f;
                fillFromRoster(f, card);
                index::heroArr.push(toRecord(f));
                index::zrArr.push(f.namea);
            }
        }
        const auto& xs = kPositionCardX;
        // Entry k is the index in st.B of the opponent's card at position k + 1. It must hold each
        // of 0..4 once, or a card would get no x in the loop below. Here B[2] goes to x = 70 and
        // B[4] to x = 240.
        st.dswanb = {2, 4, 3, 0, 1};
        for (int i = 0; i < 5; ++i) {
            PlayerFields f;
            fillFromRoster(f, 21 + i);
            auto b = std::make_shared<ZHK>();
            GEIZI(*b, toRecord(f), CardView::ONE1);
            b->y = 50;
            st.B[std::size_t(i)] = b;
            host->addChild(b);
        }
        for (int k = 0; k < 5; ++k) {
            st.B[std::size_t(st.dswanb[std::size_t(k)])]->x = xs[k];
            auto a = std::make_shared<ZHK>();
            a->x = xs[k];
            a->y = 350;
            lineUpCard(*a, k, PositionViews::Position, LineUpRecords::Every);
            st.A[std::size_t(k)] = a;
            host->addChild(a);
        }
        stage.addChild(host);
        dszs(st);
        // The callback only prints, so finishing the picks starts no match and `st` stays ready
        // for `summary`.
        tdzsFun(*host, st, [] { std::printf("picks done\n"); });
    }
    // Needs `lay` first: it fills `st` and puts `host` on the stage, and the popup is shown as a
    // child of that host.
    void summary() {
        auto ggbd = std::make_shared<GGBD>();
        ggbd->setNotice(analyseAndSummarise(st), std::nullopt, "确定");
        host->addChild(ggbd);
    }
};

}  // namespace

// Reads the arguments, opens a session on the store, runs the steps in the order given, and
// renders the stage only when none of them failed. `code` carries a failure from wherever it
// happens to the exit status: 0 for a written picture, 1 for a bad size, a failed step, an
// exception caught below or a failed render.
int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help") {
        usage();
        return argc < 2 ? 1 : 0;
    }
    const fs::path out = argv[1];
    int width = settings::kStageWidth, height = settings::kStageHeight;
    bool banner = true;
    fs::path store;
    std::vector<std::string> steps;
    // Options and steps may be mixed, and steps keep their order. An option that lacks its value
    // at the end of the line is taken as a step, and so ends as an unknown one.
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--no-banner")
            banner = false;
        else if (a == "--size" && i + 1 < argc) {
            // Both numbers must be read and be at least 1: "800x600" passes, while "800" yields
            // one number and stops here, before a store is created.
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 1 || height < 1) {
                usage();
                return 1;
            }
        } else if (a == "--store" && i + 1 < argc)
            store = argv[++i];
        else
            steps.push_back(a);
    }
    if (steps.empty()) steps.push_back("1");

    if (!sdl::cjkFont())
        std::fprintf(stderr, "wexo_shot: %s\n(text is left out)\n", sdl::kMissingFontHelp);

    // Noted before `store` gets a generated path, since afterwards the two cases look alike. It
    // decides at the end whether the folder is deleted.
    bool tempStore = store.empty();
    if (tempStore) {
        auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        store = fs::temp_directory_path() / ("wexo-shot-" + std::to_string(stamp));
    }
    fs::create_directories(store);

    int code = 0;
    try {
        const fs::path art = assetsDir() / "art";
        std::error_code ec;
        // A missing or empty art folder skips the load. With the error code passed, a missing
        // folder counts as no directory instead of throwing.
        if (fs::is_directory(art, ec) && !fs::is_empty(art, ec))
            ArtLibrary::instance().loadDirectory(art);
        registerGameSymbols();
        // Frames run far faster than real time here; an upload still on the wire must not
        // reach its time-out after a fraction of a second.
        remoting::keepPaceWithRealTime(true);
        // These three are declared before the session, which gets their addresses in open, so they
        // are destroyed after it.
        sdl::HouseAds ads;
        PrintingNative native;
        NullSound sound;
        headless::Session session(store, std::nullopt);
        // The settings are put in place before open, so the root screen is built with those of
        // this store.
        setUserSettings(loadUserSettings(store));
        session.open(&ads, &native, &sound);
        {
            Stage* stage = &session.stage();
            // The pilot reports its failures through this callback, which turns them into a failed
            // run. The steps that ignore a pilot call's result, `tapname` and `week`, depend on
            // it.
            headless::Pilot pilot(*stage, [&code](const std::string& what) {
                std::fprintf(stderr, "wexo_shot: %s\n", what.c_str());
                code = 1;
            });
            // One host for the whole run, outside the loop, so that `summary` can read the state
            // that an earlier `picks` step filled.
            PicksHost picks;
            for (const auto& s : steps) {
                // Checked before each step, so the first failure ends the script and later steps
                // never act on a screen that isn't the expected one.
                if (code != 0) break;
                double x, y;
                // The numbers are part of the condition: "tap:640" yields only one, matches no
                // branch and is reported as unknown. Press and release come without a frame
                // between them, so a script adds a frame step, such as 15 for half a second, to
                // see what follows.
                if (s.rfind("tap:", 0) == 0 && std::sscanf(s.c_str() + 4, "%lf,%lf", &x, &y) == 2) {
                    stage->pointerDown(x, y);
                    stage->pointerUp(x, y);
                } else if (s.rfind("type:", 0) == 0) {
                    stage->textInput(s.substr(5));
                } else if (s.rfind("compose:", 0) == 0) {
                    stage->textComposition(s.substr(8));
                } else if (s == "press" || s.rfind("press:", 0) == 0) {
                    // "press" and "press:" have at most 6 characters and give case 0; "press:12"
                    // is read from index 6 and gives 12.
                    openPress(*stage, s.size() > 6 ? std::atoi(s.c_str() + 6) : 0);
                } else if (s.rfind("tapname:", 0) == 0) {
                    pilot.tap(s.substr(8));
                } else if (s == "career") {
                    // The line-up is saved only after the career was made, as the second call is
                    // skipped when the first fails.
                    if (!pilot.newCareer("闪电战队", {1, 2, 3, 4, 5}) || !pilot.saveLineUp())
                        code = 1;
                } else if (s.rfind("settext:", 0) == 0 && s.find('=') != std::string::npos) {
                    // The first equals sign divides path and text, so the text may hold more of
                    // them: "settext:A.b=x=y" sets A.b to "x=y".
                    const auto eq = s.find('=');
                    // The cast gives null for a clip that is not a text field, and the step then
                    // fails.
                    auto* field = dynamic_cast<TextField*>(pilot.find(s.substr(8, eq - 8)));
                    std::string text = s.substr(eq + 1);
                    // Turns the two typed characters, backslash and n, into one line break. The
                    // search goes on from the replaced spot, which can't match again.
                    for (auto at = text.find("\\n"); at != std::string::npos;
                         at = text.find("\\n", at))
                        text.replace(at, 2, "\n");
                    if (field)
                        field->text = text;
                    else
                        code = 1;
                } else if (s == "week") {
                    pilot.playWeek();
                } else if (s == "answer") {
                    if (!pilot.answerPress()) code = 1;
                } else if (s == "pick") {
                    if (!pilot.pick()) code = 1;
                } else if (s == "picks") {
                    picks.lay(*stage);
                } else if (s == "summary") {
                    picks.summary();
                } else if (double n; s.rfind("wheel:", 0) == 0 &&
                                     std::sscanf(s.c_str() + 6, "%lf,%lf,%lf", &x, &y, &n) == 3) {
                    stage->wheel(x, y, n);
                } else if (double x2, y2;
                           s.rfind("drag:", 0) == 0 &&
                           std::sscanf(s.c_str() + 5, "%lf,%lf,%lf,%lf", &x, &y, &x2, &y2) == 4) {
                    stage->pointerDown(x, y);
                    // Ten equal moves, so handlers see the pointer travel rather than jump. From x
                    // = 100 to 300 they fall on 120, 140 and so on, and the tenth lands on the end
                    // point, where the release follows.
                    for (int i = 1; i <= 10; ++i)
                        stage->pointerMove(x + (x2 - x) * i / 10, y + (y2 - y) * i / 10);
                    stage->pointerUp(x2, y2);
                } else if (s == "net") {
                    // Paced frames let each call's own time-out end this; 30 s bounds it
                    // whatever the call's time-out.
                    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                    // Each pass also runs a frame, so the game moves on while it waits. Reaching
                    // the limit ends the step without failing the run.
                    while (remoting::callsInFlight() > 0 &&
                           std::chrono::steady_clock::now() < end) {
                        remoting::waitForNetwork(5);
                        Runtime::current().step();
                    }
                } else if (s == "back") {
                    Application::instance().keyDown(keys::kBack);
                } else if (!s.empty() && s.find_first_not_of("0123456789") == std::string::npos) {
                    for (int n = std::atoi(s.c_str()); n > 0; --n) Runtime::current().step();
                } else {
                    std::fprintf(stderr, "wexo_shot: unknown step '%s'\n", s.c_str());
                    usage();
                    code = 1;
                    break;
                }
            }
            if (code == 0) {
                // Rendered inside this scope because the stage belongs to the session, which is
                // still open here.
                if (sdl::renderToPng(*stage, out, width, height, banner)) {
                    std::printf("%s (%dx%d, frame %llu)\n", out.c_str(), width, height,
                                static_cast<unsigned long long>(Runtime::current().frameCount()));
                } else {
                    code = 1;
                }
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wexo_shot: %s\n", e.what());
        code = 1;
    }
    // The session ended with the try block, so the folder is removed after its user is gone, also
    // when an exception was caught.
    if (tempStore) fs::remove_all(store);
    return code;
}
