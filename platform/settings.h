// Fixed settings of the game. Nothing here is read from a command line, environment or file.
#pragma once

#include <string>

namespace wexo::settings {

inline constexpr const char* kGameTitle = "WEXO 电竞经理";
inline constexpr const char* kStoreName = "wexo30";
inline constexpr int kStageWidth = 1280;
inline constexpr int kStageHeight = 720;
inline constexpr int kFramesPerSecond = 30;
inline constexpr int kFlushMinBytes = 5000;

// The remote service: where it is by default (the user may set "server" in settings.json of
// the data folder, platform/user_settings.h) and its name. wexo2d listens on this port.
inline constexpr const char* kDefaultServiceHost = "127.0.0.1";
inline constexpr int kDefaultServicePort = 8930;
inline constexpr const char* kRemoteService = "wexo2";
inline constexpr const char* kUserSettingsFile = "settings.json";

// Advertising units of the house provider.
inline constexpr const char* kBannerUnit = "wexo-house-banner";
inline constexpr const char* kInterstitialUnit = "wexo-house-interstitial";

// Where the art, sounds and data were at build time; the app prefers a copy beside itself.
inline constexpr const char* kSourceAssetsDir = WEXO_ASSETS_DIR;

}  // namespace wexo::settings
