// The leaderboard panel `DUC`: a board drawn in the art and its close button.
#pragma once

#include <memory>

#include "ui/widgets.h"

namespace wexo {

class DUC : public Clip {
  public:
    DUC();
    std::shared_ptr<ANN> clo;  // "关闭"
    // `fsan`, `lsan` and `scan` are tabs of the art; they have no action.
};

}  // namespace wexo
