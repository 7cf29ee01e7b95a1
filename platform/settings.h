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

// The remote gateway's host (and port); a build setting, loopback by default.
inline constexpr const char* kGatewayHost = WEXO_GATEWAY_HOST;
inline constexpr const char* kRemoteService = "wexo2";

// Advertising units of the house provider.
inline constexpr const char* kBannerUnit = "wexo-house-banner";
inline constexpr const char* kInterstitialUnit = "wexo-house-interstitial";

// Where the art, sounds and data were at build time; the app prefers a copy beside itself.
inline constexpr const char* kSourceAssetsDir = WEXO_ASSETS_DIR;

}  // namespace wexo::settings
