// The persistent object store: an in-memory map of values, saved to SQLite in one transaction.
#include "platform/store.h"

#include <sqlite3.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <exception>
#include <functional>
#include <optional>
#include <regex>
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

// A blob column's bytes (none for NULL or a zero-length blob).
Bytes columnBytes(sqlite3_stmt* s, int col) {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(s, col));
    return data ? Bytes(data, data + sqlite3_column_bytes(s, col)) : Bytes();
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

// What still reads in a damaged save, row by row: the keys in order from both ends of the
// table (a damaged page stops a scan, so the second one starts behind it), each key's value
// on its own, so one row whose pages are gone costs only that row, and none of the rows whose
// cells the quick check finds damaged.
struct Salvage {
    std::vector<std::pair<std::string, Bytes>> rows;
    std::vector<std::string> unreadable;  // listed, but the value did not read
    // Rows between these two keys (empty: the table's start or end) could not be listed.
    std::optional<std::pair<std::string, std::string>> unlisted;
};

// Collects keys until the scan ends or fails; false when it failed.
bool scanKeys(sqlite3* db, const char* sql, std::vector<std::string>& keys,
              const std::string* stopAtOrBelow = nullptr) {
    Stmt s;
    if (prepare(db, sql, s)) return false;
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        std::string key = columnText(s.get(), 0);
        if (stopAtOrBelow && key <= *stopAtOrBelow) return true;
        keys.push_back(std::move(key));
    }
    return rc == SQLITE_DONE;
}

// The pages of `db` as SQLite reads them, its log applied: backed up into a database in
// memory, whose image SQLite then hands over.
Bytes pageImage(sqlite3* db) {
    std::string pageSize;
    if (pragmaText(db, "PRAGMA page_size", pageSize)) return {};
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(raw);
        return {};
    }
    Db mem(raw);
    // An in-memory copy needs the source's page size before the backup starts.
    sqlite3_deserialize(mem.get(), "main", nullptr, 0, 0,
                        SQLITE_DESERIALIZE_RESIZEABLE | SQLITE_DESERIALIZE_FREEONCLOSE);
    if (exec(mem.get(), ("PRAGMA page_size=" + pageSize).c_str())) return {};
    sqlite3_backup* b = sqlite3_backup_init(mem.get(), "main", db, "main");
    if (!b) return {};
    sqlite3_backup_step(b, -1);
    if (sqlite3_backup_finish(b) != SQLITE_OK) return {};
    sqlite3_int64 size = 0;
    unsigned char* data = sqlite3_serialize(mem.get(), "main", &size, SQLITE_SERIALIZE_NOCOPY);
    return data ? Bytes(data, data + size) : Bytes();
}

// SQLite's variable-length integer at `at`, moving `at` past it; nothing when it runs past
// `end`.
std::optional<std::uint64_t> varint(const Bytes& b, std::size_t& at, std::size_t end) {
    std::uint64_t v = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= end) return std::nullopt;
        const std::uint8_t c = b[at++];
        if (i == 8) return (v << 8) | c;
        v = (v << 7) | (c & 0x7f);
        if (!(c & 0x80)) return v;
    }
    return v;
}

// The key of cell `cell` (from 0) of page `page` (from 1) of our table, read from the page
// image; nothing when the page is no page of a table like ours or the cell does not read.
std::optional<std::string> keyOfCell(const Bytes& image, std::size_t pageSize, std::uint64_t page,
                                     std::uint64_t cell) {
    if (page == 0 || pageSize == 0 || page * pageSize > image.size()) return std::nullopt;
    const std::size_t start = (page - 1) * pageSize, end = start + pageSize;
    const std::size_t header = start + (page == 1 ? 100 : 0);
    auto be16 = [&](std::size_t at) -> std::size_t { return (image[at] << 8) | image[at + 1]; };
    const std::uint8_t type = image[header];
    if (type != 0x02 && type != 0x0a) return std::nullopt;  // index pages: interior, leaf
    const std::size_t pointers = header + (type == 0x02 ? 12 : 8);
    if (cell >= be16(header + 3) || pointers + 2 * cell + 2 > end) return std::nullopt;
    std::size_t at = start + be16(pointers + 2 * cell) + (type == 0x02 ? 4 : 0);
    if (!varint(image, at, end)) return std::nullopt;  // the payload's size
    const std::size_t record = at;
    auto headerSize = varint(image, at, end);
    auto keyType = varint(image, at, end);
    if (!headerSize || !keyType || *headerSize > pageSize || *keyType < 13 || *keyType % 2 == 0 ||
        *keyType > 2 * pageSize + 13)
        return std::nullopt;
    const std::size_t from = record + *headerSize, length = (*keyType - 13) / 2;
    if (from + length > end) return std::nullopt;
    return std::string(image.begin() + static_cast<std::ptrdiff_t>(from),
                       image.begin() + static_cast<std::ptrdiff_t>(from + length));
}

// The keys of the rows whose cells the quick check finds damaged, such as the last page of a
// long value overwritten: their values still read, but not as they were written.
std::vector<std::string> keysOfDamagedCells(sqlite3* db) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> cells;
    Stmt check;
    if (prepare(db, "PRAGMA quick_check(100)", check)) return {};
    static const std::regex kCell("page (\\d+) cell (\\d+)");
    while (sqlite3_step(check.get()) == SQLITE_ROW) {
        const std::string text = columnText(check.get(), 0);
        for (std::sregex_iterator it(text.begin(), text.end(), kCell), last; it != last; ++it)
            cells.emplace_back(std::stoull((*it)[1]), std::stoull((*it)[2]));
    }
    if (cells.empty()) return {};
    std::string pageSize;
    const Bytes image = pageImage(db);
    if (image.empty() || pragmaText(db, "PRAGMA page_size", pageSize)) return {};
    std::vector<std::string> keys;
    for (const auto& [page, cell] : cells)
        if (auto key = keyOfCell(image, std::stoull(pageSize), page, cell)) keys.push_back(*key);
    return keys;
}

// Collects rows until the scan ends or fails.
void scanRows(sqlite3* db, const char* sql, std::map<std::string, Bytes, std::less<>>& rows) {
    Stmt s;
    if (prepare(db, sql, s)) return;
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        Bytes bytes = columnBytes(s.get(), 1);
        const int err = sqlite3_errcode(db) & 0xff;
        if (err != SQLITE_OK && err != SQLITE_ROW) return;
        rows.emplace(columnText(s.get(), 0), std::move(bytes));
    }
}

Salvage salvage(const std::filesystem::path& file) {
    Salvage out;
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(raw);
        return out;
    }
    Db db(raw);
    sqlite3_extended_result_codes(db.get(), 1);
    std::string version;
    if (pragmaText(db.get(), "PRAGMA user_version", version) ||
        version != std::to_string(kFormatVersion))
        return out;

    std::vector<std::string> keys;
    if (!scanKeys(db.get(), "SELECT key FROM entries ORDER BY key", keys)) {
        std::vector<std::string> tail;
        const std::string* last = keys.empty() ? nullptr : &keys.back();
        scanKeys(db.get(), "SELECT key FROM entries ORDER BY key DESC", tail, last);
        out.unlisted.emplace(last ? *last : std::string(),
                             tail.empty() ? std::string() : tail.back());
        keys.insert(keys.end(), tail.rbegin(), tail.rend());
    }
    // Values as both scans meet them (a key that is a divider of the table's pages reads there
    // even when a seek would pass through a damaged page), then by seeking each key that a
    // damaged row cut the scans short of.
    std::map<std::string, Bytes, std::less<>> scanned;
    scanRows(db.get(), "SELECT key, value FROM entries ORDER BY key", scanned);
    scanRows(db.get(), "SELECT key, value FROM entries ORDER BY key DESC", scanned);
    Stmt one;
    const bool canSeek = !prepare(db.get(), "SELECT value FROM entries WHERE key = ?1", one);
    for (auto& key : keys) {
        Bytes bytes;
        if (auto it = scanned.find(key); it != scanned.end()) {
            bytes = std::move(it->second);
        } else if (canSeek) {
            sqlite3_bind_text(one.get(), 1, key.data(), static_cast<int>(key.size()),
                              SQLITE_STATIC);
            if (sqlite3_step(one.get()) == SQLITE_ROW) bytes = columnBytes(one.get(), 0);
            // Checked after the column is read: a broken chain of pages shows there.
            const int err = sqlite3_errcode(db.get()) & 0xff;
            if (err != SQLITE_OK && err != SQLITE_ROW) bytes.clear();
            sqlite3_reset(one.get());
            sqlite3_clear_bindings(one.get());
        }
        if (bytes.empty())
            out.unreadable.push_back(std::move(key));
        else
            out.rows.emplace_back(std::move(key), std::move(bytes));
    }
    for (const auto& key : keysOfDamagedCells(db.get())) {
        auto it = std::find_if(out.rows.begin(), out.rows.end(),
                               [&](const auto& row) { return row.first == key; });
        if (it == out.rows.end()) continue;
        out.rows.erase(it);
        out.unreadable.push_back(key);
    }
    return out;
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
    // Keys whose values could not be used (they did not decode at the load, or the caller
    // found them of the wrong kind), each with why: the file is copied aside once before the
    // next flush overwrites it, so a damaged career can still be looked at or mended.
    std::vector<std::pair<std::string, std::string>> damaged;
    std::optional<std::filesystem::path> damagedCopy;  // made, or at least tried, this session
    std::uint64_t commits = 0;
    std::function<void()> commitObserver;

    // Declared after db so they are finalised before it closes.
    Db db;
    Stmt upsert;
    Stmt erase;
    Stmt eraseAll;

    // BadFile: damaged or not a database; Foreign: a sound database that is not our save.
    enum class OpenResult { Ok, BadFile, Foreign, Unusable };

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
    std::optional<std::filesystem::path> moveAside();
    void recoverFrom(const std::filesystem::path& aside);
    void noteDamaged(std::string_view key, std::string why);
    std::filesystem::path asideName(const char* kind) const;
    void copyDamagedAside();
    std::optional<std::filesystem::path> earlierCopyOfDamage() const;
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
    if (wrongSchema) {
        fail({SQLITE_NOTADB, "not a save of this game"});
        return OpenResult::Foreign;
    }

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
        Bytes bytes = columnBytes(s.get(), 1);
        std::string error;
        auto value = amf3::decode(std::span<const std::uint8_t>(bytes), &error);
        // A value that does not read back counts as absent; it stays in `written`, so the
        // next flush deletes it and the file agrees with what the game sees.
        if (!value) {
            logLine("store: key \"" + key + "\" in " + describe(path) + " does not decode (" +
                    error + "); treated as absent");
            damaged.emplace_back(key, "does not decode");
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

void Store::Impl::noteDamaged(std::string_view key, std::string why) {
    for (const auto& d : damaged)
        if (d.first == key) return;
    if (damagedCopy) {
        // The copy was made before anything overwrote the file, so it holds this value too.
        logLine("store: value of \"" + std::string(key) + "\" " + why +
                "; the save as it was is kept in " + describe(*damagedCopy));
        return;
    }
    damaged.emplace_back(std::string(key), std::move(why));
}

// A copy an earlier session made that still holds what the file holds under every damaged
// key: a value nobody writes over would otherwise be copied aside again at every start.
std::optional<std::filesystem::path> Store::Impl::earlierCopyOfDamage() const {
    std::vector<std::filesystem::path> copies;
    std::error_code ec;
    const std::string prefix = path.filename().string() + ".damaged-";
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && !name.ends_with("-wal") && !name.ends_with("-shm"))
            copies.push_back(entry.path());
    }
    for (const auto& copy : copies) {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
        Db other(raw);
        Stmt one;
        if (rc != SQLITE_OK ||
            prepare(other.get(), "SELECT value FROM entries WHERE key = ?1", one))
            continue;
        bool holdsAll = true;
        for (const auto& [key, why] : damaged) {
            auto mine = written.find(key);
            sqlite3_bind_text(one.get(), 1, key.data(), static_cast<int>(key.size()),
                              SQLITE_STATIC);
            holdsAll = mine != written.end() && sqlite3_step(one.get()) == SQLITE_ROW &&
                       columnBytes(one.get(), 0) == mine->second;
            sqlite3_reset(one.get());
            if (!holdsAll) break;
        }
        if (holdsAll) return copy;
    }
    return std::nullopt;
}

void Store::Impl::copyDamagedAside() {
    std::string keys;
    for (const auto& [key, why] : damaged)
        keys += (keys.empty() ? "\"" : ", \"") + key + "\" (" + why + ")";
    damaged.clear();
    if (auto earlier = earlierCopyOfDamage()) {
        damagedCopy = earlier;
        logLine("store: values " + keys + " cannot be used; the save as it was is still kept in " +
                describe(*earlier));
        return;
    }
    const auto target = asideName(".damaged-");
    damagedCopy = target;  // once: the copy keeps what the file held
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
    // A file of its own, with no log beside it: easy to open by hand, and read again later.
    if (rc == SQLITE_OK) exec(copy.get(), "PRAGMA journal_mode=DELETE");
    if (rc == SQLITE_OK) {
        logLine("store: values " + keys + " cannot be used; the save as it was is kept in " +
                describe(target));
    } else {
        logLine("store: values " + keys + " cannot be used, and copying the save aside to " +
                describe(target) + " failed (" + sqlite3_errstr(rc) + ")");
    }
}

std::optional<std::filesystem::path> Store::Impl::moveAside() {
    const auto target = asideName(".corrupt-");
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) {
        logLine("store: cannot move " + describe(path) + " aside: " + ec.message());
        return std::nullopt;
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
    return target;
}

void Store::Impl::recoverFrom(const std::filesystem::path& aside) {
    Salvage found = salvage(aside);
    std::vector<std::string> lost = std::move(found.unreadable);
    std::size_t kept = 0;
    for (auto& [key, bytes] : found.rows) {
        auto value = amf3::decode(std::span<const std::uint8_t>(bytes));
        if (!value) {
            lost.push_back(key);
            continue;
        }
        ++kept;
        if (value->present()) values[key] = std::move(*value);
    }
    if (kept == 0 && lost.empty()) {
        logLine("store: nothing in " + describe(aside) + " could be read; starting empty");
        return;
    }
    std::string line = "store: recovered " + std::to_string(kept) + " of " +
                       std::to_string(kept + lost.size()) + " rows of " + describe(aside) +
                       " into the new save";
    if (!lost.empty()) {
        line += "; lost:";
        for (const auto& k : lost) line += " \"" + k + "\"";
    }
    if (found.unlisted) {
        const auto& [from, to] = *found.unlisted;
        line += "; the rows " +
                (from.empty() ? std::string("from the start") : "after \"" + from + "\"") +
                (to.empty() ? std::string(" to the end") : " up to \"" + to + "\"") +
                " could not be read";
    }
    logLine(line);
    // Written at once, so the next start finds them even if this session never flushes.
    if (auto e = writeChanges())
        logLine("store: saving what was recovered failed (" + e->what + ")");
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
        if (result == Impl::OpenResult::BadFile || result == Impl::OpenResult::Foreign) {
            const bool ours = result == Impl::OpenResult::BadFile;
            s.values.clear();
            s.written.clear();
            s.damaged.clear();
            auto aside = s.moveAside();
            result = aside ? s.openFile(true) : Impl::OpenResult::Unusable;
            // Set aside whole; then whatever of it still reads goes on in the new file.
            if (result == Impl::OpenResult::Ok && ours) s.recoverFrom(*aside);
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
        if (!s.damaged.empty() && !s.damagedCopy) s.copyDamagedAside();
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

void Store::markWrongKind(std::string_view key) {
    if (m_impl->values.contains(key)) m_impl->noteDamaged(key, "has the wrong kind");
}

const std::filesystem::path& Store::path() const {
    return m_impl->path;
}

}  // namespace wexo
