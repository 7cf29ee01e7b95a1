// The hero card `HEROSJ`: the hero table's look-up into class-level fields, and a card that
// shows a hero's life, damage and points.
#pragma once

#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/value.h"

namespace wexo {

class HEROSJ : public Clip {
  public:
    // ---- the entry of the last successful look-up, shared by every card
    static std::string hero;  // the key of the next look-up
    static int sm;            // life
    static int sh;            // damage
    static int xdl;           // points
    static Value jnArr;       // four skill names
    static Value jnbdArr;     // per skill: 1 passive, 0 used by the hero
    static Value zbArr;       // five items
    static Value zsArr;       // suited roles
    static Value xsArr;       // related heroes
    static Value hpArr;       // heroes that counter this one
    // Start values: no key, zeros and empty lists.
    static void classLoad();

    // A new card looks up `hero` once, so it shows the current entry at once.
    HEROSJ();

    std::shared_ptr<TextField> namea;  // written by the caller only
    std::shared_ptr<TextField> smtext;
    std::shared_ptr<TextField> gjtext;
    std::shared_ptr<TextField> xdltext;

    // Looks up `hero` by exact text; a hit replaces all nine entry fields (each list new),
    // a miss keeps them. Then writes this card's three figures.
    void sel();
};

}  // namespace wexo
