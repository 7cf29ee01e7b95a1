// Debug trace lines.
#include "platform/log.h"

#include <cstdio>
#include <string>

namespace wexo {

namespace {
// Trace lines go to one replaceable callback, or to standard error while it is empty; a
// function-local static holds it, so logging works during static initialisation too.
std::function<void(std::string_view)>& sink() {
    static std::function<void(std::string_view)> s;
    return s;
}
}  // namespace

void logLine(std::string_view line) {
    if (sink()) {
        sink()(line);
        return;
    }
    std::fprintf(stderr, "[wexo] %.*s\n", static_cast<int>(line.size()), line.data());
}

std::function<void(std::string_view)> setLogSink(std::function<void(std::string_view)> s) {
    auto old = std::move(sink());
    sink() = std::move(s);
    return old;
}

}  // namespace wexo
