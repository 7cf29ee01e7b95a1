// The art of the betting table and the watched match: the names their classes bind, popups
// that take the touches below, and a bracket that fits the stage without overlaps.
#include <gtest/gtest.h>

#include "platform/art.h"
#include "screens/modes/betting.h"
#include "support/art_check.h"
#include "support/driver.h"

namespace wexo {
namespace {

using testing::ArtKind;

// The cast gives null when the created object is not a Clip, so the loops below assert on the
// result before they use it.
ClipPtr build(const char* symbol) {
    testing::loadGameArt();
    return std::dynamic_pointer_cast<Clip>(ArtLibrary::instance().create(symbol));
}

TEST(ModesArt, SymbolsHoldTheNamesTheirClassesBind) {
    std::vector<testing::Bound> winz = {{"bzgj", ArtKind::Button}, {"bzgj.wz", ArtKind::Label}};
    // Ten team labels come first, then nine later slots: d1 to d4 have two each and d5 has one, so
    // 4 * 2 + 1 = 9.
    for (int a = 1; a <= 10; ++a) winz.push_back({"a" + std::to_string(a) + ".wz", ArtKind::Label});
    for (const char* s : {"d1l1", "d1l2", "d2l1", "d2l2", "d3l1", "d3l2", "d4l1", "d4l2", "d5l1"})
        winz.push_back({std::string(s) + ".wz", ArtKind::Label});
    // The rows copy winz as the array is built, so the list must be complete by this point.
    const std::pair<const char*, std::vector<testing::Bound>> bindings[] = {
        {"DZT", {{"clo", ArtKind::Clip}, {"winz", ArtKind::Clip}}},
        {"DZTWINZ", winz},
        {"DZTGGB", {{"wz", ArtKind::Label}, {"a1.wz", ArtKind::Label}, {"a2.wz", ArtKind::Label}}},
        {"XZJL",
         {{"wz", ArtKind::Label},
          {"a1.wz", ArtKind::Label},
          {"a2.wz", ArtKind::Label},
          {"a3.wz", ArtKind::Label}}},
        {"DCZJ",
         {{"mcA", ArtKind::Label},
          {"mcB", ArtKind::Label},
          {"zanbao", ArtKind::Label},
          {"jyc", ArtKind::Label},
          {"jjc", ArtKind::Label},
          {"wfsq", ArtKind::Label},
          {"dfsq", ArtKind::Label},
          {"yxsdan", ArtKind::Button},
          {"yxsdan.wz", ArtKind::Label}}},
    };
    for (const auto& [symbol, names] : bindings) {
        SCOPED_TRACE(symbol);
        auto clip = build(symbol);
        ASSERT_NE(clip, nullptr);
        testing::expectBinds(*clip, names);
    }
    EXPECT_EQ(build("DZT")->child<Clip>("clo")->symbolName(), "fhan");
}

TEST(ModesArt, ScreensAndPopupsTakeEveryTouchBelowThem) {
    for (const char* symbol : {"DZT", "DCZJ", "DZTGGB", "XZJL", "GGB"}) {
        auto clip = build(symbol);
        ASSERT_NE(clip, nullptr);
        // On the 1280 by 720 stage these are points one unit inside two opposite corners and one
        // low in the middle, where the banner lies.
        for (auto [x, y] : {std::pair{1.0, 1.0}, {1279.0, 719.0}, {640.0, 700.0}})
            EXPECT_TRUE(clip->hitsOwn(x, y)) << symbol << " at " << x << "," << y;
    }
}

TEST(ModesArt, BracketSlotsFitTheStageApartAndClearTheBanner) {
    auto table = build("DZT");
    auto winz = table->child<Clip>("winz");
    std::vector<std::pair<std::string, Rect>> boxes;
    for (const auto& c : winz->children()) {
        auto b = c->localBounds();
        ASSERT_TRUE(b) << c->name;
        // Bounds are in the child's own coordinates. Adding the child's and then winz's position
        // brings every box into the table's coordinates, where they can be compared. Only offsets
        // are added, so a scaled child would need more than this.
        boxes.push_back({c->name, Rect{winz->x + c->x + b->x, winz->y + c->y + b->y, b->w, b->h}});
    }
    ASSERT_EQ(boxes.size(), 20u) << "ten teams, nine later slots and the button";
    // The comparisons are strict, so boxes that merely share an edge count as apart: one ending at
    // x 480 does not overlap one starting there.
    auto overlap = [](const Rect& a, const Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    const Rect banner{480, 670, 320, 50};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const auto& [name, r] = boxes[i];
        EXPECT_GE(r.x, 0) << name;
        EXPECT_GE(r.y, 90) << name << " below the heading";
        EXPECT_LE(r.x + r.w, 1280) << name;
        // A box may end exactly at 670, the line where the banner begins, and the limit holds
        // across the whole width.
        EXPECT_LE(r.y + r.h, 670) << name << " clears the banner";
        EXPECT_FALSE(overlap(r, banner)) << name;
        // Starting at i + 1 compares each pair once and never a box with itself; 20 boxes make 190
        // pairs.
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(overlap(r, boxes[j].second)) << name << " and " << boxes[j].first;
    }
    // The close button sits outside the popups' panel, so it stays in reach above them.
    auto clo = table->child<Clip>("clo");
    // The button is taken as a 56 by 56 square at clo's position, and it has to miss the area from
    // 280 to 1000 across and 160 to 560 down.
    EXPECT_FALSE(overlap(Rect{clo->x, clo->y, 56, 56}, Rect{280, 160, 720, 400}));
}

}  // namespace
}  // namespace wexo
