// The online lobby against a real wexo2d on a loopback port: registration, the listing by
// wins, the last winner's message with its revenge, and a pick shown from the service's row.
#include <gtest/gtest.h>

#include <map>

#include "lobby_support.h"
#include "screens/online/opponent_panel.h"
#include "screens/online/webdz_fields.h"
#include "support/driver.h"
#include "tests/service/wexo2d_process.h"
#include "ui/sheet.h"

namespace wexo {
namespace {

using namespace testing;

// Each test gets its own service with a new database in a temporary directory, so no team or count
// carries over from one test to the next. The name hides the base fixture's inside this namespace,
// so the TEST_F lines below pick this one.
class ServiceLobby : public testing::ServiceLobby {
  protected:
    // One upload of a win, with the absolute counts the game sends.
    void beat(const std::string& winner, const std::string& loser, int code = 1) {
        // The counts go up before the call, so the upload carries the totals including this win.
        // An ID not seen yet starts at 0, as its newly registered row does.
        const int w = ++wins[winner], l = ++losses[loser];
        ASSERT_TRUE(service
                        ->call("writewin", Value::list({Value(winner), Value(w), Value(loser),
                                                        Value(l), Value(code), Value(winner)}))
                        .result)
            << winner << " beats " << loser;
    }

    std::map<std::string, int> wins, losses;
};

TEST_F(ServiceLobby, AFirstVisitRegistersOnceWithTheSquadsCards) {
    careerInHub("闪电战队");
    openLobby(server);
    // The ID is stored only once the registration has answered, so nothing about it can be checked
    // earlier.
    settle();
    ASSERT_TRUE(index::webname);
    const std::string id = *index::webname;
    EXPECT_EQ(id.substr(0, std::string("闪电战队").size()), "闪电战队");
    // Sizes are in bytes: in UTF-8 the four-character name takes 12 and the six digits 6, so the
    // ID has 18.
    ASSERT_EQ(id.size(), std::string("闪电战队").size() + 6);
    for (char c : id.substr(id.size() - 6)) EXPECT_TRUE(c >= '1' && c <= '9') << id;
    EXPECT_EQ(popupText(), "你的网络ID是：" + id + ",请在列表中选择一个对手进行PK");
    Value row = rowsOf(service->call("read", Value::list({Value(id)}))).at(0);
    // A row is the ID, wins, losses and five cards; the career's line-up is cards 1 to 5.
    EXPECT_EQ(row.toString(), Value::list({Value(id), 0, 0, 1, 2, 3, 4, 5}).toString());

    // The next lobby greets the known ID (a second registration would be refused) and lists it.
    tapPopup("a2");
    d.tap("GAME.WEBGAME.clo");
    ASSERT_EQ(lobby(), nullptr);
    openLobby(server);
    settle();
    EXPECT_EQ(
        popupText().rfind("你的网络ID是：" + id + ",请在列表中选择一个对手进行PK,列表也许", 0), 0u)
        << popupText();
    EXPECT_EQ(listedIds(), (std::vector<std::string>{id}));
    tapPopup("a2");
    tapRow(0);
    settle();
    EXPECT_EQ(WEBDZ::WEBID, id) << "the user's own ID is pickable";
}

TEST_F(ServiceLobby, TheListShowsTheMostWinsFirstAndAPickShowsTheTeamAsTheServiceHoldsIt) {
    registerTeam("甲队111111", {6, 7, 8, 9, 10});
    registerTeam("乙队222222", {11, 12, 13, 14, 15});
    registerTeam("丙队333333", {151, 152, 153, 154, 155});
    registerTeam("闪电战队123456", {1, 2, 3, 4, 5});
    // After these five wins 乙队 stands at 3 wins and 1 loss, 丙队 at 2 and 0, 甲队 at 0 and 4, and the
    // user's team at 0 and 0.
    for (int i = 0; i < 3; ++i) beat("乙队222222", "甲队111111");
    beat("丙队333333", "甲队111111");
    beat("丙队333333", "乙队222222");
    // With an ID already saved the lobby doesn't register, so the list stays at the four teams
    // above.
    careerInHub("闪电战队", "闪电战队123456");
    WEBGAME* l = openLobby(server);
    settle();
    const auto ids = listedIds();
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids[0], "乙队222222");
    EXPECT_EQ(ids[1], "丙队333333");  // the two teams without a win come in either order
    EXPECT_EQ(l->myList->itemAt(0).get("赢场").num(), 3);
    EXPECT_EQ(l->myList->itemAt(1).get("赢场").num(), 2);
    EXPECT_EQ(l->myList->itemAt(2).get("赢场").num(), 0);
    EXPECT_EQ(l->myList->itemAt(3).get("赢场").num(), 0);
    tapPopup("a2");
    tapRow(1);
    settle();
    EXPECT_EQ(d.text("GAME.WEBGAME.dsid"), "对手ID:丙队333333");
    EXPECT_EQ(d.text("GAME.WEBGAME.dsqs"), "此玩家的取胜场次为:2");
    EXPECT_EQ(d.text("GAME.WEBGAME.dssl"), "此玩家的失利场次为:0");
    EXPECT_EQ(WEBDZ::win, 2);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(DSZR::wlds(k).IDa, 150 + k);
    // A second pick replaces the ID and counts but stacks its panel on the first, hence two
    // panels.
    tapRow(0);
    settle();
    EXPECT_EQ(WEBDZ::WEBID, "乙队222222");
    EXPECT_EQ(WEBDZ::loss, 1);
    EXPECT_EQ(l->panels().size(), 2u);
}

TEST_F(ServiceLobby, TheLastWinnersMessageOffersARevengeAgainstHim) {
    registerTeam("闪电战队123456", {1, 2, 3, 4, 5});
    registerTeam("乙队222222", {11, 12, 13, 14, 15});
    // Code 2 selects the message that asks for revenge.
    beat("乙队222222", "闪电战队123456", 2);
    careerInHub("闪电战队", "闪电战队123456");
    WEBGAME* l = openLobby(server);
    settle();
    const std::string greeting = popupText();
    // The message follows the usual greeting, so only the tail of that length is compared.
    EXPECT_EQ(
        greeting.substr(
            greeting.size() -
            std::string("有人打败了你，他的ID是：乙队222222，并且留言说让你找他复仇！").size()),
        "有人打败了你，他的ID是：乙队222222，并且留言说让你找他复仇！");
    EXPECT_EQ(WEBGAME::fcdm, "乙队222222");
    EXPECT_EQ(label(l->ggb->a1()), "复仇");
    // No row is tapped here: the revenge reads the winner's ID kept from the message.
    tapPopup("a1");
    settle();
    EXPECT_EQ(WEBDZ::WEBID, "乙队222222");
    EXPECT_EQ(WEBDZ::win, 1);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(DSZR::wlds(k).IDa, 10 + k);
    // A failed read would have brought the greeting back.
    EXPECT_FALSE(popupShown());
}

}  // namespace
}  // namespace wexo
