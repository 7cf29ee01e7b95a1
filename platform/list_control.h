// A list control: rows of items with named fields in columns, scrolled by wheel and drag, with
// one selected row and a Change event when the selection changes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/value.h"

namespace wexo {

struct ListColumn {
    std::string field;   // the item's field shown in the column
    std::string header;  // the column's heading; empty for none
    double width = 100;
    Align align = Align::Left;
};

// How the list looks; the defaults are the table style of the game's art.
struct ListLook {
    double headerHeight = 40;
    double rowHeight = 44;
    double padding = 12;  // inside each cell
    TextStyle text{.size = 18, .valign = VAlign::Middle, .wrap = false};
    TextStyle headerText{
        .size = 18, .color = {0xA8, 0xB3, 0xC7, 255}, .valign = VAlign::Middle, .wrap = false};
    Color header{0x2C, 0x38, 0x54, 255};
    Color row{0x22, 0x2C, 0x42, 255};
    Color rowAlternate{0x26, 0x31, 0x4A, 255};
    Color selected{0xF2, 0xB6, 0x32, 255};
    Color selectedText{0x1A, 0x1A, 0x1A, 255};
    Color divider{0x34, 0x40, 0x5C, 255};
    Color scrollbar{0x5A, 0x63, 0x78, 255};
};

// Items are records; a cell shows its field as text (numbers in their shortest form), cut with
// an ellipsis when it is wider than the column. The list is the target of every touch inside
// it: a tap on a row selects it and dispatches EventType::Change when that is a change of
// selection (a tap on the selected row reports nothing); a drag scrolls it by whole rows and
// selects nothing; the wheel scrolls it by kWheelRows rows a notch.
class ListControl : public Clip {
  public:
    // A list of the given box, or of the box of a library symbol (its width and height) drawn
    // under the rows.
    ListControl(double width, double height, ListLook look = {});
    explicit ListControl(std::string_view symbol, ListLook look = {});

    static constexpr int kWheelRows = 3;
    static constexpr double kDragThreshold = 10;  // stage units before a press becomes a drag

    void setColumns(std::vector<ListColumn> columns);
    const std::vector<ListColumn>& columns() const { return m_columns; }

    void addItem(Value item);
    void removeAll();
    std::size_t length() const { return m_items.size(); }
    Value itemAt(std::size_t i) const { return i < m_items.size() ? m_items[i] : Value(); }

    // -1: nothing selected. Setting it from code dispatches nothing.
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int i);
    Value selectedItem() const;

    // A disabled list scrolls but takes no selection.
    bool enabled = true;

    // Scrolling: the first row shown; it stays within 0..maxScroll().
    int scrollPosition() const { return m_first; }
    void scrollTo(int first);
    int maxScroll() const;
    int visibleRows() const;
    // The item at a stage point, -1 outside the rows.
    int rowAt(double stageX, double stageY) const;

    double width() const { return m_width; }
    double height() const { return m_height; }
    // The text shown in a cell of a row on screen (row 0 is the first row shown).
    const TextField* cell(int visibleRow, std::size_t column) const;

  private:
    // A text of column `col` starting at `x`, in `style` with the column's alignment.
    std::shared_ptr<TextField> columnText(const ListColumn& col, double x, const TextStyle& style,
                                          double height) const;
    void listen();
    void build();
    void layout();
    void pressed(const Event& e);
    void moved(const Event& e);
    void clicked(const Event& e);

    double m_width, m_height;
    ListLook m_look;
    std::vector<ListColumn> m_columns;
    std::vector<Value> m_items;
    int m_selected = -1;
    int m_first = 0;
    // The press in progress: where it began, the scroll then, and whether it became a drag.
    double m_pressY = 0;
    int m_pressFirst = 0;
    bool m_dragging = false;

    ClipPtr m_header;
    ClipPtr m_scrollbar;
    std::vector<ClipPtr> m_rows;  // one per visible row
    std::vector<std::vector<std::shared_ptr<TextField>>> m_cells;
    std::vector<std::shared_ptr<TextField>> m_headings;
};

}  // namespace wexo
