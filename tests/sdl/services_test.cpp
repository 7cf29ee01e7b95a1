// The desktop's services: the yes/no dialog, exit, house ads and the tap sound.
#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <string>

#include "platform/sdl/house_ads.h"
#include "platform/sdl/native.h"
#include "platform/sdl/sound.h"
#include "platform/settings.h"
#include "sdl_env.h"

namespace wexo::sdl {
namespace {

// Runs the desktop services without a user, a screen or a sound card. The dialog table hands
// SdlNative a replacement for the message box call, which records what it was given and returns a
// scripted result. The sound tests read a real WAV file and open a device on the dummy driver.
// That driver is named by a process-wide environment variable, so the test that breaks it puts it
// back before it ends.
struct DialogCase {
    const char* name;
    int showResult;  // below 0: the dialog could not be shown
    int pressed;     // button id, -1 when the box was closed
    bool want;
};
void PrintTo(const DialogCase& c, std::ostream* os) {
    *os << c.name;
}

class Dialog : public ::testing::TestWithParam<DialogCase> {};

TEST_P(Dialog, ReportsTheChoiceOnce) {
    const auto& c = GetParam();
    std::string title, message, first, second;
    int firstId = -1, returnKey = -1, escapeKey = -1;
    // Copies the strings, since the pointers in the box data need not outlive this call.
    SdlNative native(nullptr, [&](const SDL_MessageBoxData& d, int& id) {
        title = d.title, message = d.message;
        EXPECT_EQ(d.numbuttons, 2);
        first = d.buttons[0].text, second = d.buttons[1].text;
        firstId = d.buttons[0].buttonid;
        for (int i = 0; i < d.numbuttons; ++i) {
            if (d.buttons[i].flags & SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT)
                returnKey = d.buttons[i].buttonid;
            if (d.buttons[i].flags & SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT)
                escapeKey = d.buttons[i].buttonid;
        }
        // The id is filled in even when showing fails. The last table row presses button 1 with
        // result -1 and wants false, so the result has to be looked at before the id.
        id = c.pressed;
        return c.showResult;
    });
    EXPECT_TRUE(native.supported());
    int calls = 0;
    // Starts as the opposite of the wanted answer, so a callback that does not run cannot pass by
    // luck.
    bool answer = !c.want;
    native.confirm("Shut down", "You want to quit?", "YES!", "NO!", [&](bool yes) {
        ++calls;
        answer = yes;
    });
    // One callback also when the box was closed or could not be shown: a caller waiting for the
    // answer would otherwise hang or act twice.
    EXPECT_EQ(calls, 1) << c.name;
    EXPECT_EQ(answer, c.want) << c.name;
    EXPECT_EQ(title, "Shut down");
    EXPECT_EQ(message, "You want to quit?");
    EXPECT_EQ(first, "YES!");
    EXPECT_EQ(second, "NO!");
    EXPECT_EQ(returnKey, firstId) << "Enter picks the first button";
    EXPECT_NE(escapeKey, firstId) << "Escape picks the second";
}

INSTANTIATE_TEST_SUITE_P(Table, Dialog,
                         ::testing::Values(DialogCase{"first button", 0, 1, true},
                                           DialogCase{"second button", 0, 0, false},
                                           DialogCase{"closed", 0, -1, false},
                                           DialogCase{"no display for it", -1, 1, false}),
                         [](const ::testing::TestParamInfo<DialogCase>& i) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must differ within the suite.
                             return testing::testName(i.param.name);
                         });

TEST(Native, ExitEndsTheLoopWithTheCode) {
    SdlNative native;
    EXPECT_FALSE(native.exitRequested());
    native.exit(0);
    // Code 0 must still count as a request, so test for presence and not for a non-zero code. The
    // assertion also guards the dereference below.
    ASSERT_TRUE(native.exitRequested());
    EXPECT_EQ(*native.exitRequested(), 0);
}

TEST(HouseAds, ShowsItsBannerAndNeverAFullScreenAd) {
    HouseAds ads;
    EXPECT_EQ(ads.banner(), nullptr);
    ads.init(settings::kBannerUnit);
    ads.showBanner();
    ASSERT_NE(ads.banner(), nullptr);
    const Clip* first = ads.banner();
    ads.showBanner();
    EXPECT_EQ(ads.banner(), first) << "one banner for the whole run";
    ads.requestInterstitial(settings::kInterstitialUnit);
    EXPECT_FALSE(ads.interstitialReady());
    ads.showInterstitial();
    // The interstitial request leaves the unit given to init in place.
    EXPECT_EQ(ads.unit(), settings::kBannerUnit);
    auto bounds = ads.banner()->localBounds();
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->w, 320);
    EXPECT_EQ(bounds->h, 50);
}

std::filesystem::path soundsDir() {
    return std::filesystem::path(settings::kSourceAssetsDir) / "sounds";
}

TEST(Sound, TheTapSoundIsAShortMonoClip) {
    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    const auto file = soundsDir() / "didong.wav";
    // Stops here on failure, because the rest reads the buffer SDL allocated. SDL_FreeWAV releases
    // it further down.
    ASSERT_TRUE(SDL_LoadWAV(file.c_str(), &spec, &buf, &len)) << SDL_GetError();
    EXPECT_EQ(spec.freq, 22050);
    EXPECT_EQ(spec.channels, 1);
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    // The length is in bytes, two to a mono sample: 4410 bytes are 2205 samples, which last 100 ms
    // at 22050 Hz.
    const double ms = len / 2.0 / spec.freq * 1000;
    EXPECT_GE(ms, 80);
    EXPECT_LE(ms, 120);
    // Not silent, and never at full scale (no clipping).
    int peak = 0;
    // Joins the low byte and the high byte, and the Sint16 cast brings back the sign: 00 80
    // becomes -32768. Taking abs as an int gives 32768 without overflow, which fails the
    // full-scale check. An odd last byte is skipped.
    for (Uint32 i = 0; i + 1 < len; i += 2)
        peak = std::max(peak, std::abs(int(Sint16(buf[i] | buf[i + 1] << 8))));
    SDL_FreeWAV(buf);
    EXPECT_GT(peak, 8000);
    EXPECT_LT(peak, 32767);
}

TEST(Sound, PlaysOnADeviceAndKeepsToTheSoundsFolder) {
    SdlSound sound(soundsDir());
    ASSERT_TRUE(sound.hasDevice()) << "the dummy audio driver opens a device";
    EXPECT_FALSE(sound.samples("didong").empty());
    sound.play("didong");
    sound.play("didong");
    // This path leads back to the existing file, so an empty result means the name was refused and
    // not that the file is absent.
    EXPECT_TRUE(sound.samples("../sounds/didong").empty());
    EXPECT_TRUE(sound.samples("missing").empty());
    sound.play("missing");
}

TEST(Sound, IsSilentWithoutAnAudioDevice) {
    // Has to be set before the SdlSound is built, and the inner block destroys that object before
    // the driver name is restored.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        SdlSound sound(soundsDir());
        EXPECT_FALSE(sound.hasDevice());
        sound.play("didong");
    }
    testing::useDummyDrivers();
}

}  // namespace
}  // namespace wexo::sdl
