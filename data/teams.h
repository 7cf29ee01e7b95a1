// The team lists by place: the cup's, the group stage's and further names that no screen shows.
// The career's lists `lsJBa`, `lsJBb` and `lsJBc` of `index` are made from them.
#pragma once

#include <array>
#include <string_view>

namespace wexo::teams {

// The cup's ten teams, in the order of the points zdjf[1..10]; the user's team last.
inline constexpr std::array<std::string_view, 10> kCup = {
    "DK", "VG.P", "HGT", "TONGFU", "CDEC", "OB", "MVP", "IMG", "EP", "我的战队"};
// The group stage's sixteen teams, in the order of the points zdjf[1..16]; the user's team last.
inline constexpr std::array<std::string_view, 16> kGroup = {
    "NV", "EHOME", "NEWBEE", "RAVE", "HELLRAISERS", "ALLIANCE", "NiP", "LGD",
    "TE", "C9",    "ASUS",   "IG",   "EG",          "VG",       "TS",  "我的战队"};
inline constexpr std::array<std::string_view, 8> kOther = {"IG",   "LGD",  "WE",       "EHOME",
                                                           "皇族", "华义", "黎明之翼", "LOL战队"};

}  // namespace wexo::teams
