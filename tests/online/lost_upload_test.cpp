// A device whose upload was lost keeps its place online: its later results still count.
#include <gtest/gtest.h>

#include "headless/pilot.h"
#include "lobby_support.h"
#include "screens/online/online_match.h"

namespace wexo {
namespace {

using namespace testing;

const std::string kRival = "乙队222222";
constexpr const char* kMatch = "GAME.WEBGAME.WEBDZ";

class LostUpload : public ServiceLobby {
  protected:
    std::string db() const { return (dir.path() / "teams.sqlite").string(); }
    std::string logFile() const { return (dir.path() / "wexo2d.log").string(); }
    std::string in(const std::string& path) { return std::string(kMatch) + "." + path; }
    WEBDZ* match() { return d.get<WEBDZ>(kMatch); }

    Value team(const std::string& id) {
        return rowsOf(service->call("read", Value::list({Value(id)}))).at(0);
    }

    // A career with a line-up of its own five players, in the hub, the lobby open on the
    // rival's panel.
    void rivalInLobby() {
        registerTeam(kRival, {1, 2, 3, 4, 5});
        Value squad = fiveRecords();
        Value lineUp = Value::list();
        for (std::size_t i = 0; i < 5; ++i) lineUp.push(squad.at(i).get("namea"));
        saveKeys({{"heroarr", squad}, {"gamedyc", 1}, {"zdmc", "闪电战队"}, {"zrArr", lineUp}});
        d.restart();
        d.frames(1);
        d.tap("dq");
        d.advance(3.5);
        openLobby(server);
        settle();
        ASSERT_TRUE(index::webname) << "registered";
        tapPopup("a2");
        const auto ids = listedIds();
        const auto at = std::find(ids.begin(), ids.end(), kRival);
        ASSERT_NE(at, ids.end());
        tapRow(static_cast<int>(at - ids.begin()));
        settle();
        ASSERT_EQ(WEBDZ::WEBID, kRival);
    }

    // "开始PK", the picks, the start; the match won at the next tick. `meanwhile` runs while
    // it is on.
    template <class F>
    void win(F meanwhile) {
        auto& buttons = lobby()->pkButtons();
        ASSERT_FALSE(buttons.empty());
        Point p = headless::centreOf(*buttons.back());
        d.tapAt(p.x, p.y);
        WEBDZ* m = match();
        ASSERT_TRUE(m);
        d.tap(in("TDZS.g1"));
        for (int k = 1; k <= 5; ++k) {
            d.tap(in("GRZS.yx1"));
            d.tap(in("GRZS.g1"));
        }
        d.tap(in("ggb.a2"));
        d.tap(in("ksan"));
        meanwhile();
        m->st.Zzdhh = 100;
        m->st.Zjyc = m->st.Zjjc = 5000;
        for (int f = 0; f < 200 && !m->ended(); ++f) d.frames(1);
        ASSERT_TRUE(m->ended());
        settle();
        d.advance(MatchScreen::kResultDelay + 0.05);
        ASSERT_TRUE(d.visible(in("ggb")));
        popups.push_back(m->ggb->wz().text);
        codes.push_back(m->code);
        d.tap(in("ggb.a2"));
        ASSERT_EQ(match(), nullptr);
    }

    std::vector<std::string> popups;
    std::vector<int> codes;
};

TEST_F(LostUpload, TheNextWinsStillCountOnTheService) {
    rivalInLobby();
    const std::string me = *index::webname;
    const int port = service->port();

    // The service goes down during the first match: its upload is lost.
    win([&] { service->stop(); });
    EXPECT_EQ(popups.back(), WEBDZ::kUploadFailed);
    EXPECT_EQ(index::win, 1) << "the device counted it";

    // Back on the same port and database; the lobby still shows the rival as read.
    service =
        std::make_unique<Wexo2d>(db(), logFile(), Wexo2dOptions{.port = port, .appendLog = true});
    ASSERT_EQ(team(me), teamRow(me, 0, 0, {1, 2, 3, 4, 5})) << "the lost win never arrived";

    // Two more wins from the same panel: the device sends 2 and 3 wins, and the rival's
    // losses as 1 both times.
    win([] {});
    win([] {});
    for (std::size_t i = 1; i < popups.size(); ++i)
        EXPECT_NE(popups[i], WEBDZ::kUploadFailed) << "upload " << i + 1 << " went through";
    EXPECT_EQ(index::win, 3);
    EXPECT_EQ(team(me).at(1).toInt(), 2) << "both later wins counted";
    EXPECT_EQ(team(kRival).at(2).toInt(), 2) << "and both losses";
    Value message = rowsOf(service->call("readly", Value::list({Value(kRival)}))).at(0);
    EXPECT_EQ(message.toString(), Value::list({Value(me), Value(codes.back())}).toString())
        << "the winner's message";
}

}  // namespace
}  // namespace wexo
