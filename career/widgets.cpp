// The small shared clips and helpers.
#include "career/widgets.h"

#include "platform/art.h"
#include "platform/services.h"

namespace wexo {

// Builds clips from the art library and wires their labels and clicks. A popup's notice goes
// through GGB::setNotice, which replaces text, labels and actions together; the handler name
// "notice" is the key by which detachActions finds the old actions.
ClipPtr makeClip(std::string_view symbol) {
    auto obj = ArtLibrary::instance().create(symbol);
    auto clip = std::dynamic_pointer_cast<Clip>(obj);
    // The cast gives null for a display object of another kind, so the error names the symbol here
    // and callers get no null clip.
    if (!clip) throw ArtError("library symbol '" + std::string(symbol) + "' is not a clip");
    return clip;
}

void onClick(DisplayObject& obj, std::string_view name, std::function<void()> fn) {
    obj.addEventListener(EventType::Click, name, std::move(fn));
}

void offClick(DisplayObject& obj, std::string_view name) {
    obj.removeEventListener(EventType::Click, name);
}

void playSound(std::string_view name) { services().sound->play(name); }

ANN::ANN() : Clip("ANN") {}
ANN::ANN(std::string_view symbol) : Clip(symbol) {}

GGB::GGB() : Clip("GGB") {}
GGB::GGB(std::string_view symbol) : Clip(symbol) {}

void GGB::label(Clip& button, std::string_view text) { button.text("wz").text = std::string(text); }

void GGB::setNotice(std::string text, std::optional<std::string> a1Label,
                    std::optional<std::string> a2Label, std::function<void()> onA1,
                    std::function<void()> onA2) {
    // Has to come before the onClick calls: adding a handler under a name already present does
    // nothing, so the earlier notice's action would stay on the button.
    detachActions();
    wz().text = std::move(text);
    a1().visible = a1Label.has_value();
    if (a1Label) label(a1(), *a1Label);
    a2().visible = true;
    if (a2Label) label(a2(), *a2Label);
    // An empty function adds no listener, so a press on that button runs no notice action.
    if (onA1) onClick(a1(), "notice", std::move(onA1));
    if (onA2) onClick(a2(), "notice", std::move(onA2));
}

void GGB::detachActions() {
    offClick(a1(), "notice");
    offClick(a2(), "notice");
}

GGBD::GGBD() : GGB("GGBD") {}

XZJL::XZJL() : Clip("XZJL") {}

XIAOX::XIAOX() : Clip("XIAOX") {}

}  // namespace wexo
