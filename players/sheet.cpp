// The player sheet.
#include "players/sheet.h"

#include "players/roster.h"

namespace wexo {

XUANS::XUANS() : Clip("XUANS") {}

// Leaves m_sheet false and the child pointers null, which is why xianshi and sjxsFun return early
// for such a card.
XUANS::XUANS(std::string_view symbol) : Clip(symbol) {}

void XUANS::FUZHI() { fillFromRoster(*this, dh); }

}  // namespace wexo
