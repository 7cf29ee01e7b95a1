// The initial squad purchase `CRD` of a new career.
#pragma once

#include "platform/display.h"

namespace wexo {

class CRD : public Clip {
public:
    CRD();
};

}  // namespace wexo
