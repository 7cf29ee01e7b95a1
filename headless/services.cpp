// Recording and scriptable services for the headless driver.
#include "headless/services.h"

#include <algorithm>
#include <stdexcept>

namespace wexo::headless {

void RecordingAds::requestInterstitial(std::string_view unit) {
    calls.push_back("request:" + std::string(unit));
    if (failRequests) throw std::runtime_error("advertising unavailable");
}

int RecordingAds::count(std::string_view call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), std::string(call)));
}

void ScriptedNative::confirm(std::string_view title, std::string_view message, std::string_view yes,
                             std::string_view no, std::function<void(bool)> done) {
    dialogs.push_back(
        DialogRecord{std::string(title), std::string(message), std::string(yes), std::string(no)});
    if (!answers.empty()) {
        bool a = answers.front();
        answers.pop_front();
        done(a);
        return;
    }
    pending = std::move(done);
}

void ScriptedNative::answer(bool yes) {
    auto fn = std::move(pending);
    pending = nullptr;
    if (fn) fn(yes);
}

}  // namespace wexo::headless
