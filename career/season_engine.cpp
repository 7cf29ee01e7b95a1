// The season engine of the hub: the weekly refresh of its labels and week type.
#include <string>

#include "career/calendar.h"
#include "career/hub.h"
#include "career/index.h"
#include "career/season.h"

namespace wexo {

void GAME::suaxing() {
    // 1. Records.
    zgls->text = "最高连胜:" + std::to_string(index::lxcczg) + "场";
    zglb->text = "最高连败:" + std::to_string(index::lxbczg) + "场";
    zsc->text = "总胜场:" + std::to_string(index::scshu) + "场";

    // 2. The table of the stage.
    if (index::sj == 0) {
        jfb1->visible = true;
        jfb2->visible = false;
    } else if (index::sj == 1) {
        jfb2->visible = true;
        jfb1->visible = false;
    }

    // 5. Week type; exactly one action on the main button.
    if (season::isMatchWeek(index::dqz, index::tijs, index::jhspm)) {
        riqi->xx().gotoAndStop(2);
        riqi->a1().text = "比赛";
        xlan->setLabel("比赛");
        offClick(*xlan, "xlFun");
        onClick(*xlan, "bsFun", [this] { bsFun(); });
    } else {
        riqi->xx().gotoAndStop(1);
        riqi->a1().text = "训练";
        xlan->setLabel("训练");
        offClick(*xlan, "bsFun");
        onClick(*xlan, "xlFun", [this] { xlFun(); });
    }

    // 6. Labels.
    zdmc->text = index::ZDMC;
    fstext->text = "粉丝数量：" + std::to_string(index::fssl) + "人";
    zjz->text = "资金：" + formatNumber(index::zhiji) + "万";
    gzz->text = "工资：" + formatNumber(index::gongzi) + "万";

    // 7. Next opponent.
    if (auto name = season::nextOpponent(index::dqz, index::tijs, index::tidsArr))
        xldz->text = "下一场对手：" + *name;

    // 10. The request is cleared a second later, unless a newer one was raised meanwhile.
    const std::uint64_t raises = newxs.raises();
    delayedCall(*this, 1, [this, raises] { weekStep(newxs.raises() == raises); });
}

void GAME::newxsFun() {
    weekStep(true);
}

void GAME::weekStep(bool clearRequest) {
    riqi->a2().text = "第" + std::to_string(index::dqz) + "周";
    if (clearRequest) newxs = 0;
    if (jiazt == 0 && index::heroArr.size() >= 5) {
        jiazt = 1;
        delayedCall(*this, 0.5, [this] { addPlayerStrip(); });
    }
}

}  // namespace wexo
