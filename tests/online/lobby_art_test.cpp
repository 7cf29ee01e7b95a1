// The art of the lobby and the opponent panel holds the children their classes bind.
#include <gtest/gtest.h>

#include "platform/art.h"
#include "platform/list_control.h"
#include "screens/online/lobby.h"
#include "screens/online/opponent_panel.h"
#include "support/art_check.h"
#include "support/driver.h"

namespace wexo {
namespace {

using testing::ArtKind;

TEST(LobbyArt, SymbolsHoldTheNamesTheirClassesBind) {
    testing::loadGameArt();
    auto& lib = ArtLibrary::instance();
    auto lobby = std::dynamic_pointer_cast<Clip>(lib.create("WEBGAME"));
    ASSERT_NE(lobby, nullptr);
    testing::expectBinds(*lobby, {{"clo", ArtKind::Clip},
                                  {"dsid", ArtKind::Label},
                                  {"dsqs", ArtKind::Label},
                                  {"dssl", ArtKind::Label},
                                  {"myList", ArtKind::Clip}});
    auto list = lobby->child<ListControl>("myList");
    EXPECT_GT(list->visibleRows(), 6) << "the list control is built from its symbol's box";
    EXPECT_TRUE(lobby->text("dsid").style.ellipsis) << "a long opponent ID is cut";
    // Where the panel's cards and the buttons lie: inside the stage, clear of the list and the
    // banner strip (y 670 on), and the cards clear of one another.
    const Rect listBox{list->x, list->y, list->width(), list->height()};
    for (double x : DSZR::kCardX) {
        EXPECT_LE(x + 160, 1248);
        EXPECT_LE(DSZR::kCardY + 116, 670);
        EXPECT_GE(DSZR::kCardY, listBox.y + listBox.h);
    }
    for (std::size_t i = 1; i < DSZR::kCardX.size(); ++i)
        EXPECT_GE(DSZR::kCardX[i] - DSZR::kCardX[i - 1], 160);
    EXPECT_GE(WEBGAME::kPkAt.x, listBox.x + listBox.w);
    EXPECT_LE(WEBGAME::kPkAt.y + 56, DSZR::kCardY);
    auto panel = std::dynamic_pointer_cast<Clip>(lib.create("DSZR"));
    ASSERT_NE(panel, nullptr);
    testing::expectBinds(*panel, {});
}

}  // namespace
}  // namespace wexo
