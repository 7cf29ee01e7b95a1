// The desktop's advertising provider: a banner of our own, never a full-screen advertisement.
#pragma once

#include <string>

#include "platform/display.h"
#include "platform/services.h"

namespace wexo::sdl {

class HouseAds : public Ads {
  public:
    void init(std::string_view bannerUnit) override { m_unit = bannerUnit; }
    void showBanner() override;
    void requestInterstitial(std::string_view) override {}
    bool interstitialReady() const override { return false; }
    void showInterstitial() override {}

    const std::string& unit() const { return m_unit; }
    // The banner once shown, for the renderer to draw above the scene; null before.
    const Clip* banner() const { return m_banner.get(); }

    // The 320x50 strip at the bottom centre of the stage, in stage coordinates.
    static Rect bannerRect();
    static ClipPtr makeBanner();

  private:
    std::string m_unit;
    ClipPtr m_banner;
};

}  // namespace wexo::sdl
