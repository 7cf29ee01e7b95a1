// The art of the career screens: every symbol builds, every child the code binds is there with
// its kind, labels take no touches, and the hub leaves the house banner's strip free.
#include <gtest/gtest.h>

#include "hub/hub.h"
#include "platform/art.h"
#include "support/art_check.h"
#include "support/driver.h"
#include "ui/widgets.h"

namespace wexo {
namespace {

using Kind = testing::ArtKind;
using testing::Bound;
using testing::numbered;
using testing::operator+;

// One symbol and the children it must hold. A name may be a dotted path into a nested child, such
// as "riqi.a1". An empty list, as for WHOY, asks only that the symbol can be made.
struct SymbolCase {
    const char* symbol;
    std::vector<Bound> names;
};

std::vector<SymbolCase> careerSymbols() {
    // Three symbols share this layout, and the hub list below repeats it under "riqi", so a child
    // renamed here has to be renamed there too.
    const std::vector<Bound> dayWidget = {
        {"a1", Kind::Label}, {"a2", Kind::Label}, {"xx", Kind::Clip}};
    std::vector<Bound> hub;
    for (const char* b :
         {"xlan", "bzan", "ryan", "zhan", "phb", "xiaoan", "dtms", "DC", "zzdy", "webpk"})
        hub.push_back({b, Kind::Button});
    for (const char* t : {"zdmc", "fstext", "zjz", "gzz", "xldz", "zgls", "zglb", "zsc"})
        hub.push_back({t, Kind::Label});
    // The vector type is spelled out because a bare braced list cannot be an operand of +.
    hub = hub + std::vector<Bound>{{"riqi", Kind::Clip},     {"riqi.a1", Kind::Label},
                                   {"riqi.a2", Kind::Label}, {"riqi.xx", Kind::Clip},
                                   {"zrzhong", Kind::Clip},  {"jfb1", Kind::Clip},
                                   {"jfb2", Kind::Clip}};
    auto boardRows = numbered("a", 1, 8, Kind::Label) + numbered("b", 1, 8, Kind::Label) +
                     numbered("r", 1, 8, Kind::Clip);
    auto cupTable = std::vector<Bound>{{"lsjb", Kind::Label}} +
                    numbered("paim", 1, 10, Kind::Label) + numbered("jifen", 1, 10, Kind::Label) +
                    numbered("zd", 1, 10, Kind::Clip);
    // The six extra rows add paim and jifen labels but no zd clip: 31 + 12 = 43 names, with zd
    // still ending at 10.
    auto groupTable =
        cupTable + numbered("paim", 11, 16, Kind::Label) + numbered("jifen", 11, 16, Kind::Label);
    return {
        {"GAME", hub},
        {"RILI", dayWidget},
        {"RIQI", dayWidget},
        {"RIZHI", dayWidget},
        {"CKSC", {{"gb", Kind::Button}}},
        {"lspm", cupTable},
        {"lspmz", groupTable},
        {"BLDZ", boardRows},
        {"BLDZA", boardRows + std::vector<Bound>{{"fszj", Kind::Label}}},
        {"DUC",
         {{"clo", Kind::Button}, {"fsan", Kind::Clip}, {"lsan", Kind::Clip}, {"scan", Kind::Clip}}},
        {"ANN", {{"wz", Kind::Label}}},
        {"ANNB", {{"wz", Kind::Label}}},
        {"ANNL", {{"wz", Kind::Label}}},
        {"DCAN", {{"wz", Kind::Label}}},
        {"XIAOX", {{"wz", Kind::Label}}},
        {"GGB",
         {{"wz", Kind::Label}, {"a1", Kind::Button}, {"a2", Kind::Button}, {"a1.wz", Kind::Label}}},
        {"WHOY", {}},
        {"ZRZHONG", {}},
    };
}

class CareerArt : public ::testing::Test {
  protected:
    // Runs before each test, since the clips and the library lookups below need the art loaded.
    void SetUp() override { testing::loadGameArt(); }
};

// Walks the library's own list of names, so a new symbol is covered without an edit here. EXPECT
// lets the loop go on after a throw, so one run names each symbol that fails.
TEST_F(CareerArt, EverySymbolOfTheLibraryBuilds) {
    for (const auto& name : ArtLibrary::instance().symbolNames())
        EXPECT_NO_THROW(makeClip(name)) << name;
}

TEST_F(CareerArt, EveryBoundChildIsThereWithItsKind) {
    for (const auto& c : careerSymbols()) {
        // GAME is made through its own class, the rest by symbol name. The std::string matters: ==
        // on two const char* would compare addresses, not text.
        ClipPtr clip =
            std::string(c.symbol) == "GAME" ? std::make_shared<GAME>() : makeClip(c.symbol);
        testing::expectBinds(*clip, c.names);
    }
}

TEST_F(CareerArt, IconsAndBadgesHaveTheirFrames) {
    EXPECT_EQ(makeClip("RLICON")->totalFrames(), 2);
    EXPECT_EQ(makeClip("PMNO")->totalFrames(), 10);
    EXPECT_EQ(makeClip("DUCTAB")->totalFrames(), 3);
}

// Names (handles, team names) shown in a fixed box shrink and then cut to stay in it; entry
// fields show their prompt in the secondary text colour.
TEST_F(CareerArt, NamesInFixedBoxesFitAndPromptsAreSecondary) {
    auto& lib = ArtLibrary::instance();
    // Looks in the symbol's definition, where the style is kept, and gives nullptr for an unknown
    // name. The loop variable must stay a reference, because its address is returned.
    auto childDef = [&](const char* symbol, const std::string& name) -> const ChildDef* {
        for (const auto& c : lib.require(symbol).children)
            if (c.name == name) return &c;
        return nullptr;
    };
    std::vector<std::pair<const char*, std::string>> names = {
        {"ZHK", "xmtext"}, {"HEROSJ", "namea"}, {"GAME", "zdmc"}, {"XUANS", "d1"},
        {"XUANS", "d2"},   {"BEGIN", "zdmc"},   {"ZZDY", "zdmc"}};
    // Adds 8 x 2 x 2 = 32 labels, a1 to b8 on both boards. With the 7 above and the 10 and 16
    // below, 65 are checked.
    for (int i = 1; i <= 8; ++i)
        for (const char* board : {"BLDZ", "BLDZA"})
            for (const char* side : {"a", "b"}) names.push_back({board, side + std::to_string(i)});
    for (int i = 1; i <= 10; ++i) names.push_back({"lspm", "paim" + std::to_string(i)});
    for (int i = 1; i <= 16; ++i) names.push_back({"lspmz", "paim" + std::to_string(i)});
    for (const auto& [symbol, name] : names) {
        const ChildDef* def = childDef(symbol, name);
        // Ends the test at a missing child, before its style is read through a null pointer.
        ASSERT_NE(def, nullptr) << symbol << "." << name;
        EXPECT_TRUE(def->style.fit) << symbol << "." << name;
        EXPECT_GE(def->style.size, kMinFitSize) << symbol << "." << name;
    }
    // The result is used unchecked because both pairs are in the list above, whose loop has
    // already asserted that they exist.
    for (const char* symbol : {"BEGIN", "ZZDY"})
        EXPECT_EQ(childDef(symbol, "zdmc")->style.color, kSecondaryText) << symbol;
}

TEST_F(CareerArt, HubLeavesTheBannerStripFreeAndFitsTheStage) {
    auto hub = std::make_shared<GAME>();
    const Rect stage{0, 0, 1280, 720};
    const Rect banner{480, 670, 320, 50};
    for (const auto& child : hub->children()) {
        auto b = child->localBounds();
        // A child without bounds has no area to compare, so it is passed over.
        if (!b) continue;
        Rect r{child->x + b->x, child->y + b->y, b->w, b->h};
        // The stage starts at 0,0, so its width and height serve as its right and bottom edges. A
        // child that ends exactly at 1280 or 720 still fits.
        EXPECT_TRUE(r.x >= stage.x && r.y >= stage.y && r.x + r.w <= stage.w &&
                    r.y + r.h <= stage.h)
            << child->name;
        // The comparisons are strict, so touching is no overlap: a child from y 620 with height 50
        // ends at 670, where the banner begins, and passes.
        bool overlaps = r.x < banner.x + banner.w && banner.x < r.x + r.w &&
                        r.y < banner.y + banner.h && banner.y < r.y + r.h;
        EXPECT_FALSE(overlaps) << child->name << " lies under the banner";
    }
}

}  // namespace
}  // namespace wexo
