// A damaged save keeps all it can: a file that fails its check is set aside whole and every
// row that still reads goes on in a new file; a value of the wrong kind is logged and the file
// copied aside once before anything writes over it. The career goes on when what it needs is
// there, and the title behaves as for any career without five players when it is not.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "career/index.h"
#include "hub/hub.h"
#include "platform/log.h"
#include "support/fixtures.h"
#include "support/game_driver.h"

namespace wexo {
namespace {

namespace fs = std::filesystem;
using testing::GameDriver;

constexpr std::size_t kPage = 4096;

using testing::readAll;
using testing::writeAll;

// The pages SQLite's page statistics list for the table, of one kind ("overflow", "leaf").
std::vector<std::size_t> pagesOfKind(const fs::path& file, const char* kind) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name = 'entries' AND pagetype = ?1", -1,
                       &st, nullptr);
    sqlite3_bind_text(st, 1, kind, -1, SQLITE_STATIC);
    std::vector<std::size_t> pages;
    while (sqlite3_step(st) == SQLITE_ROW)
        pages.push_back(static_cast<std::size_t>(sqlite3_column_int(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return pages;
}

class DamagedSave : public ::testing::Test {
  protected:
    GameDriver d;
    std::vector<std::string> logs;
    std::function<void(std::string_view)> previousSink;

    void SetUp() override {
        previousSink = setLogSink([this](std::string_view line) { logs.emplace_back(line); });
        d.launch();
        // A career in its seventh week.
        testing::saveKeys({{"heroarr", testing::fiveRecords()},
                           {"gamedyc", 1},
                           {"zdmc", "闪电战队"},
                           {"zrArr", Value::list({"a"})},
                           {"dqz", 7},
                           {"zhiji", 12.5},
                           {"zdjf10", 2}});
    }
    void TearDown() override { setLogSink(std::move(previousSink)); }

    fs::path file() const { return d.storeFolder() / "wexo30.sqlite"; }
    // The save as a closed file, so its bytes can be changed as a crash or a disk would.
    std::string closedSave() {
        index::kksa.reset();
        return readAll(file());
    }
    std::vector<fs::path> filesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(d.storeFolder()))
            if (entry.path().filename().string().starts_with(prefix)) out.push_back(entry.path());
        std::sort(out.begin(), out.end());
        return out;
    }
    bool logged(std::string_view part) const {
        return std::any_of(logs.begin(), logs.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        });
    }
    void startAndContinue() {
        d.restart();
        d.frames(1);
        d.tap("dq");
        d.advance(0.25);
    }
    bool hubShown() const {
        auto* hub = dynamic_cast<GAME*>(d.find("GAME"));
        return hub && hub->shownOnStage();
    }
    // What a copy aside holds under `key`, read as the game would read it.
    static Value heldIn(const fs::path& copy, const char* key) {
        auto folder = copy.parent_path() / "look";
        fs::create_directories(folder);
        fs::copy_file(copy, folder / "wexo30.sqlite", fs::copy_options::overwrite_existing);
        Value v = Store::open("wexo30", folder)->get(key).deepCopy();
        fs::remove_all(folder);
        return v;
    }
};

TEST_F(DamagedSave, APageOverwrittenLosesOnlyTheRowsOnIt) {
    const std::string good = closedSave();
    const auto overflow = pagesOfKind(file(), "overflow");
    ASSERT_EQ(overflow.size(), 1u) << "the squad is the one value long enough to run on";
    struct Case {
        const char* label;
        std::string bytes;
        bool squadKept;
    };
    std::string squadsEnd = good;
    std::fill_n(squadsEnd.begin() + static_cast<std::ptrdiff_t>((overflow[0] - 1) * kPage), kPage,
                '\xab');
    // A page more than the table uses: the check fails though nothing is lost.
    std::string unused = good + std::string(kPage, '\0');
    const auto count = static_cast<std::uint32_t>(good.size() / kPage + 1);
    for (int i = 0; i < 4; ++i) unused[28 + i] = static_cast<char>(count >> (24 - 8 * i));
    const Case cases[] = {
        {"the squad's last page", squadsEnd, false},
        {"a page the table does not use", unused, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (const auto& old : filesStartingWith("wexo30.sqlite")) fs::remove(old);
        logs.clear();
        writeAll(file(), c.bytes);
        startAndContinue();

        auto aside = filesStartingWith("wexo30.sqlite.corrupt-");
        ASSERT_FALSE(aside.empty());
        EXPECT_TRUE(readAll(aside[0]) == c.bytes) << "set aside whole";
        // Every other row goes on.
        EXPECT_EQ(index::dqz, 7);
        EXPECT_EQ(index::zhiji, 12.5);
        EXPECT_EQ(index::ZDMC, "闪电战队");
        EXPECT_EQ(index::zdjf[10], 2);
        EXPECT_EQ(index::kksa->has("heroarr"), c.squadKept);
        EXPECT_EQ(logged("lost: \"heroarr\""), !c.squadKept);
        if (c.squadKept) {
            EXPECT_EQ(index::heroArr, testing::fiveRecords());
            EXPECT_TRUE(hubShown()) << "the career goes on";
        } else {
            EXPECT_EQ(index::heroArr.size(), 0u);
            EXPECT_FALSE(hubShown()) << "no hub for a career without its five players";
            EXPECT_NE(d.find("dq"), nullptr);
        }
        index::kksa.reset();
    }
}

struct WrongKindCase {
    const char* label;
    const char* key;
    Value stored;
    bool gamedyc;
};

void PrintTo(const WrongKindCase& c, std::ostream* os) {
    *os << c.label;
}

class WrongKind : public DamagedSave, public ::testing::WithParamInterface<WrongKindCase> {};

TEST_P(WrongKind, IsLoggedAndTheFileCopiedAsideOnceBeforeItIsWrittenOver) {
    const WrongKindCase& c = GetParam();
    index::kksa->set(c.key, c.stored);
    if (!c.gamedyc) index::kksa->remove("gamedyc");
    index::kksa->flush();
    logs.clear();
    d.restart();
    d.frames(1);
    EXPECT_TRUE(logged(std::string("save: key '") + c.key + "' has the wrong kind"));
    const bool squad = std::string(c.key) == "heroarr";
    // A squad not kept while the welcome was never closed is removed at the load, as a short
    // one is: that write comes after the copy.
    const bool writtenAtLoad = squad && !c.gamedyc;
    EXPECT_EQ(filesStartingWith("wexo30.sqlite.damaged-").size(), writtenAtLoad ? 1u : 0u);
    if (squad) {
        EXPECT_EQ(index::heroArr.size(), 0u);
        d.tap("dq");
        d.advance(0.25);
        EXPECT_FALSE(hubShown()) << "continue does what it does for a career without five";
        // A new career writes over the save.
        d.tap("newa");
        d.advance(0.25);
        EXPECT_NE(d.find("BEGIN"), nullptr);
    } else {
        EXPECT_EQ(index::dqz, 1) << "its start value";
        EXPECT_EQ(index::zhiji, 12.5) << "the other keys load";
        d.tap("dq");
        d.advance(0.25);
        ASSERT_TRUE(hubShown());
        d.advance(3.2);
        ASSERT_TRUE(d.pilot().playWeek());  // a training week writes over the week
    }
    auto copies = filesStartingWith("wexo30.sqlite.damaged-");
    ASSERT_EQ(copies.size(), 1u) << "copied aside once";
    EXPECT_TRUE(logged(std::string("\"") + c.key + "\" (has the wrong kind)"));
    EXPECT_EQ(heldIn(copies[0], c.key), c.stored) << "the copy holds the value as it was";
    EXPECT_EQ(heldIn(copies[0], "zhiji"), Value(12.5));

    index::kksa->flush();
    EXPECT_EQ(filesStartingWith("wexo30.sqlite.damaged-").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Values, WrongKind,
                         ::testing::Values(WrongKindCase{"WeekHoldingAText", "dqz", "三", true},
                                           WrongKindCase{"SquadOfTheWrongKind", "heroarr",
                                                         "五名选手", true},
                                           WrongKindCase{"SquadOfNumbersNeverWelcomed", "heroarr",
                                                         Value::list({1, 2, 3, 4, 5}), false}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace wexo
