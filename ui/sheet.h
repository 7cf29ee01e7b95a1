// The player sheet `XUANS`: the full-screen view of one player, which also carries the player's
// 40 record fields and card number and fills them from the roster table.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "data/player_fields.h"
#include "platform/display.h"
#include "platform/value.h"

namespace wexo {

class ANN;

// Frames of a grade mark.
enum class Grade { High = 1, Middle = 2, Low = 3, Raised = 4, Lowered = 5 };
// 80 and above high, 60 to 79 middle, below 60 low; no upper bound.
Grade gradeOf(int value);

class XUANS : public Clip, public PlayerFields {
  public:
    XUANS();

    // The card number the roster fill reads; not a record field.
    int dh = 23;
    // A pool slot that holds nothing stores 0.
    void setDh(const Value& v) { dh = v.toInt(); }

    // The roster fill by `dh`: the 39 row fields when the number has a row, then `pzz`.
    void FUZHI();

    // Grade marks to the grades of the fields, then the 37 texts.
    void xianshi();
    // The 37 texts only; the marks stay on whatever frame they stand.
    void sjxsFun();

    // Display children: attribute n (1..30) has text attrText(n) and mark mark(n)
    // (`a1`..`a10`, `b1`..`b10`, `c1`..`c10` and `aa1`..`cc10`).
    TextField& attrText(int n) const;
    Clip& mark(int n) const;
    static std::string attrTextName(int n);
    static std::string markName(int n);
    std::shared_ptr<TextField> d0, d1, d2, d3, d4, d5, e1;

    // ---- the opener's side: it adds the sheet on top of itself, fills it and puts its own
    // buttons on it, so they show and leave with the sheet.
    static constexpr Point kCloseButtonAt{840, 535};   // `anngb`
    static constexpr Point kActionButtonAt{840, 463};  // `anngm`, above it
    // Adds the sheet as the opener's topmost child.
    void openOn(Clip& opener);
    // Puts `anngb` at the close place and, when given, `anngm` above it. An opener that leaves
    // its action out for a player takes `anngm` off the sheet itself.
    void placeButtons(const std::shared_ptr<ANN>& anngb,
                      const std::shared_ptr<ANN>& anngm = nullptr);
    // Detaches the sheet; it keeps its fields, texts, marks and buttons for the next opening.
    void close() { removeFromParent(); }

  protected:
    // For the compact card: its own art, none of the sheet's display children.
    explicit XUANS(std::string_view symbol);

  private:
    void writeTexts();
    std::array<std::shared_ptr<TextField>, kAttributeCount> m_attrText;
    std::array<std::shared_ptr<Clip>, kAttributeCount> m_mark;
    bool m_sheet = false;  // built with the sheet's children
};

// A close button for a sheet: labelled "关闭", detaching the sheet when pressed.
std::shared_ptr<ANN> makeSheetCloseButton(XUANS& sheet);
// The sheet's action button "anngm": its label, and `handler` (named `handlerName`) on a press.
std::shared_ptr<ANN> makeSheetActionButton(std::string_view label, std::string_view handlerName,
                                           std::function<void()> handler);

}  // namespace wexo
