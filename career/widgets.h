// The small shared clips: labelled button, notice popups, sliding panel and helpers.
#pragma once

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

// Plays a short sound of the library once.
void playSound(std::string_view name);

// The labelled button of every screen: one text `wz` that takes no touches.
class ANN : public Clip {
public:
    ANN();
    // The same button drawn by another symbol (secondary colours, a label from the art).
    explicit ANN(std::string_view symbol);
    TextField& wz() const { return text("wz"); }
    void setLabel(std::string_view label) { wz().text = std::string(label); }
};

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
    void setNotice(std::string text, std::optional<std::string> a1Label,
                   std::optional<std::string> a2Label, std::function<void()> onA1 = {},
                   std::function<void()> onA2 = {});
    void detachActions();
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

// The sliding text panel: one text `wz` that takes no touches.
class XIAOX : public Clip {
public:
    XIAOX();
    TextField& wz() const { return text("wz"); }
};

// Sliding in from the side: the panel's resting place and where it starts.
inline constexpr double kOffRight = 1280;
inline constexpr double kOffLeft = -1280;

}  // namespace wexo
