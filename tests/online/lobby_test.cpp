// The online lobby against a scripted service: the opening calls in either order, the
// greetings, picks and revenge, the panels and their sheets, every failure, late answers.
#include <gtest/gtest.h>

#include <cctype>

#include "data/roster.h"
#include "headless/pilot.h"
#include "hub/hub.h"
#include "lobby_support.h"
#include "screens/online/opponent_panel.h"
#include "screens/online/webdz_fields.h"
#include "ui/card.h"
#include "ui/sheet.h"

namespace wexo {
namespace {

using namespace testing;
using namespace std::chrono_literals;

constexpr const char* kNetwork = "网络不通畅，无法进行运行此模式。";
constexpr const char* kKnownTail =
    ",请在列表中选择一个对手进行PK,列表也许会读取很长时间，如果读取失败，请检查你的网络。";
constexpr const char* kMe = "闪电战队123456";

class ScriptedLobby : public LobbyTest {
  protected:
    void SetUp() override {
        LobbyTest::SetUp();
        svc.edit([](auto& t) {
            t.listing = {list({"甲队111111", 3}), list({"乙队222222", 9}), list({kMe, 5})};
            t.teams["甲队111111"] = teamRow("甲队111111", 3, 1, {6, 7, 8, 9, 10});
            t.teams["乙队222222"] = teamRow("乙队222222", 9, 4, {11, 12, 13, 14, 15});
            t.teams[kMe] = teamRow(kMe, 5, 2, {1, 2, 3, 4, 5});
        });
    }
    // A known device, its lobby open and its greeting closed.
    WEBGAME* knownLobby() {
        careerInHub("闪电战队", kMe);
        WEBGAME* l = openLobby(svc.server());
        settle();
        EXPECT_TRUE(popupShown());
        tapPopup("a2");
        return l;
    }
    std::vector<int> sheetCards() {
        std::vector<int> out;
        for (int k = 1; k <= 5; ++k) out.push_back(DSZR::wlds(k).IDa);
        return out;
    }
    ScriptedService svc;
};

TEST_F(ScriptedLobby, FirstVisitRegistersThenGreetsAndTheIdIsSaved) {
    careerInHub("闪电战队");
    svc.edit([](auto& t) { t.delay["creatphp"] = 300ms; });
    WEBGAME* l = openLobby(svc.server());
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return l->myList->length() == 3; }));
    EXPECT_FALSE(popupShown()) << "the greeting waits for the registration";
    EXPECT_FALSE(index::webname);
    settle();

    auto reg = svc.calls("creatphp");
    ASSERT_EQ(reg.size(), 1u);
    const std::string id = reg[0].args.at(0).str();
    EXPECT_EQ(l->xxs, id);
    ASSERT_EQ(id.size(), std::string("闪电战队").size() + 6);
    for (char c : id.substr(id.size() - 6)) EXPECT_TRUE(c >= '1' && c <= '9') << id;
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(reg[0].args.at(static_cast<std::size_t>(k)).num(), k);
    EXPECT_EQ(index::webname, id);
    EXPECT_EQ(index::kksa->get("webgame").str(), id);
    ASSERT_TRUE(popupShown());
    EXPECT_EQ(popupText(), "你的网络ID是：" + id + ",请在列表中选择一个对手进行PK");
    EXPECT_FALSE(revengeOffered());
    EXPECT_EQ(label(l->ggb->a2()), "确定");
    tapPopup("a2");
    EXPECT_FALSE(popupShown());
    EXPECT_TRUE(svc.calls("readly").empty());

    // Every lobby call goes to the lobby's path, each of the opening two over its own connection.
    for (const auto& r : svc.requests()) EXPECT_EQ(r.path, "//amfphp/gateway.php");
    EXPECT_EQ(l->gateway, "http://" + svc.server() + "//amfphp/gateway.php");
    EXPECT_EQ(svc.calls("getData").at(0).responseUri, "/1");
    EXPECT_EQ(reg[0].responseUri, "/1");
}

// Once the device has an ID it never registers again, whatever the career is called.
TEST_F(ScriptedLobby, AKnownDeviceNeverRegistersAgainAlsoAfterANewCareer) {
    careerInHub("闪电战队");
    openLobby(svc.server());
    settle();
    const std::string id = *index::webname;
    for (const char* team : {"闪电战队", "新的战队"}) {
        careerInHub(team);  // the "webgame" key survives: a new career never clears it
        openLobby(svc.server());
        settle();
        EXPECT_EQ(svc.calls("creatphp").size(), 1u) << team;
        EXPECT_EQ(svc.calls("readly").back().args.at(0).str(), id) << team;
        EXPECT_EQ(popupText(), "你的网络ID是：" + id + kKnownTail) << team;
    }
}

struct GreetingCase {
    const char* name;
    std::optional<Value> row;  // readly's row
    std::string wantTail;      // after the known greeting
    bool revenge;
    std::string wantFcdm;
};
void PrintTo(const GreetingCase& c, std::ostream* os) {
    *os << c.name;
}

class Greetings : public ScriptedLobby, public ::testing::WithParamInterface<GreetingCase> {};

TEST_P(Greetings, TheLastWinnersMessageByItsCode) {
    const auto& c = GetParam();
    svc.edit([&](auto& t) { t.lastWinner = c.row; });
    careerInHub("闪电战队", kMe);
    WEBGAME::fcdm = "";
    WEBGAME* l = openLobby(svc.server());
    settle();
    ASSERT_TRUE(popupShown());
    EXPECT_EQ(popupText(), "你的网络ID是：" + std::string(kMe) + kKnownTail + c.wantTail);
    EXPECT_EQ(revengeOffered(), c.revenge);
    if (c.revenge) {
        EXPECT_EQ(label(l->ggb->a1()), "复仇");
    }
    EXPECT_EQ(label(l->ggb->a2()), "确定");
    EXPECT_EQ(WEBGAME::fcdm, c.wantFcdm) << "the ID is kept whatever the code";
    EXPECT_EQ(svc.calls("readly").at(0).args.at(0).str(), kMe);
    tapPopup("a2");
    EXPECT_FALSE(popupShown());
    EXPECT_TRUE(svc.calls("read").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Greetings,
    ::testing::Values(
        GreetingCase{"code 1", list({"乙队222222", 1}),
                     "有人打败了你，他的ID是：乙队222222，并且留言说你是小菜鸟。", true,
                     "乙队222222"},
        GreetingCase{"code 2", list({"乙队222222", 2}),
                     "有人打败了你，他的ID是：乙队222222，并且留言说让你找他复仇！", true,
                     "乙队222222"},
        GreetingCase{"code 3", list({"乙队222222", 3}),
                     "有人打败了你，他的ID是：乙队222222，并且留言说：你小叔到此一游。", true,
                     "乙队222222"},
        GreetingCase{"code 0", list({"乙队222222", 0}), "", false, "乙队222222"},
        GreetingCase{"code 4", list({"乙队222222", 4}), "", false, "乙队222222"},
        GreetingCase{"code as text", list({"乙队222222", "2"}), "", false, "乙队222222"},
        GreetingCase{"no row", std::nullopt, "", false, ""}),
    [](const ::testing::TestParamInfo<GreetingCase>& i) {
        std::string n = i.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// The two opening calls answer in either order; the list fills once and the greeting follows
// the second call whenever it comes.
TEST_F(ScriptedLobby, OpeningAnswersInEitherOrder) {
    for (const char* slow : {"getData", "readly"}) {
        SCOPED_TRACE(slow);
        svc.edit([&](auto& t) {
            t.delay.clear();
            t.delay[slow] = 300ms;
            t.lastWinner = list({"乙队222222", 2});
        });
        careerInHub("闪电战队", kMe);
        WEBGAME* l = openLobby(svc.server());
        ASSERT_TRUE(pumpUntil([&] { return remoting::callsInFlight() == 1; }));
        EXPECT_EQ(popupShown(), std::string(slow) == "getData");
        EXPECT_EQ(l->myList->length(), std::string(slow) == "getData" ? 0u : 3u);
        settle();
        EXPECT_EQ(listedIds(), (std::vector<std::string>{"乙队222222", kMe, "甲队111111"}));
        EXPECT_TRUE(revengeOffered());
    }
}

TEST_F(ScriptedLobby, APickReadsTheRowOverTheLobbysConnectionAndShowsItsTeam) {
    WEBGAME* l = knownLobby();
    tapRow(2);  // 甲队111111 (3 wins, after 乙队 and the user's own)
    settle();
    auto reads = svc.calls("read");
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].args.at(0).str(), "甲队111111");
    EXPECT_EQ(reads[0].responseUri, "/2") << "the same connection as the message read";
    EXPECT_EQ(d.text("GAME.WEBGAME.dsid"), "对手ID:甲队111111");
    EXPECT_EQ(d.text("GAME.WEBGAME.dsqs"), "此玩家的取胜场次为:3");
    EXPECT_EQ(d.text("GAME.WEBGAME.dssl"), "此玩家的失利场次为:1");
    EXPECT_EQ(WEBDZ::WEBID, "甲队111111");
    EXPECT_EQ(WEBDZ::win, 3);
    EXPECT_EQ(WEBDZ::loss, 1);
    EXPECT_EQ(sheetCards(), (std::vector<int>{6, 7, 8, 9, 10}));
    EXPECT_EQ(DSZR::wlds(3).dh, 8);
    EXPECT_EQ(DSZR::wlds(3).namea, rosterRow(8)->namea) << "filled from the roster table";

    // The panel: five compact cards in a row, each showing its sheet's player by SHUZI.
    ASSERT_EQ(l->panels().size(), 1u);
    DSZR& panel = *l->panels()[0];
    for (int k = 1; k <= 5; ++k) {
        ZHK& card = *panel.A[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(card.currentFrame(), 2);
        EXPECT_EQ(card.x, DSZR::kCardX[static_cast<std::size_t>(k - 1)]);
        EXPECT_EQ(card.xmtext->text, "姓名:   " + DSZR::wlds(k).namea);
        EXPECT_EQ(card.nltext->text, "能力:   " + std::to_string(DSZR::wlds(k).pzz));
    }
    // The third card opens that opponent player's sheet; "关闭" removes it.
    d.tapAt(DSZR::kCardX[2] + 80, DSZR::kCardY + 58);
    ASSERT_TRUE(panel.nxuan->shownOnStage());
    EXPECT_EQ(panel.nxuan->namea, DSZR::wlds(3).namea);
    EXPECT_EQ(label(*panel.anngb), "关闭");
    EXPECT_EQ(l->children().back(), panel.nxuan) << "over the buttons too";
    d.tap("GAME.WEBGAME.XUANS.anngb");
    EXPECT_FALSE(panel.nxuan->shownOnStage());

    // The button opens the online match on top of the lobby, as its child.
    ASSERT_EQ(l->pkButtons().size(), 1u);
    EXPECT_EQ(label(*l->pkButtons()[0]), "开始PK");
    const auto children = l->numChildren();
    d.tapAt(WEBGAME::kPkAt.x + 84, WEBGAME::kPkAt.y + 28);
    EXPECT_EQ(l->numChildren(), children + 1);
    EXPECT_TRUE(d.visible("GAME.WEBGAME.WEBDZ"));
}

TEST_F(ScriptedLobby, OnlyAChangeOfSelectionReads) {
    WEBGAME* l = knownLobby();
    tapRow(0);
    settle();
    tapRow(0);  // already selected
    settle();
    EXPECT_EQ(svc.calls("read").size(), 1u);
    tapRow(1);
    tapRow(0);
    settle();
    EXPECT_EQ(svc.calls("read").size(), 3u);
    EXPECT_EQ(l->panels().size(), 3u) << "the first again reads again and stacks a panel";
}

// Three picks, three panels and buttons, each on top of the last; the sheets and counts are
// those of the last answer, whichever button is pressed.
TEST_F(ScriptedLobby, ThreePicksStackThreePanelsAndTheLastAnswerIsPlayed) {
    WEBGAME* l = knownLobby();
    svc.edit([](auto& t) { t.delay["read"] = 0ms; });
    for (int r : {0, 1, 2}) {
        tapRow(r);
        settle();
    }
    ASSERT_EQ(l->panels().size(), 3u);
    ASSERT_EQ(l->pkButtons().size(), 3u);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_GT(l->childIndex(l->panels()[i].get()), l->childIndex(l->panels()[i - 1].get()));
        EXPECT_EQ(l->pkButtons()[i]->x, l->pkButtons()[0]->x);
        EXPECT_EQ(l->pkButtons()[i]->y, l->pkButtons()[0]->y);
    }
    EXPECT_EQ(WEBDZ::WEBID, "甲队111111");
    EXPECT_EQ(sheetCards(), (std::vector<int>{6, 7, 8, 9, 10}));
    EXPECT_EQ(d.text("GAME.WEBGAME.dsid"), "对手ID:甲队111111");
}

TEST_F(ScriptedLobby, TheUsersOwnIdIsPickableLikeAnyOther) {
    knownLobby();
    ASSERT_EQ(listedIds().at(1), kMe);
    tapRow(1);
    settle();
    EXPECT_EQ(WEBDZ::WEBID, kMe);
    EXPECT_EQ(sheetCards(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(ScriptedLobby, RevengeReadsTheLastWinnerOverANewConnectionOnce) {
    svc.edit([](auto& t) { t.lastWinner = list({"乙队222222", 2}); });
    careerInHub("闪电战队", kMe);
    WEBGAME* l = openLobby(svc.server());
    settle();
    tapPopup("a1");
    EXPECT_FALSE(popupShown()) << "复仇 closes the popup at once";
    settle();
    auto reads = svc.calls("read");
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].args.at(0).str(), "乙队222222");
    EXPECT_EQ(reads[0].responseUri, "/1") << "a new connection";
    EXPECT_EQ(WEBDZ::WEBID, "乙队222222");
    EXPECT_EQ(sheetCards(), (std::vector<int>{11, 12, 13, 14, 15}));
    EXPECT_EQ(l->panels().size(), 1u);
    // A pick afterwards goes over the revenge's connection.
    tapRow(2);
    settle();
    EXPECT_EQ(svc.calls("read").back().responseUri, "/2");
}

TEST_F(ScriptedLobby, NoPickBeforeTheDeviceHasItsId) {
    careerInHub("闪电战队");
    svc.edit([](auto& t) { t.delay["creatphp"] = 400ms; });
    WEBGAME* l = openLobby(svc.server());
    ASSERT_TRUE(pumpUntil([&] { return l->myList->length() == 3; }));
    tapRow(0);
    settle();
    EXPECT_TRUE(svc.calls("read").empty()) << "nothing goes out before the registration";
    EXPECT_EQ(l->myList->selectedIndex(), -1);
    tapPopup("a2");
    tapRow(0);
    settle();
    ASSERT_EQ(svc.calls("read").size(), 1u);
}

// ---------------------------------------------------------------- failures

// The listing or the registration fails: the popup's 确定 closes the whole lobby; a failed
// registration stores no ID, so the next lobby registers anew.
TEST_F(ScriptedLobby, ListingOrRegistrationFailingClosesTheLobby) {
    auto failsAndCloses = [&] {
        settle();
        ASSERT_TRUE(popupShown());
        EXPECT_EQ(popupText(), kNetwork);
        EXPECT_FALSE(revengeOffered());
        EXPECT_EQ(label(lobby()->ggb->a2()), "确定");
        tapPopup("a2");
        EXPECT_EQ(lobby(), nullptr);
        EXPECT_EQ(d.find("GAME.GGB"), nullptr) << "the hub shows nothing of it";
    };
    careerInHub("闪电战队");
    svc.edit([](auto& t) { t.faults = {"creatphp"}; });
    openLobby(svc.server());
    failsAndCloses();
    EXPECT_FALSE(index::webname) << "no ID after the failed registration";
    EXPECT_FALSE(index::kksa->has("webgame"));
    svc.edit([](auto& t) { t.faults.clear(); });
    openLobby(svc.server());
    settle();
    EXPECT_EQ(svc.calls("creatphp").size(), 2u) << "the next lobby registers anew";
    EXPECT_TRUE(index::webname);

    // The listing failing for a known device: its greeting never replaces the failure.
    careerInHub("闪电战队", kMe);
    svc.edit([](auto& t) { t.faults = {"getData"}; });
    openLobby(svc.server());
    failsAndCloses();
}

// The registration answering after the listing failed still counts, but the failure's popup
// stays up: nothing replaces it.
TEST_F(ScriptedLobby, AGreetingNeverReplacesTheFailurePopup) {
    careerInHub("闪电战队");
    svc.edit([](auto& t) {
        t.faults = {"getData"};
        t.delay["creatphp"] = 300ms;
    });
    openLobby(svc.server());
    settle();
    EXPECT_EQ(popupText(), kNetwork);
    EXPECT_TRUE(index::webname) << "the service holds the ID: the device keeps it";
    tapPopup("a2");
    EXPECT_EQ(lobby(), nullptr);
}

TEST_F(ScriptedLobby, MessageReadFailingGreetsWithoutMessage) {
    svc.edit([](auto& t) { t.faults = {"readly"}; });
    careerInHub("闪电战队", kMe);
    openLobby(svc.server());
    settle();
    EXPECT_EQ(popupText(), "你的网络ID是：" + std::string(kMe) + kKnownTail);
    EXPECT_FALSE(revengeOffered());
    tapPopup("a2");
    EXPECT_FALSE(popupShown());
    EXPECT_NE(lobby(), nullptr);
}

TEST_F(ScriptedLobby, RevengeFailingGreetsAgainWithTheMessageAndNoRevenge) {
    svc.edit([](auto& t) {
        t.lastWinner = list({"乙队222222", 3});
        t.faults = {"read"};
    });
    careerInHub("闪电战队", kMe);
    openLobby(svc.server());
    settle();
    const std::string greeting = popupText();
    tapPopup("a1");
    settle();
    ASSERT_TRUE(popupShown());
    EXPECT_EQ(popupText(), greeting);
    EXPECT_FALSE(revengeOffered());
    tapPopup("a2");
    EXPECT_FALSE(popupShown());
    EXPECT_NE(lobby(), nullptr);
    EXPECT_TRUE(lobby()->panels().empty());
}

// A pick whose read fails, or whose reply is bad (a card number the roster lacks, a short row,
// a count that is text): the network message, whose 确定 closes only the popup; no panel, and
// the opponent read before stays whole (texts, ID, counts, sheets), so 开始PK plays the team
// its panel shows.
TEST_F(ScriptedLobby, AFailedPickShowsTheNetworkMessageAndKeepsTheLastOpponent) {
    const std::pair<const char*, std::function<void(ScriptedService::Tables&)>> faults[] = {
        {"fault", [](auto& t) { t.faults = {"read"}; }},
        {"card 999",
         [](auto& t) {
             t.teams["乙队222222"] = teamRow("乙队222222", 9, 4, {11, 12, 999, 14, 15});
         }},
        {"short row",
         [](auto& t) {
             t.teams["乙队222222"] = list({"乙队222222", 9, 4, 11, 12, 13, 14});
         }},
        {"count as text",
         [](auto& t) {
             t.teams["乙队222222"] = list({"乙队222222", "9", 4, 11, 12, 13, 14, 15});
         }},
        {"no record set", [](auto& t) { t.raw["read"] = Value("ok"); }},
    };
    for (const auto& [name, make] : faults) {
        SCOPED_TRACE(name);
        svc.edit([](auto& t) {
            t.faults.clear();
            t.raw.clear();
            t.teams["乙队222222"] = teamRow("乙队222222", 9, 4, {11, 12, 13, 14, 15});
        });
        WEBGAME* l = knownLobby();
        tapRow(2);  // 甲队: a sound answer first
        settle();
        ASSERT_EQ(WEBDZ::WEBID, "甲队111111");
        svc.edit(make);
        tapRow(0);  // 乙队
        settle();
        ASSERT_TRUE(popupShown());
        EXPECT_EQ(popupText(), kNetwork);
        EXPECT_FALSE(revengeOffered());
        EXPECT_EQ(l->panels().size(), 1u);
        EXPECT_EQ(d.text("GAME.WEBGAME.dsid"), "对手ID:甲队111111");
        EXPECT_EQ(d.text("GAME.WEBGAME.dsqs"), "此玩家的取胜场次为:3");
        EXPECT_EQ(d.text("GAME.WEBGAME.dssl"), "此玩家的失利场次为:1");
        EXPECT_EQ(WEBDZ::WEBID, "甲队111111");
        EXPECT_EQ(WEBDZ::win, 3);
        EXPECT_EQ(WEBDZ::loss, 1);
        EXPECT_EQ(sheetCards(), (std::vector<int>{6, 7, 8, 9, 10}));
        EXPECT_EQ(DSZR::wlds(3).namea, rosterRow(8)->namea);
        tapPopup("a2");
        EXPECT_FALSE(popupShown());
        EXPECT_EQ(lobby(), l) << "only the popup closes";

        // The panel's 开始PK plays 甲队's five players.
        Point p = headless::centreOf(*l->pkButtons().back());
        d.tapAt(p.x, p.y);
        auto* match = d.get<WEBDZ>("GAME.WEBGAME.WEBDZ");
        ASSERT_NE(match, nullptr) << "开始PK starts the match";
        std::vector<int> played;
        for (std::size_t i = 0; i < 5; ++i) played.push_back(index::dsArr.at(i).get("IDa").toInt());
        EXPECT_EQ(played, (std::vector<int>{6, 7, 8, 9, 10}));
        match->removeFromParent();
    }
}

// A revenge whose read fails after a pick answered keeps the picked opponent.
TEST_F(ScriptedLobby, AFailedRevengeKeepsTheOpponentPickedMeanwhile) {
    svc.edit([](auto& t) { t.lastWinner = list({"乙队222222", 2}); });
    careerInHub("闪电战队", kMe);
    WEBGAME* l = openLobby(svc.server());
    settle();
    // The revenge's read fails, slowly; a pick made meanwhile answers first.
    svc.edit([](auto& t) {
        t.faults = {"read"};
        t.delay["read"] = 400ms;
    });
    tapPopup("a1");
    ASSERT_TRUE(pumpUntil([&] { return svc.calls("read").size() == 1; }));
    svc.edit([](auto& t) {
        t.faults.clear();
        t.delay.clear();
    });
    tapRow(2);  // 甲队
    ASSERT_TRUE(pumpUntil([&] { return l->panels().size() == 1; }));
    ASSERT_EQ(remoting::callsInFlight(), 1u) << "the revenge is still on the wire";
    settle();
    ASSERT_TRUE(popupShown());
    EXPECT_FALSE(revengeOffered()) << "the greeting again, without its revenge";
    EXPECT_EQ(WEBDZ::WEBID, "甲队111111");
    EXPECT_EQ(WEBDZ::win, 3);
    EXPECT_EQ(WEBDZ::loss, 1);
    EXPECT_EQ(sheetCards(), (std::vector<int>{6, 7, 8, 9, 10}));
    EXPECT_EQ(d.text("GAME.WEBGAME.dsid"), "对手ID:甲队111111");
    EXPECT_EQ(l->panels().size(), 1u);
}

// Answers that come after clo change nothing on screen: no texts, sheets or counts. The
// registration's answer still gives the device its ID, since the service holds the team.
TEST_F(ScriptedLobby, AfterTheLobbyClosedOnlyTheRegistrationsAnswerCounts) {
    careerInHub("闪电战队");
    svc.edit([](auto& t) {
        t.delay["creatphp"] = 300ms;
        t.delay["getData"] = 300ms;
    });
    std::weak_ptr<DisplayObject> gone;
    std::string sent;
    {
        WEBGAME* l = openLobby(svc.server());
        gone = l->weak_from_this();
        sent = l->xxs;
        d.tap("GAME.WEBGAME.clo");
    }
    EXPECT_EQ(lobby(), nullptr);
    EXPECT_TRUE(gone.expired()) << "the lobby and all it holds are gone";
    const auto flushes = index::kksa->commits();
    settle();
    ASSERT_EQ(svc.calls("creatphp").size(), 1u);
    EXPECT_EQ(svc.calls("creatphp")[0].args.at(0).str(), sent);
    EXPECT_EQ(index::webname, sent);
    EXPECT_GT(index::kksa->commits(), flushes) << "flushed";
    EXPECT_EQ(d.find("GAME.GGB"), nullptr);
    // Saved: the next start reads it, and its lobby greets instead of registering again.
    d.restart();
    EXPECT_EQ(index::webname, sent);
    careerInHub("闪电战队");
    openLobby(svc.server());
    settle();
    EXPECT_EQ(svc.calls("creatphp").size(), 1u) << "no second team";
    EXPECT_EQ(svc.calls("readly").back().args.at(0).str(), sent);

    // Closed but kept alive by someone else: the same.
    index::kksa->remove("webgame");
    index::kksa->flush();
    careerInHub("闪电战队");
    auto held = std::static_pointer_cast<WEBGAME>(openLobby(svc.server())->shared_from_this());
    d.tap("GAME.WEBGAME.clo");
    EXPECT_TRUE(held->closed());
    settle();
    EXPECT_EQ(index::webname, held->xxs);
    EXPECT_EQ(index::kksa->get("webgame").str(), held->xxs);
    EXPECT_NE(held->ggb->parent(), held.get()) << "no greeting in a closed lobby";

    // A pick's answer after the close, the lobby kept alive by someone else.
    careerInHub("闪电战队", kMe);
    held = std::static_pointer_cast<WEBGAME>(openLobby(svc.server())->shared_from_this());
    settle();
    tapPopup("a2");
    svc.edit([](auto& t) { t.delay["read"] = 300ms; });
    tapRow(0);
    d.tap("GAME.WEBGAME.clo");
    EXPECT_TRUE(held->closed());
    settle();
    EXPECT_EQ(WEBDZ::WEBID, "");
    EXPECT_EQ(sheetCards(), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_TRUE(held->panels().empty());
}

}  // namespace
}  // namespace wexo
