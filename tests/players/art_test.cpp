// The art of the player screens: every symbol builds and holds the children its class binds.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "platform/art.h"
#include "screens/newcareer/purchase.h"
#include "support/art_check.h"
#include "support/driver.h"
#include "ui/card.h"
#include "ui/hero_card.h"
#include "ui/sheet.h"

namespace wexo {
namespace {

// Texts of these screens take no touches.
struct Kind {
    static constexpr auto Text = testing::ArtKind::Label;
    static constexpr auto Clip = testing::ArtKind::Clip;
};

// What one symbol must offer: the names its class looks up, each with the kind of child expected,
// and its number of frames.
struct Binding {
    const char* symbol;
    std::vector<testing::Bound> names;
    int frames;
};

// 67 names: 30 texts, 30 marks and 7 fixed ones. The numbered names come from XUANS itself, so the
// check follows the class if its naming changes.
std::vector<testing::Bound> sheetNames() {
    std::vector<testing::Bound> out;
    for (int n = 1; n <= 30; ++n) {
        out.push_back({XUANS::attrTextName(n), Kind::Text});
        out.push_back({XUANS::markName(n), Kind::Clip});
    }
    for (const char* t : {"d0", "d1", "d2", "d3", "d4", "d5", "e1"}) out.push_back({t, Kind::Text});
    return out;
}

// Two frames with equal signatures count as the same picture. Only shape type, fill and points go
// in, so a difference in anything else would go unnoticed; -1 stands for a shape without fill.
std::string signature(const FrameDef& f) {
    std::ostringstream out;
    for (const Shape& s : f.shapes) {
        out << static_cast<int>(s.type)
            << (s.fill ? s.fill->r * 65536 + s.fill->g * 256 + s.fill->b : -1);
        for (const Point& p : s.points) out << ',' << p.x << ':' << p.y;
        out << ';';
    }
    return out.str();
}

class PlayerArtTest : public ::testing::Test {
  protected:
    // ArtLibrary is one shared instance, and the symbols have to be loaded before a test can
    // create or look them up.
    void SetUp() override { testing::loadGameArt(); }
};

TEST_F(PlayerArtTest, SymbolsHoldTheNamesTheirClassesBind) {
    const Binding bindings[] = {
        {"XUANS", sheetNames(), 1},
        {"XUANS_mark", {}, 5},
        {"ZHK",
         {{"xmtext", Kind::Text},
          {"zhtext", Kind::Text},
          {"gztext", Kind::Text},
          {"nltext", Kind::Text},
          {"nml", Kind::Clip},
          {"tx", Kind::Clip}},
         2},
        {"ZHK_nml", {}, 5},
        {"ZHK_tx", {}, 13},
        {"GRZST", {{"wz", Kind::Text}}, 1},
        {"HEROSJ",
         {{"namea", Kind::Text},
          {"smtext", Kind::Text},
          {"gjtext", Kind::Text},
          {"xdltext", Kind::Text}},
         1},
    };
    for (const Binding& b : bindings) {
        SCOPED_TRACE(b.symbol);
        // The cast gives null if the symbol is not a Clip, so the assertion has to come before the
        // clip is used.
        auto clip = std::dynamic_pointer_cast<Clip>(ArtLibrary::instance().create(b.symbol));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->totalFrames(), b.frames);
        testing::expectBinds(*clip, b.names);
    }
    // The classes that build them.
    EXPECT_NE(std::dynamic_pointer_cast<XUANS>(ArtLibrary::instance().create("XUANS")), nullptr);
    // Each cast succeeds only if the library builds the symbol with its own class; a plain Clip
    // with the right children would pass the checks above but fail here.
    EXPECT_NE(std::dynamic_pointer_cast<ZHK>(ArtLibrary::instance().create("ZHK")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<GRZST>(ArtLibrary::instance().create("GRZST")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<HEROSJ>(ArtLibrary::instance().create("HEROSJ")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<CRD>(ArtLibrary::instance().create("CRD")), nullptr);
}

TEST_F(PlayerArtTest, MarksAvatarsAndBadgesAreDrawnDistinctly) {
    for (const char* symbol : {"XUANS_mark", "ZHK_tx", "ZHK_nml"}) {
        SCOPED_TRACE(symbol);
        const SymbolDef& def = ArtLibrary::instance().require(symbol);
        // A set keeps equal signatures once, so it ends up smaller than the number of frames as
        // soon as two frames look alike.
        std::set<std::string> seen;
        for (const FrameDef& f : def.frames) {
            EXPECT_FALSE(f.shapes.empty());
            seen.insert(signature(f));
        }
        EXPECT_EQ(seen.size(), def.frames.size()) << "every frame a picture of its own";
    }
    // The badges in the colours of the ranks.
    const char* rankColours[] = {"#B0793D", "#C0C7D0", "#F2C94C", "#7FD1C7", "#6FA8FF"};
    // Colours and frames go by position: the first frame must contain #B0793D and the fifth
    // #6FA8FF. One shape with that fill is enough, whatever else the frame draws.
    const SymbolDef& badge = ArtLibrary::instance().require("ZHK_nml");
    for (std::size_t i = 0; i < 5; ++i) {
        bool found = false;
        for (const Shape& s : badge.frames[i].shapes)
            found = found || (s.fill && *s.fill == Color::parse(rankColours[i]));
        EXPECT_TRUE(found) << "badge frame " << i + 1;
    }
}

TEST_F(PlayerArtTest, SheetFillsTheStageAndTakesTheTouchesBelow) {
    XUANS sheet;
    auto b = sheet.localBounds();
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->w, 1280);
    EXPECT_EQ(b->h, 720);
    // Points one unit inside opposite corners of the 1280 by 720 stage. The sheet must claim both
    // itself, not through a child, so that touches on its empty parts do not reach what lies
    // below.
    EXPECT_TRUE(sheet.hitsOwn(1, 1));
    EXPECT_TRUE(sheet.hitsOwn(1279, 719));
    CRD screen;
    EXPECT_TRUE(screen.hitsOwn(1, 1)) << "the purchase covers the naming screen";
}

}  // namespace
}  // namespace wexo
