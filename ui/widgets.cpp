// The small shared clips and helpers.
#include "ui/widgets.h"

#include <algorithm>

#include "platform/art.h"
#include "platform/runtime.h"
#include "platform/services.h"

namespace wexo {

// Supplies the building blocks that screens share: clips made from library symbols, click handlers
// added and removed by name, and labelled buttons and popups. A popup's setNotice first takes off
// the handlers of the notice before, then sets texts and labels, and finally attaches the new
// actions inside a guard that drops early taps. Labels go through the button's own class where it
// has one, so its look follows its text.
ClipPtr makeClip(std::string_view symbol) {
    auto obj = ArtLibrary::instance().create(symbol);
    auto clip = std::dynamic_pointer_cast<Clip>(obj);
    // Thrown for a null object as well as for another display type, so callers get a usable clip
    // or an exception.
    if (!clip) throw ArtError("library symbol '" + std::string(symbol) + "' is not a clip");
    return clip;
}

void onClick(DisplayObject& obj, std::string_view name, std::function<void()> fn) {
    obj.addEventListener(EventType::Click, name, std::move(fn));
}

void offClick(DisplayObject& obj, std::string_view name) {
    obj.removeEventListener(EventType::Click, name);
}

void clearPrompt(TextField& field) {
    field.text.clear();
    field.style.color = kMainText;
}

void playSound(std::string_view name) {
    services().sound->play(name);
}

ANN::ANN() : Clip("ANN") {}
ANN::ANN(std::string_view symbol) : Clip(symbol) {}

bool isSecondaryLabel(std::string_view label) {
    for (std::string_view s : {"取消", "放弃", "关闭", "返回", "否", "不"})
        if (label == s) return true;
    return false;
}

void ANN::setLabel(std::string_view label) {
    wz().text = std::string(label);
    // Only the default button has the second look (frame 2); buttons drawn by their own symbol
    // keep theirs.
    if (symbolName() != "ANN") return;
    m_secondary = isSecondaryLabel(label);
    gotoAndStop(m_secondary ? 2 : 1);
    // The palette's label colours of the primary and the secondary button.
    wz().style.color = m_secondary ? kMainText : Color{0x1A, 0x1A, 0x1A, 255};
}

GGB::GGB() : Clip("GGB") {}
GGB::GGB(std::string_view symbol) : Clip(symbol) {}

// An ANN also picks its look from the label; any other clip just has its `wz` text replaced.
void GGB::label(Clip& button, std::string_view text) {
    if (auto* ann = dynamic_cast<ANN*>(&button))
        ann->setLabel(text);
    else
        button.text("wz").text = std::string(text);
}

// Shown at 1,000,000 and asked at 1,100,000 microseconds, 200,000 are left, which gives 0.2; from
// 1,300,000 on the result is 0.
double GGB::guardLeft() const {
    const std::int64_t left = m_shownAt + kGuardMicros - Runtime::current().nowMicros();
    return left > 0 ? static_cast<double>(left) / 1e6 : 0.0;
}

std::function<void()> GGB::guarded(std::function<void()> fn) {
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    return [this, weak, fn = std::move(fn)] {
        // The expiry test must come first: once the popup is freed, guardLeft() would read through
        // a dangling `this`.
        if (weak.expired() || guardLeft() > 0) return;
        fn();
    };
}

void GGB::setNotice(std::string text, std::optional<std::string> a1Label,
                    std::optional<std::string> a2Label, std::function<void()> onA1,
                    std::function<void()> onA2) {
    // Both notices use the same handler name, and adding a name twice does nothing, so without
    // this step the earlier action would stay on the button.
    detachActions();
    m_shownAt = Runtime::current().nowMicros();
    wz().text = std::move(text);
    a1().visible = a1Label.has_value();
    if (a1Label) label(a1(), *a1Label);
    a2().visible = true;
    if (a2Label) label(a2(), *a2Label);
    if (onA1) onClick(a1(), "notice", guarded(std::move(onA1)));
    if (onA2) onClick(a2(), "notice", guarded(std::move(onA2)));
}

void GGB::detachActions() {
    offClick(a1(), "notice");
    offClick(a2(), "notice");
}

GGBD::GGBD() : GGB("GGBD") {}

XZJL::XZJL() : Clip("XZJL") {}

XIAOX::XIAOX() : Clip("XIAOX") {
    auto anywhere = std::make_shared<TouchCatcher>();
    anywhere->name = "anywhere";
    // Index 0 places the catcher beneath the panel's own children.
    addChildAt(std::move(anywhere), 0);
}

}  // namespace wexo
