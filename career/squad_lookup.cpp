// Squad records by handle.
#include "career/squad_lookup.h"

#include "career/index.h"

namespace wexo {

// Finds squad records by the text in `namea`; squadRecord goes through squadSlot's scan, so both
// settle on the same first match.
bool bearsHandle(const Value& rec, std::string_view handle) {
    if (handle.empty()) return false;
    const Value name = rec.get("namea");
    return name.isString() && name.str() == handle;
}

int squadSlot(std::string_view handle) {
    for (std::size_t s = 0; s < index::heroArr.size(); ++s)
        if (bearsHandle(index::heroArr.at(s), handle)) return static_cast<int>(s);
    return -1;
}

Value squadRecord(std::string_view handle) {
    const int slot = squadSlot(handle);
    // The sign is tested before the cast, because -1 as a size_t would be a huge index.
    return slot < 0 ? Value{} : index::heroArr.at(static_cast<std::size_t>(slot));
}

}  // namespace wexo
