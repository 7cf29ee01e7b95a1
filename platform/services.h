// Native services the game asks of its device: ads, dialogs, exit and sound.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wexo {

// The advertising service. The desktop's house provider shows its own banner and never has a
// full-screen advertisement ready.
class Ads {
  public:
    virtual ~Ads() = default;
    virtual void init(std::string_view bannerUnit) = 0;
    virtual void showBanner() = 0;
    // A preload; may throw when the service is unavailable (callers catch and ignore it).
    virtual void requestInterstitial(std::string_view unit) = 0;
    virtual bool interstitialReady() const = 0;
    virtual void showInterstitial() = 0;
};

// Dialogs, exit and whether the device has them at all.
class Native {
  public:
    virtual ~Native() = default;
    virtual bool supported() const = 0;
    // A modal yes/no dialog; `done` gets true for the first button.
    virtual void confirm(std::string_view title, std::string_view message, std::string_view yes,
                         std::string_view no, std::function<void(bool)> done) = 0;
    virtual void exit(int code) = 0;
};

class Sound {
  public:
    virtual ~Sound() = default;
    // Plays a named short sound of assets/sounds once; silent when it cannot.
    virtual void play(std::string_view name) = 0;
};

// Do-nothing services for headless runs.
class NullAds : public Ads {
  public:
    void init(std::string_view) override {}
    void showBanner() override {}
    void requestInterstitial(std::string_view) override {}
    bool interstitialReady() const override { return false; }
    void showInterstitial() override {}
};

class NullNative : public Native {
  public:
    bool supported() const override { return false; }
    void confirm(std::string_view, std::string_view, std::string_view, std::string_view,
                 std::function<void(bool)>) override {}
    void exit(int) override {}
};

class NullSound : public Sound {
  public:
    void play(std::string_view) override {}
};

struct Services {
    Ads* ads;
    Native* native;
    Sound* sound;
};

// The services in use; null services until the app or a test installs its own.
Services& services();
void installServices(Ads* ads, Native* native, Sound* sound);

}  // namespace wexo
