// Debug trace lines: written to standard error; tests can capture them.
#pragma once

#include <functional>
#include <string_view>

namespace wexo {

void logLine(std::string_view line);
// Replaces the sink (nullptr restores standard error); returns the previous sink.
std::function<void(std::string_view)> setLogSink(std::function<void(std::string_view)> sink);

}  // namespace wexo
