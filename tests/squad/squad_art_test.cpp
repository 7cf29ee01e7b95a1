// The art of the squad screens: every symbol builds and holds the children its class binds.
#include <gtest/gtest.h>

#include "platform/art.h"
#include "screens/squad/lineup.h"
#include "screens/squad/market.h"
#include "screens/squad/rankup.h"
#include "support/art_check.h"
#include "support/driver.h"
#include "ui/strip.h"

namespace wexo {
namespace {

// Texts of these screens take no touches.
struct Kind {
    static constexpr auto Text = testing::ArtKind::Label;
    static constexpr auto Clip = testing::ArtKind::Clip;
    static constexpr auto Button = testing::ArtKind::Button;
};

// Pairs an art symbol with the children its class looks up by name and the kind each must have. An
// empty list still requires the symbol to build as a Clip.
struct Binding {
    const char* symbol;
    std::vector<testing::Bound> names;
};

// Loads the game's art before each test, since the symbols are created from the library by name
// and no game is launched here.
class SquadArtTest : public ::testing::Test {
  protected:
    void SetUp() override { testing::loadGameArt(); }
};

TEST_F(SquadArtTest, SymbolsHoldTheNamesTheirClassesBind) {
    const Binding bindings[] = {
        {"BZMV", {{"wzkp", Kind::Clip}, {"nan", Kind::Button}, {"nana", Kind::Button}}},
        {"WZKP", {{"wz", Kind::Text}}},
        {"MYZR", {}},
        {"ZHUI",
         {{"clo", Kind::Clip},
          {"zhsx", Kind::Text},
          {"gzsx", Kind::Text},
          {"anna", Kind::Button},
          {"ann", Kind::Button}}},
        {"HEC", {}},
        {"SJJT", {}},
        {"JJJT", {}},
        {"HEC_SJJT", {}},
        {"HEC_JJJT", {}},
        {"fhan", {}},
    };
    for (const Binding& b : bindings) {
        SCOPED_TRACE(b.symbol);
        auto clip = std::dynamic_pointer_cast<Clip>(ArtLibrary::instance().create(b.symbol));
        // The cast gives null when the symbol is missing or is not a Clip; stopping here keeps the
        // next line from dereferencing it.
        ASSERT_NE(clip, nullptr);
        testing::expectBinds(*clip, b.names);
    }
    auto& lib = ArtLibrary::instance();
    // The loop accepts any Clip. These casts also require the library to build the symbol's own
    // class, without which its bound members such as clo and wzkp could not be used.
    EXPECT_NE(std::dynamic_pointer_cast<BZMV>(lib.create("BZMV")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<WZKP>(lib.create("WZKP")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<MYZR>(lib.create("MYZR")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ZHUI>(lib.create("ZHUI")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<HEC>(lib.create("HEC")), nullptr);
    auto market = std::dynamic_pointer_cast<ZHUI>(lib.create("ZHUI"));
    // The table only asks for clo to be a Clip; here it must also be an instance of the fhan
    // symbol that acts as a button.
    EXPECT_EQ(market->clo->symbolName(), "fhan");
    EXPECT_TRUE(market->clo->buttonMode);
    EXPECT_FALSE(market->clo->mouseChildren) << "a touch anywhere on it is the button's";
    EXPECT_EQ(std::dynamic_pointer_cast<BZMV>(lib.create("BZMV"))->wzkp->wz().text, "一\n号\n位")
        << "the label's art holds the first position";
}

TEST_F(SquadArtTest, FullScreensCoverTheStageAndTheStripLeavesTheHubAlone) {
    // The rank-up card is a dialog over the market: it takes every touch while open too.
    for (const char* symbol : {"BZMV", "ZHUI", "HEC"}) {
        SCOPED_TRACE(symbol);
        auto clip = std::dynamic_pointer_cast<Clip>(ArtLibrary::instance().create(symbol));
        // The points lie one pixel inside opposite corners of the 1280 by 720 stage. hitsOwn has
        // to be true at both, or a touch at the edge would reach the screen underneath.
        EXPECT_TRUE(clip->hitsOwn(1, 1));
        EXPECT_TRUE(clip->hitsOwn(1279, 719)) << "the screen below takes no touches";
    }
    // The strip is the opposite case: it lies over the hub, so its own area must not take touches,
    // neither in the open nor on its panel.
    MYZR strip;
    EXPECT_FALSE(strip.hitsOwn(100, 100)) << "the hub's buttons stay usable around the strip";
    EXPECT_FALSE(strip.hitsOwn(30, 430)) << "its panel is only drawn";
}

}  // namespace
}  // namespace wexo
