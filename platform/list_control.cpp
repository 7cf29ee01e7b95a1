// The list control: rows laid out for the visible part only, scrolled by whole rows.
#include "platform/list_control.h"

#include <algorithm>
#include <cmath>

#include "platform/art.h"

namespace wexo {

namespace {

// Shows a list of records through a fixed pool of row clips, as many whole rows as fit under the
// header. build() makes the pool and runs again when the columns change; layout() refills it from
// the items, the scroll position and the selection, and must follow any change to these. Wheel and
// drag reach it through scrollTo(), a tap through clicked(). A press records where a drag would
// start, and the flag set by a drag keeps the click that ends it from selecting.
Shape rectShape(double x, double y, double w, double h, Color fill, double r = 0) {
    Shape s;
    s.type = Shape::Type::Rect;
    s.x = x, s.y = y, s.w = w, s.h = h, s.r = r;
    s.fill = fill;
    return s;
}

std::string cellText(const Value& v) {
    if (v.isUndefined() || v.isNull()) return "";
    return v.toString();
}

}  // namespace

std::shared_ptr<TextField> ListControl::columnText(const ListColumn& col, double x,
                                                   const TextStyle& style, double height) const {
    auto t = std::make_shared<TextField>();
    t->mouseEnabled = false;
    t->style = style;
    t->style.align = col.align;
    t->x = x + m_look.padding;
    // Padding comes off both sides: a column of 100 with padding 12 leaves 76. A column narrower
    // than its padding gets 0, not a negative width.
    t->width = std::max(0.0, col.width - 2 * m_look.padding);
    t->height = height;
    return t;
}

ListControl::ListControl(double width, double height, ListLook look)
    : m_width(width), m_height(height), m_look(std::move(look)) {
    listen();
    build();
}

ListControl::ListControl(std::string_view symbol, ListLook look)
    : Clip(symbol), m_look(std::move(look)) {
    // The parameter hides the accessor, hence `this->`. The pointer is not null here, as the Clip
    // constructor throws for an unknown symbol.
    m_width = this->symbol()->width;
    m_height = this->symbol()->height;
    // A symbol without a usable size takes the bounds of its own art, or 0 when it has none.
    if (m_width <= 0 || m_height <= 0) {
        auto b = ownBounds();
        m_width = b ? b->w : 0;
        m_height = b ? b->h : 0;
    }
    listen();
    build();
}

void ListControl::listen() {
    // Makes the list itself the target of touches, so the handlers below get them and not the rows
    // or cells.
    mouseChildren = false;
    addEventListener(EventType::MouseDown, "listPress", [this](Event& e) { pressed(e); });
    addEventListener(EventType::MouseMove, "listDrag", [this](Event& e) { moved(e); });
    addEventListener(EventType::Click, "listTap", [this](Event& e) { clicked(e); });
    addEventListener(EventType::MouseWheel, "listWheel", [this](Event& e) {
        // A positive delta scrolls towards the start: one notch at row 10 gives 10 - 3 = 7. Turns
        // that round to zero notches move nothing.
        scrollTo(m_first - static_cast<int>(std::lround(e.delta)) * kWheelRows);
    });
}

// Counts whole rows only: a height of 300 with a header of 40 and rows of 44 gives 260 / 44, so 5.
// Without room or a row height it is 0.
int ListControl::visibleRows() const {
    const double room = m_height - m_look.headerHeight;
    return m_look.rowHeight > 0 && room > 0 ? static_cast<int>(room / m_look.rowHeight) : 0;
}

// The last position still fills the view: 12 items in 5 rows give 7. A list that fits gives 0.
int ListControl::maxScroll() const {
    return std::max(0, static_cast<int>(m_items.size()) - visibleRows());
}

// The whole box takes touches, the empty part under the rows included, so a drag can start
// anywhere in the list.
void ListControl::build() {
    extraShapes.clear();
    extraShapes.push_back(rectShape(0, 0, m_width, m_height, Color{0, 0, 0, 0}));
    // Only what the list made itself goes; the art's children stay.
    for (auto* own : {m_header.get(), m_scrollbar.get()})
        if (own) removeChild(own);
    // Detach the old rows while m_rows still lists them; once it is cleared they could not be told
    // from the art's children.
    for (auto& row : m_rows) removeChild(row.get());
    m_rows.clear();
    m_cells.clear();
    m_headings.clear();

    m_header = std::make_shared<Clip>();
    m_header->mouseEnabled = false;
    if (m_look.headerHeight > 0) {
        m_header->extraShapes.push_back(
            rectShape(0, 0, m_width, m_look.headerHeight, m_look.header));
        double x = 0;
        for (const auto& col : m_columns) {
            auto t = columnText(col, x, m_look.headerText, m_look.headerHeight);
            t->text = col.header;
            m_header->addChild(t);
            m_headings.push_back(std::move(t));
            x += col.width;
        }
    }
    addChild(m_header);

    for (int r = 0; r < visibleRows(); ++r) {
        auto row = std::make_shared<Clip>();
        row->name = "row" + std::to_string(r + 1);
        row->mouseEnabled = false;
        row->y = m_look.headerHeight + r * m_look.rowHeight;
        std::vector<std::shared_ptr<TextField>> cells;
        double x = 0;
        for (const auto& col : m_columns) {
            auto t = columnText(col, x, m_look.text, m_look.rowHeight);
            t->style.wrap = false;
            t->style.ellipsis = true;
            row->addChild(t);
            cells.push_back(std::move(t));
            x += col.width;
        }
        addChild(row);
        m_rows.push_back(std::move(row));
        m_cells.push_back(std::move(cells));
    }
    // Added last, so the bar draws over the rows.
    m_scrollbar = std::make_shared<Clip>();
    m_scrollbar->mouseEnabled = false;
    addChild(m_scrollbar);
    layout();
}

void ListControl::layout() {
    // The item count or the number of rows may have changed since the last scroll, so the position
    // is brought back into range first.
    m_first = std::clamp(m_first, 0, maxScroll());
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        Clip& row = *m_rows[r];
        const int item = m_first + static_cast<int>(r);
        const bool present = item < static_cast<int>(m_items.size());
        row.visible = present;
        row.extraShapes.clear();
        // Rows past the last item are only hidden; their cells keep the earlier text.
        if (!present) continue;
        const bool selected = item == m_selected;
        // Striping follows the item's index, not the row's, so an item keeps its shade while
        // scrolling.
        const Color fill = selected ? m_look.selected : item % 2 ? m_look.rowAlternate : m_look.row;
        row.extraShapes.push_back(rectShape(0, 0, m_width, m_look.rowHeight, fill));
        row.extraShapes.push_back(rectShape(0, m_look.rowHeight - 1, m_width, 1, m_look.divider));
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            TextField& t = *m_cells[r][c];
            t.text = cellText(m_items[static_cast<std::size_t>(item)].get(m_columns[c].field));
            // Colour and weight are set in both cases, because the same cell may have shown the
            // selected item before.
            t.style.color = selected ? m_look.selectedText : m_look.text.color;
            t.style.bold = selected;
        }
    }
    // A thin bar at the right edge shows where the rows shown lie in the whole list.
    m_scrollbar->extraShapes.clear();
    const int shown = visibleRows();
    if (static_cast<int>(m_items.size()) > shown && shown > 0) {
        const double top = m_look.headerHeight, track = m_height - top;
        const double n = static_cast<double>(m_items.size());
        // The bar's share of the track is the share of items shown, but at least 24 units: 5 of
        // 100 items on a track of 260 would give 13, so it becomes 24.
        const double h = std::max(24.0, track * shown / n);
        // Scrolling moves the bar over the track left free by its own height. With a header of 40
        // and those numbers, the last position gives 40 + 236 = 276, and the bar ends at 300, the
        // bottom of the list.
        const double y = top + (track - h) * m_first / std::max(1, maxScroll());
        m_scrollbar->extraShapes.push_back(rectShape(m_width - 6, y, 4, h, m_look.scrollbar, 2));
    }
}

void ListControl::setColumns(std::vector<ListColumn> columns) {
    m_columns = std::move(columns);
    build();
}

void ListControl::addItem(Value item) {
    m_items.push_back(std::move(item));
    layout();
}

void ListControl::removeAll() {
    m_items.clear();
    // Must go with the items: selectedItem() indexes by it with no upper check.
    m_selected = -1;
    m_first = 0;
    layout();
}

void ListControl::setSelectedIndex(int i) {
    // An index outside the items clears the selection.
    m_selected = i >= 0 && i < static_cast<int>(m_items.size()) ? i : -1;
    layout();
}

Value ListControl::selectedItem() const {
    return m_selected >= 0 ? m_items[static_cast<std::size_t>(m_selected)] : Value();
}

void ListControl::scrollTo(int first) {
    m_first = std::clamp(first, 0, maxScroll());
    layout();
}

// With a header of 40, rows of 44 and the scroll at 10, a local y of 130 falls in row 2 and gives
// item 12.
int ListControl::rowAt(double stageX, double stageY) const {
    const Point p = globalToLocal({stageX, stageY});
    if (p.x < 0 || p.x >= m_width || p.y < m_look.headerHeight || p.y >= m_height) return -1;
    const int r = static_cast<int>((p.y - m_look.headerHeight) / m_look.rowHeight);
    // The strip left under the last whole row belongs to no item.
    if (r >= visibleRows()) return -1;
    const int item = m_first + r;
    return item < static_cast<int>(m_items.size()) ? item : -1;
}

const TextField* ListControl::cell(int visibleRow, std::size_t column) const {
    if (visibleRow < 0 || visibleRow >= static_cast<int>(m_cells.size())) return nullptr;
    const auto& row = m_cells[static_cast<std::size_t>(visibleRow)];
    return column < row.size() ? row[column].get() : nullptr;
}

void ListControl::pressed(const Event& e) {
    m_pressY = globalToLocal({e.stageX, e.stageY}).y;
    // Moves are measured from the press and not from the previous move, so rounding to whole rows
    // doesn't add up over a drag.
    m_pressFirst = m_first;
    m_dragging = false;
}

void ListControl::moved(const Event& e) {
    const double dy = globalToLocal({e.stageX, e.stageY}).y - m_pressY;
    // The threshold counts only until the drag starts; after that the pointer may come back near
    // its start and still scroll.
    if (!m_dragging && std::abs(dy) < kDragThreshold) return;
    m_dragging = true;
    // The rows follow the finger: dragging up shows later rows.
    const int rows = static_cast<int>(std::lround(dy / m_look.rowHeight));
    // With rows of 44, a dy of -100 rounds to -2 rows, so a press at scroll 3 leads to 5. An
    // unchanged position skips the layout.
    if (m_pressFirst - rows != m_first) scrollTo(m_pressFirst - rows);
}

void ListControl::clicked(const Event& e) {
    // This click ends a drag: it uses up the flag and selects nothing.
    if (m_dragging) {
        m_dragging = false;
        return;
    }
    if (!enabled) return;
    const int item = rowAt(e.stageX, e.stageY);
    if (item < 0 || item == m_selected) return;
    m_selected = item;
    // The new selection is stored and drawn before Change goes out, so listeners already read it
    // from selectedIndex().
    layout();
    Event change;
    change.type = EventType::Change;
    dispatchBubbling(change);
}

}  // namespace wexo
