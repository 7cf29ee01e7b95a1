// Stand-ins for the match screen's and training's hand-over to the hub.
#include "support/career_match.h"

#include <string>
#include <vector>

#include "career/hub.h"
#include "career/index.h"
#include "platform/runtime.h"
#include "squad/training.h"

namespace wexo::testing {

void finishCareerMatch(bool won) {
    // gameover
    if (won) {
        index::zhiji = addTenths(index::zhiji, 1);
        index::put("zhiji", index::zhiji);
    }
    if (index::dqz > 38 && index::tidsArr.size() > 0) index::tidsArr.removeAt(0);
    index::put("tidsarr", index::tidsArr);
    index::dqz += 1;
    index::put("dqz", index::dqz);
    index::dsint += 5;
    index::put("dsint", index::dsint);
    index::dsArr.clear();

    // guanbiFun
    GAME::bsjg[1] = won ? 1 : 0;
    if (won) {
        index::lxcc += 1;
        index::scshu += 1;
        index::lxbc = 0;
    } else {
        index::lxbc += 1;
        index::lxcc = 0;
    }
    index::put("scshu", index::scshu);
    index::put("lxbc", index::lxbc);
    index::put("lxcc", index::lxcc);
    if (index::lxcc > index::lxcczg) index::lxcczg = index::lxcc;
    if (index::lxbc > index::lxbczg) index::lxbczg = index::lxbc;
    index::put("lxcczg", index::lxcczg);
    index::put("lxbczg", index::lxbczg);
    index::save();
    GAME::bsjs = index::dqz > 38 ? 2 : 1;
    for (int k = 2; k <= 8; ++k) GAME::bsjg[k] = rng().draw(2) - 1;
    GAME::newxs = 1;
}

void finishTraining() {
    // The training screen's own end, so the week's end is exactly what a real training does.
    auto training = std::make_shared<XLZR>();
    training->jiesFun();
}

void scriptRound(const std::array<int, 7>& others, int fans) {
    std::vector<double> values;
    for (int v : others) values.push_back(v == 1 ? 0.75 : 0.25);
    values.push_back((fans - 0.5) / 500.0);
    rng().script(std::move(values));
}

}  // namespace wexo::testing
