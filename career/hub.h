// The hub screen `GAME`: the week, the team's figures, one button per activity and the notices.
#pragma once

#include <memory>
#include <string>

#include "career/widgets.h"
#include "platform/display.h"
#include "platform/value.h"

namespace wexo {

class GAME : public Clip {
public:
    // ---- class-level hand-over fields, shared by every hub
    static int newxs;
    static int bsjs;
    static int bsjg[9];  // bsjg[1]..bsjg[8]
    static Value hero1, hero2, hero3, hero4, hero5, allhero;
    static void classLoad();

    GAME();
    ~GAME() override;

    // Wires the five always-available buttons and shows the welcome notice while it was never
    // closed. Safe to call more than once.
    void kai();

    // The hub's one notice popup and its contract.
    std::shared_ptr<GGB> ggb;
    void showNotice(std::string text, std::optional<std::string> a1Label, std::string a2Label,
                    std::function<void()> onA1, std::function<void()> onA2);
    void closeNotice();
    // "确定" of the welcome notice and of the refusals: the welcome notice ends for good.
    void commonClose();
    void showWelcome();

private:
    bool onStageNow() const;
};

}  // namespace wexo
