// Squad records by handle.
#include "career/squad_lookup.h"

#include "career/index.h"
#include "ui/card.h"

namespace wexo {

namespace {

bool bearsHandle(const Value& rec, std::string_view handle) {
    if (handle.empty()) return false;
    const Value name = rec.get("namea");
    return name.isString() && name.str() == handle;
}

}  // namespace

int squadSlot(std::string_view handle) {
    for (std::size_t s = 0; s < index::heroArr.size(); ++s)
        if (bearsHandle(index::heroArr.at(s), handle)) return static_cast<int>(s);
    return -1;
}

Value squadRecord(std::string_view handle) {
    const int slot = squadSlot(handle);
    return slot < 0 ? Value{} : index::heroArr.at(static_cast<std::size_t>(slot));
}

int lineUpCard(ZHK& card, int position, PositionViews views, LineUpRecords which) {
    if (position < 0) return -1;
    const Value handle = index::zrArr.at(static_cast<std::size_t>(position));
    if (!handle.isString()) return -1;
    int held = -1;
    for (std::size_t s = 0; s < index::heroArr.size(); ++s) {
        const Value rec = index::heroArr.at(s);
        if (!bearsHandle(rec, handle.str())) continue;
        GEITT(card, rec, handle.str(), position, views);
        held = static_cast<int>(s);
        if (which == LineUpRecords::First) break;
    }
    return held;
}

}  // namespace wexo
