// The persistent object store: an in-memory map of values, saved to SQLite in one transaction.
#include "platform/store.h"

#include <sqlite3.h>
#include <sys/statvfs.h>

#include <cstdint>
#include <ctime>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <system_error>

#include "platform/amf3.h"
#include "platform/log.h"

namespace wexo {

namespace {

constexpr int kFormatVersion = 1;  // PRAGMA user_version of a file we created

struct DbClose {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbClose>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;
using Bytes = std::vector<std::uint8_t>;

// An SQLite failure with its code, so open can tell a bad file from an unusable place.
struct DbError {
    int code = SQLITE_OK;
    std::string what;
    bool badFile() const {
        int primary = code & 0xff;
        return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
    }
};

DbError dbError(sqlite3* db, int rc, std::string_view doing) {
    std::string what(doing);
    what += ": ";
    what += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {rc, std::move(what)};
}

std::optional<DbError> exec(sqlite3* db, const char* sql) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return dbError(db, rc, sql);
    return std::nullopt;
}

std::optional<DbError> prepare(sqlite3* db, const char* sql, Stmt& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    out.reset(raw);
    if (rc != SQLITE_OK) return dbError(db, rc, sql);
    return std::nullopt;
}

std::string columnText(sqlite3_stmt* s, int col) {
    const unsigned char* t = sqlite3_column_text(s, col);
    return t ? std::string(reinterpret_cast<const char*>(t),
                           static_cast<std::size_t>(sqlite3_column_bytes(s, col)))
             : std::string();
}

// The single-row answer of a pragma, as text.
std::optional<DbError> pragmaText(sqlite3* db, const char* sql, std::string& out) {
    Stmt s;
    if (auto e = prepare(db, sql, s)) return e;
    int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        out = columnText(s.get(), 0);
        return std::nullopt;
    }
    if (rc == SQLITE_DONE) {
        out.clear();
        return std::nullopt;
    }
    return dbError(db, rc, sql);
}

std::string describe(const std::filesystem::path& p) {
    return p.string();
}

}  // namespace

struct Store::Impl {
    std::filesystem::path path;
    std::map<std::string, Value, std::less<>> values;
    // What the file holds, key by key, as of the load or the last successful flush; only
    // meaningful while `synced`. After a failed flush we cannot be sure whether its commit
    // reached the file, so the next one rewrites every key.
    std::map<std::string, Bytes, std::less<>> written;
    bool synced = false;
    bool memoryNoticeLogged = false;
    // Keys whose values did not decode at the load: the file is copied aside once before the
    // first flush overwrites it, so a damaged career can still be looked at or mended.
    std::vector<std::string> undecodable;
    std::uint64_t commits = 0;
    std::function<void()> commitObserver;

    // Declared after db so they are finalised before it closes.
    Db db;
    Stmt upsert;
    Stmt erase;
    Stmt eraseAll;

    enum class OpenResult { Ok, BadFile, Unusable };

    // Closing normally would checkpoint the log into a bad file and delete it; keep both as found.
    void closeAsFound() {
        if (db) sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        close();
    }
    void close() {
        eraseAll.reset();
        erase.reset();
        upsert.reset();
        db.reset();
    }

    OpenResult openFile(bool load);
    std::optional<DbError> checkSchema(bool& empty, bool& wrongSchema);
    std::optional<DbError> loadAll();
    bool moveAside();
    std::filesystem::path asideName(const char* kind) const;
    void copyDamagedAside();
    std::optional<DbError> writeChanges();
    bool enoughRoom(int minBytes) const;
    void committed() {
        ++commits;
        if (commitObserver) commitObserver();
    }
};

Store::Impl::OpenResult Store::Impl::openFile(bool load) {
    auto fail = [&](const DbError& e) {
        logLine("store: cannot use " + describe(path) + " (" + e.what + ")");
        closeAsFound();
        return e.badFile() ? OpenResult::BadFile : OpenResult::Unusable;
    };

    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db.reset(raw);
    if (rc != SQLITE_OK) return fail(dbError(db.get(), rc, "open"));
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), 100);  // another instance of the game, briefly

    // Only reads until the file is known to be ours, so a bad one is kept aside unchanged.
    std::string check;
    if (auto e = pragmaText(db.get(), "PRAGMA quick_check", check)) return fail(*e);
    if (check != "ok") return fail({SQLITE_CORRUPT, "quick_check: " + check});
    bool empty = false;
    bool wrongSchema = false;
    if (auto e = checkSchema(empty, wrongSchema)) return fail(*e);
    if (wrongSchema) return fail({SQLITE_NOTADB, "not a save of this game"});

    // WAL: a commit is one append to the log, so a process killed at any point leaves either
    // the old or the new save. NORMAL syncs at checkpoints only; a power cut may lose the
    // latest flushes but never tears one.
    std::string mode;
    if (auto e = pragmaText(db.get(), "PRAGMA journal_mode=WAL", mode)) return fail(*e);
    if (mode != "wal") return fail({SQLITE_CANTOPEN, "journal mode stayed '" + mode + "'"});
    if (auto e = exec(db.get(), "PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit=1048576"))
        return fail(*e);
    if (empty) {
        std::string create =
            "BEGIN IMMEDIATE;"
            "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) "
            "WITHOUT ROWID;"
            "PRAGMA user_version=" +
            std::to_string(kFormatVersion) + ";COMMIT;";
        if (auto e = exec(db.get(), create.c_str())) return fail(*e);
    }

    if (auto e = prepare(db.get(),
                         "INSERT INTO entries(key, value) VALUES(?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                         upsert))
        return fail(*e);
    if (auto e = prepare(db.get(), "DELETE FROM entries WHERE key = ?1", erase)) return fail(*e);
    if (auto e = prepare(db.get(), "DELETE FROM entries", eraseAll)) return fail(*e);

    if (load) {
        if (auto e = loadAll()) return fail(*e);
    }
    synced = load;
    return OpenResult::Ok;
}

std::optional<DbError> Store::Impl::checkSchema(bool& empty, bool& wrongSchema) {
    Stmt count;
    if (auto e = prepare(db.get(), "SELECT count(*) FROM sqlite_schema", count)) return e;
    int rc = sqlite3_step(count.get());
    if (rc != SQLITE_ROW) return dbError(db.get(), rc, "reading the schema");
    empty = sqlite3_column_int(count.get(), 0) == 0;
    if (empty) return std::nullopt;

    std::string version;
    if (auto e = pragmaText(db.get(), "PRAGMA user_version", version)) return e;
    if (version != std::to_string(kFormatVersion)) {
        wrongSchema = true;
        return std::nullopt;
    }
    Stmt info;
    if (auto e = prepare(db.get(), "SELECT name, type, pk FROM pragma_table_info('entries')", info))
        return e;
    std::vector<std::string> columns;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
        columns.push_back(columnText(info.get(), 0) + " " + columnText(info.get(), 1) + " " +
                          std::to_string(sqlite3_column_int(info.get(), 2)));
    }
    if (rc != SQLITE_DONE) return dbError(db.get(), rc, "reading the table layout");
    wrongSchema = columns != std::vector<std::string>{"key TEXT 1", "value BLOB 0"};
    return std::nullopt;
}

std::optional<DbError> Store::Impl::loadAll() {
    Stmt s;
    if (auto e = prepare(db.get(), "SELECT key, value FROM entries", s)) return e;
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        std::string key = columnText(s.get(), 0);
        const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(s.get(), 1));
        auto size = static_cast<std::size_t>(sqlite3_column_bytes(s.get(), 1));
        Bytes bytes(data, data + size);
        std::string error;
        auto value = amf3::decode(std::span<const std::uint8_t>(bytes), &error);
        // A value that does not read back counts as absent; it stays in `written`, so the
        // next flush deletes it and the file agrees with what the game sees.
        if (!value) {
            logLine("store: key \"" + key + "\" in " + describe(path) + " does not decode (" +
                    error + "); treated as absent");
            undecodable.push_back(key);
        } else if (value->present()) {
            values[key] = std::move(*value);
        }
        written[key] = std::move(bytes);
    }
    if (rc != SQLITE_DONE) return dbError(db.get(), rc, "loading");
    return std::nullopt;
}

std::filesystem::path Store::Impl::asideName(const char* kind) const {
    std::string stamp = std::to_string(static_cast<long long>(std::time(nullptr)));
    std::filesystem::path target;
    std::error_code ec;
    for (int n = 1;; ++n) {
        // Appended piece by piece: GCC 12 at -O3 warns falsely on "literal" + std::string.
        target = path;
        target += kind;
        target += stamp;
        if (n > 1) {
            target += "-";
            target += std::to_string(n);
        }
        if (!std::filesystem::exists(target, ec) || n >= 100) break;
    }
    return target;
}

void Store::Impl::copyDamagedAside() {
    const auto target = asideName(".damaged-");
    // SQLite's online backup: a whole, consistent copy whatever the log holds.
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(target.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db copy(raw);
    if (rc == SQLITE_OK) {
        if (sqlite3_backup* b = sqlite3_backup_init(copy.get(), "main", db.get(), "main")) {
            sqlite3_backup_step(b, -1);
            rc = sqlite3_backup_finish(b);
        } else {
            rc = sqlite3_errcode(copy.get());
        }
    }
    std::string keys;
    for (const auto& k : undecodable) keys += (keys.empty() ? "\"" : ", \"") + k + "\"";
    if (rc == SQLITE_OK) {
        logLine("store: values of " + keys + " do not decode; the save as it was is kept in " +
                describe(target));
    } else {
        logLine("store: values of " + keys + " do not decode, and copying the save aside to " +
                describe(target) + " failed (" + sqlite3_errstr(rc) + ")");
    }
    undecodable.clear();  // once: the copy keeps what the file held
}

bool Store::Impl::moveAside() {
    const auto target = asideName(".corrupt-");
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) {
        logLine("store: cannot move " + describe(path) + " aside: " + ec.message());
        return false;
    }
    for (const char* side : {"-wal", "-shm"}) {
        auto from = path;
        from += side;
        auto to = target;
        to += side;
        std::error_code sideEc;
        if (std::filesystem::exists(from, sideEc)) std::filesystem::rename(from, to, sideEc);
        if (sideEc) {
            // A stale log beside a fresh file would be replayed into it: remove it instead.
            std::filesystem::remove(from, sideEc);
        }
    }
    logLine("store: moved the unreadable save aside to " + describe(target));
    return true;
}

bool Store::Impl::enoughRoom(int minBytes) const {
    struct statvfs fs {};
    if (minBytes <= 0 || statvfs(path.parent_path().c_str(), &fs) != 0) return true;
    auto freeBytes = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
    if (freeBytes >= static_cast<unsigned long long>(minBytes)) return true;
    logLine("store: only " + std::to_string(freeBytes) + " bytes free, " +
            std::to_string(minBytes) + " asked; not saved");
    return false;
}

std::optional<DbError> Store::Impl::writeChanges() {
    // Encode first: nothing touches the file unless every value encodes.
    std::map<std::string, Bytes, std::less<>> next;
    for (const auto& [key, value] : values) next.emplace(key, amf3::encode(value));

    std::vector<const std::string*> gone;
    std::vector<const std::string*> changed;
    if (synced) {
        for (const auto& [key, bytes] : written)
            if (!next.contains(key)) gone.push_back(&key);
    }
    for (const auto& [key, bytes] : next) {
        auto it = written.find(key);
        if (!synced || it == written.end() || it->second != bytes) changed.push_back(&key);
    }
    if (synced && gone.empty() && changed.empty()) return std::nullopt;

    sqlite3* d = db.get();
    auto failed = [&](int rc, std::string_view doing) {
        DbError e = dbError(d, rc, doing);
        if (!sqlite3_get_autocommit(d)) sqlite3_exec(d, "ROLLBACK", nullptr, nullptr, nullptr);
        synced = false;
        return e;
    };

    int rc = sqlite3_exec(d, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc, "begin");
    if (!synced) {
        rc = sqlite3_step(eraseAll.get());
        sqlite3_reset(eraseAll.get());
        if (rc != SQLITE_DONE) return failed(rc, "clearing");
    }
    for (const std::string* key : gone) {
        sqlite3_bind_text(erase.get(), 1, key->data(), static_cast<int>(key->size()),
                          SQLITE_STATIC);
        rc = sqlite3_step(erase.get());
        sqlite3_reset(erase.get());
        sqlite3_clear_bindings(erase.get());
        if (rc != SQLITE_DONE) return failed(rc, "deleting \"" + *key + "\"");
    }
    for (const std::string* key : changed) {
        const Bytes& bytes = next.find(*key)->second;
        sqlite3_bind_text(upsert.get(), 1, key->data(), static_cast<int>(key->size()),
                          SQLITE_STATIC);
        // A zero-length blob would bind as NULL; AMF3 never encodes to nothing anyway.
        sqlite3_bind_blob(upsert.get(), 2, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_STATIC);
        rc = sqlite3_step(upsert.get());
        sqlite3_reset(upsert.get());
        sqlite3_clear_bindings(upsert.get());
        if (rc != SQLITE_DONE) return failed(rc, "writing \"" + *key + "\"");
    }
    rc = sqlite3_exec(d, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc, "commit");

    written = std::move(next);
    synced = true;
    return std::nullopt;
}

Store::Store() : m_impl(std::make_unique<Impl>()) {}
Store::~Store() = default;

std::unique_ptr<Store> Store::open(std::string_view name, const std::filesystem::path& folder) {
    std::unique_ptr<Store> store(new Store());
    Impl& s = *store->m_impl;
    s.path = folder / (std::string(name) + ".sqlite");
    try {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) logLine("store: cannot create " + describe(folder) + ": " + ec.message());

        auto result = s.openFile(true);
        if (result == Impl::OpenResult::BadFile) {
            s.values.clear();
            s.written.clear();
            result = s.moveAside() ? s.openFile(true) : Impl::OpenResult::Unusable;
        }
        if (result != Impl::OpenResult::Ok) {
            s.close();
            s.values.clear();
            s.written.clear();
            logLine("store: " + describe(s.path) + " unavailable; this session is not saved");
        }
    } catch (const std::exception& e) {
        s.close();
        s.values.clear();
        s.written.clear();
        logLine(std::string("store: opening failed (") + e.what() + "); working in memory");
    }
    return store;
}

void Store::set(std::string_view key, Value v) {
    if (!v.present()) {
        remove(key);
        return;
    }
    auto it = m_impl->values.find(key);
    if (it != m_impl->values.end()) {
        it->second = std::move(v);
    } else {
        m_impl->values.emplace(std::string(key), std::move(v));
    }
}

void Store::remove(std::string_view key) {
    auto it = m_impl->values.find(key);
    if (it != m_impl->values.end()) m_impl->values.erase(it);
}

bool Store::has(std::string_view key) const {
    return m_impl->values.contains(key);
}

Value Store::get(std::string_view key) const {
    auto it = m_impl->values.find(key);
    return it == m_impl->values.end() ? Value() : it->second;
}

std::vector<std::string> Store::keys() const {
    std::vector<std::string> out;
    out.reserve(m_impl->values.size());
    for (const auto& [key, value] : m_impl->values) out.push_back(key);
    return out;
}

bool Store::flush(int minBytes) {
    Impl& s = *m_impl;
    if (!s.db) {
        if (!s.memoryNoticeLogged) logLine("store: working in memory; flush not saved");
        s.memoryNoticeLogged = true;
        return false;
    }
    try {
        if (!s.enoughRoom(minBytes)) return false;
        if (!s.undecodable.empty()) s.copyDamagedAside();
        auto error = s.writeChanges();
        if (!error) {
            s.committed();
            return true;
        }
        logLine("store: flush of " + describe(s.path) + " failed (" + error->what + ")");
        if (!error->badFile()) return false;
        // The file went bad under us; what is in memory is the career, so save it afresh.
        s.closeAsFound();
        if (s.moveAside() && s.openFile(false) == Impl::OpenResult::Ok) {
            error = s.writeChanges();
            if (!error) {
                s.committed();
                logLine("store: saved afresh to " + describe(s.path));
                return true;
            }
            logLine("store: flush of the fresh " + describe(s.path) + " failed (" + error->what +
                    ")");
        } else {
            s.close();
            logLine("store: " + describe(s.path) + " unavailable; working in memory");
        }
    } catch (const std::exception& e) {
        logLine(std::string("store: flush failed (") + e.what() + ")");
        if (s.db && !sqlite3_get_autocommit(s.db.get()))
            sqlite3_exec(s.db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        s.synced = false;
    }
    return false;
}

std::uint64_t Store::commits() const {
    return m_impl->commits;
}

void Store::setCommitObserver(std::function<void()> observer) {
    m_impl->commitObserver = std::move(observer);
}

const std::filesystem::path& Store::path() const {
    return m_impl->path;
}

}  // namespace wexo
