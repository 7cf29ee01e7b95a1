// SDL events to the stage and the application: taps, touches, text input, keys, focus.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/display.h"
#include "platform/sdl/viewport.h"

namespace wexo::sdl {

// What the frame loop itself must do after an event.
enum class InputAction { None, Quit, ToggleFullscreen };

class InputRouter {
  public:
    explicit InputRouter(Stage& stage) : m_stage(stage) {}

    // Touches in this stage rectangle are taken by something drawn above the scene (the
    // house banner) and never reach it.
    void setCovered(std::optional<Rect> r) { m_covered = r; }

    // One event: the mouse's left button and one finger at a time press and release on the
    // stage (SDL's mouse events made from touches, and touches made from the mouse, are
    // dropped so nothing counts twice); text input, IME composition and Backspace go to the
    // focused field; Escape and the back key are the back key; window focus is activation.
    // Moves of the held pointer drag what it pressed; the wheel goes to what lies under the
    // mouse, in notches (positive away from the user, whatever the system's direction).
    InputAction handle(const SDL_Event& e, const ViewSize& view);

    // A release that lands outside the stage ends the press without a click.
    static constexpr double kOutside = -1e9;

  private:
    enum class Pointer { None, Mouse, Finger };
    void press(const ViewSize& view, double wx, double wy, Pointer by);
    void release(const ViewSize& view, double wx, double wy);
    void move(const ViewSize& view, double wx, double wy);

    Stage& m_stage;
    std::optional<Rect> m_covered;
    Pointer m_pointer = Pointer::None;
    SDL_FingerID m_finger = 0;
    bool m_swallowed = false;  // the press landed on the cover
};

// The focused field's box in window coordinates, for the IME's candidate window; none when
// no field shown on the stage has the focus.
std::optional<SDL_Rect> focusedFieldRect(const Stage& stage, const ViewSize& view);

// Keeps SDL's text input on exactly while a field has the focus.
class TextInputSwitch {
  public:
    TextInputSwitch();
    void update(const Stage& stage, const ViewSize& view);

  private:
    bool m_on = false;
    SDL_Rect m_rect{};
};

}  // namespace wexo::sdl
