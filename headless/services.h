// Recording and scriptable services for the headless driver: the tests read what they recorded.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace wexo::headless {

class RecordingAds : public Ads {
  public:
    std::vector<std::string> calls;  // "init:unit", "banner", "request:unit", "show"
    bool ready = false;
    bool failRequests = false;
    void init(std::string_view unit) override { calls.push_back("init:" + std::string(unit)); }
    void showBanner() override { calls.push_back("banner"); }
    void requestInterstitial(std::string_view unit) override;
    bool interstitialReady() const override { return ready; }
    void showInterstitial() override { calls.push_back("show"); }
    int count(std::string_view call) const;
};

struct DialogRecord {
    std::string title, message, yes, no;
};

// Answers dialogs from a script (true = the first button); unanswered dialogs stay open.
class ScriptedNative : public Native {
  public:
    bool isSupported = true;
    std::deque<bool> answers;
    std::vector<DialogRecord> dialogs;
    std::optional<int> exitCode;
    std::function<void(bool)> pending;  // the open dialog when no answer was scripted
    bool supported() const override { return isSupported; }
    void confirm(std::string_view title, std::string_view message, std::string_view yes,
                 std::string_view no, std::function<void(bool)> done) override;
    void exit(int code) override { exitCode = code; }
    // Answers the open dialog.
    void answer(bool yes);
};

class RecordingSound : public Sound {
  public:
    std::vector<std::string> played;
    void play(std::string_view name) override { played.emplace_back(name); }
};

}  // namespace wexo::headless
