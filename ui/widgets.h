// The small shared clips: labelled button, notice popups, sliding panel and helpers.
// Layer ui/: the game's shared widgets and views (these clips, the card, sheet, card grid, hero
// card and player strip); it includes career/, data/ and platform/.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display.h"

namespace wexo {

// Builds a library symbol (through its class when one is registered) as a clip.
ClipPtr makeClip(std::string_view symbol);
template <class T>
std::shared_ptr<T> make(std::string_view symbol) {
    return std::dynamic_pointer_cast<T>(std::static_pointer_cast<DisplayObject>(makeClip(symbol)));
}

// A click handler under a name (adding the same name again does nothing).
void onClick(DisplayObject& obj, std::string_view name, std::function<void()> fn);
void offClick(DisplayObject& obj, std::string_view name);

// The palette's text colours.
inline constexpr Color kMainText{0xF5, 0xF7, 0xFA, 255};
inline constexpr Color kSecondaryText{0xA8, 0xB3, 0xC7, 255};

// An entry field's prompt is drawn in the secondary text colour; the first tap clears it for
// typing, in the main text colour.
void clearPrompt(TextField& field);

// Plays a short sound of the library once.
void playSound(std::string_view name);

// The labelled button of every screen: one text `wz` that takes no touches.
class ANN : public Clip {
  public:
    ANN();
    // The same button drawn by another symbol (secondary colours, a label from the art).
    explicit ANN(std::string_view symbol);
    TextField& wz() const { return text("wz"); }
    // The label; on the default button a secondary action's label ("取消", "关闭" ...) also
    // gives it the secondary look, any other label the primary one.
    void setLabel(std::string_view label);
    bool secondary() const { return m_secondary; }

  private:
    bool m_secondary = false;
};

// Labels of the actions that step back or decline: drawn as secondary buttons.
bool isSecondaryLabel(std::string_view label);

// A popup with a message `wz` and buttons `a1`, `a2` (each with a label `wz`).
class GGB : public Clip {
  public:
    GGB();
    explicit GGB(std::string_view symbol);
    TextField& wz() const { return text("wz"); }
    Clip& a1() const { return *child<Clip>("a1"); }
    Clip& a2() const { return *child<Clip>("a2"); }
    static void label(Clip& button, std::string_view text);

    // One notice: its text, `a1` hidden (no label) or labelled, `a2` labelled (or left as
    // drawn), and its actions in place of any earlier notice's, so a press runs only the
    // actions of the notice on show.
    // Its buttons ignore taps for 0.3 s after the notice is set, so the second tap of
    // a double tap that opened it never lands on a button that just appeared under the finger.
    void setNotice(std::string text, std::optional<std::string> a1Label,
                   std::optional<std::string> a2Label, std::function<void()> onA1 = {},
                   std::function<void()> onA2 = {});
    void detachActions();
    static constexpr std::int64_t kGuardMicros = 300'000;
    // Seconds until the buttons take taps (0 once they do).
    double guardLeft() const;

  private:
    std::function<void()> guarded(std::function<void()> fn);
    std::int64_t m_shownAt = 0;
};

// The second popup of the same shape (match summaries).
class GGBD : public GGB {
  public:
    GGBD();
};

// The three-button popup: a message `wz` and buttons `a1`..`a3` (each with a label `wz`).
class XZJL : public Clip {
  public:
    XZJL();
    TextField& wz() const { return text("wz"); }
    Clip& button(int k) const { return *child<Clip>("a" + std::to_string(k)); }
};

// Takes every touch on the stage wherever it lies, and draws nothing.
class TouchCatcher : public DisplayObject {
  public:
    bool hitsOwn(double, double) const override { return true; }
};

// The sliding text panel: one text `wz` that takes no touches. It says "点击任意处继续", so
// while it shows a tap anywhere on the stage is a tap on the panel, never on what lies below.
class XIAOX : public Clip {
  public:
    XIAOX();
    TextField& wz() const { return text("wz"); }
};

// Sliding in from the side: the panel's resting place and where it starts.
inline constexpr double kOffRight = 1280;
inline constexpr double kOffLeft = -1280;

}  // namespace wexo
