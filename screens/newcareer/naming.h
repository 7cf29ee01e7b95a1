// The naming screen `BEGIN`: the team's name, its confirmation, and the squad purchase it hosts.
#pragma once

#include <memory>

#include "ui/widgets.h"

namespace wexo {

class CRD;

class BEGIN : public Clip {
  public:
    BEGIN();
    ~BEGIN() override;

    std::shared_ptr<ANN> qd;
    std::shared_ptr<TextField> zdmc;
    std::shared_ptr<GGB> ggb;
    std::shared_ptr<CRD> crd;

    void zdFun();
    void qdFun();
    void shpdFrameHandler();

  private:
    bool m_cleared = false;
    bool m_confirmed = false;
};

}  // namespace wexo
