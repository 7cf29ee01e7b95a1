// The limits on results and registrations: on a virtual clock, and once in the real service.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "service/limits.h"
#include "support/fixtures.h"
#include "tests/service/service_support.h"

namespace wexo::testing {
namespace {

using service::Limiter;
using service::LimitSettings;

// A limiter with the service's default limits on a clock the test moves.
class VirtualLimits : public ::testing::Test {
  protected:
    Limiter::Clock::time_point now{std::chrono::hours(1000)};
    Limiter limiter{LimitSettings{}, [this] { return now; }};

    void wait(double seconds) {
        now += std::chrono::duration_cast<Limiter::Clock::duration>(
            std::chrono::duration<double>(seconds));
    }
    // writewin / writewinfc report the winner (argument 1), writeloss the loser (argument 3).
    bool result(const std::string& address, const std::string& me, const char* method = "writewin",
                const std::string& other = "对手队111111") {
        std::string m = method;
        Value a = m == "writeloss" ? Value::list({Value(other), 1, Value(me), 1})
                                   : Value::list({Value(me), 1, Value(other), 1, 1, Value(me)});
        return limiter.admit(address, m, a).empty();
    }
    bool registration(const std::string& address, const std::string& id = "新队111111") {
        return limiter.admit(address, "creatphp", Value::list({Value(id), 1, 2, 3, 4, 5})).empty();
    }
};

std::string forged(int k) {
    return "假" + std::to_string(k) + "111111";
}

TEST_F(VirtualLimits, AThousandForgedResultsInOneSecondPassOnlyTheBurst) {
    // All for one made-up team: one result per team per 20 s.
    int passed = 0;
    for (int i = 0; i < 1000; ++i, wait(0.001)) passed += result("10.0.0.9", forged(0));
    EXPECT_EQ(passed, 1);

    // Each for another made-up team: the address's burst of 3.
    wait(3600);
    passed = 0;
    for (int i = 0; i < 1000; ++i, wait(0.001)) passed += result("10.0.0.9", forged(i + 1));
    EXPECT_EQ(passed, 3);

    // Mixed kinds of result from one address share its bucket.
    wait(3600);
    const char* kinds[] = {"writewin", "writewinfc", "writeloss"};
    passed = 0;
    for (int i = 0; i < 1000; ++i, wait(0.001))
        passed += result("10.0.0.9", forged(i), kinds[i % 3]);
    EXPECT_EQ(passed, 3);
}

TEST_F(VirtualLimits, AnHonestPlayerIsNeverRefused) {
    // A result every 30 s for a day, wins and losses mixed, after registering.
    const std::string me = "闪电战队123456";
    ASSERT_TRUE(registration("192.0.2.7", me));
    const char* kinds[] = {"writewin", "writeloss", "writewinfc", "writewin"};
    int refused = 0;
    for (int i = 0; i < 2880; ++i) {
        wait(30);
        refused += !result("192.0.2.7", me, kinds[i % 4]);
    }
    EXPECT_EQ(refused, 0);
}

TEST_F(VirtualLimits, PlayersBehindOneAddressShareItsBucket) {
    // Three users behind one address, each finishing a match every 30 s at staggered times:
    // a result every 10 s from the address, over its rate of one per 20 s. The burst carries
    // the first ones, then about every second result is refused; none gets more than its own
    // one per 20 s either.
    int passed = 0;
    for (int i = 0; i < 90; ++i) {
        wait(10);
        passed += result("198.51.100.1", forged(i % 3));
    }
    // The burst of 3, and one per 20 s over the 890 s from the first result to the last.
    EXPECT_EQ(passed, 3 + 890 / 20);
}

TEST_F(VirtualLimits, TokensComeBackAtTheRate) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(result("a", forged(i)));
    ASSERT_FALSE(result("a", forged(3)));
    // Refused calls take nothing: a flood while waiting does not push the next token back.
    for (int i = 0; i < 19; ++i) {
        wait(1);
        ASSERT_FALSE(result("a", forged(10 + i))) << i;
    }
    wait(0.999);
    EXPECT_FALSE(result("a", forged(40))) << "19.999 s";
    wait(0.001);
    EXPECT_TRUE(result("a", forged(41))) << "20 s";
    EXPECT_FALSE(result("a", forged(42)));
    // Other addresses have their own buckets.
    EXPECT_TRUE(result("b", forged(43)));

    // A team's own limit: the same ID from another address waits 20 s as well.
    wait(3600);
    EXPECT_TRUE(result("c", forged(50)));
    EXPECT_FALSE(result("d", forged(50), "writeloss")) << "the loser reports a loss";
    wait(20);
    EXPECT_TRUE(result("d", forged(50), "writeloss"));
    // The opponent named in a result is not the reporter: its own results are not held up.
    EXPECT_TRUE(result("e", forged(51), "writewin", forged(50)));
}

TEST_F(VirtualLimits, RegistrationsAndOtherCalls) {
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(registration("a", forged(i))) << i;
    EXPECT_FALSE(registration("a", forged(3)));
    wait(59);
    EXPECT_FALSE(registration("a", forged(4)));
    wait(1);
    EXPECT_TRUE(registration("a", forged(5))) << "one a minute";
    EXPECT_TRUE(result("a", forged(6))) << "results have a bucket of their own";
    // Reading calls are never limited.
    for (const char* m : {"getData", "read", "readly", "nosuch"})
        for (int i = 0; i < 1000; ++i) ASSERT_TRUE(limiter.admit("a", m, Value::list()).empty());
}

TEST_F(VirtualLimits, BucketsThatFilledAgainAreDropped) {
    for (int i = 0; i < 5000; ++i) result("10.1." + std::to_string(i), forged(i));
    EXPECT_GE(limiter.buckets(), 5000u);
    wait(180);  // every bucket full again, the registrations' too
    result("10.2.0.1", forged(0));
    EXPECT_LT(limiter.buckets(), 10u);
}

// The real service with its default limits.
class LimitsOn : public ServiceTest {
  protected:
    Wexo2dOptions options() const override { return {.limits = true}; }
};

TEST_F(LimitsOn, ForgedResultsAreTooFastAndMoveNoRecordPastTheBurst) {
    const std::string ids[] = {"甲队111111", "乙队222222", "丙队333333", "丁队444444"};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(call("creatphp", args({ids[i], 1, 2, 3, 4, 5})).result) << i;
    Answer fourth = call("creatphp", args({ids[3], 1, 2, 3, 4, 5}));
    EXPECT_EQ(fourth.value.get("faultCode").str(), "TooFast");
    EXPECT_EQ(rowsOf(call("read", args({ids[3]}))).size(), 0u) << "not registered";

    // 1,000 results as fast as one client sends them, every pairing of the three teams.
    auto c = service->client();
    int saved = 0, tooFast = 0;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i) {
        const std::string& w = ids[i % 3];
        const std::string& l = ids[(i + 1 + i / 3 % 2) % 3];
        Answer a = i % 2 ? Wexo2d::call(*c, "writeloss", args({l, 1, w, 1}))
                         : Wexo2d::call(*c, "writewin", args({w, 1, l, 1, 1, w}));
        saved += a.result;
        tooFast += a.value.get("faultCode") == Value("TooFast");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_LE(saved, 3);
    EXPECT_EQ(saved + tooFast, 1000);
    for (int i = 0; i < 3; ++i) {
        EXPECT_LE(wins(ids[i]), 3) << ids[i];
        EXPECT_LE(losses(ids[i]), 3) << ids[i];
    }
    EXPECT_EQ(service->stop(), 0);
    const std::string text = testing::readAll(log());
    EXPECT_NE(text.find("127.0.0.1 wexo2.writewin fault TooFast (too many results"),
              std::string::npos);
    EXPECT_NE(text.find("127.0.0.1 wexo2.creatphp fault TooFast (too many registrations"),
              std::string::npos);
}

TEST_F(LimitsOn, HelpListsTheLimitsWithTheirDefaults) {
    std::string command = std::string(WEXO2D_PATH) + " --help";
    std::string help;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) help.append(buf, n);
        EXPECT_EQ(pclose(p), 0);
    }
    const std::pair<const char*, const char*> defaults[] = {
        {"--result-every N", "(default 20)"},
        {"--result-burst N", "(default 3)"},
        {"--register-every N", "(default 60)"},
        {"--register-burst N", "(default 3)"},
        {"--team-result-every N", "(default 20)"},
        {"--request-timeout N", "(default 10)"},
        {"--port N", "(default 8930)"},
    };
    for (const auto& [option, text] : defaults) {
        auto at = help.find(option);
        ASSERT_NE(at, std::string::npos) << option << "\n" << help;
        std::string line = help.substr(at, help.find('\n', at) - at);
        EXPECT_TRUE(line.ends_with(text)) << line;
    }
    EXPECT_NE(help.find("--no-limits"), std::string::npos);
}

}  // namespace
}  // namespace wexo::testing
