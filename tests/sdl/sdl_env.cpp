// Shared setup of the SDL tests.
#include "sdl_env.h"

#include <cstdlib>

namespace wexo::testing {

// Points SDL at its dummy drivers through environment variables, once during static initialization
// and again on call, and builds the stages, shapes and test names. The last argument of setenv
// overwrites a driver already chosen in the shell.
void useDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

namespace {
// Before any test runs, whatever the order.
const bool kDrivers = (useDummyDrivers(), true);
}  // namespace

std::shared_ptr<Stage> makeStage() {
    return std::make_shared<Stage>(1280, 720);
}

std::string testName(std::string_view description) {
    std::string out;
    for (char ch : description) {
        bool word =
            (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        // Separators at the start add nothing, and a run of them adds one underscore: in "1x1,
        // inside" the comma writes it and the blank finds it there.
        if (word)
            out += ch;
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out;
}

Shape rectShape(double x, double y, double w, double h, const char* fill) {
    Shape s;
    s.type = Shape::Type::Rect;
    s.x = x, s.y = y, s.w = w, s.h = h;
    s.fill = Color::parse(fill);
    return s;
}

}  // namespace wexo::testing
