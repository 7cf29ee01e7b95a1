// The initial squad purchase.
#include "players/purchase.h"

namespace wexo {

CRD::CRD() : Clip("CRD") {}

}  // namespace wexo
