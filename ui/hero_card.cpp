// The hero card and the hero table's look-up.
#include "ui/hero_card.h"

#include "data/heroes.h"

namespace wexo {

// These fields belong to the class, so a look-up by one card changes them for all, while the
// figures already written on other cards stay. Set `hero` before building a card or calling sel.
std::string HEROSJ::hero;
int HEROSJ::sm = 0;
int HEROSJ::sh = 0;
int HEROSJ::xdl = 0;
Value HEROSJ::jnArr = Value::list();
Value HEROSJ::jnbdArr = Value::list();
Value HEROSJ::zbArr = Value::list();
Value HEROSJ::zsArr = Value::list();
Value HEROSJ::xsArr = Value::list();
Value HEROSJ::hpArr = Value::list();

namespace {

template <class Range>
Value listOf(const Range& items) {
    Value out = Value::list();
    for (const auto& item : items) out.push(item);
    return out;
}

}  // namespace

// Cards already built keep their written figures until their next sel.
void HEROSJ::classLoad() {
    hero.clear();
    sm = sh = xdl = 0;
    jnArr = Value::list();
    jnbdArr = Value::list();
    zbArr = Value::list();
    zsArr = Value::list();
    xsArr = Value::list();
    hpArr = Value::list();
}

HEROSJ::HEROSJ() : Clip("HEROSJ") {
    namea = child<TextField>("namea");
    smtext = child<TextField>("smtext");
    gjtext = child<TextField>("gjtext");
    xdltext = child<TextField>("xdltext");
    // A touch anywhere on the card is the card's: callers tell cards apart by the touched one.
    for (auto* t : {namea.get(), smtext.get(), gjtext.get(), xdltext.get()})
        t->mouseEnabled = false;
    // Comes last because it writes to the text fields fetched above.
    sel();
}

void HEROSJ::sel() {
    // After a miss the card shows the figures of the previous hit, or zeros when there was none,
    // although `hero` holds the new key. Callers can't tell the two cases apart from the result.
    if (const HeroEntry* e = heroEntry(hero)) {
        sm = e->sm;
        sh = e->sh;
        xdl = e->xdl;
        jnArr = listOf(e->jnArr);
        jnbdArr = listOf(e->jnbdArr);
        zbArr = listOf(e->zbArr);
        zsArr = listOf(e->roles());
        xsArr = listOf(e->xsArr);
        hpArr = listOf(e->hpArr);
    }
    smtext->text = "生命:" + std::to_string(sm);
    gjtext->text = "伤害:" + std::to_string(sh);
    xdltext->text = "点数:" + std::to_string(xdl);
}

}  // namespace wexo
