// The leaderboard panel.
#include "hub/leaderboard.h"

namespace wexo {

DUC::DUC() : Clip("DUC") {
    clo = child<ANN>("clo");
    clo->setLabel("关闭");
    onClick(*clo, "cloFun", [this] { removeFromParent(); });
}

}  // namespace wexo
