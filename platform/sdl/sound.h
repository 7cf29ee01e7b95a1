// Short sounds from assets/sounds through an SDL audio queue; silent without a device.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/services.h"

namespace wexo::sdl {

class SdlSound : public Sound {
  public:
    // Opens the default output device; without one every play is silent.
    explicit SdlSound(std::filesystem::path soundsDir);
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // Plays assets/sounds/<name>.wav once; a new sound cuts the one still playing.
    void play(std::string_view name) override;
    bool hasDevice() const { return m_device != 0; }
    // The sound in the device's format, loaded on first use; empty when unreadable.
    const std::vector<Uint8>& samples(std::string_view name);

  private:
    std::filesystem::path m_dir;
    SDL_AudioDeviceID m_device = 0;
    SDL_AudioSpec m_spec{};
    bool m_ownsAudio = false;
    std::map<std::string, std::vector<Uint8>, std::less<>> m_sounds;
};

}  // namespace wexo::sdl
