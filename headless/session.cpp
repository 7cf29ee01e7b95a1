#include "headless/session.h"

#include "game_init.h"
#include "platform/events.h"
#include "platform/runtime.h"
#include "platform/settings.h"

namespace wexo::headless {

void endProcess() {
    Application::instance().reset();
    Runtime::reset(settings::kFramesPerSecond);
    installServices(nullptr, nullptr, nullptr);
}

Session::Session(const std::filesystem::path& store, std::optional<std::uint64_t> seed) {
    Application::instance().reset();
    Runtime::reset(settings::kFramesPerSecond);
    if (seed) Runtime::current().random().seed(*seed);
    classLoad(store);
}

Session::~Session() {
    if (m_stage) m_stage->removeChildren();
    m_stage.reset();
    endProcess();
}

void Session::open(Ads* ads, Native* native, Sound* sound) {
    installServices(ads, native, sound);
    m_stage = std::make_shared<Stage>(settings::kStageWidth, settings::kStageHeight);
    m_stage->addChild(makeRootScreen());
}

}  // namespace wexo::headless
