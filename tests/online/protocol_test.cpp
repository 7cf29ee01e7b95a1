// The online protocol: IDs, texts, the checks of every answer, and the calls as sent.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "online_test_util.h"
#include "platform/user_settings.h"
#include "screens/online/protocol.h"

namespace wexo {
namespace {

using namespace testing;
using namespace online;

TEST(OnlineId, IsTheTeamNameAndSixDigitsFromOneToNine) {
    Runtime::reset(30);
    // Each expected digit agrees with 1 + floor(9r) for its draw r: 0.0 gives 1, 0.5 gives 5 (4.5
    // rounded down, plus 1) and 0.999 gives 9. Draws below 1 therefore cover 1 to 9 and never
    // yield 0 or 10.
    rng().script({0.0, 0.5, 0.999, 0.2, 0.3, 0.9});
    EXPECT_EQ(makeOnlineId("我的战队"), "我的战队159239");
    rng().seed(7);
    for (int i = 0; i < 300; ++i) {
        const std::string id = makeOnlineId("VG.P");
        // The size is in bytes: four for this ASCII name plus six digits. Being an ASSERT, it also
        // ends the test before substr(4) could be asked to start past the end of a short ID.
        ASSERT_EQ(id.size(), 10u);
        EXPECT_EQ(id.substr(0, 4), "VG.P");
        for (char c : id.substr(4)) EXPECT_TRUE(c >= '1' && c <= '9') << id;
    }
}

// The beaten texts address the loser and carry the winner's ID; the winner texts show the winner
// what was left for the loser. Both are compared whole, so a changed punctuation mark fails too.
TEST(OnlineTexts, ByCodeByteForByte) {
    EXPECT_EQ(beatenText("VG123456", 1),
              "有人打败了你，他的ID是：VG123456，并且留言说你是小菜鸟。");
    EXPECT_EQ(beatenText("VG123456", 2),
              "有人打败了你，他的ID是：VG123456，并且留言说让你找他复仇！");
    EXPECT_EQ(beatenText("VG123456", 3),
              "有人打败了你，他的ID是：VG123456，并且留言说：你小叔到此一游。");
    EXPECT_EQ(winnerText(1, "我队111111"), "你给你的对手留言道：小菜鸟。打败你的是：我队111111");
    EXPECT_EQ(winnerText(2, "我队111111"),
              "你给你的对手留言道：来啊来啊，找我复仇啊！打败你的是：我队111111");
    EXPECT_EQ(winnerText(3, "我队111111"),
              "你给你的对手留言道：你小叔到此一游。打败你的是：我队111111");
    // Codes on both sides of the range 1 to 3 give an empty message, not a default phrase, so an
    // unknown code can never put words in a player's mouth.
    for (int code : {0, 4, -1, 99}) {
        EXPECT_FALSE(isMessageCode(code));
        EXPECT_EQ(beatenMessage(code), "");
        EXPECT_EQ(winnerMessage(code), "");
    }
}

TEST(OnlineAnswers, ListingIsSortedByWinsMostFirst) {
    // The rows arrive in neither ascending nor descending order, so the result proves a sort. The
    // last one has a third column, which the reader tolerates: a listing row needs its ID and
    // count, and more may follow.
    auto rows = readListing(answerRows({list({"a111111", 3}), list({"b111111", 12}),
                                        list({"c111111", 0}), list({"d111111", 7, "extra"})}));
    ASSERT_TRUE(rows);
    std::vector<std::string> ids;
    for (const auto& r : *rows) ids.push_back(r.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"b111111", "d111111", "a111111", "c111111"}));
    EXPECT_EQ(rows->front().wins, 12);
    // No rows is a valid answer. The optional is set and holds an empty vector, which keeps
    // "nobody is registered" apart from a fault.
    auto empty = readListing(answerRows({}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

// Answers every read must refuse, whatever it reads.
TEST(OnlineAnswers, WrongShapesAreFaults) {
    // One value has the right nesting but text where the rows belong; the other has the rows but
    // lacks the outer serverInfo record.
    Value noList = rec({{"serverInfo", rec({{"initialData", "rows"}})}});
    Value noInfo = rec({{"initialData", list({})}});
    for (const Value& bad : {Value(), Value::null(), Value(5), Value("x"), list({}), noList, noInfo,
                             answerRows({Value("row")}), answerRows({Value::null()})}) {
        std::string why;
        EXPECT_FALSE(readListing(bad, &why)) << bad.toString();
        EXPECT_FALSE(why.empty());
        EXPECT_FALSE(readLastWinner(bad)) << bad.toString();
        EXPECT_FALSE(readOpponent(bad)) << bad.toString();
    }
}

TEST(OnlineAnswers, BadListingRowsAreFaults) {
    // The rows below break one rule each: a missing count, then counts that are text, negative,
    // fractional, not a number or too large for an int, then IDs that are a number, empty, null or
    // overlong.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Value& row :
         {list({"a111111"}), list({"a111111", "7"}), list({"a111111", -1}), list({"a111111", 2.5}),
          list({"a111111", nan}), list({"a111111", 1e300}), list({5, 3}), list({"", 3}),
          list({Value::null(), 3}), list({std::string(300, 'x'), 3})}) {
        // A good row goes in front of the bad one, so this also shows that a single bad row
        // refuses the entire listing; it is not skipped to save the rest.
        EXPECT_FALSE(readListing(answerRows({list({"ok111111", 1}), row}))) << row.toString();
    }
    // The recorded listing sends its second count as the text "7".
    auto bytes = readFixture("amf/amf3/rows.amf");
    auto recorded = remoting::decodeReply(bytes, "/1");
    // The reply itself must decode to a value. Only then does the refusal below come from the row
    // check and not from the decoder.
    ASSERT_TRUE(std::holds_alternative<Value>(recorded));
    EXPECT_FALSE(readListing(std::get<Value>(recorded)));
}

TEST(OnlineAnswers, LastWinnerKeepsTheIdWhateverTheCode) {
    struct Case {
        Value code;
        int want;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 0}, {4, 0}, {2.5, 0}, {"2", 0}, {Value::null(), 0}};
    // An unusable code is lowered to 0, meaning no message, while the ID survives. The fraction
    // 2.5 and the text "2" become 0 as well; neither is rounded or converted to 2.
    for (const auto& c : cases) {
        auto w = readLastWinner(answerRows({list({"NV654321", c.code})}));
        // Two optionals are nested: the outer one says the answer was well formed, the inner one
        // that somebody has beaten this team.
        ASSERT_TRUE(w && *w) << c.code.toString();
        EXPECT_EQ((*w)->id, "NV654321");
        EXPECT_EQ((*w)->code, c.want) << c.code.toString();
        EXPECT_EQ((*w)->hasMessage(), c.want != 0);
    }
    auto none = readLastWinner(answerRows({}));
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    // A missing code column is a fault, unlike a code with a bad value, and so is an ID that is a
    // number.
    EXPECT_FALSE(readLastWinner(answerRows({list({"NV654321"})})));
    EXPECT_FALSE(readLastWinner(answerRows({list({7, 2})})));
}

TEST(OnlineAnswers, OpponentRowIsCheckedColumnByColumn) {
    // The columns are ID, wins, losses and five cards. Only the wins, the losses and the third
    // card vary, so each refusal below can be traced to one column.
    auto row = [](Value wins, Value losses, Value card3) {
        return list({"TS123456", wins, losses, 1, 2, card3, 151, 156});
    };
    auto o = readOpponent(answerRows({row(4, 9, 131)}));
    ASSERT_TRUE(o && *o);
    EXPECT_EQ((*o)->id, "TS123456");
    EXPECT_EQ((*o)->wins, 4);
    EXPECT_EQ((*o)->losses, 9);
    EXPECT_EQ((*o)->cards, (std::array<int, 5>{1, 2, 131, 151, 156}));
    auto none = readOpponent(answerRows({}));
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);

    // Card 140 is refused although 131 and 151 are accepted above, so a check against a lowest and
    // highest number would not do. The last row is one card short.
    for (const Value& bad :
         {row(4, 9, 999), row(4, 9, 0), row(4, 9, 140), row(4, 9, "5"), row(4, 9, 5.5),
          row("4", 9, 5), row(4, -1, 5), row(4, Value(), 5), list({"TS123456", 4, 9, 1, 2, 3, 4})})
        EXPECT_FALSE(readOpponent(answerRows({bad}))) << bad.toString();
}

TEST(OnlineAnswers, RegistrationCardsAreTheFirstFiveRecords) {
    // Six records for five places: the sixth, card 3, must be dropped, and the others keep squad
    // order without sorting.
    Value squad = Value::list();
    for (int card : {12, 7, 151, 40, 99, 3}) squad.push(rec({{"IDa", card}}));
    EXPECT_EQ(registrationCards(squad), (std::array<int, 5>{12, 7, 151, 40, 99}));
}

// ---------------------------------------------------------------- the calls as sent

class OnlineCalls : public NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        gw.script([this](const GatewayRequest& r) {
            // The reply goes to the response URI of its own request, which is how an answer finds
            // the call that waits for it.
            return GatewayReply{200, FakeGateway::answer(r.responseUri, answerFor(r.target)), {}};
        });
    }
    Value answerFor(const std::string& target) {
        if (target == "wexo2.getData")
            return answerRows({list({"a111111", 3}), list({"b222222", 8})});
        if (target == "wexo2.readly") return answerRows({list({"NV654321", 2})});
        if (target == "wexo2.read") return answerRows({list({"NV654321", 5, 6, 1, 2, 3, 4, 5})});
        // Registration and the uploads get null, so their done callbacks must fire without any
        // rows to read.
        return Value::null();
    }
    void settle() {
        // A failed ASSERT here leaves only this helper; the calling test carries on with its next
        // statement.
        ASSERT_TRUE(pumpUntil([] { return remoting::callsInFlight() == 0; }));
    }

    FakeGateway gw;
};

TEST_F(OnlineCalls, MethodsArgumentsAndPathsAreTheProtocols) {
    OnlineService svc(gw.server());
    std::vector<ListedTeam> listed;
    std::optional<LastWinner> winner;
    std::optional<Opponent> opponent;
    int done = 0, faulted = 0;
    auto onFault = [&](const Fault&) { ++faulted; };
    auto onDone = [&] { ++done; };

    svc.getData([&](std::vector<ListedTeam> rows) { listed = std::move(rows); }, onFault);
    // Waiting after every call up to the uploads fixes the order of the first five requests, which
    // are later compared by position.
    settle();
    svc.creatphp("我的战队123456", {1, 2, 3, 4, 5}, onDone, onFault);
    settle();
    svc.readly(
        "我的战队123456", [&](std::optional<LastWinner> w) { winner = w; }, onFault);
    settle();
    svc.read(
        "b222222", Via::CurrentConnection, [&](std::optional<Opponent> o) { opponent = o; },
        onFault);
    settle();
    svc.read(
        "NV654321", Via::NewConnection, [&](std::optional<Opponent>) { ++done; }, onFault);
    settle();
    // In all three uploads the winner's ID and wins come first, then the loser's ID and losses.
    // For the loss the rival therefore leads: its wins 5 go out as 6 and my losses 0 as 1.
    svc.writewin({"我的战队123456", 3, "NV654321", 6, 2}, onDone, onFault);
    svc.writewinfc({"我的战队123456", 4, "NV654321", 6, 1}, onDone, onFault);
    svc.writeloss({"NV654321", 5, "我的战队123456", 0}, onDone, onFault);
    settle();

    EXPECT_EQ(faulted, 0);
    // The five are the registration, the read over a new connection and the three uploads.
    EXPECT_EQ(done, 5);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].id, "b222222");
    ASSERT_TRUE(winner);
    EXPECT_EQ(winner->code, 2);
    ASSERT_TRUE(opponent);
    EXPECT_EQ(opponent->losses, 6);

    const std::string me = "我的战队123456";
    struct Want {
        const char* path;
        const char* uri;
        const char* target;
        Value args;
    } want[] = {
        {"//amfphp/gateway.php", "/1", "wexo2.getData", list({})},
        {"//amfphp/gateway.php", "/1", "wexo2.creatphp", list({me, 1, 2, 3, 4, 5})},
        {"//amfphp/gateway.php", "/1", "wexo2.readly", list({me})},
        // A pick reads over the connection of the lobby's last call.
        {"//amfphp/gateway.php", "/2", "wexo2.read", list({"b222222"})},
        {"//amfphp/gateway.php", "/1", "wexo2.read", list({"NV654321"})},
        // Uploads send absolute counts: each count as it was plus one.
        {"/amfphp/gateway.php", "/1", "wexo2.writewin", list({me, 4, "NV654321", 7, 2, me})},
        {"/amfphp/gateway.php", "/1", "wexo2.writewinfc", list({me, 5, "NV654321", 7, 1, me})},
        {"/amfphp/gateway.php", "/1", "wexo2.writeloss", list({"NV654321", 6, me, 1})},
    };
    auto reqs = gw.requests();
    // This must stop the test on a mismatch, since the sorts and the loop below rely on both
    // sequences having the same length, beyond five.
    ASSERT_EQ(reqs.size(), std::size(want));
    // The three uploads went together and may arrive in any order.
    std::sort(reqs.begin() + 5, reqs.end(),
              [](const auto& a, const auto& b) { return a.target < b.target; });
    // The expected rows get the same order as the requests, or the index would pair different
    // calls. The targets here are C strings, so one side is made a std::string to compare text and
    // not pointers.
    std::sort(std::begin(want) + 5, std::end(want),
              [](const auto& a, const auto& b) { return std::string(a.target) < b.target; });
    for (std::size_t i = 0; i < reqs.size(); ++i) {
        EXPECT_EQ(reqs[i].path, want[i].path) << i;
        EXPECT_EQ(reqs[i].responseUri, want[i].uri) << i;
        EXPECT_EQ(reqs[i].target, want[i].target) << i;
        EXPECT_EQ(reqs[i].args, want[i].args) << i << " " << want[i].target;
        // Kinds are checked next to values because the service sees the type sent: a count must
        // not turn into text on the way.
        for (std::size_t k = 0; k < reqs[i].args.size(); ++k)
            EXPECT_EQ(reqs[i].args.at(k).kind(), want[i].args.at(k).kind()) << i << " arg " << k;
    }

    // The uploads left the lobby's current connection alone: a pick goes on the revenge's.
    svc.read("a111111", Via::CurrentConnection, {}, onFault);
    settle();
    const auto last = gw.requests().back();
    // The double slash marks the lobby's path; an upload's connection would show a single one. The
    // number 2 follows the revenge read, which was call 1 on that connection.
    EXPECT_EQ(last.path, "//amfphp/gateway.php");
    EXPECT_EQ(last.responseUri, "/2");
}

TEST_F(OnlineCalls, AWinAgainstTheLastWinnerIsARevengeHoweverItWasPicked) {
    OnlineService svc(gw.server());
    svc.uploadWin({"me111111", 0, "NV654321", 0, 1}, "NV654321", {}, {});
    svc.uploadWin({"me111111", 0, "TS123456", 0, 1}, "NV654321", {}, {});
    svc.uploadWin({"me111111", 0, "TS123456", 0, 1}, "", {}, {});
    settle();
    std::vector<std::string> targets;
    // Argument 2 is the loser's ID, which ties each method name to the rival it was chosen for.
    // The uploads run together, so the list is sorted before it is compared.
    for (const auto& r : gw.requests()) targets.push_back(r.target + " " + r.args.at(2).str());
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets,
              (std::vector<std::string>{"wexo2.writewin TS123456", "wexo2.writewin TS123456",
                                        "wexo2.writewinfc NV654321"}));
}

TEST_F(OnlineCalls, AnAnswerOfTheWrongShapeEndsInTheFault) {
    gw.script([](const GatewayRequest& r) {
        // Both replies are well-formed messages with status 200; only the row contents are wrong.
        // The second row serves the listing and the opponent read alike, and in both the text "7"
        // sits in the wins column.
        Value rows = r.target == "wexo2.readly"
                         ? answerRows({list({7, 1})})  // a number for an ID
                         : answerRows({list({"x111111", "7", 1, 1, 1, 1, 1, 1})});
        return GatewayReply{200, FakeGateway::answer(r.responseUri, rows), {}};
    });
    OnlineService svc(gw.server());
    std::vector<std::string> faults;
    bool any = false;
    auto onFault = [&](const Fault& f) { faults.push_back(f.code); };
    svc.getData([&](std::vector<ListedTeam>) { any = true; }, onFault);
    svc.readly(
        "me111111", [&](std::optional<LastWinner>) { any = true; }, onFault);
    svc.read(
        "x111111", Via::NewConnection, [&](std::optional<Opponent>) { any = true; }, onFault);
    settle();
    EXPECT_FALSE(any);
    // Each of the three calls reports exactly one fault, with the same code, and its result
    // callback stays silent.
    EXPECT_EQ(faults, std::vector<std::string>(3, remoting::faults::kMalformed));
}

TEST_F(OnlineCalls, TheServerIsTheUsersSettingByDefault) {
    UserSettings s;
    s.server = gw.server();
    setUserSettings(s);
    OnlineService svc;
    EXPECT_EQ(svc.gateway(kLobbyPath), "http://" + gw.server() + "//amfphp/gateway.php");
    // Putting the defaults back keeps the fake gateway's address out of later tests and sets up
    // the next check, which expects the default server.
    setUserSettings(UserSettings{});
    EXPECT_EQ(OnlineService().gateway(kUploadPath), "http://127.0.0.1:8930/amfphp/gateway.php");
}

}  // namespace
}  // namespace wexo
