// The player sheet `XUANS`: a clip that carries a player record's 40 fields and its card number,
// filled from the roster table.
#pragma once

#include <string_view>

#include "platform/display.h"
#include "platform/value.h"
#include "players/player_fields.h"

namespace wexo {

class XUANS : public Clip, public PlayerFields {
public:
    XUANS();

    // The card number the roster fill reads; not a record field.
    int dh = 23;
    // A pool slot that holds nothing stores 0.
    void setDh(const Value& v) { dh = v.toInt(); }

    // The roster fill by `dh`: the 39 row fields when the number has a row, then `pzz`.
    void FUZHI();

protected:
    // For the compact card: its own art, none of the sheet's display children.
    explicit XUANS(std::string_view symbol);
};

}  // namespace wexo
