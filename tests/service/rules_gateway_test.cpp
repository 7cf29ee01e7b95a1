// The argument checks behind every call, and the gateway when its storage fails.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "platform/amf0.h"
#include "platform/display.h"
#include "service/gateway.h"
#include "service/rules.h"

namespace wexo::service {
namespace {

// Checks the argument rules by direct calls, then runs the gateway in-process with no server or
// database. The first two tests feed validOnlineId and knownCard accepted and rejected samples.
// The last one encodes a two-call packet, passes it to handle with a storage that throws, and
// decodes the reply to compare status, targets, fault code and log lines.
TEST(ServiceRules, OnlineIds) {
    std::string twenty(20, 'a');
    // Twenty of these take 60 bytes in UTF-8, yet the ID is accepted below, so the name limit of
    // 20 counts characters and not bytes.
    std::string chinese20;
    for (int i = 0; i < 20; ++i) chinese20 += "队";
    struct Case {
        std::string id;
        bool valid;
    };
    const Case cases[] = {
        {"我的战队123456", true},
        {"a987654", true},
        {"Team B.P 111111", true},
        {twenty + "999999", true},
        {chinese20 + "123456", true},
        {"😀队123456", true},
        {"123456", false},  // no team name
        {"", false},
        {twenty + "a123456", false},  // 21 characters of name
        {chinese20 + "队123456", false},
        {"队伍123450", false},  // the digits are 1..9
        {"队伍12345", false},   // five digits: the name would end in a digit
        {"队伍12345a", false},
        {"队伍１23456", false},   // a full-width digit is no digit
        {"队\n伍123456", false},  // control characters
        {std::string("队\0伍123456", 13), false},
        {"队\x7f伍123456", false},
        {"队\xc2\x85伍123456", false},      // C1 control
        {"队\xe2\x80\xa8伍123456", false},  // line separator
        {"队\xff伍123456", false},          // not UTF-8
        {"\xe9\x98", false},
        {"\xe9\x98"
         "123456",
         false},                         // cut sequence
        {"\xc0\xafx123456", false},      // overlong
        {"\xed\xa0\x80x123456", false},  // surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(validOnlineId(c.id), c.valid) << c.id;
}

// The naming field and the service read UTF-8 alike: whatever a user can type into the field
// (invalid bytes, overlong forms, surrogates and controls dropped) makes an ID the service takes,
// so a typed name never leaves the user refused for good.
TEST(ServiceRules, WhatTheNameFieldKeepsMakesAnIdTheServiceTakes) {
    const char* typed[] = {"闪电战队",           "队\xc0\xaf伍",      "\xed\xa0\x80队",
                           "队\xf4\x90\x80\x80", "a\xe0\x80\xaf\x62", "队\n\x7f\xc2\x85伍",
                           "队\xe2\x80\xa8",     "\xe9\x98队",        "😀"};
    for (const char* text : typed) {
        TextField field;
        field.maxChars = 20;
        field.insertText(text);
        EXPECT_TRUE(validOnlineId(field.text + "123456")) << text << " kept as " << field.text;
    }
}

TEST(ServiceRules, RosterCardNumbers) {
    // The samples straddle a gap: 131 and 151 pass while 132, 140 and 150 fail, so a plain range
    // check from 1 to 156 would not do.
    for (double n : {1.0, 2.0, 77.0, 131.0, 151.0, 156.0}) EXPECT_TRUE(knownCard(n)) << n;
    for (double n : {0.0, -1.0, 132.0, 140.0, 150.0, 157.0, 999.0, 1.5, 131.0001})
        EXPECT_FALSE(knownCard(n)) << n;
}

// A storage that fails every call, as a full disk or a lost database server would.
class FailingStorage final : public Storage {
  public:
    explicit FailingStorage(bool outOfMemory) : m_outOfMemory(outOfMemory) {}
    std::vector<Standing> top(std::size_t) override { fail(); }
    std::optional<Team> find(const std::string&) override { fail(); }
    bool insert(const Team&) override { fail(); }
    bool update(const std::vector<std::string>&, const Change&) override { fail(); }

  private:
    // Both paths throw, which lets the overrides above end without a return value; a path that
    // came back would be undefined behaviour.
    [[noreturn]] void fail() {
        if (m_outOfMemory) throw std::bad_alloc();
        throw StorageError("disk I/O error");
    }
    bool m_outOfMemory;
};

TEST(ServiceGateway, StorageFailuresAreFaults) {
    Value callArgs = Value::list({"甲123456"});
    amf0::Packet p;
    // The arguments are well formed, so the calls get past the rule checks and reach the storage.
    p.messages.push_back({"wexo2.read", "/4", callArgs});
    p.messages.push_back({"wexo2.writeloss", "/5", Value::list({"甲123456", 1, "乙123456", 1})});
    auto request = amf0::encodePacket(p, true);
    for (bool outOfMemory : {false, true}) {
        SCOPED_TRACE(outOfMemory);
        FailingStorage storage(outOfMemory);
        std::vector<std::string> lines;
        // The lambda copies each view into a string, since the viewed text may be gone after the
        // callback.
        Reply r = handle(storage, request, [&](std::string_view l) { lines.emplace_back(l); });
        auto packet = amf0::decodePacket(r.body);
        ASSERT_TRUE(packet);
        ASSERT_FALSE(packet->messages.empty());
        for (const auto& m : packet->messages)
            EXPECT_TRUE(m.target.ends_with("/onStatus")) << m.target;
        if (outOfMemory) {
            EXPECT_EQ(r.status, 500);
        } else {
            // A StorageError stays with its own call: the second one is still answered and logged.
            EXPECT_EQ(r.status, 200);
            ASSERT_EQ(packet->messages.size(), 2u);
            EXPECT_EQ(packet->messages[1].target, "/5/onStatus");
            EXPECT_EQ(packet->messages[1].body.get("faultCode").str(), "StorageFailed");
            EXPECT_EQ(lines.size(), 2u);
        }
    }
}

// Packets that may write go to the workers; only a packet that surely reads stays on the
// I/O thread.
TEST(ServiceGateway, OnlyReadingPacketsAreMarkedAsNeverWriting) {
    auto packet = [](std::vector<std::string> methods) {
        amf0::Packet p;
        for (std::size_t i = 0; i < methods.size(); ++i)
            p.messages.push_back(
                {"wexo2." + methods[i], "/" + std::to_string(i + 1), Value::list({"甲123456"})});
        return amf0::encodePacket(p, true);
    };
    struct Case {
        std::vector<std::string> methods;
        bool mayWrite;
    };
    const Case cases[] = {
        {{"read"}, false},
        {{"getData", "readly", "read"}, false},
        {{"creatphp"}, true},
        {{"writewin"}, true},
        {{"writewinfc"}, true},
        {{"writeloss"}, true},
        {{"read", "getData", "writeloss"}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mayWrite(packet(c.methods)), c.mayWrite) << c.methods.back();
}

}  // namespace
}  // namespace wexo::service
