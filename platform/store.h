// The persistent object store: keys to values in one SQLite file, flushed atomically.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value.h"

namespace wexo {

class Store {
  public:
    // Opens (or creates) the store `name` in `folder`. A file that is corrupt or not a
    // database is moved aside whole under a name that says so and logged; a new file takes
    // its place, holding every row of a damaged save that still reads and decodes (the keys
    // lost are logged). Never fails: when even that is impossible the store works in memory
    // only.
    static std::unique_ptr<Store> open(std::string_view name, const std::filesystem::path& folder);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Keeps the handle itself: a list set here and changed in place later is saved by the
    // next flush of any key. Setting undefined removes the key.
    void set(std::string_view key, Value v);
    void remove(std::string_view key);
    bool has(std::string_view key) const;
    // Undefined when absent.
    Value get(std::string_view key) const;
    std::vector<std::string> keys() const;
    // The caller found the loaded value of `key` of the wrong kind: like a value that does
    // not decode, the key is logged and the file is copied aside once before the next flush
    // writes over it.
    void markWrongKind(std::string_view key);

    // Writes every present key in one transaction (removed keys are deleted in it).
    // minBytes is what the caller asks the device to keep free; failures are logged.
    bool flush(int minBytes = 5000);
    // Flushes committed since the store was opened, so callers can tell steps saved together
    // from steps saved one by one.
    std::uint64_t commits() const;
    // Called after every committed flush, so a test can record the save step by step.
    void setCommitObserver(std::function<void()> observer);

    const std::filesystem::path& path() const;

  private:
    Store();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace wexo
