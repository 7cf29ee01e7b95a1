// The service's teams in one SQLite file (WAL), one row per online ID.
#pragma once

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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

    // Updates that wait are written together: the first waiter to find no batch running runs
    // every queued one in a single transaction, each under its own savepoint.
    struct Pending;
    void runBatch(const std::vector<Pending*>& batch);
    std::mutex m_queueMutex;
    std::condition_variable m_batchDone;
    std::vector<Pending*> m_queue;
    bool m_batchRunning = false;

    // Checkpoints run on a thread of their own: a writer that ran one would hold up every
    // upload behind it for the time of a sync.
    void walGrew(int pages);
    void checkpoints();
    std::unique_ptr<Connection> m_checkpointConnection;
    std::mutex m_checkpointMutex;
    std::condition_variable m_checkpointDue;
    bool m_checkpointWanted = false;
    bool m_stopping = false;
    std::thread m_checkpointer;

    std::string m_path;
    std::mutex m_poolMutex;
    std::vector<std::unique_ptr<Connection>> m_idle;
    // Writers queue here rather than in SQLite's busy handler, whose sleeps would cost
    // latency; the busy timeout still covers another process on the same file.
    std::mutex m_writeMutex;
};

}  // namespace wexo::service
