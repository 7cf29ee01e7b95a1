// The persistent store: values read back after a restart, shared lists, bad files, killed flushes.
#include "platform/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "support/fixtures.h"

namespace wexo {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own and collects log lines, so a test can check the files on
// disk as well as what was reported. The folder is named here but not created: a test that puts
// files there before the first open must call create_directories itself.
class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test name, process id and counter together keep folders apart when test processes
        // run side by side or one process repeats a test.
        static int counter = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("wexo-store-") + info->name() + "-" +
                           std::to_string(getpid()) + "-" + std::to_string(++counter);
        // A slash, which gtest puts in the names of parameterised tests, would split the name into
        // nested folders.
        for (char& c : name)
            if (c == '/') c = '_';
        folder = fs::temp_directory_path() / name;
        fs::remove_all(folder);
        // The sink holds `this`, so TearDown must put the previous one back before the fixture is
        // destroyed. Each line is copied into a string, since the view need not outlive the call.
        previousSink = setLogSink([this](std::string_view line) { logs.emplace_back(line); });
    }
    void TearDown() override {
        setLogSink(std::move(previousSink));
        // The error_code form keeps a failed cleanup from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Two stores opened this way share one file. A test of what was saved has to destroy the first
    // store before it opens the second.
    std::unique_ptr<Store> open() { return Store::open("save", folder); }
    fs::path file() const { return folder / "save.sqlite"; }

    // Files in the folder whose names start with the given prefix.
    std::vector<fs::path> filesStartingWith(const std::string& prefix) const {
        // The order of a directory listing is unspecified, so callers sort before they rely on the
        // first entry. The iterator throws if the folder does not exist.
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with(prefix)) out.push_back(entry.path());
        return out;
    }

    // Matches a part of any line since the last logs.clear(); tests clear the logs between stages
    // so that an older message cannot satisfy a later check.
    bool logged(std::string_view part) const {
        for (const auto& line : logs)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    fs::path folder;
    std::vector<std::string> logs;
    std::function<void(std::string_view)> previousSink;
};

using testing::readAll;
using testing::writeAll;

// Name plus number; GCC 12 at -O3 warns falsely on "literal" + std::string.
std::string numbered(std::string name, long long n) {
    return name.append(std::to_string(n));
}

// Makes 40 fields: 38 numbers, a name and a mixed list. For slot 2, f3 is 203.5; halves are exact
// in binary, so the values can be compared for equality after a reopen.
Value playerRecord(int slot) {
    Value r = Value::record();
    for (int f = 0; f < 38; ++f) r.set(numbered("f", f), slot * 100 + f + 0.5);
    r.set("namea", numbered("选手", slot));
    r.set("scyx", Value::list({"英雄一", "英雄二", 3}));
    return r;
}

// Entries 0..248 hold card numbers, 300 the parking entry, 249..299 stay holes.
Value poolWithHoles() {
    Value pool = Value::list();
    for (int i = 0; i < 249; ++i) pool.push(i + 1);
    pool.setAt(300, 300);
    return pool;
}

TEST_F(StoreTest, EveryKindReadsBackAfterReopen) {
    Value nested = Value::record();
    nested.set("name", "战队");
    Value inner = Value::record();
    inner.set("list", Value::list({1, Value::null(), true, "x"}));
    inner.set("deeper", Value::record());
    nested.set("inner", inner);
    Value squad = Value::list();
    for (int slot = 1; slot <= 5; ++slot) squad.push(playerRecord(slot));

    // The numbers sit at edges: 268435455 is 2^28 - 1 and the next case is 2^28, while -2147483649
    // is one below the 32-bit range. 9007199254740993 is 2^53 + 1, which no double holds; the
    // literal is already 9007199254740992 when the store gets it.
    const std::vector<std::pair<std::string, Value>> cases = {
        {"whole", 25},
        {"negative", -7},
        {"half", 22.5},
        {"tenth", 0.3},
        {"int29max", 268435455},
        {"int29over", 268435456},
        {"belowInt32", -2147483649.0},
        {"large", 9007199254740993.0},
        {"huge", 1e300},
        {"chinese", "状态：一般"},
        {"empty", ""},
        {"null", Value::null()},
        {"true", true},
        {"false", false},
        {"emptyList", Value::list()},
        {"pool", poolWithHoles()},
        {"nested", nested},
        {"squad", squad},
        {"键名", "中文键"},
    };
    {
        // This store ends with its block, so the one opened below has to take its values from the
        // file and not from memory.
        auto store = open();
        for (const auto& [key, value] : cases) store->set(key, value);
        ASSERT_TRUE(store->flush());
    }
    auto store = open();
    std::vector<std::string> expectedKeys;
    for (const auto& [key, value] : cases) {
        expectedKeys.push_back(key);
        EXPECT_TRUE(store->has(key)) << key;
        EXPECT_EQ(store->get(key), value) << key;
    }
    // Strings compare by unsigned bytes, so the Chinese key sorts after all the ASCII ones; keys()
    // must give that same order.
    std::sort(expectedKeys.begin(), expectedKeys.end());
    EXPECT_EQ(store->keys(), expectedKeys);

    Value pool = store->get("pool");
    ASSERT_EQ(pool.size(), 301u);
    EXPECT_EQ(pool.at(248).num(), 249);
    // Holes must come back as undefined and not as null. Reading each one checks this without
    // relying on how Value equality treats holes.
    for (std::size_t i = 249; i < 300; ++i) EXPECT_TRUE(pool.at(i).isUndefined()) << i;
    EXPECT_EQ(pool.at(300).num(), 300);
    EXPECT_EQ(store->get("squad").at(4).keys().size(), 40u);
    EXPECT_TRUE(store->get("absent").isUndefined());
    EXPECT_TRUE(logs.empty());
}

// Lists are shared handles, so a caller can change one without calling set again. The flush has to
// notice such a change by itself, whichever key was set last.
TEST_F(StoreTest, ListChangedInPlaceIsSavedByTheNextFlushOfAnyKey) {
    {
        auto store = open();
        Value news = Value::list({"a", "b"});
        store->set("xxArr", news);
        ASSERT_TRUE(store->flush());
        // Neither change goes through the store: the only set before the next flush is for "dqz".
        // {"a", "b"} must still be saved as {"改", "b", "c"}.
        news.push("c");
        news.setAt(0, "改");
        store->set("dqz", 2);
        ASSERT_TRUE(store->flush());
    }
    {
        // A list taken from the store stays shared with it; a bare flush saves its change.
        auto store = open();
        EXPECT_EQ(store->get("xxArr"), Value::list({"改", "b", "c"}));
        Value news = store->get("xxArr");
        news.shift();
        ASSERT_TRUE(store->flush());
    }
    auto store = open();
    EXPECT_EQ(store->get("xxArr"), Value::list({"b", "c"}));
    EXPECT_EQ(store->get("dqz").num(), 2);
}

TEST_F(StoreTest, RemovedKeyIsAbsentAfterReopen) {
    // Setting a key to undefined must act just like removing it, so both ways go through the same
    // steps.
    const std::vector<std::pair<const char*, void (*)(Store&)>> ways = {
        {"remove", [](Store& s) { s.remove("gone"); }},
        {"set undefined", [](Store& s) { s.set("gone", Value()); }},
    };
    for (const auto& [label, removeIt] : ways) {
        SCOPED_TRACE(label);
        {
            auto store = open();
            store->set("gone", Value::list({1, 2}));
            store->set("kept", "留");
            ASSERT_TRUE(store->flush());
        }
        {
            auto store = open();
            // Proves that the key had reached the file; otherwise its absence at the end would say
            // nothing about the removal.
            ASSERT_TRUE(store->has("gone"));
            removeIt(*store);
            EXPECT_FALSE(store->has("gone"));
            EXPECT_TRUE(store->get("gone").isUndefined());
            ASSERT_TRUE(store->flush());
        }
        auto store = open();
        EXPECT_FALSE(store->has("gone"));
        EXPECT_EQ(store->keys(), std::vector<std::string>{"kept"});
        EXPECT_EQ(store->get("kept").str(), "留");
    }
}

// A save big enough to span many pages, so a cut-off copy loses real data.
std::string realSaveBytes(const fs::path& folder) {
    // The store must be closed before its file is read. SQLite folds a write-ahead log into the
    // main file when the last connection closes, so bytes read earlier could lack rows.
    fs::path scratch = folder / "scratch";
    {
        auto store = Store::open("save", scratch);
        // 40 values of 1500 characters make 60000 bytes, well over the 20000 the test asks for.
        // The letter follows from the number, so k27 holds only 'b' and a reader can rebuild the
        // expected text from the key.
        for (int i = 0; i < 40; ++i)
            store->set(numbered("k", i), std::string(1500, static_cast<char>('a' + i % 26)));
        store->set("pool", poolWithHoles());
        store->flush();
    }
    std::string bytes = readAll(scratch / "save.sqlite");
    fs::remove_all(scratch);
    return bytes;
}

// A well-formed SQLite file without the store's `entries` table: SQLite itself reads it happily,
// so the store has to reject it by its content.
std::string foreignDatabaseBytes(const fs::path& folder) {
    fs::path p = folder / "foreign.sqlite";
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE things(a INTEGER, b TEXT); INSERT INTO things VALUES(1, 'x');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes = readAll(p);
    fs::remove(p);
    return bytes;
}

TEST_F(StoreTest, BadFileAtOpenIsKeptAsideAndTheStoreStartsEmpty) {
    // SQLite does not create folders, and foreignDatabaseBytes opens its file directly in this
    // one.
    fs::create_directories(folder);
    std::string real = realSaveBytes(folder);
    ASSERT_GT(real.size(), 20000u);
    struct Case {
        const char* label;
        std::string bytes;
        bool nothingReads = true;  // else what still reads goes on in the new file
    };
    // Half of a file of 4096-byte pages is a multiple of 2048, so the extra 123 bytes put the cut
    // inside a page. A cut at 2000 falls in the first page, and the sixteen x's replace the
    // signature at the start of a SQLite file while its length stays the same.
    const std::vector<Case> cases = {
        {"garbage", std::string("这不是存档。") + std::string(5000, '\x5a')},
        {"truncated to half", real.substr(0, real.size() / 2 + 123), false},
        {"truncated inside the header page", real.substr(0, 2000)},
        {"header damaged", std::string(16, 'x') + real.substr(16)},
        {"another program's database", foreignDatabaseBytes(folder)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The prefix also matches the log and the files set aside by the case before, which would
        // otherwise be taken for this case's below.
        for (const auto& old : filesStartingWith("save.sqlite")) fs::remove(old);
        logs.clear();
        writeAll(file(), c.bytes);
        // A log that does not belong to the save must travel with it, under the same new name plus
        // "-wal".
        writeAll(fs::path(file()) += "-wal", "stale log");

        std::vector<std::string> recovered;
        {
            auto store = open();
            recovered = store->keys();
            if (c.nothingReads) {
                EXPECT_TRUE(recovered.empty());
            }
            // Whatever came back reads exactly as it was saved.
            for (const auto& key : recovered) {
                if (key == "pool") {
                    EXPECT_EQ(store->get(key), poolWithHoles());
                } else {
                    // The key tells what to expect: "k27" gives 27, and 27 % 26 = 1 gives 'b'.
                    const int i = std::stoi(key.substr(1));
                    // Compared inside EXPECT_TRUE so that a failure does not print 1500 characters
                    // twice.
                    EXPECT_TRUE(store->get(key).str() ==
                                std::string(1500, static_cast<char>('a' + i % 26)))
                        << key;
                }
            }
            // This check can fail with no log line at all, so front() needs the guard. Where a
            // test expects empty logs, the message is built only on failure, when there is a first
            // line.
            EXPECT_TRUE(logged("moved")) << (logs.empty() ? "no log" : logs.front());
            store->set("after", "新");
            EXPECT_TRUE(store->flush());
        }
        // The file and its log, unchanged (and perhaps the shared-memory index).
        auto aside = filesStartingWith("save.sqlite.corrupt-");
        // A name sorts before the longer names that begin with it, so the database comes first,
        // ahead of its "-wal".
        std::sort(aside.begin(), aside.end());
        ASSERT_GE(aside.size(), 2u);
        EXPECT_EQ(readAll(aside[0]), c.bytes);
        EXPECT_EQ(readAll(fs::path(aside[0]) += "-wal"), "stale log");

        // A further open must find exactly what was recovered plus the new key, with nothing lost
        // on the way to the new file.
        auto store = open();
        recovered.push_back("after");
        std::sort(recovered.begin(), recovered.end());
        EXPECT_EQ(store->keys(), recovered);
    }
}

// A save whose every value repeats a mark of its key, so the pages a row lies on can be found
// in the file: the rows "r00".."r29", short ones that fit on a table page and long ones that
// run on over pages of their own.
constexpr int kMarkedRows = 30;

// Row 7 gives "<r07>" and row 12 "<r12>". The two digits and the brackets make all marks five
// characters long, and none can be found inside another.
std::string markOf(int row) {
    return numbered(row < 10 ? "<r0" : "<r", row) + ">";
}

// Every third row, from row 0, is long: 600 marks make 3000 characters. The others take 140 marks
// for 700. Both lengths are multiples of five, so a value ends on a whole mark.
std::string markedValue(int row) {
    std::string v;
    const std::size_t length = row % 3 == 0 ? 3000 : 700;
    while (v.size() < length) v += markOf(row);
    return v;
}

// Cuts the brackets off the mark: "<r07>" becomes "r07".
std::string rowKey(int row) {
    return markOf(row).substr(1, 3);
}

std::string markedSaveBytes(const fs::path& folder) {
    fs::path scratch = folder / "scratch";
    {
        auto store = Store::open("save", scratch);
        for (int row = 0; row < kMarkedRows; ++row) store->set(rowKey(row), markedValue(row));
        store->flush();
    }
    std::string bytes = readAll(scratch / "save.sqlite");
    fs::remove_all(scratch);
    return bytes;
}

// Has to equal the page size of the save file, since all the offsets below are worked out from it.
constexpr std::size_t kPage = 4096;

// The rows whose marks lie on page `page` (numbered from 1); a table page may also keep marks
// of rows that moved on when the table grew.
std::vector<int> rowsOnPage(const std::string& bytes, std::size_t page) {
    // `page` must lie between 1 and the number of pages, as the view is not checked against the
    // end of `bytes`. The view points into `bytes` and copies nothing.
    const std::string_view content(bytes.data() + (page - 1) * kPage, kPage);
    std::vector<int> rows;
    for (int row = 0; row < kMarkedRows; ++row)
        if (content.find(markOf(row)) != std::string_view::npos) rows.push_back(row);
    return rows;
}

TEST_F(StoreTest, DamagedSaveIsSetAsideWholeAndEveryRowThatStillReadsGoesOn) {
    fs::create_directories(folder);
    const std::string good = markedSaveBytes(folder);
    const std::size_t pages = good.size() / kPage;
    ASSERT_GT(pages, 10u);

    // Returns a damaged copy and leaves `good` as it is, so the cases do not add up. Page 3 covers
    // bytes 8192 to 12287.
    auto overwrite = [&](std::size_t page, char with) {
        std::string bad = good;
        std::fill_n(bad.begin() + static_cast<std::ptrdiff_t>((page - 1) * kPage), kPage, with);
        return bad;
    };
    // The last page of a long row: the only page given over to its value's end.
    const int longRow = 12;
    // The last mark of the row lies on the last page of its value. Dividing its offset by the page
    // size counts from 0, hence the 1: offset 50000 is on page 13. The assertion below makes sure
    // that no other row would be hit.
    const std::size_t tail = good.rfind(markOf(longRow)) / kPage + 1;
    ASSERT_EQ(rowsOnPage(good, tail), std::vector<int>{longRow});
    // A page of the table itself (a leaf), in the second half of the file.
    std::size_t table = 0;
    // Starting half way leaves out page 1, which begins with the file header and not with a page
    // type. Asking for two rows makes the damage touch more than one value's page.
    for (std::size_t p = pages / 2; p <= pages && !table; ++p)
        if (good[(p - 1) * kPage] == '\x0a' && rowsOnPage(good, p).size() >= 2) table = p;
    ASSERT_NE(table, 0u);
    // One page more than the tables use: nothing is lost, yet the check fails.
    std::string unused = good + std::string(kPage, '\0');
    // SQLite keeps the size of the database in pages at bytes 28 to 31 of the header, highest byte
    // first; a count of 300 is written as 0, 0, 1, 44. The new count makes the added page part of
    // the database and not just trailing bytes.
    const auto count = static_cast<std::uint32_t>(pages + 1);
    for (int i = 0; i < 4; ++i) unused[28 + i] = static_cast<char>(count >> (24 - 8 * i));

    struct Case {
        const char* label;
        std::string bytes;
        // Rows that are allowed to go, not rows that must: a page can carry old marks of rows that
        // now live elsewhere. `losesSome` then demands at least one real loss, which shows that
        // the damage hit something.
        std::vector<int> mayLose;  // every other row must come back
        bool losesSome;
        const char* logs;  // what the log says of what was lost
    };
    // Without its end, row 12 cannot be read, but its key still can, so the log names it. A ruined
    // table page takes the keys with it, so there the log is only matched on a general phrase.
    const std::vector<Case> cases = {
        {"a long row's last page overwritten",
         overwrite(tail, '\xab'),
         {longRow},
         true,
         "lost: \"r12\""},
        {"a table page overwritten", overwrite(table, '\xab'), rowsOnPage(good, table), true,
         "could not be read"},
        {"a table page zeroed", overwrite(table, '\0'), rowsOnPage(good, table), true,
         "could not be read"},
        {"a page the tables do not use", unused, {}, false, "recovered 30 of 30 rows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (const auto& old : filesStartingWith("save.sqlite")) fs::remove(old);
        logs.clear();
        writeAll(file(), c.bytes);
        std::vector<std::string> kept;
        {
            auto store = open();
            kept = store->keys();
            bool lostSome = false;
            for (int row = 0; row < kMarkedRows; ++row) {
                const bool mayLose =
                    std::find(c.mayLose.begin(), c.mayLose.end(), row) != c.mayLose.end();
                if (store->has(rowKey(row))) {
                    // A row that comes back must be complete; a shortened or mixed value counts as
                    // a failure even for a row that may be lost.
                    EXPECT_TRUE(store->get(rowKey(row)).str() == markedValue(row)) << row;
                } else {
                    EXPECT_TRUE(mayLose) << "row " << row << " lost";
                    lostSome = true;
                }
            }
            EXPECT_EQ(lostSome, c.losesSome);
            EXPECT_TRUE(logged("moved the unreadable save aside"));
            EXPECT_TRUE(logged(c.logs)) << (logs.empty() ? "no log" : logs.back());
            auto aside = filesStartingWith("save.sqlite.corrupt-");
            ASSERT_FALSE(aside.empty());
            std::sort(aside.begin(), aside.end());
            // The file set aside still equals the damaged bytes, so neither the check nor the
            // recovery may write to it.
            EXPECT_TRUE(readAll(aside[0]) == c.bytes) << "set aside whole";
        }
        // Written to the new file at once: a start that never flushes keeps them too.
        logs.clear();
        auto store = open();
        EXPECT_EQ(store->keys(), kept);
        EXPECT_TRUE(logs.empty()) << logs.front();
    }
}

TEST_F(StoreTest, ValueThatDoesNotDecodeIsAbsentAndTheRestLoads) {
    {
        auto store = open();
        store->set("good", "好");
        ASSERT_TRUE(store->flush());
    }
    {
        // The row goes in over a plain connection, past the store's encoder. The database stays
        // sound and just one value is bad, so the file must not be moved aside as corrupt.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        // An array marker that promises more entries than follow.
        EXPECT_EQ(sqlite3_exec(db, "INSERT INTO entries VALUES('bad', x'097f01')", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    {
        auto store = open();
        EXPECT_FALSE(store->has("bad"));
        EXPECT_EQ(store->keys(), std::vector<std::string>{"good"});
        EXPECT_TRUE(logged("\"bad\""));
        EXPECT_TRUE(filesStartingWith("save.sqlite.corrupt-").empty());
        EXPECT_TRUE(filesStartingWith("save.sqlite.damaged-").empty()) << "nothing overwritten yet";
        // The first flush makes the copy; the second is there to show that it does not make
        // another.
        store->set("good", "新");
        EXPECT_TRUE(store->flush());
        EXPECT_TRUE(store->flush());
    }
    // Before the first flush overwrote it, the save was copied aside once, bad value and all.
    auto copies = filesStartingWith("save.sqlite.damaged-");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(logged("kept in"));
    {
        sqlite3* db = nullptr;
        // Read with SQLite itself, since a store would drop the bad value again. hex() answers in
        // capitals, hence "097F01".
        ASSERT_EQ(sqlite3_open(copies[0].c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT hex(value) FROM entries WHERE key = 'bad'", -1,
                                     &st, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "097F01");
        // sqlite3_close refuses to close a connection that still has a statement open, so the
        // statement is finalized first.
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    logs.clear();
    auto store = open();
    // No message this time: the earlier flush also cleared the bad row out of the save, so there
    // is nothing left to report or to copy.
    EXPECT_EQ(store->keys(), std::vector<std::string>{"good"});
    EXPECT_EQ(store->get("good").str(), "新");
    EXPECT_TRUE(logs.empty());
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(filesStartingWith("save.sqlite.damaged-").size(), 1u) << "a sound save is not copied";
}

TEST_F(StoreTest, ValueOfTheWrongKindIsCopiedAsideOnceBeforeItIsWrittenOver) {
    {
        auto store = open();
        store->set("week", "三");  // the game reads a number here
        store->set("good", 1);
        ASSERT_TRUE(store->flush());
    }
    {
        auto store = open();
        EXPECT_EQ(store->get("week").str(), "三") << "the store keeps what it read";
        // The store cannot tell which kind a key should have, so its user reports it. Marking
        // twice must still give one copy, and a key the store does not hold is ignored without a
        // log line.
        store->markWrongKind("week");
        store->markWrongKind("week");
        store->markWrongKind("absent");
        EXPECT_TRUE(filesStartingWith("save.sqlite.damaged-").empty()) << "nothing overwritten yet";
        store->set("week", 1);
        EXPECT_TRUE(store->flush());
        EXPECT_TRUE(store->flush());
    }
    auto copies = filesStartingWith("save.sqlite.damaged-");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(logged("\"week\" (has the wrong kind)"));
    EXPECT_FALSE(logged("absent"));
    // The copy holds the save as it was before the first flush wrote the week over.
    fs::create_directories(folder / "copy");
    // Store::open builds the file name from "save", so the copy gets that name in a folder of its
    // own, where it can be opened beside the real save.
    fs::copy_file(copies[0], folder / "copy" / "save.sqlite");
    EXPECT_EQ(Store::open("save", folder / "copy")->get("week").str(), "三");

    // A value nobody writes over is found again at every start: the copy made once holds it.
    {
        auto store = open();
        store->set("week", "三");
        store->flush();
    }
    // With the old copy gone, start 0 has to make a new one. Starts 1 and 2 meet the same wrong
    // value and must only say where it is kept, although "good" changes each time and the save is
    // no longer identical to the copy.
    fs::remove(copies[0]);
    for (int start = 0; start < 3; ++start) {
        logs.clear();
        auto store = open();
        store->markWrongKind("week");
        store->set("good", start);
        EXPECT_TRUE(store->flush());
        EXPECT_EQ(filesStartingWith("save.sqlite.damaged-").size(), 1u) << "start " << start;
        if (start > 0) {
            EXPECT_TRUE(logged("still kept in"));
        }
    }
}

TEST_F(StoreTest, FileThatGoesBadDuringTheSessionIsReplacedByWhatIsInMemory) {
    auto store = open();
    store->set("a", 1);
    ASSERT_TRUE(store->flush());
    {
        // Point the table at a page that does not exist, and make the store's connection see it.
        sqlite3* db = nullptr;
        // The store stays open while a second connection damages the file. Changing schema_version
        // makes the store's connection read the schema again; with its old schema it would go on
        // using the right page.
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db,
                               "PRAGMA writable_schema=ON;"
                               "UPDATE sqlite_schema SET rootpage=999 WHERE name='entries';"
                               "PRAGMA schema_version=777;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // Only "b" is new, yet "a" must be in the replacement too: the new file is written from all
    // that is in memory, not just from the changes.
    store->set("b", "二");
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(logged("moved"));
    EXPECT_EQ(filesStartingWith("save.sqlite.corrupt-").size(), 3u);  // with its log and index
    // Closed before reopening, because `store = open()` alone would create the new store while the
    // old one still held the file.
    store.reset();

    logs.clear();
    store = open();
    EXPECT_EQ(store->keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(logs.empty());
}

TEST_F(StoreTest, FailedFlushIsCaughtUpByTheNextOne) {
    auto store = open();
    store->set("kept", 1);
    store->set("gone", 2);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(store->commits(), 1u);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    // Takes SQLite's single write lock, so the store's flush cannot write until the ROLLBACK
    // below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // One changed value and one removal: the store must remember both kinds of pending work when
    // the flush fails.
    store->set("kept", 3);
    store->remove("gone");
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(logged("flush"));
    EXPECT_EQ(store->commits(), 1u) << "a failed flush commits nothing";
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Nothing changed since the failed flush; this one must still write what it could not.
    EXPECT_TRUE(store->flush());
    // The count goes 1, 1, 2: it rises with a successful flush and not with an attempt.
    EXPECT_EQ(store->commits(), 2u);
    store.reset();
    store = open();
    EXPECT_EQ(store->keys(), std::vector<std::string>{"kept"});
    EXPECT_EQ(store->get("kept").num(), 3);
}

TEST_F(StoreTest, UnusablePlaceWorksInMemory) {
    fs::create_directories(folder);
    writeAll(folder / "plain-file", "x");
    // A regular file stands where a folder is needed, so the path cannot be created whatever
    // rights the test runs with.
    auto store = Store::open("save", folder / "plain-file" / "sub");
    EXPECT_TRUE(store->keys().empty());
    EXPECT_FALSE(logs.empty());
    Value list = Value::list({1});
    store->set("a", list);
    // Without a file the store still hands back the very list it was given, not a copy, so shared
    // changes go on working.
    EXPECT_TRUE(store->get("a").same(list));
    EXPECT_FALSE(store->flush());
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->commits(), 0u);
    EXPECT_TRUE(store->has("a"));
}

// Runs from 20000 to 114500 and starts over every 64 steps: counter 63 gives 114500, 64 gives
// 20000 again. The parent works out the expected length from the counter it reads back.
std::size_t padSize(double counter) {
    return 20000 + static_cast<std::size_t>(static_cast<long long>(counter) % 64) * 1500;
}

TEST_F(StoreTest, ProcessKilledDuringFlushesLeavesAWholeSave) {
    constexpr int kKeys = 8;
    constexpr int kRounds = 12;
    std::random_device device;
    // Shown with any failure, so that the same series of pauses can be tried again.
    const unsigned seed = device();
    SCOPED_TRACE(numbered("seed ", seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pauseMs(1, 30);

    double lastCounter = 0;
    for (int round = 0; round < kRounds; ++round) {
        // The child sends one byte through this pipe after its first successful flush, so the kill
        // never comes before there is a save to check.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Every flush gives all keys the same counter, with sizes that grow and shrink; the
            // long strings make each commit span hundreds of pages, so kills land inside it.
            close(ready[0]);
            // Ends the child if the parent never kills it. Death by alarm is not SIGKILL, so the
            // status check below would report it.
            alarm(20);
            auto store = Store::open("save", folder);
            // Later rounds go on from the counter the last save held, so a counter that falls back
            // reveals a lost commit.
            double n = store->get("k0").get("n").num();
            bool told = false;
            for (;;) {
                ++n;
                std::size_t size = padSize(n);
                for (int k = 0; k < kKeys; ++k) {
                    Value r = Value::record();
                    r.set("n", n);
                    r.set("pad", std::string(size, static_cast<char>('a' + k)));
                    Value list = Value::list();
                    for (std::size_t i = 0; i < size / 1000; ++i) list.push(n + i);
                    r.set("list", list);
                    store->set(numbered("k", k), r);
                }
                // _exit leaves without running gtest's or the parent's cleanup in the child. The
                // parent sees a normal exit with status 3 instead of a signal and fails.
                if (!store->flush()) _exit(3);
                if (!told && write(ready[1], "x", 1) == 1) told = true;
            }
        }
        // With the parent's write end closed, read returns 0 if the child dies early; otherwise it
        // would wait for ever.
        close(ready[1]);
        char c = 0;
        ASSERT_EQ(read(ready[0], &c, 1), 1) << "the child never flushed";
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting until the child is gone makes sure its file locks are released before the parent
        // opens the save.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        logs.clear();
        auto store = open();
        // A kill in the middle of a flush is no damage: the save must open without a message and
        // without being set aside.
        EXPECT_TRUE(logs.empty()) << logs.front();
        ASSERT_EQ(store->keys().size(), static_cast<std::size_t>(kKeys)) << "round " << round;
        double counter = store->get("k0").get("n").num();
        // The byte came after at least one commit in this round, and that commit must survive. If
        // the last round ended at 7, this one has to show 8 or more.
        EXPECT_GE(counter, lastCounter + 1) << "round " << round;
        for (int k = 0; k < kKeys; ++k) {
            Value r = store->get(numbered("k", k));
            // One flush gives all keys the same counter, so two different counters would mean that
            // a flush was saved in part.
            EXPECT_EQ(r.get("n").num(), counter) << "round " << round << " key " << k;
            std::size_t size = padSize(counter);
            EXPECT_TRUE(r.get("pad").str() == std::string(size, static_cast<char>('a' + k)))
                << "round " << round << " key " << k << " length " << r.get("pad").str().size();
            ASSERT_EQ(r.get("list").size(), size / 1000);
            EXPECT_EQ(r.get("list").at(0).num(), counter);
        }
        lastCounter = counter;
    }
}

}  // namespace
}  // namespace wexo
