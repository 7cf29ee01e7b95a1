// The headless driver: a root screen on a virtual clock and a temporary store, driven by taps
// (the tests' and the screen benchmarks').
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "headless/pilot.h"
#include "headless/services.h"
#include "platform/display.h"
#include "platform/runtime.h"

namespace wexo::headless {

// A folder under the system's temp folder, removed with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

// Loads the game's art once per process (and registers the game's classes).
void loadGameArt();

class Driver {
  public:
    struct Options {
        // Resets the game's class-level state and opens the store in the folder given.
        std::function<void(const std::filesystem::path&)> classLoad;
        // Builds the root screen (added to the stage by the driver).
        std::function<DisplayPtr()> makeRoot;
        std::uint64_t seed = 1;
        // How long a reader waits before a tap on this object can take effect (a popup's
        // buttons ignore taps at first); tap(path) waits that long, tapAt never does.
        std::function<double(const DisplayObject&)> settle;
        // Where a step that cannot be taken is reported (the tests fail the running test);
        // unset, it is written to standard error.
        Pilot::Fail fail;
    };

    explicit Driver(Options options);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    void start();
    // A new process over the same store: fresh clock, stage, services' records kept.
    void restart();

    Stage& stage() { return *m_stage; }
    DisplayObject* root() { return m_root.get(); }
    const std::filesystem::path& storeFolder() const { return m_dir.path(); }

    DisplayObject* find(std::string_view path) const;
    template <class T>
    T* get(std::string_view path) const {
        return dynamic_cast<T*>(find(path));
    }
    // Taps the middle of the object, once what lies there takes taps; returns what took the
    // touch (null: nothing).
    DisplayObject* tap(std::string_view path);
    DisplayObject* tapAt(double x, double y);
    // Taps the field to focus it and types the text as committed text input.
    void type(std::string_view path, std::string_view text);
    void back();
    void frames(int n);
    void advance(double seconds);
    // The user's steps through the screens, failures reported as the driver's.
    Pilot pilot();

    std::string text(std::string_view path) const;
    bool visible(std::string_view path) const;  // exists, shown on stage through its ancestors
    int frame(std::string_view path) const;

    RecordingAds ads;
    ScriptedNative native;
    RecordingSound sound;

  private:
    void boot();
    void fail(const std::string& what) const;
    Options m_options;
    TempDir m_dir;
    std::shared_ptr<Stage> m_stage;
    DisplayPtr m_root;
};

}  // namespace wexo::headless
