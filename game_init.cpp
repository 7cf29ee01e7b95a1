// Wiring of the game into the platform.
#include "game_init.h"

#include <string>

#include "career/hero_pools.h"
#include "career/index.h"
#include "data/player_fields.h"
#include "hub/boards.h"
#include "hub/calendar.h"
#include "hub/hub.h"
#include "hub/leaderboard.h"
#include "hub/standings.h"
#include "platform/art.h"
#include "platform/list_control.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/user_settings.h"
#include "screens/match/engine.h"
#include "screens/match/press.h"
#include "screens/modes/betting.h"
#include "screens/newcareer/naming.h"
#include "screens/newcareer/purchase.h"
#include "screens/online/lobby.h"
#include "screens/online/online_match.h"
#include "screens/online/opponent_panel.h"
#include "screens/squad/lineup.h"
#include "screens/squad/market.h"
#include "screens/squad/rankup.h"
#include "screens/squad/selfmade.h"
#include "screens/squad/training.h"
#include "ui/card.h"
#include "ui/hero_card.h"
#include "ui/sheet.h"
#include "ui/strip.h"
#include "ui/widgets.h"

namespace wexo {

// Each entry ties a symbol's name in the art to the class that builds it, so the string is the key
// and must match the art exactly. ANN stands behind several symbols and has to know which one it
// is, so the loop uses factories that pass the name on. The lambdas copy the pointer, which stays
// valid because it points to a string literal.
void registerGameSymbols() {
    auto& lib = ArtLibrary::instance();
    lib.registerClass<ANN>("ANN");
    // Buttons drawn by other symbols: the secondary look, the hub's wide main button, and the
    // betting button whose label comes from the art.
    for (const char* symbol : {"ANNB", "ANNL", "DCAN"})
        lib.registerFactory(symbol, [symbol] { return std::make_shared<ANN>(symbol); });
    lib.registerClass<GGB>("GGB");
    lib.registerClass<GGBD>("GGBD");
    lib.registerClass<XIAOX>("XIAOX");
    lib.registerClass<XUANS>("XUANS");
    lib.registerClass<HEROSJ>("HEROSJ");
    lib.registerClass<ZHK>("ZHK");
    lib.registerClass<GRZST>("GRZST");
    lib.registerClass<CRD>("CRD");
    lib.registerClass<RILI>("RILI");
    lib.registerClass<RIQI>("RIQI");
    lib.registerClass<RIZHI>("RIZHI");
    lib.registerClass<CKSC>("CKSC");
    lib.registerClass<lspm>("lspm");
    lib.registerClass<lspmz>("lspmz");
    lib.registerClass<BLDZ>("BLDZ");
    lib.registerClass<BLDZA>("BLDZA");
    lib.registerClass<DUC>("DUC");
    lib.registerClass<XLZR>("XLZR");
    lib.registerClass<SJKP>("SJKP");
    lib.registerClass<SJCK>("SJCK");
    lib.registerClass<SJTIAO>("SJTIAO");
    lib.registerClass<SJJT>("SJJT");
    lib.registerClass<JJJT>("JJJT");
    lib.registerClass<BZMV>("BZMV");
    lib.registerClass<WZKP>("WZKP");
    lib.registerClass<MYZR>("MYZR");
    lib.registerClass<ZHUI>("ZHUI");
    lib.registerClass<HEC>("HEC");
    registerPressSymbols();
    // ListControl takes its symbol name as a constructor argument, so it is given a factory, where
    // registerClass gets a type and no arguments.
    lib.registerFactory("WEBLIST", [] { return std::make_shared<ListControl>("WEBLIST"); });
}

void classLoad(const std::filesystem::path& storeFolder) {
    // This is the one load that receives the folder, and it runs first, so the loads below run
    // with the store already open.
    index::classLoad(storeFolder);
    GAME::classLoad();
    resetHeroPools();
    heroOBJ::reset();
    ZZDY::classLoad();
    XLZR::classLoad();
    HEROSJ::classLoad();
    MYZR::classLoad();
    ZHUI::classLoad();
    DUIHUA::classLoad();
    MatchScreen::classLoad();
    WEBGAME::classLoad();
    DSZR::classLoad();
    // WEBDZ derives from MatchScreen, whose own load has run above. The separate name keeps this
    // call from resolving to the inherited classLoad.
    WEBDZ::classLoadFields();
    DZT::classLoad();
}

std::uint64_t startGame(const std::filesystem::path& storeFolder) {
    // Every install draws its own online ID and its own matches.
    const std::uint64_t seed = Random::systemSeed();
    // Seeding comes before the class load, so a draw made from rng() while the class state is set
    // up also follows from the logged seed.
    rng().seed(seed);
    logLine("random: seeded with " + std::to_string(seed));
    classLoad(storeFolder);
    setUserSettings(loadUserSettings(storeFolder));
    return seed;
}

DisplayPtr makeRootScreen() {
    // Each call builds a new root, but much of the career's state lives in static fields of
    // `index`. A second root without a class load in between would therefore go on with the first
    // one's values.
    return std::make_shared<index>();
}

}  // namespace wexo
