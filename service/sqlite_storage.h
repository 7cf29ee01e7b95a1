// The service's teams in one SQLite file (WAL), one row per online ID.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "service/storage.h"

namespace wexo::service {

class SqliteStorage final : public Storage {
  public:
    // Opens or creates the file and its table; throws StorageError when it cannot.
    explicit SqliteStorage(std::string path);
    ~SqliteStorage() override;

    std::vector<Standing> top(std::size_t limit) override;
    std::optional<Team> find(const std::string& id) override;
    bool insert(const Team& team) override;
    bool update(const std::vector<std::string>& ids, const Change& change) override;

    class Connection;

  private:
    // Connections are lent to one thread at a time and kept for the next caller.
    struct Lease;
    Lease lease();

    std::string m_path;
    std::mutex m_poolMutex;
    std::vector<std::unique_ptr<Connection>> m_idle;
    // Writers queue here rather than in SQLite's busy handler, whose sleeps would cost
    // latency; the busy timeout still covers another process on the same file.
    std::mutex m_writeMutex;
};

}  // namespace wexo::service
