// Native services on the desktop.
#include "platform/sdl/native.h"

#include <string>

#include "platform/log.h"

namespace wexo::sdl {

// Asks yes/no questions through a replaceable function, which is SDL's own message box when none
// is given. confirm() blocks until that function returns and then calls `done` itself, before it
// returns.
SdlNative::SdlNative(SDL_Window* window, ShowFn show) : m_window(window), m_show(std::move(show)) {
    if (!m_show) {
        m_show = [](const SDL_MessageBoxData& data, int& id) {
            return SDL_ShowMessageBox(&data, &id);
        };
    }
}

void SdlNative::confirm(std::string_view title, std::string_view message, std::string_view yes,
                        std::string_view no, std::function<void(bool)> done) {
    // SDL needs null-terminated strings, which a string_view does not promise. These copies live
    // until the box has closed.
    const std::string t(title), m(message), y(yes), n(no);
    const SDL_MessageBoxButtonData buttons[2] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, y.c_str()},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, n.c_str()},
    };
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    data.window = m_window;
    data.title = t.c_str();
    data.message = m.c_str();
    data.numbuttons = 2;
    data.buttons = buttons;
    int id = -1;
    if (m_show(data, id) < 0) {
        logLine(std::string("dialog: cannot show '") + t + "': " + SDL_GetError());
        id = 0;
    }
    // Only id 1 is a yes; an id left at -1 counts as no.
    if (done) done(id == 1);
}

}  // namespace wexo::sdl
