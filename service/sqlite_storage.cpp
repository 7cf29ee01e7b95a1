// SQLite storage: a pool of connections, prepared statements with bound parameters only.
#include "service/sqlite_storage.h"

#include <sqlite3.h>

#include <utility>

namespace wexo::service {

namespace {

// Keeps the teams in one SQLite file and lends connections to concurrent callers. Each public
// operation takes a Lease, which borrows an idle Connection or opens a new one, runs its prepared
// statements and hands it back when destroyed. Reads can run side by side, while insert and update
// first take m_writeMutex; update also wraps its reads, the caller's change and its writes in one
// transaction. SQLite failures surface as StorageError. This schema runs on every new connection,
// so its statements must be harmless to repeat.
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

// The order is a contract: find reads these as columns 0 to 9 and insert binds them as parameters
// 1 to 10. Moving a name means changing both.
constexpr const char* kColumns =
    "id, wins, losses, card1, card2, card3, card4, card5, last_winner, code";

}  // namespace

// One database handle with its statements. It is opened without SQLite's own locking, so only one
// thread at a time may use it; holding it through a Lease ensures that.
class SqliteStorage::Connection {
  public:
    explicit Connection(const std::string& path) {
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
            std::string why = m_db ? sqlite3_errmsg(m_db) : "out of memory";
            // SQLite usually supplies a handle even when opening fails. It carries the error text,
            // so the message is copied before the handle is closed.
            sqlite3_close(m_db);
            throw StorageError("cannot open " + path + ": " + why);
        }
        try {
            setUp();
        } catch (...) {
            // A constructor that throws does not get its destructor run, so the handle and the
            // statements prepared so far are freed here.
            release();
            throw;
        }
    }
    ~Connection() { release(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setUp() {
        // Set first, so that the statements below already wait up to five seconds for another
        // connection's lock instead of failing at once.
        sqlite3_busy_timeout(m_db, 5000);
        exec("PRAGMA journal_mode=WAL");
        // WAL with NORMAL survives a crash of the service; a power cut may lose the last calls.
        exec("PRAGMA synchronous=NORMAL");
        // The table has to exist before the statements are prepared, since SQLite resolves table
        // and column names at that point.
        exec(kSchema);
        m_top = prepare(std::string("SELECT id, wins FROM teams ORDER BY wins DESC, id LIMIT ?1"));
        m_find = prepare(std::string("SELECT ") + kColumns + " FROM teams WHERE id = ?1");
        m_insert = prepare(std::string("INSERT OR IGNORE INTO teams (") + kColumns +
                           ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
        m_update = prepare(
            "UPDATE teams SET wins = ?2, losses = ?3, last_winner = ?4, code = ?5 WHERE id = ?1");
        // IMMEDIATE takes the write lock at the start, so the rows read in a transaction cannot be
        // changed by another writer before they are written back.
        m_begin = prepare("BEGIN IMMEDIATE");
        m_commit = prepare("COMMIT");
        m_rollback = prepare("ROLLBACK");
    }

    void release() {
        // Statements go before the handle, because sqlite3_close refuses to close while any
        // remain. Finalizing a null statement does nothing, so this also works after a setUp that
        // stopped halfway.
        for (auto* s : {&m_top, &m_find, &m_insert, &m_update, &m_begin, &m_commit, &m_rollback}) {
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
        // The teams_by_wins index has the same order as this query, so the first rows come
        // straight from it without sorting the table.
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
        // An ID already in the table makes INSERT OR IGNORE skip the row without an error. The
        // change count is then 0 and the result false.
        return sqlite3_changes(m_db) == 1;
    }

    // Stores only the counts, the last winner and the code; the cards stay as they were
    // registered. An ID with no row changes nothing and raises no error.
    void write(const Team& t) {
        Use use(*this, m_update);
        bindText(m_update, 1, t.id);
        sqlite3_bind_int64(m_update, 2, t.wins);
        sqlite3_bind_int64(m_update, 3, t.losses);
        bindText(m_update, 4, t.lastWinner);
        sqlite3_bind_int(m_update, 5, t.code);
        step(m_update);
    }

    void run(sqlite3_stmt* s) {
        Use use(*this, s);
        step(s);
    }
    sqlite3_stmt* beginStmt() const { return m_begin; }
    sqlite3_stmt* commitStmt() const { return m_commit; }
    sqlite3_stmt* rollbackStmt() const { return m_rollback; }

  private:
    // Resets a statement after use, whatever happened.
    struct Use {
        Use(Connection&, sqlite3_stmt* s) : stmt(s) {}
        ~Use() {
            // An unreset statement keeps its read snapshot open and cannot be bound again.
            // Clearing the bindings stops one call's values from reaching the next.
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
        // The explicit length preserves the exact bytes, and SQLITE_TRANSIENT makes SQLite copy
        // them. An empty string is bound as empty text, not NULL, which the NOT NULL columns need.
        sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    static std::string text(sqlite3_stmt* s, int col) {
        // The text is fetched before its byte count because the fetch may convert the value. It is
        // copied at once, as the pointer dies with the next step or reset.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, col))) : "";
    }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_top = nullptr;
    sqlite3_stmt* m_find = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    sqlite3_stmt* m_update = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
};

// Sole owner of a borrowed connection. A null conn, left by a move or by update dropping a broken
// connection, means there is nothing to return. The storage must outlive its leases.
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

SqliteStorage::SqliteStorage(std::string path) : m_path(std::move(path)) {
    // The first connection creates the table, and shows at once whether the file is usable.
    m_idle.push_back(std::make_unique<Connection>(m_path));
}

SqliteStorage::~SqliteStorage() = default;

SqliteStorage::Lease SqliteStorage::lease() {
    {
        std::lock_guard lock(m_poolMutex);
        if (!m_idle.empty()) {
            auto c = std::move(m_idle.back());
            m_idle.pop_back();
            return Lease(*this, std::move(c));
        }
    }
    // Opening happens outside the pool mutex, so a slow open does not hold up other callers. The
    // pool therefore grows to the largest number of leases held at once.
    return Lease(*this, std::make_unique<Connection>(m_path));
}

std::vector<Standing> SqliteStorage::top(std::size_t limit) {
    return lease()->top(limit);
}

std::optional<Team> SqliteStorage::find(const std::string& id) {
    return lease()->find(id);
}

bool SqliteStorage::insert(const Team& team) {
    std::lock_guard write(m_writeMutex);
    return lease()->insert(team);
}

bool SqliteStorage::update(const std::vector<std::string>& ids, const Change& change) {
    std::lock_guard write(m_writeMutex);
    // Declared after the write lock, so the connection is back in the pool before the next writer
    // is let in.
    auto c = lease();
    c->run(c->beginStmt());
    try {
        std::vector<std::optional<Team>> teams;
        // Each entry matches the ID at the same index; with the first of two IDs unknown, the list
        // is {nullopt, team}. An ID listed twice would give two separate copies, the later one
        // overwriting the earlier.
        for (const auto& id : ids) teams.push_back(c->find(id));
        if (!change(teams)) {
            // Nothing has been written yet, but the rollback is still needed to end the
            // transaction and free the write lock.
            c->run(c->rollbackStmt());
            return false;
        }
        for (const auto& t : teams)
            if (t) c->write(*t);
        c->run(c->commitStmt());
        return true;
    } catch (...) {
        try {
            c->run(c->rollbackStmt());
        } catch (const StorageError&) {
            // The connection may be unusable; drop it rather than lend it again.
            c.conn.reset();
        }
        // Rethrows the original failure, not one from the rollback, whose handler has already
        // finished.
        throw;
    }
}

}  // namespace wexo::service
