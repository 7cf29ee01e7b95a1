// The match screen's art: the children the engine binds, and a screen that covers the hub.
#include <gtest/gtest.h>

#include "platform/art.h"
#include "support/art_check.h"
#include "support/driver.h"

namespace wexo {
namespace {

TEST(MatchArt, ScreenHoldsTheReportCountersAndToggleAndCoversTheStage) {
    testing::loadGameArt();
    auto clip = std::dynamic_pointer_cast<Clip>(ArtLibrary::instance().create("BISHAI"));
    ASSERT_NE(clip, nullptr);
    using testing::ArtKind;
    testing::expectBinds(*clip, {{"zanbao", ArtKind::Label},
                                 {"jyc", ArtKind::Label},
                                 {"jjc", ArtKind::Label},
                                 {"wfsq", ArtKind::Label},
                                 {"dfsq", ArtKind::Label},
                                 {"yxsdan", ArtKind::Button},
                                 {"yxsdan.wz", ArtKind::Label}});
    EXPECT_TRUE(clip->hitsOwn(1, 1));
    EXPECT_TRUE(clip->hitsOwn(1279, 719)) << "the hub below takes no touches";
    // The report panel clears the card rows (they end at x 910) and the bottom banner.
    const auto& zanbao = clip->text("zanbao");
    EXPECT_GE(zanbao.x, 910);
    EXPECT_LE(zanbao.x + zanbao.width, 1280);
    EXPECT_GE(zanbao.height, 5 * zanbao.style.size * zanbao.style.lineHeight * 2)
        << "five report lines of two rows each";
    EXPECT_TRUE(zanbao.style.wrap);
}

}  // namespace
}  // namespace wexo
