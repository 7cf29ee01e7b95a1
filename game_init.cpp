// Wiring of the game into the platform.
#include "game_init.h"

namespace wexo {

void registerGameSymbols() {}

void classLoad(const std::filesystem::path&) {}

DisplayPtr makeRootScreen() {
    // Until the title screen exists: a plain placeholder with the game's name.
    auto root = std::make_shared<Clip>();
    root->name = "index";
    Shape bg;
    bg.type = Shape::Type::Rect;
    bg.w = 1280;
    bg.h = 720;
    bg.fill = Color::parse("#141A29");
    Shape title;
    title.type = Shape::Type::Text;
    title.x = 0;
    title.y = 300;
    title.w = 1280;
    title.h = 90;
    title.text = "WEXO";
    title.style.size = 64;
    title.style.align = Align::Center;
    root->extraShapes = {bg, title};
    return root;
}

}  // namespace wexo
