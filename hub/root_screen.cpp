// The root screen: start-up, the title's two buttons, the hand-over to the hub and the back key.
#include "career/index.h"
#include "hub/hub.h"
#include "platform/events.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "screens/newcareer/naming.h"
#include "ui/widgets.h"

namespace wexo {

index::index() : Clip("index") {
    child<ANN>("newa")->setLabel("开始新生涯");
    child<ANN>("dq")->setLabel("继续生涯");
    kg = 0;
    ngame = std::make_shared<GAME>();
    addFrameScript(1, [this] { wireTitle(); });
    // The native services (dialogs, back key, exit) are the front end's; without them the
    // back key's dialog simply doesn't open.
    services().ads->init(settings::kBannerUnit);
    services().ads->showBanner();
    kaishi();
}

index::~index() = default;

void index::kaishi() {
    loadCareer();
    // The welcome notice follows the loaded value.
    if (ngame) ngame->kai();
    addEventListener(EventType::EnterFrame, "shpdFrameHandler", [this] { shpdFrameHandler(); });
    // Application notices; a second load adds nothing.
    auto& app = Application::instance();
    app.addEventListener(EventType::Deactivate, "fl_Deactivate", [] {});
    app.addEventListener(EventType::Activate, "fl_Activate", [] {});
    app.addEventListener(EventType::KeyDown, "keyDownHandlera",
                         [this](Event& e) { keyDownHandlera(e.keyCode); });
}

void index::wireTitle() {
    onClick(*child("newa"), "fl_TapHandler_23_3", [this] { fl_TapHandler_23_3(); });
    onClick(*child("dq"), "fl_TapHandler_23_4", [this] { fl_TapHandler_23_4(); });
}

namespace {

// A title button dims at its press; 200 ms later it is hidden and `then` runs. The timer is the
// screen's own, so the call never outlives the screen.
void pressTitleButton(Clip& screen, const char* button, std::unique_ptr<Timer>& timer,
                      std::function<void()> then) {
    screen.child(button)->alpha *= 0.5;
    playSound("didong");
    timer = std::make_unique<Timer>(200, 1);
    timer->onTimer([&screen, button, then = std::move(then)] {
        auto b = screen.child(button);
        b->alpha = 0;
        b->mouseEnabled = false;
        then();
    });
    timer->start();
}

}  // namespace

void index::fl_TapHandler_23_3() {
    // The title buttons answer once; the screen they open covers them.
    if (m_newPressed) return;
    m_newPressed = true;
    clear();
    pressTitleButton(*this, "newa", m_newTimer, [this] { addChild(std::make_shared<BEGIN>()); });
}

void index::fl_TapHandler_23_4() {
    if (m_continuePressed) return;
    m_continuePressed = true;
    pressTitleButton(*this, "dq", m_continueTimer, [this] {
        kaishi();
        if (heroArr.size() == 5 && kg == 0) {
            addChild(ngame);
            kg = 1;
            ngame->kai();
        }
    });
}

void index::shpdFrameHandler() {
    if (gogogo != 1) return;
    gogogo = 0;
    auto hub = std::make_shared<GAME>();
    addChild(hub);
    hub->kai();
}

void index::keyDownHandlera(int keyCode) {
    if (keyCode == keys::kBack) showModalConfirmationDialog();
}

void index::showModalConfirmationDialog() {
    auto* native = services().native;
    if (!native->supported()) return;
    native->confirm("Shut down", "You want to quit?", "YES!", "NO!", [native](bool yes) {
        if (yes) native->exit(0);
    });
}

}  // namespace wexo
