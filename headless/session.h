// One run of the whole game in this process, as the tools and benchmarks start it: the class-level
// state loaded from a store folder, then the services and the root screen on a stage; its end
// leaves the process as a fresh start finds it, for the next run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/display.h"
#include "platform/services.h"

namespace wexo::headless {

// No listeners, a fresh clock, no services: what every run leaves behind.
void endProcess();

class Session {
  public:
    // A fresh clock (seeded when a seed is given) and the class load from `store`. What must
    // come between the load and the screens (settings, tracers, a window) comes before open().
    Session(const std::filesystem::path& store, std::optional<std::uint64_t> seed);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Installs the services and puts the root screen on a stage of the game's size.
    void open(Ads* ads, Native* native, Sound* sound);
    Stage& stage() { return *m_stage; }

  private:
    std::shared_ptr<Stage> m_stage;
};

}  // namespace wexo::headless
