// The naming screen.
#include "screens/newcareer/naming.h"

#include "career/index.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "screens/newcareer/purchase.h"

namespace wexo {

// Takes the new team's name, then stays up beneath the squad purchase until that has saved.
// Clicking the name field arms the confirm button, confirming stores the name in index::ZDMC and
// adds crd, and the frame handler watches index::heroArr and crd to remove the screen.
BEGIN::BEGIN() : Clip("BEGIN") {
    qd = child<ANN>("qd");
    zdmc = child<TextField>("zdmc");
    ggb = std::make_shared<GGB>();
    crd = std::make_shared<CRD>();
    qd->setLabel("确定");
    qd->visible = false;
    onClick(*qd, "qdFun", [this] { qdFun(); });
    onClick(*zdmc, "zdFun", [this] { zdFun(); });
    addEventListener(EventType::EnterFrame, "shpdFrameHandler", [this] { shpdFrameHandler(); });
    // The same full-screen advertisement cycle as a hub's.
    try {
        services().ads->requestInterstitial(settings::kInterstitialUnit);
    } catch (...) {
    }
    delayedCall(*this, 2, [] {
        if (services().ads->interstitialReady()) services().ads->showInterstitial();
    });
}

BEGIN::~BEGIN() = default;

void BEGIN::zdFun() {
    clearPrompt(*zdmc);
    m_cleared = true;
    // Clears only once, so a later click on the field keeps what has been typed.
    offClick(*zdmc, "zdFun");
}

void BEGIN::qdFun() {
    addChild(ggb);
    std::string name = zdmc->text;
    ggb->setNotice(
        "      战队名称为" + name +
            ".点击确认，开始你的Torvane生涯.\n\n 本游戏承诺没有内购，请放心游戏。",
        "确定", "取消",
        [this] {
            // The name is fixed by the first confirmation; a repeated press neither rewrites it
            // nor adds crd again.
            if (m_confirmed) return;
            m_confirmed = true;
            index::ZDMC = zdmc->text;
            addChild(crd);
        },
        [this] { ggb->removeFromParent(); });
}

void BEGIN::shpdFrameHandler() {
    // Until the first click the field still holds its prompt, which must not count as a name.
    if (m_cleared) qd->visible = !zdmc->text.empty();
    // The purchase saves the new career on its own frame; hand over only once it has.
    if (index::heroArr.size() == 5 && !crd->purchasePending()) {
        removeEventListener(EventType::EnterFrame, "shpdFrameHandler");
        removeFromParent();
        index::gogogo = 1;
    }
}

}  // namespace wexo
