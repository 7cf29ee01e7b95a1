// SQLite storage: a pool of connections, prepared statements with bound parameters only.
#include "service/sqlite_storage.h"

#include <sqlite3.h>

#include <utility>

namespace wexo::service {

namespace {

// Keeps the teams in one SQLite table, letting reads run side by side while writes go one at a
// time. Each operation borrows a Connection through a Lease, which puts it back in the idle pool.
// Inserts write alone under m_writeMutex; updates queue up, and one of the waiting callers runs
// the whole queue as a single transaction with a savepoint for each update. Commits report the
// length of the WAL to walGrew, which wakes a background thread that checkpoints on its own
// connection. SQLite errors in opening, preparing and stepping surface as StorageError.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS teams ("
    " id TEXT PRIMARY KEY NOT NULL,"
    " wins INTEGER NOT NULL DEFAULT 0,"
    " losses INTEGER NOT NULL DEFAULT 0,"
    " card1 INTEGER NOT NULL, card2 INTEGER NOT NULL, card3 INTEGER NOT NULL,"
    " card4 INTEGER NOT NULL, card5 INTEGER NOT NULL,"
    " last_winner TEXT NOT NULL DEFAULT '',"
    " code INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS teams_by_wins ON teams (wins DESC, id);";

// find reads these by position from 0 and insert binds them from 1, so card1 is column 3 there and
// parameter 4 here. A change of order must be made in both.
constexpr const char* kColumns =
    "id, wins, losses, card1, card2, card3, card4, card5, last_winner, code";

}  // namespace

// Owns one database handle and the statements prepared on it. It has no locking of its own:
// whoever holds it must be its only user, which a Lease ensures for pooled connections.
class SqliteStorage::Connection {
  public:
    // `owner` hears of each commit's WAL size, to checkpoint in time.
    explicit Connection(const std::string& path, SqliteStorage* owner = nullptr) : m_owner(owner) {
        // NOMUTEX turns off SQLite's lock on the handle, so two threads must not use one
        // connection at the same time.
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
            // A failed open usually still yields a handle that carries the message and must be
            // closed. The text is copied first, because closing frees it.
            std::string why = m_db ? sqlite3_errmsg(m_db) : "out of memory";
            sqlite3_close(m_db);
            throw StorageError("cannot open " + path + ": " + why);
        }
        // The destructor does not run when a constructor throws, so the handle and any statements
        // already prepared are freed here.
        try {
            setUp();
        } catch (...) {
            release();
            throw;
        }
    }
    ~Connection() { release(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setUp() {
        sqlite3_busy_timeout(m_db, 5000);
        exec("PRAGMA journal_mode=WAL");
        // WAL with NORMAL survives a crash of the service; a power cut may lose the last calls.
        exec("PRAGMA synchronous=NORMAL");
        // SQLite's automatic checkpoint is itself a WAL hook, so it is switched off before onWal
        // is installed; in the other order this line would remove onWal.
        exec("PRAGMA wal_autocheckpoint=0");
        if (m_owner) sqlite3_wal_hook(m_db, &onWal, m_owner);
        // The table must exist before the statements that name it can be prepared.
        exec(kSchema);
        m_top = prepare(std::string("SELECT id, wins FROM teams ORDER BY wins DESC, id LIMIT ?1"));
        m_find = prepare(std::string("SELECT ") + kColumns + " FROM teams WHERE id = ?1");
        m_insert = prepare(std::string("INSERT OR IGNORE INTO teams (") + kColumns +
                           ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
        m_update = prepare(
            "UPDATE teams SET wins = ?2, losses = ?3, last_winner = ?4, code = ?5 WHERE id = ?1");
        // IMMEDIATE takes the write lock at the start. A plain BEGIN would take it at the first
        // write, after the reads, where SQLite can refuse at once instead of waiting.
        m_begin = prepare("BEGIN IMMEDIATE");
        m_commit = prepare("COMMIT");
        m_rollback = prepare("ROLLBACK");
        m_savepoint = prepare("SAVEPOINT one_update");
        m_release = prepare("RELEASE one_update");
        m_rollbackTo = prepare("ROLLBACK TO one_update");
    }

    void release() {
        // Finalizing null does nothing, so this also works after a setUp that stopped halfway.
        // Statements go first, because sqlite3_close refuses a handle that still has some.
        for (auto* s : {&m_top, &m_find, &m_insert, &m_update, &m_begin, &m_commit, &m_rollback,
                        &m_savepoint, &m_release, &m_rollbackTo}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        sqlite3_close(m_db);
        m_db = nullptr;
    }

    void exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            std::string why = message ? message : sqlite3_errmsg(m_db);
            sqlite3_free(message);
            throw StorageError(why);
        }
    }

    std::vector<Standing> top(std::size_t limit) {
        // Resets the statement on every way out, a throwing step included. A SELECT left
        // unfinished would keep its read snapshot open and hold back checkpoints.
        Use use(*this, m_top);
        sqlite3_bind_int64(m_top, 1, static_cast<sqlite3_int64>(limit));
        std::vector<Standing> rows;
        while (step(m_top) == SQLITE_ROW)
            rows.push_back({text(m_top, 0), sqlite3_column_int64(m_top, 1)});
        return rows;
    }

    std::optional<Team> find(const std::string& id) {
        Use use(*this, m_find);
        bindText(m_find, 1, id);
        if (step(m_find) != SQLITE_ROW) return std::nullopt;
        Team t;
        t.id = text(m_find, 0);
        t.wins = sqlite3_column_int64(m_find, 1);
        t.losses = sqlite3_column_int64(m_find, 2);
        for (int i = 0; i < 5; ++i) t.cards[i] = sqlite3_column_int(m_find, 3 + i);
        t.lastWinner = text(m_find, 8);
        t.code = sqlite3_column_int(m_find, 9);
        return t;
    }

    bool insert(const Team& t) {
        Use use(*this, m_insert);
        bindText(m_insert, 1, t.id);
        sqlite3_bind_int64(m_insert, 2, t.wins);
        sqlite3_bind_int64(m_insert, 3, t.losses);
        for (int i = 0; i < 5; ++i) sqlite3_bind_int(m_insert, 4 + i, t.cards[i]);
        bindText(m_insert, 9, t.lastWinner);
        sqlite3_bind_int(m_insert, 10, t.code);
        step(m_insert);
        // OR IGNORE turns a duplicate ID into a statement that succeeds and changes no row, so 0
        // changes means the ID was taken.
        return sqlite3_changes(m_db) == 1;
    }

    // The cards are not part of the UPDATE, so a change made to them in an update callback would
    // not be stored.
    void write(const Team& t) {
        Use use(*this, m_update);
        bindText(m_update, 1, t.id);
        sqlite3_bind_int64(m_update, 2, t.wins);
        sqlite3_bind_int64(m_update, 3, t.losses);
        bindText(m_update, 4, t.lastWinner);
        sqlite3_bind_int(m_update, 5, t.code);
        step(m_update);
    }

    // Copies what it can of the WAL into the database, waiting for no reader or writer.
    // The WAL's frames after it (what it could not copy for readers or writers is left).
    int checkpoint() {
        int frames = 0, copied = 0;
        sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
        return frames;
    }

    void run(sqlite3_stmt* s) {
        Use use(*this, s);
        step(s);
    }
    sqlite3_stmt* beginStmt() const { return m_begin; }
    sqlite3_stmt* commitStmt() const { return m_commit; }
    sqlite3_stmt* rollbackStmt() const { return m_rollback; }
    sqlite3_stmt* savepointStmt() const { return m_savepoint; }
    sqlite3_stmt* releaseStmt() const { return m_release; }
    sqlite3_stmt* rollbackToStmt() const { return m_rollbackTo; }

  private:
    // Resets a statement after use, whatever happened.
    struct Use {
        Use(Connection&, sqlite3_stmt* s) : stmt(s) {}
        ~Use() {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
        sqlite3_stmt* stmt;
    };

    sqlite3_stmt* prepare(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            throw StorageError(sqlite3_errmsg(m_db));
        return s;
    }
    int step(sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw StorageError(sqlite3_errmsg(m_db));
        return rc;
    }
    void bindText(sqlite3_stmt* s, int i, const std::string& v) {
        // TRANSIENT makes SQLite take its own copy, so v need not outlive the call.
        sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    static std::string text(sqlite3_stmt* s, int col) {
        // The text is fetched before its length, because fetching may convert the value and so
        // change its byte count. NULL becomes an empty string.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, col))) : "";
    }

    // SQLite calls this on the committing thread after the commit. An error code returned here
    // would be reported as a failure of a commit that had already happened.
    static int onWal(void* owner, sqlite3*, const char*, int pages) {
        static_cast<SqliteStorage*>(owner)->walGrew(pages);
        return SQLITE_OK;
    }

    SqliteStorage* m_owner;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_top = nullptr;
    sqlite3_stmt* m_find = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    sqlite3_stmt* m_update = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
    sqlite3_stmt* m_savepoint = nullptr;
    sqlite3_stmt* m_release = nullptr;
    sqlite3_stmt* m_rollbackTo = nullptr;
};

// Gives exclusive use of one connection and returns it to the pool at the end. An empty conn,
// after a move or after runBatch dropped it, returns nothing.
struct SqliteStorage::Lease {
    SqliteStorage& owner;
    std::unique_ptr<Connection> conn;
    Lease(SqliteStorage& o, std::unique_ptr<Connection> c) : owner(o), conn(std::move(c)) {}
    Lease(Lease&&) = default;
    ~Lease() {
        if (!conn) return;
        std::lock_guard lock(owner.m_poolMutex);
        owner.m_idle.push_back(std::move(conn));
    }
    Connection* operator->() { return conn.get(); }
};

// One caller's place in the queue. It lives on the stack of update and holds references to its
// arguments, which stay valid because update waits for done before it returns.
struct SqliteStorage::Pending {
    const std::vector<std::string>& ids;
    const Change& change;
    bool done = false;
    bool written = false;
    std::exception_ptr error;
};

SqliteStorage::SqliteStorage(std::string path) : m_path(std::move(path)) {
    // The first connection creates the table, and shows at once whether the file is usable.
    m_idle.push_back(std::make_unique<Connection>(m_path, this));
    // Opened without an owner, so it has no WAL hook, and it never enters the pool.
    m_checkpointConnection = std::make_unique<Connection>(m_path);
    // Started last, as the thread uses the connection made on the line above.
    m_checkpointer = std::thread([this] { checkpoints(); });
}

SqliteStorage::~SqliteStorage() {
    {
        std::lock_guard lock(m_checkpointMutex);
        // Set under the mutex so that the thread cannot test the flag, miss the change and then
        // sleep through the notification.
        m_stopping = true;
    }
    m_checkpointDue.notify_one();
    m_checkpointer.join();
}

// SQLite's own default: about 4 MB of WAL with pages of 4 KiB.
constexpr int kCheckpointPages = 1000;
// About 64 MB.
constexpr int kWalRestartPages = 16000;

// Runs inside a writer's commit, so it only sets a flag and leaves the copying to the other
// thread. At 999 pages nothing happens; from 1000 on, each commit asks again, and requests made
// before the thread wakes merge into one.
void SqliteStorage::walGrew(int pages) {
    if (pages < kCheckpointPages) return;
    {
        std::lock_guard lock(m_checkpointMutex);
        m_checkpointWanted = true;
    }
    m_checkpointDue.notify_one();
}

void SqliteStorage::checkpoints() {
    std::unique_lock lock(m_checkpointMutex);
    for (;;) {
        m_checkpointDue.wait(lock, [this] { return m_checkpointWanted || m_stopping; });
        if (m_stopping) return;
        // Cleared before the copy, so a commit that arrives during it causes another round.
        m_checkpointWanted = false;
        // Writers take this mutex in walGrew while they hold m_writeMutex. Keeping it would stall
        // their commits during the copy, and would deadlock with the m_writeMutex lock below.
        lock.unlock();
        // Writers go on meanwhile, so under a steady stream of uploads the copy never quite
        // catches up, and the WAL starts again from its beginning only after a checkpoint
        // that did. When it has grown long, the last frames are copied with the writers held.
        if (m_checkpointConnection->checkpoint() > kWalRestartPages) {
            std::lock_guard write(m_writeMutex);
            m_checkpointConnection->checkpoint();
        }
        lock.lock();
    }
}

// Takes the connection returned last, or opens a new one outside the lock when none is idle. No
// cap is set, so the pool grows to the highest number of leases held at once.
SqliteStorage::Lease SqliteStorage::lease() {
    {
        std::lock_guard lock(m_poolMutex);
        if (!m_idle.empty()) {
            auto c = std::move(m_idle.back());
            m_idle.pop_back();
            return Lease(*this, std::move(c));
        }
    }
    return Lease(*this, std::make_unique<Connection>(m_path, this));
}

std::vector<Standing> SqliteStorage::top(std::size_t limit) {
    // The temporary Lease lives to the end of the statement, so the connection goes back only
    // after the result is built.
    return lease()->top(limit);
}

std::optional<Team> SqliteStorage::find(const std::string& id) {
    return lease()->find(id);
}

bool SqliteStorage::insert(const Team& team) {
    // Taken before the lease, so a waiting writer ties up no connection.
    std::lock_guard write(m_writeMutex);
    return lease()->insert(team);
}

// Blocks until this change is committed, declined or failed. Say A runs its batch while B and C
// queue: when A finishes, whichever of them wakes first takes both into one transaction, and the
// other finds itself done.
bool SqliteStorage::update(const std::vector<std::string>& ids, const Change& change) {
    Pending mine{ids, change};
    std::unique_lock lock(m_queueMutex);
    m_queue.push_back(&mine);
    while (!mine.done) {
        if (m_batchRunning) {
            m_batchDone.wait(lock);
            continue;
        }
        m_batchRunning = true;
        std::vector<Pending*> batch;
        // The caller's own entry is in this batch: it is not done and no batch is running, so it
        // is still in the queue. The swap leaves an empty queue for those who arrive meanwhile.
        batch.swap(m_queue);
        lock.unlock();
        runBatch(batch);
        lock.lock();
        // Marked under the lock: each waiter reads its own outcome only once it is done.
        for (Pending* p : batch) p->done = true;
        m_batchRunning = false;
        // Wakes all, because some waiters are finished and one of the others has to run the next
        // batch.
        m_batchDone.notify_all();
    }
    // Tested before written, which stays true for an update that succeeded before the whole
    // transaction failed.
    if (mine.error) std::rethrow_exception(mine.error);
    return mine.written;
}

void SqliteStorage::runBatch(const std::vector<Pending*>& batch) {
    // A failure of the whole transaction is every update's failure.
    auto failAll = [&](std::exception_ptr error) {
        // An update that failed by itself keeps its own error.
        for (Pending* p : batch)
            if (!p->error) p->error = error;
    };
    auto giveUp = [](Lease& c) {
        try {
            // If even the rollback fails, conn is emptied: closing the handle ends the
            // transaction, and the Lease then has nothing to return.
            c->run(c->rollbackStmt());
        } catch (const StorageError&) {
            // The connection may be unusable; drop it rather than lend it again.
            c.conn.reset();
        }
    };
    std::lock_guard write(m_writeMutex);
    auto c = lease();
    try {
        c->run(c->beginStmt());
    } catch (...) {
        return failAll(std::current_exception());
    }
    for (Pending* p : batch) {
        try {
            // Lets one update be undone without losing those before it in the transaction.
            c->run(c->savepointStmt());
            std::vector<std::optional<Team>> teams;
            // Reads inside the transaction, so it sees earlier updates of the same batch: two wins
            // for a team at 4 give 5 and then 6.
            for (const auto& id : p->ids) teams.push_back(c->find(id));
            // A false return writes nothing and is no error; update then returns false.
            if (p->change(teams)) {
                for (const auto& t : teams)
                    if (t) c->write(*t);
                p->written = true;
            }
            c->run(c->releaseStmt());
        } catch (...) {
            // This update fails alone, unless the transaction cannot go on without it.
            p->error = std::current_exception();
            p->written = false;
            try {
                c->run(c->rollbackToStmt());
                // ROLLBACK TO undoes the changes but keeps the savepoint open, so it must still be
                // released before the next update opens its own.
                c->run(c->releaseStmt());
            } catch (const StorageError&) {
                giveUp(c);
                return failAll(p->error);
            }
        }
    }
    try {
        // Nothing is stored before this succeeds, and the callers stay blocked until then, so none
        // is told of a success that is later undone.
        c->run(c->commitStmt());
    } catch (...) {
        // A failed commit can leave the transaction open, and it must not go back into the pool
        // with the connection.
        giveUp(c);
        failAll(std::current_exception());
    }
}

}  // namespace wexo::service
