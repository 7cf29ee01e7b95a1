// The hero card: the look-up into the class-level entry and the card's three figures.
#include "ui/hero_card.h"

#include <gtest/gtest.h>

#include "data/heroes.h"
#include "support/driver.h"

namespace wexo {
namespace {

// The looked-up entry lives in static fields of HEROSJ that all cards share, while each card has
// its own three texts. Loading the class state anew before and after each test keeps one test's
// last hit out of the next.
class HeroCardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::loadGameArt();
        HEROSJ::classLoad();
    }
    void TearDown() override { HEROSJ::classLoad(); }

    static std::vector<std::string> texts(const HEROSJ& card) {
        return {card.smtext->text, card.gjtext->text, card.xdltext->text};
    }
    // The strings follow the order of texts(): smtext shows sm, gjtext shows sh and xdltext shows
    // xdl.
    static std::vector<std::string> figuresOf(const HeroEntry& e) {
        return {"生命:" + std::to_string(e.sm), "伤害:" + std::to_string(e.sh),
                "点数:" + std::to_string(e.xdl)};
    }
    // The nine entry fields as they stand, with the list handles themselves.
    struct Snapshot {
        int sm, sh, xdl;
        // These are handles to the lists, not copies, which lets expectUnchanged notice a list
        // that was replaced by an equal one.
        std::vector<Value> lists;
    };
    static Snapshot snapshot() {
        return {HEROSJ::sm,
                HEROSJ::sh,
                HEROSJ::xdl,
                {HEROSJ::jnArr, HEROSJ::jnbdArr, HEROSJ::zbArr, HEROSJ::zsArr, HEROSJ::xsArr,
                 HEROSJ::hpArr}};
    }
    static void expectUnchanged(const Snapshot& before) {
        Snapshot now = snapshot();
        EXPECT_EQ(now.sm, before.sm);
        EXPECT_EQ(now.sh, before.sh);
        EXPECT_EQ(now.xdl, before.xdl);
        for (std::size_t i = 0; i < now.lists.size(); ++i)
            EXPECT_TRUE(now.lists[i].same(before.lists[i])) << "list " << i << " replaced";
    }
    static void expectEntry(const HeroEntry& e) {
        EXPECT_EQ(HEROSJ::sm, e.sm);
        EXPECT_EQ(HEROSJ::sh, e.sh);
        EXPECT_EQ(HEROSJ::xdl, e.xdl);
        // Rebuilds the entry's array as a list and compares by content, since the class fields
        // hold lists of their own.
        auto same = [](const Value& list, const auto& want) {
            Value w = Value::list();
            for (const auto& x : want) w.push(x);
            return list == w;
        };
        EXPECT_TRUE(same(HEROSJ::jnArr, e.jnArr));
        EXPECT_TRUE(same(HEROSJ::jnbdArr, e.jnbdArr));
        EXPECT_TRUE(same(HEROSJ::zbArr, e.zbArr));
        // roles() is used in place of zsArr because that array is padded with empty strings, which
        // must not reach the class field.
        EXPECT_TRUE(same(HEROSJ::zsArr, e.roles()));
        EXPECT_TRUE(same(HEROSJ::xsArr, e.xsArr));
        EXPECT_TRUE(same(HEROSJ::hpArr, e.hpArr));
    }
};

TEST_F(HeroCardTest, FirstCardBeforeAnyLookUpShowsZerosAndEmptyLists) {
    HEROSJ card;
    EXPECT_EQ(texts(card), (std::vector<std::string>{"生命:0", "伤害:0", "点数:0"}));
    for (const Value& l : snapshot().lists) EXPECT_EQ(l.size(), 0u);
    EXPECT_FALSE(card.namea->mouseEnabled);
    EXPECT_FALSE(card.smtext->mouseEnabled);
}

TEST_F(HeroCardTest, HitSetsAllNineFieldsWithNewListsForEveryReader) {
    auto names = allHeroNames();
    const HeroEntry& first = *heroEntry(names[0]);
    // Index 104 is the last of the 105 names, so the two look-ups use both ends of the table.
    const HeroEntry& second = *heroEntry(names[104]);
    HEROSJ a;
    HEROSJ b;
    // The look-up takes its key from the static hero, so this has to be set before sel(). Only the
    // card whose sel() runs rewrites its texts; b still shows zeros afterwards.
    HEROSJ::hero = std::string(first.name);
    a.sel();
    expectEntry(first);
    EXPECT_EQ(texts(a), figuresOf(first));
    EXPECT_EQ(texts(b), (std::vector<std::string>{"生命:0", "伤害:0", "点数:0"}))
        << "another card keeps the figures of its own last look-up";
    // These handles are taken before the second hit. If sel() refilled the existing lists instead
    // of making new ones, their content would turn into the second hero's.
    Value oldSkills = HEROSJ::jnArr;
    Value oldCounters = HEROSJ::hpArr;

    HEROSJ::hero = std::string(second.name);
    b.sel();
    expectEntry(second);
    EXPECT_EQ(texts(b), figuresOf(second));
    EXPECT_EQ(texts(a), figuresOf(first));
    EXPECT_EQ(oldSkills.at(0).str(), first.jnArr[0]) << "a list taken before keeps its content";
    EXPECT_EQ(oldCounters.at(3).str(), first.hpArr[3]);
    EXPECT_FALSE(oldSkills.same(HEROSJ::jnArr));

    HEROSJ late;  // a card made after a look-up shows that entry at once
    EXPECT_EQ(texts(late), figuresOf(second));
    EXPECT_TRUE(late.namea->text.empty()) << "the caller writes the name";
}

TEST_F(HeroCardTest, MissChangesNothingAndRewritesTheFigures) {
    std::string name(allHeroNames()[7]);
    HEROSJ card;
    // Before any hit a miss keeps the start values.
    HEROSJ::hero = name + "x";
    card.sel();
    EXPECT_EQ(texts(card), (std::vector<std::string>{"生命:0", "伤害:0", "点数:0"}));

    HEROSJ::hero = name;
    card.sel();
    const HeroEntry& e = *heroEntry(name);
    // The misses are an empty name, an extra letter, a name cut by its last three bytes (one CJK
    // character) and a leading space. None may match, as the look-up takes no near hits.
    for (const std::string& miss :
         {std::string(), name + "x", name.substr(0, name.size() - 3), " " + name}) {
        SCOPED_TRACE(miss);
        Snapshot before = snapshot();
        // The marks prove that sel() writes the texts on a miss too. Without them, figures left
        // over from the earlier hit would pass the check unnoticed.
        card.smtext->text = card.gjtext->text = card.xdltext->text = "?";
        HEROSJ::hero = miss;
        card.sel();
        expectUnchanged(before);
        EXPECT_EQ(texts(card), figuresOf(e));
    }
}

TEST_F(HeroCardTest, LookUpNeverReadsTheCardsName) {
    HEROSJ card;
    // The card shows a valid hero name while the key is empty. A look-up by the shown name would
    // hit and set sm to a value other than 0.
    card.namea->text = std::string(allHeroNames()[2]);
    HEROSJ::hero = "";
    card.sel();
    EXPECT_EQ(HEROSJ::sm, 0);
}

}  // namespace
}  // namespace wexo
