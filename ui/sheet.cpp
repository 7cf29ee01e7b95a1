// The player sheet: roster fill, grade marks, texts and the opener's buttons.
#include "ui/sheet.h"

#include "data/roster.h"
#include "ui/widgets.h"

namespace wexo {

namespace {

// Carries one player's fields to the sheet's display. The full constructor finds the text and mark
// children by name, FUZHI loads the fields by card number, and xianshi or sjxsFun then writes them
// out; loading alone changes no text, so the writing has to follow it. An opener adds the sheet to
// itself and its buttons to the sheet, and closing only detaches the sheet from its parent.
constexpr const char* kAmountUnit = " 万元";

// The separator goes before every item but the first, so one item has no comma. When items() gives
// null, the result is an empty string.
std::string joinNames(const Value& list) {
    std::string out;
    if (const auto* items = list.items()) {
        for (std::size_t i = 0; i < items->size(); ++i) {
            if (i) out += ",";
            out += (*items)[i].toString();
        }
    }
    return out;
}

}  // namespace

Grade gradeOf(int value) {
    if (value < 60) return Grade::Low;
    if (value < 80) return Grade::Middle;
    return Grade::High;
}

XUANS::XUANS() : Clip("XUANS"), m_sheet(true) {
    for (int n = 1; n <= kAttributeCount; ++n) {
        auto i = static_cast<std::size_t>(n - 1);
        m_attrText[i] = child<TextField>(attrTextName(n));
        m_mark[i] = child<Clip>(markName(n));
    }
    d0 = child<TextField>("d0");
    d1 = child<TextField>("d1");
    d2 = child<TextField>("d2");
    d3 = child<TextField>("d3");
    d4 = child<TextField>("d4");
    d5 = child<TextField>("d5");
    e1 = child<TextField>("e1");
}

// Leaves m_sheet false and the child pointers null; xianshi and sjxsFun test that flag before they
// touch a child.
XUANS::XUANS(std::string_view symbol) : Clip(symbol) {}

std::string XUANS::attrTextName(int n) {
    // Ten attributes a column: a1..a10, b1..b10, c1..c10.
    return std::string(1, static_cast<char>('a' + (n - 1) / 10)) + std::to_string((n - 1) % 10 + 1);
}

// Doubles the column letter of the text's name. For n = 23, 22 / 10 = 2 picks 'c' and 22 % 10 + 1
// gives 3, hence "cc3".
std::string XUANS::markName(int n) {
    char letter = static_cast<char>('a' + (n - 1) / 10);
    return std::string(2, letter) + std::to_string((n - 1) % 10 + 1);
}

// Counts from 1; an n outside the array makes at() throw. Call it on a full sheet only, since a
// compact card's pointers are null.
TextField& XUANS::attrText(int n) const {
    return *m_attrText.at(static_cast<std::size_t>(n - 1));
}

Clip& XUANS::mark(int n) const {
    return *m_mark.at(static_cast<std::size_t>(n - 1));
}

void XUANS::FUZHI() {
    fillFromRoster(*this, dh);
}

void XUANS::xianshi() {
    if (!m_sheet) return;  // a compact card has no sheet to show
    // The enum values are the frame numbers: 85 stops the mark on frame 1, 60 on frame 2 and 59 on
    // frame 3.
    for (int n = 1; n <= kAttributeCount; ++n)
        mark(n).gotoAndStop(static_cast<int>(gradeOf(attributeValue(*this, n))));
    writeTexts();
}

void XUANS::sjxsFun() {
    if (!m_sheet) return;
    writeTexts();
}

// Dereferences the sheet's children without a check, so callers must have tested m_sheet first.
void XUANS::writeTexts() {
    for (int n = 1; n <= kAttributeCount; ++n)
        attrText(n).text = std::to_string(attributeValue(*this, n));
    d0->text = std::to_string(pzz);
    d1->text = namea;
    d2->text = zd;
    d3->text = gj;
    d4->text = formatNumber(yux) + kAmountUnit;
    d5->text = formatNumber(zhf) + kAmountUnit;
    e1->text = joinNames(scyx);
}

void XUANS::openOn(Clip& opener) {
    opener.addChild(shared_from_this());
}

void XUANS::placeButtons(const std::shared_ptr<ANN>& anngb, const std::shared_ptr<ANN>& anngm) {
    if (anngb) {
        anngb->x = kCloseButtonAt.x;
        anngb->y = kCloseButtonAt.y;
        addChild(anngb);
    }
    if (anngm) {
        anngm->x = kActionButtonAt.x;
        anngm->y = kActionButtonAt.y;
        addChild(anngm);
    }
}

std::shared_ptr<ANN> makeSheetCloseButton(XUANS& sheet) {
    auto button = std::make_shared<ANN>();
    button->name = "anngb";
    button->setLabel("关闭");
    // The button may become a child of this sheet, so a strong capture would form a cycle of
    // sheet, button and handler that keeps all of them alive.
    std::weak_ptr<DisplayObject> weak = sheet.weak_from_this();
    onClick(*button, "closeFun", [weak] {
        if (auto s = weak.lock()) s->removeFromParent();
    });
    return button;
}

std::shared_ptr<ANN> makeSheetActionButton(std::string_view label, std::string_view handlerName,
                                           std::function<void()> handler) {
    auto button = std::make_shared<ANN>();
    button->name = "anngm";
    button->setLabel(label);
    onClick(*button, handlerName, std::move(handler));
    return button;
}

}  // namespace wexo
