// The hub's class-level fields that other screens read and write: the refresh request, the
// hand-over of a match's results and the hero pools. `GAME` derives from HubState, so in the
// hub they are `GAME::newxs` ...; the screens below it write `HubState::newxs`.
#pragma once

#include <array>
#include <cstdint>

#include "platform/value.h"

namespace wexo {

// The refresh request `newxs`: a screen sets it to 1, the hub clears it a second after it
// refreshed. Each raise is counted so that a clear scheduled by an earlier refresh never drops
// a request raised after that refresh ran.
class RefreshRequest {
  public:
    RefreshRequest& operator=(int v) {
        m_value = v;
        if (v != 0) ++m_raises;
        return *this;
    }
    operator int() const { return m_value; }
    std::uint64_t raises() const { return m_raises; }
    void reset() { m_value = 0, m_raises = 0; }

  private:
    int m_value = 0;
    std::uint64_t m_raises = 0;
};

struct HubState {
    // ---- class-level hand-over fields, shared by every hub
    static RefreshRequest newxs;
    static int bsjs;
    static int bsjg[9];  // bsjg[1]..bsjg[8]
    // The hero pools by position: heroPools[k - 1] is position k's, hero1..hero5 by name.
    static std::array<Value, 5> heroPools;
    static Value &hero1, &hero2, &hero3, &hero4, &hero5;
    static Value allhero;
    // The hand-over fields at their start values (the hero pools are reset by resetHeroPools).
    static void classLoad();
};

}  // namespace wexo
