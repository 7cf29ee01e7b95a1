// Wiring of the game into the platform.
#include "game_init.h"

#include "career/hub.h"
#include "career/index.h"
#include "career/naming.h"
#include "career/widgets.h"
#include "platform/art.h"
#include "players/card.h"
#include "players/hero_card.h"
#include "players/hero_pools.h"
#include "players/player_fields.h"
#include "players/purchase.h"
#include "players/sheet.h"
#include "squad/lineup.h"
#include "squad/market.h"
#include "squad/rankup.h"
#include "squad/selfmade.h"
#include "squad/strip.h"

namespace wexo {

void registerGameSymbols() {
    auto& lib = ArtLibrary::instance();
    lib.registerClass<ANN>("ANN");
    lib.registerClass<GGB>("GGB");
    lib.registerClass<GGBD>("GGBD");
    lib.registerClass<XIAOX>("XIAOX");
    lib.registerClass<XUANS>("XUANS");
    lib.registerClass<HEROSJ>("HEROSJ");
    lib.registerClass<ZHK>("ZHK");
    lib.registerClass<GRZST>("GRZST");
    lib.registerClass<CRD>("CRD");
    lib.registerClass<BZMV>("BZMV");
    lib.registerClass<WZKP>("WZKP");
    lib.registerClass<MYZR>("MYZR");
    lib.registerClass<ZHUI>("ZHUI");
    lib.registerClass<HEC>("HEC");
}

void classLoad(const std::filesystem::path& storeFolder) {
    index::classLoad(storeFolder);
    GAME::classLoad();
    resetHeroPools();
    heroOBJ::reset();
    ZZDY::classLoad();
    HEROSJ::classLoad();
    MYZR::classLoad();
    ZHUI::classLoad();
}

DisplayPtr makeRootScreen() {
    return std::make_shared<index>();
}

}  // namespace wexo
