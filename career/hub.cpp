// The hub screen.
#include "career/hub.h"

#include "career/index.h"

namespace wexo {

namespace {
// Runs the hub's notices through one GGB object that is created with the screen and reused. kai
// shows the welcome while index::gamedyc is 0, and its button leads to commonClose, which records
// the notice as seen and takes it down.
constexpr const char* kWelcome =
    "你已经正式进入《Torvane》的游戏世界，请点击“新消息”按钮，查看最新信息。";
}

int GAME::newxs = 0;
int GAME::bsjs = 0;
int GAME::bsjg[9] = {};
Value GAME::hero1 = Value::list();
Value GAME::hero2 = Value::list();
Value GAME::hero3 = Value::list();
Value GAME::hero4 = Value::list();
Value GAME::hero5 = Value::list();
Value GAME::allhero = Value::list();

void GAME::classLoad() {
    newxs = 0;
    bsjs = 0;
    for (auto& b : bsjg) b = 0;
}

GAME::GAME() : Clip("GAME") { ggb = std::make_shared<GGB>(); }

GAME::~GAME() = default;

void GAME::kai() {
    if (index::gamedyc == 0) showWelcome();
}

void GAME::showWelcome() {
    showNotice(kWelcome, std::nullopt, "确定", {}, [this] { commonClose(); });
}

void GAME::showNotice(std::string text, std::optional<std::string> a1Label, std::string a2Label,
                      std::function<void()> onA1, std::function<void()> onA2) {
    addChild(ggb);
    ggb->setNotice(std::move(text), std::move(a1Label), std::move(a2Label), std::move(onA1),
                   std::move(onA2));
}

void GAME::closeNotice() {
    ggb->detachActions();
    ggb->removeFromParent();
}

void GAME::commonClose() {
    // Field and store are set together: the field stops kai from showing the welcome again now,
    // the flushed key does so after the next loadCareer.
    index::gamedyc = 1;
    index::putAndSave("gamedyc", 1);
    closeNotice();
}

bool GAME::onStageNow() const { return onStage(); }

}  // namespace wexo
