// SDL events to the stage and the application.
#include "platform/sdl/input.h"

#include <cmath>

#include "platform/events.h"

namespace wexo::sdl {

// Maps mouse and finger positions from the window to the stage and passes them on as one press at
// a time, whichever device began it. handle() sorts the events; press(), release() and move()
// share m_pointer, which names the device holding the press, and m_swallowed, set when the press
// landed on the cover. Separately, TextInputSwitch compares the focused field's box on each update
// with the last one it gave SDL, and starts or stops text input as the focus comes and goes.
void InputRouter::press(const ViewSize& view, double wx, double wy, Pointer by) {
    auto p = windowToStage(view, wx, wy, m_stage.stageWidth, m_stage.stageHeight);
    if (!p) return;  // in the bars: no press at all
    m_pointer = by;
    m_swallowed = m_covered && m_covered->contains(p->x, p->y);
    if (!m_swallowed) m_stage.pointerDown(p->x, p->y);
}

// Frees the pointer first, so the next press is accepted whichever way this one ends. A swallowed
// press ends without a pointerUp, because the stage never got its pointerDown.
void InputRouter::release(const ViewSize& view, double wx, double wy) {
    m_pointer = Pointer::None;
    if (m_swallowed) {
        m_swallowed = false;
        return;
    }
    auto p = windowToStage(view, wx, wy, m_stage.stageWidth, m_stage.stageHeight);
    // Letting go over the cover is treated like letting go in the bars: the stage still needs a
    // pointerUp to match its pointerDown.
    if (p && m_covered && m_covered->contains(p->x, p->y)) p.reset();
    if (p)
        m_stage.pointerUp(p->x, p->y);
    else
        m_stage.pointerUp(kOutside, kOutside);
}

void InputRouter::move(const ViewSize& view, double wx, double wy) {
    if (m_swallowed) return;
    // A move over the bars is dropped; the drag goes on when the pointer comes back.
    auto p = windowToStage(view, wx, wy, m_stage.stageWidth, m_stage.stageHeight);
    if (p) m_stage.pointerMove(p->x, p->y);
}

InputAction InputRouter::handle(const SDL_Event& e, const ViewSize& view) {
    switch (e.type) {
        case SDL_QUIT:
            return InputAction::Quit;

        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (m_pointer == Pointer::None) press(view, e.button.x, e.button.y, Pointer::Mouse);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (m_pointer == Pointer::Mouse) release(view, e.button.x, e.button.y);
            break;

        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || m_pointer != Pointer::Mouse) break;
            move(view, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID || e.wheel.y == 0) break;
            const int notches =
                e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            auto p = windowToStage(view, e.wheel.mouseX, e.wheel.mouseY, m_stage.stageWidth,
                                   m_stage.stageHeight);
            // The wheel needs no held pointer, so the cover is tested here and not through
            // m_swallowed.
            if (p && !(m_covered && m_covered->contains(p->x, p->y)))
                m_stage.wheel(p->x, p->y, notches);
            break;
        }

        case SDL_FINGERDOWN:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || m_pointer != Pointer::None) break;
            // Remembered so that the motion and lift of a second finger are ignored while this one
            // holds the press.
            m_finger = e.tfinger.fingerId;
            // SDL gives finger positions as fractions of the window: 0.5 in a window 800 wide is
            // 400.
            press(view, e.tfinger.x * view.windowW, e.tfinger.y * view.windowH, Pointer::Finger);
            break;
        case SDL_FINGERMOTION:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || m_pointer != Pointer::Finger ||
                e.tfinger.fingerId != m_finger)
                break;
            move(view, e.tfinger.x * view.windowW, e.tfinger.y * view.windowH);
            break;
        case SDL_FINGERUP:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || m_pointer != Pointer::Finger ||
                e.tfinger.fingerId != m_finger)
                break;
            release(view, e.tfinger.x * view.windowW, e.tfinger.y * view.windowH);
            break;

        case SDL_TEXTINPUT:
            m_stage.textInput(e.text.text);
            break;
        case SDL_TEXTEDITING:
            m_stage.textComposition(e.edit.text);
            break;
        case SDL_TEXTEDITING_EXT:
            // This text is allocated apart from the event and the frame loop frees it after
            // handle() returns, so the pointer must not be kept.
            m_stage.textComposition(e.editExt.text ? e.editExt.text : "");
            break;

        case SDL_KEYDOWN:
            switch (e.key.keysym.scancode) {
                case SDL_SCANCODE_ESCAPE:
                case SDL_SCANCODE_AC_BACK:
                    // A held key sends repeats, and only its first press counts. Backspace below
                    // takes the repeats, so holding it goes on deleting.
                    if (!e.key.repeat) Application::instance().keyDown(keys::kBack);
                    break;
                case SDL_SCANCODE_MENU:
                    if (!e.key.repeat) Application::instance().keyDown(keys::kMenu);
                    break;
                case SDL_SCANCODE_BACKSPACE:
                    m_stage.backspace();
                    break;
                case SDL_SCANCODE_F11:
                    if (!e.key.repeat) return InputAction::ToggleFullscreen;
                    break;
                default:
                    break;
            }
            break;

        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::instance().activate();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::instance().deactivate();
            break;

        default:
            break;
    }
    return InputAction::None;
}

std::optional<SDL_Rect> focusedFieldRect(const Stage& stage, const ViewSize& view) {
    const TextField* f = stage.focus();
    if (!f || !f->shownOnStage()) return std::nullopt;
    // Two opposite corners are mapped and then sorted, since a negative scale would swap them.
    Point a = stageToWindow(view, f->localToGlobal({0, 0}), stage.stageWidth, stage.stageHeight);
    Point b = stageToWindow(view, f->localToGlobal({f->width, f->height}), stage.stageWidth,
                            stage.stageHeight);
    // Rounded outward so that the box holds the whole field: edges at 10.2 and 20.4 become 10 and
    // 21.
    int x0 = int(std::floor(std::min(a.x, b.x))), y0 = int(std::floor(std::min(a.y, b.y)));
    int x1 = int(std::ceil(std::max(a.x, b.x))), y1 = int(std::ceil(std::max(a.y, b.y)));
    // A field without width or height still gives a box of one pixel.
    return SDL_Rect{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

TextInputSwitch::TextInputSwitch() {
    // SDL turns text input on by itself on desktops; it stays off until a field is focused.
    SDL_StopTextInput();
}

void TextInputSwitch::update(const Stage& stage, const ViewSize& view) {
    auto r = focusedFieldRect(stage, view);
    if (r) {
        // SDL is told only when the box moved or input is about to start, and then before
        // SDL_StartTextInput, so the place is known when input begins.
        if (!m_on || r->x != m_rect.x || r->y != m_rect.y || r->w != m_rect.w || r->h != m_rect.h) {
            m_rect = *r;
            SDL_SetTextInputRect(&m_rect);
        }
        if (!m_on) SDL_StartTextInput();
        m_on = true;
    } else if (m_on) {
        SDL_StopTextInput();
        m_on = false;
    }
}

}  // namespace wexo::sdl
