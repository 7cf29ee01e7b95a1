// The headless driver.
#include "headless/driver.h"

#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <iostream>

#include "game_init.h"
#include "headless/pilot.h"
#include "headless/session.h"
#include "platform/art.h"
#include "platform/events.h"
#include "platform/settings.h"

namespace wexo::headless {

// The folder's name joins the process number, a clock reading and a running counter. The process
// number keeps parallel runs apart, and the atomic counter keeps two objects of one process apart
// even when both read the same clock value.
TempDir::TempDir() {
    static std::atomic<int> counter{0};
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    m_path = std::filesystem::temp_directory_path() /
             ("wexo-test-" + std::to_string(::getpid()) + "-" + std::to_string(stamp) + "-" +
              std::to_string(counter++));
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir() {
    // The error_code overload reports a failure through `ec` instead of throwing, which a
    // destructor must not do. If the removal fails, the folder is simply left behind.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void loadGameArt() {
    static bool done = false;
    if (done) return;
    auto& lib = ArtLibrary::instance();
    lib.loadDirectory(assetsDir() / "art");
    registerGameSymbols();
    // Set last, so that a load that throws leaves the flag down and the next call tries again.
    done = true;
}

// Only stores the options and creates the temporary folder; nothing of the game runs until
// start().
Driver::Driver(Options options) : m_options(std::move(options)) {}

namespace {
// A free function rather than a member, so that the pilot's callback can hold its own copy of the
// handler and needs no pointer to the driver.
void report(const Pilot::Fail& fail, const std::string& what) {
    if (fail)
        fail(what);
    else
        std::cerr << "driver: " << what << "\n";
}
}  // namespace

void Driver::fail(const std::string& what) const {
    report(m_options.fail, what);
}

Driver::~Driver() {
    // The screens are let go before endProcess(). The store's folder outlasts both, because m_dir
    // is a member and is destroyed only after this body has run.
    m_root.reset();
    if (m_stage) m_stage->removeChildren();
    m_stage.reset();
    endProcess();
}

void Driver::boot() {
    Application::instance().reset();
    Runtime::reset(settings::kFramesPerSecond);
    // The seed goes in after the reset, since Runtime::current() is now the fresh runtime. A
    // restart uses the same seed, so the random sequence begins again from its start.
    Runtime::current().random().seed(m_options.seed);
    installServices(&ads, &native, &sound);
    m_stage = std::make_shared<Stage>(settings::kStageWidth, settings::kStageHeight);
    // The class load must come before makeRoot, which builds its screens on the class-level state
    // and the open store.
    if (m_options.classLoad) m_options.classLoad(m_dir.path());
    if (m_options.makeRoot) {
        m_root = m_options.makeRoot();
        m_stage->addChild(m_root);
    }
}

void Driver::start() {
    boot();
}

void Driver::restart() {
    m_root.reset();
    if (m_stage) m_stage->removeChildren();
    m_stage.reset();
    boot();
}

DisplayObject* Driver::find(std::string_view path) const {
    return m_stage ? findPath(*m_stage, path) : nullptr;
}

DisplayObject* Driver::tap(std::string_view path) {
    auto* obj = find(path);
    if (!obj) {
        fail("tap: nothing at '" + std::string(path) + "'");
        return nullptr;
    }
    // The point is taken once, before the wait. If the object moves meanwhile, the tap still lands
    // here, on whatever then lies on top.
    Point g = headless::centreOf(*obj);
    // Frame by frame, as the clock moves in frames; a few seconds at most.
    for (int i = 0; i < 300 && m_options.settle; ++i) {
        // Tested anew on each frame, since a popup may appear or go while the clock runs. After
        // 300 frames the tap is sent even if the guard is still up.
        const DisplayObject* target = m_stage->hitTest(g.x, g.y);
        if (!target || m_options.settle(*target) <= 0) break;
        frames(1);
    }
    return tapAt(g.x, g.y);
}

DisplayObject* Driver::tapAt(double x, double y) {
    return headless::tapAt(*m_stage, x, y);
}

void Driver::type(std::string_view path, std::string_view text) {
    auto* field = dynamic_cast<TextField*>(find(path));
    if (!field) {
        fail("type: no text field at '" + std::string(path) + "'");
        return;
    }
    if (!field->focused()) tap(path);
    // The text goes to the stage, not to the field, so it depends on the focus; that is why an
    // unfocused field is tapped first.
    m_stage->textInput(text);
}

void Driver::back() {
    Application::instance().keyDown(keys::kBack);
}

void Driver::frames(int n) {
    headless::frames(n);
}

void Driver::advance(double seconds) {
    headless::advance(seconds);
}

Pilot Driver::pilot() {
    // The pilot works on the stage of this moment. As restart() builds another stage, take a new
    // pilot after it.
    return Pilot(*m_stage,
                 [fail = m_options.fail](const std::string& what) { report(fail, what); });
}

std::string Driver::text(std::string_view path) const {
    auto* field = dynamic_cast<TextField*>(find(path));
    if (!field) {
        fail("text: no text field at '" + std::string(path) + "'");
        return {};
    }
    return field->text;
}

bool Driver::visible(std::string_view path) const {
    auto* obj = find(path);
    // A missing object is an ordinary "no" here and is not reported, unlike in text() and frame(),
    // so this can be used to ask whether something has appeared.
    return obj && obj->shownOnStage();
}

int Driver::frame(std::string_view path) const {
    auto* clip = dynamic_cast<Clip*>(find(path));
    if (!clip) {
        fail("frame: no clip at '" + std::string(path) + "'");
        // Zero stands for "no clip"; the failure has been reported just before.
        return 0;
    }
    return clip->currentFrame();
}

}  // namespace wexo::headless
