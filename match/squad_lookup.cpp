// Squad records by handle.
#include "match/squad_lookup.h"

#include "career/index.h"

namespace wexo {

// Walks index::heroArr from the front and compares namea with the handle, so the first of two
// equal names wins; squadRecord then reads the slot that squadSlot found.
int squadSlot(std::string_view handle) {
    if (handle.empty()) return -1;
    for (std::size_t s = 0; s < index::heroArr.size(); ++s) {
        const Value name = index::heroArr.at(s).get("namea");
        if (name.isString() && name.str() == handle) return static_cast<int>(s);
    }
    return -1;
}

Value squadRecord(std::string_view handle) {
    const int slot = squadSlot(handle);
    return slot < 0 ? Value{} : index::heroArr.at(static_cast<std::size_t>(slot));
}

}  // namespace wexo
