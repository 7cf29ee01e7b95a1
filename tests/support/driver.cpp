// The headless driver.
#include "support/driver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <unistd.h>

#include "game_init.h"
#include "platform/art.h"
#include "platform/events.h"
#include "platform/settings.h"

namespace wexo::testing {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    m_path = std::filesystem::temp_directory_path() /
             ("wexo-test-" + std::to_string(::getpid()) + "-" + std::to_string(stamp) + "-" +
              std::to_string(counter++));
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void loadGameArt() {
    static bool done = false;
    if (done) return;
    auto& lib = ArtLibrary::instance();
    lib.loadDirectory(assetsDir() / "art");
    registerGameSymbols();
    done = true;
}

namespace {

DisplayObject* searchDown(const DisplayObject& from, std::string_view name) {
    auto* clip = dynamic_cast<const Clip*>(&from);
    if (!clip) return nullptr;
    const auto& kids = clip->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if ((*it)->name == name) return it->get();
    }
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (auto* hit = searchDown(**it, name)) return hit;
    }
    return nullptr;
}

}  // namespace

DisplayObject* findPath(const DisplayObject& from, std::string_view path) {
    const DisplayObject* at = &from;
    while (!path.empty()) {
        auto dot = path.find('.');
        auto seg = path.substr(0, dot);
        path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
        at = searchDown(*at, seg);
        if (!at) return nullptr;
    }
    return const_cast<DisplayObject*>(at);
}

Driver::Driver(Options options) : m_options(std::move(options)) {}

Driver::~Driver() {
    m_root.reset();
    if (m_stage) m_stage->removeChildren();
    m_stage.reset();
    Application::instance().reset();
    installServices(nullptr, nullptr, nullptr);
    Runtime::reset(settings::kFramesPerSecond);
}

void Driver::boot() {
    Application::instance().reset();
    Runtime::reset(settings::kFramesPerSecond);
    Runtime::current().random().seed(m_options.seed);
    installServices(&ads, &native, &sound);
    m_stage = std::make_shared<Stage>(settings::kStageWidth, settings::kStageHeight);
    if (m_options.classLoad) m_options.classLoad(m_dir.path());
    if (m_options.makeRoot) {
        m_root = m_options.makeRoot();
        m_stage->addChild(m_root);
    }
}

void Driver::start() { boot(); }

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
        ADD_FAILURE() << "tap: nothing at '" << path << "'";
        return nullptr;
    }
    auto b = obj->localBounds();
    Point centre = b ? Point{b->x + b->w / 2, b->y + b->h / 2} : Point{0, 0};
    Point g = obj->localToGlobal(centre);
    // Frame by frame, as the clock moves in frames; a few seconds at most.
    for (int i = 0; i < 300 && m_options.settle; ++i) {
        const DisplayObject* target = m_stage->hitTest(g.x, g.y);
        if (!target || m_options.settle(*target) <= 0) break;
        frames(1);
    }
    return tapAt(g.x, g.y);
}

DisplayObject* Driver::tapAt(double x, double y) {
    DisplayObject* target = m_stage->hitTest(x, y);
    auto keep = target ? target->weak_from_this() : std::weak_ptr<DisplayObject>{};
    m_stage->pointerDown(x, y);
    m_stage->pointerUp(x, y);
    return keep.expired() ? nullptr : target;
}

void Driver::type(std::string_view path, std::string_view text) {
    auto* field = dynamic_cast<TextField*>(find(path));
    if (!field) {
        ADD_FAILURE() << "type: no text field at '" << path << "'";
        return;
    }
    if (!field->focused()) tap(path);
    m_stage->textInput(text);
}

void Driver::back() { Application::instance().keyDown(keys::kBack); }

void Driver::frames(int n) {
    for (int i = 0; i < n; ++i) Runtime::current().step();
}

void Driver::advance(double seconds) {
    auto& rt = Runtime::current();
    std::int64_t target = rt.nowMicros() + static_cast<std::int64_t>(std::llround(seconds * 1e6));
    while (rt.nowMicros() < target) rt.step();
}

std::string Driver::text(std::string_view path) const {
    auto* field = dynamic_cast<TextField*>(find(path));
    if (!field) {
        ADD_FAILURE() << "text: no text field at '" << path << "'";
        return {};
    }
    return field->text;
}

bool Driver::visible(std::string_view path) const {
    auto* obj = find(path);
    return obj && obj->shownOnStage();
}

int Driver::frame(std::string_view path) const {
    auto* clip = dynamic_cast<Clip*>(find(path));
    if (!clip) {
        ADD_FAILURE() << "frame: no clip at '" << path << "'";
        return 0;
    }
    return clip->currentFrame();
}

}  // namespace wexo::testing
