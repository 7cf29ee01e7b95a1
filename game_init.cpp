// Wiring of the game into the platform.
#include "game_init.h"

#include <string>

#include "career/boards.h"
#include "career/calendar.h"
#include "career/fixtures.h"
#include "career/hub.h"
#include "career/index.h"
#include "career/leaderboard.h"
#include "career/naming.h"
#include "career/standings.h"
#include "career/widgets.h"
#include "match/engine.h"
#include "match/press.h"
#include "modes/betting.h"
#include "online/lobby.h"
#include "online/online_match.h"
#include "online/opponent_panel.h"
#include "platform/art.h"
#include "platform/list_control.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/user_settings.h"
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
#include "squad/training.h"

namespace wexo {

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
    lib.registerFactory("WEBLIST", [] { return std::make_shared<ListControl>("WEBLIST"); });
}

void classLoad(const std::filesystem::path& storeFolder) {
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
    WEBDZ::classLoadFields();
    DZT::classLoad();
}

std::uint64_t startGame(const std::filesystem::path& storeFolder) {
    // Every install draws its own online ID and its own matches.
    const std::uint64_t seed = Random::systemSeed();
    rng().seed(seed);
    logLine("random: seeded with " + std::to_string(seed));
    classLoad(storeFolder);
    setUserSettings(loadUserSettings(storeFolder));
    return seed;
}

DisplayPtr makeRootScreen() {
    return std::make_shared<index>();
}

}  // namespace wexo
