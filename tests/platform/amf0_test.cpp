// AMF0 values and remoting packets: vectors, recorded gateway replies and hostile input.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "amf_test_util.h"
#include "platform/amf0.h"

namespace wexo {
namespace {

using testing::hex;
using testing::readFixture;

// Fields are set in the order given, and that order matters: the recorded replies are compared by
// keys() as well. An empty class name gives an anonymous object (marker 03), any other a typed one
// (marker 10).
Value rec(std::vector<std::pair<std::string, Value>> fields, std::string className = {}) {
    Value r = Value::record();
    r.setClassName(std::move(className));
    for (auto& [k, v] : fields) r.set(k, std::move(v));
    return r;
}

Value list(std::vector<Value> items) {
    return Value::list(std::move(items));
}

// Each row is checked in both directions, so its bytes must be exactly what the encoder writes.
// Forms that the decoder accepts but the encoder writes differently belong in DecodesOtherForms.
TEST(Amf0, ValuesBothWays) {
    // Copies of a Value share the same record. The reference row lists `o` twice, so its second
    // entry is written as 07 00 01 instead of a second object.
    Value o = rec({{"n", 1}});
    struct Case {
        const char* name;
        Value value;
        const char* bytes;
    } cases[] = {
        {"number", 22.5, "00 40 36 80 00 00 00 00 00"},
        {"true", true, "01 01"},
        {"false", false, "01 00"},
        {"string", "我", "02 00 03 E6 88 91"},
        {"emptyString", "", "02 00 00"},
        {"null", Value::null(), "05"},
        {"undefined", Value(), "06"},
        {"strictArray", list({1, Value()}), "0A 00 00 00 02 00 3F F0 00 00 00 00 00 00 06"},
        {"object", rec({{"a", "x"}}), "03 00 01 'a' 02 00 01 'x' 00 00 09"},
        {"typed", rec({{"a", true}}, "T"), "10 00 01 'T' 00 01 'a' 01 01 00 00 09"},
        // The array is complex object 0, o is 1.
        {"reference", list({o, o}),
         "0A 00 00 00 02 03 00 01 'n' 00 3F F0 00 00 00 00 00 00 00 00 09 07 00 01"},
        {"switched", list({5}), "11 09 03 01 04 05"},
    };
    for (const auto& c : cases) {
        // Encoding needs to be told to use AMF3; decoding does not, because the 0x11 marker in the
        // bytes announces it. In the switched row 03 is the array count 1 shifted left with the
        // low bit set, 01 the empty key that ends the named part, and 04 05 the integer 5.
        bool amf3 = std::string_view(c.name) == "switched";
        EXPECT_EQ(amf0::encodeValue(c.value, amf3), hex(c.bytes)) << c.name;
        std::string error;
        auto got = amf0::decodeValue(hex(c.bytes), &error);
        ASSERT_TRUE(got) << c.name << ": " << error;
        EXPECT_EQ(*got, c.value) << c.name;
        // The class name is compared on its own, so the typed row fails if the name is lost,
        // whatever operator== covers.
        EXPECT_EQ(got->className(), c.value.className()) << c.name;
    }
}

// These inputs are decoded but not encoded back, since several forms lead to the same value: a
// short string could equally hold "ab", and a date becomes a plain number. The date's double 42 70
// 00... has exponent 0x427, that is 1063 - 1023 = 40, giving 2^40 = 1099511627776; the two bytes
// after it are the time zone.
TEST(Amf0, DecodesOtherForms) {
    // The ECMA array declares 0x63 = 99 entries but holds two: the count is no more than a hint,
    // and the end marker decides. When a member name repeats, the later value wins. A single
    // member may switch to AMF3, after which the object goes on in AMF0.
    struct Case {
        const char* name;
        const char* bytes;
        Value expected;
    } cases[] = {
        {"ecmaArray", "08 00 00 00 63 00 01 '0' 02 00 01 'a' 00 01 'k' 01 01 00 00 09",
         rec({{"0", "a"}, {"k", true}})},
        {"date", "0B 42 70 00 00 00 00 00 00 00 00", Value(1099511627776.0)},
        {"longString", "0C 00 00 00 02 'ab'", "ab"},
        {"unsupportedMarker", "0D", Value()},
        {"switchedMember", "03 00 01 'a' 11 04 FF FF FF FF 00 00 09", rec({{"a", -1}})},
        {"duplicateMember", "03 00 01 'a' 05 00 01 'a' 01 01 00 00 09", rec({{"a", true}})},
    };
    for (const auto& c : cases) {
        std::string error;
        auto got = amf0::decodeValue(hex(c.bytes), &error);
        ASSERT_TRUE(got) << c.name << ": " << error;
        EXPECT_EQ(*got, c.expected) << c.name;
    }
}

TEST(Amf0, LongStringsAndCyclesEncode) {
    // 70000 bytes do not fit the 16-bit length of a normal string, whose maximum is 65535, so the
    // encoder must pick the long form with marker 0x0C.
    std::string big(70000, 'x');
    auto bytes = amf0::encodeValue(big);
    EXPECT_EQ(bytes[0], 0x0C);
    auto got = amf0::decodeValue(bytes);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->str(), big);

    Value self = Value::record();
    self.set("me", self);
    // The record is complex object 0 and is entered in the table before its members are written,
    // so the member becomes the reference 07 00 00 and encoding ends instead of recursing forever.
    EXPECT_EQ(amf0::encodeValue(self), hex("03 00 02 'me' 07 00 00 00 00 09"));
    std::string error;
    // The decoder is stricter than the encoder: it refuses a reference to an object whose end it
    // has not reached yet, so a cycle can be written but not read back.
    EXPECT_FALSE(amf0::decodeValue(amf0::encodeValue(self), &error));
    EXPECT_NE(error.find("still being read"), std::string::npos) << error;
    // The record contains a handle to itself; clearing it breaks that cycle before the test ends.
    self.clear();
}

// Builds hex text, not bytes: each level is an array of one entry, and a null sits in the middle.
// Depth 2 gives "0A 00 00 00 01 0A 00 00 00 01 05". A level takes exactly 15 characters, trailing
// space included, and the substr() calls below rely on that.
std::string nestedArrays(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "0A 00 00 00 01 ";
    return s + "05";
}

TEST(Amf0, MalformedValuesFailCleanly) {
    // `why` is a fragment of the expected message, so a row fails if the input is refused for the
    // wrong reason. The two array rows show separate checks: one count is beyond the fixed limit,
    // the other is a modest 5 that the single remaining byte cannot hold. Cutting at 62 * 15
    // characters drops the inner null, leaving 62 open arrays to be filled with AMF3 ones.
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"empty", "", "ends inside"},
        {"unknownMarker", "12", "unknown marker"},
        {"movieClip", "04", "unsupported"},
        {"recordSet", "0E", "unsupported"},
        {"xmlDocument", "0F 00 00 00 00", "unsupported"},
        {"strayObjectEnd", "09", "object end"},
        {"truncatedNumber", "00 40 36", "ends inside"},
        {"truncatedBoolean", "01", "ends inside"},
        {"stringPastEnd", "02 00 05 'ab'", "ends inside"},
        {"hugeLongString", "0C FF FF FF FF", "longer than the limit"},
        {"hugeStrictArray", "0A FF FF FF FF 05", "array longer than the limit"},
        {"strictArrayPastInput", "0A 00 00 00 05 05", "array longer than the input"},
        {"referenceOutOfRange", "07 00 00", "reference out of range"},
        {"selfReference", "03 00 01 'a' 07 00 00 00 00 09", "still being read"},
        {"missingEndMarker", "03 00 01 'a' 05 00 00 05", "end marker"},
        {"unterminatedObject", "03 00 01 'a' 05", "ends inside"},
        {"truncatedDate", "0B 42 70 00 00 00 00 00 00 00", "ends inside"},
        {"truncatedTypedName", "10 00 05 'ab'", "ends inside"},
        {"badSwitchedValue", "11 09 02", "object reference"},
        {"truncatedSwitch", "11", "ends inside"},
        {"tooDeep", nestedArrays(65), "nesting deeper"},
        // Depth counts across the switch: 62 AMF0 arrays around 3 AMF3 ones.
        {"tooDeepAcrossSwitch",
         nestedArrays(62).substr(0, 62 * 15) + "11 09 03 01 09 03 01 09 03 01 01",
         "nesting deeper"},
        {"trailingBytes", "05 05", "after the value"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(amf0::decodeValue(hex(c.bytes), &error)) << c.name;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
    }
    // The other side of the limit: 64 levels decode while 65 above do not. The mixed input has 62
    // AMF0 arrays around 2 AMF3 ones, again 64.
    EXPECT_TRUE(amf0::decodeValue(hex(nestedArrays(64))));
    EXPECT_TRUE(
        amf0::decodeValue(hex(nestedArrays(62).substr(0, 62 * 15) + "11 09 03 01 09 03 01 01")));
}

TEST(Amf0, BudgetsCoverSwitchedValues) {
    amf0::Limits few;
    few.maxTotalItems = 4;
    // AMF0 array, switch value, AMF3 array, one entry: 4 values.
    EXPECT_TRUE(amf0::decodeValue(hex("0A 00 00 00 01 11 09 03 01 04 01"), nullptr, few));
    // The AMF3 count byte 05 means two entries, where 03 meant one. That makes five values against
    // a budget of 4, so the budget must carry on across the switch and not start afresh.
    EXPECT_FALSE(amf0::decodeValue(hex("0A 00 00 00 01 11 09 05 01 04 01 04 02"), nullptr, few));
}

TEST(Amf0, EncodesRequestPackets) {
    amf0::Packet request;
    request.version = 3;
    request.headers.push_back({"Credentials", true, "x"});
    request.messages.push_back({"S.m", "/1", list({5, "a"})});
    // With AMF3 on, the argument array itself stays AMF0 and each entry gets its own switch, while
    // the header value is plain AMF0. The body length 0C is 12: 5 bytes of array head, 3 for the
    // integer and 4 for the string.
    EXPECT_EQ(
        amf0::encodePacket(request, true),
        hex("00 03  00 01  00 0B 'Credentials' 01 00 00 00 04 02 00 01 'x'"
            "00 01  00 03 'S.m' 00 02 '/1' 00 00 00 0C 0A 00 00 00 02 11 04 05 11 06 03 'a'"));
    request.headers.clear();
    request.version = 0;
    // The same message in pure AMF0, where the number takes 9 bytes: 5 + 9 + 4 = 18, or 0x12.
    EXPECT_EQ(amf0::encodePacket(request, false),
              hex("00 00 00 00 00 01 00 03 'S.m' 00 02 '/1' 00 00 00 12"
                  "0A 00 00 00 02 00 40 14 00 00 00 00 00 00 02 00 01 'a'"));
}

TEST(Amf0, PacketsRoundTrip) {
    // Used twice in one body below, so the round trip also passes through the reference form in
    // both encodings.
    Value shared = rec({{"n", 1}});
    amf0::Packet reply;
    reply.version = 0;
    reply.headers.push_back({"h", false, rec({{"k", "v"}})});
    reply.messages.push_back({"/1/onResult", "null", list({shared, shared, "团战"})});
    reply.messages.push_back({"/2/onStatus", "null", rec({{"faultCode", 123}})});
    // The packet version stays 0 in both rounds: it is a field the caller sets, not something
    // derived from the AMF3 flag.
    for (bool amf3 : {false, true}) {
        std::string error;
        auto got = amf0::decodePacket(amf0::encodePacket(reply, amf3), &error);
        ASSERT_TRUE(got) << error;
        EXPECT_EQ(got->version, 0);
        ASSERT_EQ(got->headers.size(), 1u);
        EXPECT_EQ(got->headers[0].name, "h");
        EXPECT_EQ(got->headers[0].value, reply.headers[0].value);
        ASSERT_EQ(got->messages.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(got->messages[i].target, reply.messages[i].target);
            EXPECT_EQ(got->messages[i].response, "null");
            EXPECT_EQ(got->messages[i].body, reply.messages[i].body);
        }
    }
}

TEST(Amf0, MalformedPacketsFailCleanly) {
    // A declared body length must match its value exactly. Length 9 with one byte left is refused,
    // length 2 around a one-byte null is refused, and length 1 cuts off a two-byte boolean
    // although its second byte is there. FF FF FF FF leaves the length open, and then the value
    // alone decides where the body ends.
    struct Case {
        const char* name;
        const char* bytes;
        const char* why;
    } cases[] = {
        {"empty", "", "ends inside"},
        {"noMessageCount", "00 00 00 00", "ends inside"},
        {"hugeHeaderCount", "00 00 FF FF 00", "more headers"},
        {"hugeMessageCount", "00 00 00 00 FF FF 00 00 00 00 00 00 00 00 00 00", "more messages"},
        {"lengthPastInput", "00 00 00 00 00 01 00 00 00 00 00 00 00 09 05",
         "longer than the input"},
        {"lengthTooLong", "00 00 00 00 00 01 00 00 00 00 00 00 00 02 05 05",
         "shorter than its declared"},
        {"valuePastLength", "00 00 00 00 00 01 00 00 00 00 00 00 00 01 01 01", "ends inside"},
        {"trailingBytes", "00 00 00 00 00 01 00 00 00 00 FF FF FF FF 05 05",
         "after the last message"},
        {"badBody", "00 00 00 00 00 01 00 00 00 00 FF FF FF FF 12", "unknown marker"},
        {"referenceAcrossBodies",
         "00 00 00 00 00 02 00 00 00 00 FF FF FF FF 03 00 00 09 00 00 00 00 FF FF FF FF 07 00 00",
         "reference out of range"},
    };
    // In the last row the first body holds an empty object and the second refers to object 0. It
    // fails because each body starts with an empty reference table.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(amf0::decodePacket(hex(c.bytes), &error)) << c.name;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
    }
}

// ---------------------------------------------------------------------------------------------
// Replies recorded from a real gateway (tests/fixtures/amf/README.md says what each holds).

struct Recorded {
    // The bare name, without folder or extension, so one row covers the amf0 and the amf3
    // recording of the same reply.
    const char* file;
    // One value per message in the packet, in order; entry i answers call i + 1.
    std::vector<Value> bodies;
};

Value faultBody() {
    return rec({{"faultCode", 123}, {"faultString", "no such team"}, {"faultDetail", ""}});
}

// The two rows differ on purpose in the type of their second column, the number 3 and the string
// "7"; EncodingDetailsSurvive checks that the string stays one. Field order follows the wire.
Value rowsBody() {
    return rec({{"serverInfo",
                 rec({{"totalCount", 2},
                      {"initialData", list({list({"队A123456", 3}), list({"TeamB654321", "7"})})},
                      {"cursor", 1},
                      {"serviceName", "PageAbleResult"},
                      {"columnNames", list({"id", "wins"})},
                      {"version", 1},
                      {"id", "x"}})}});
}

// Arrays with consecutive indexes come back as lists; those with gaps or names come back as
// records whose indexes are text keys, as in sparseList with "0" and "2". The sharedObj row can
// express equal content only, so identity is checked in EncodingDetailsSurvive.
std::vector<Recorded> recorded() {
    const Value team = "我的战队 VG.P";
    return {
        {"intSmall", {5}},
        {"intNeg", {-1}},
        {"intBig", {268435456}},
        {"dbl", {22.5}},
        {"str", {team}},
        {"emptyStr", {""}},
        {"nul", {Value::null()}},
        {"t", {true}},
        {"f", {false}},
        {"denseList", {list({1, "二", 3.5, Value::null(), true})}},
        {"assocList", {rec({{"a", 1}, {"b", "x"}})}},
        {"mixedList", {rec({{"0", "zero"}, {"1", "one"}, {"k", "v"}})}},
        {"sparseList", {rec({{"0", 1}, {"2", 3}})}},
        {"obj", {rec({{"name", "选手"}, {"wins", 12}, {"tags", list({"团战", "推进"})}})}},
        {"repeatedStrings", {list({"团战", "团战", "推进", "团战"})}},
        {"sharedObj", {list({rec({{"n", 1}}), rec({{"n", 1}})})}},
        {"rows", {rowsBody()}},
        {"fault", {faultBody()}},
        {"echoArgs", {list({"战队名称123456", 7, 22.5, Value::null(), true, list({1, 2, 3})})}},
        {"twoMessages", {5, team}},
    };
}

std::vector<std::string> fixtureFiles() {
    std::vector<std::string> files;
    for (const char* dir : {"amf0", "amf3"})
        for (const auto& entry :
             std::filesystem::directory_iterator(testing::fixturePath("amf/" + std::string(dir))))
            if (entry.path().extension() == ".amf")
                files.push_back(std::string(dir) + "/" + entry.path().filename().string());
    // Directory order is unspecified; sorting keeps failure output comparable between runs.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(Amf0Recorded, EveryReplyDecodesToItsValue) {
    auto files = fixtureFiles();
    // Guards against a missing folder or file, which would otherwise just shorten the loop.
    ASSERT_EQ(files.size(), 31u);
    auto table = recorded();
    for (const auto& file : files) {
        std::string stem = std::filesystem::path(file).stem().string();
        auto it = std::find_if(table.begin(), table.end(),
                               [&](const Recorded& r) { return stem == r.file; });
        // A recording without a row in the table is an error, so new fixtures cannot be skipped
        // unnoticed.
        ASSERT_NE(it, table.end()) << file;
        std::string error;
        auto packet = amf0::decodePacket(readFixture("amf/" + file), &error);
        ASSERT_TRUE(packet) << file << ": " << error;
        // The version is 0 in the amf3 folder too: the bodies switch by marker, and the version
        // says nothing about it.
        EXPECT_EQ(packet->version, 0) << file;
        EXPECT_TRUE(packet->headers.empty()) << file;
        // Stops here on a mismatch, because the loop below indexes the messages by the number of
        // expected bodies.
        ASSERT_EQ(packet->messages.size(), it->bodies.size()) << file;
        for (std::size_t i = 0; i < it->bodies.size(); ++i) {
            const auto& m = packet->messages[i];
            std::string n = std::to_string(i + 1);
            // The target is the call's number plus the outcome: message 0 goes to "/1/onResult",
            // message 1 to "/2/onResult". The fault recording has a single message, sent to
            // onStatus.
            EXPECT_EQ(m.target, stem == "fault" ? "/1/onStatus" : "/" + n + "/onResult") << file;
            EXPECT_EQ(m.response, "null") << file;
            EXPECT_EQ(m.body, it->bodies[i]) << file;
            EXPECT_EQ(m.body.keys(), it->bodies[i].keys()) << file;  // wire order kept
        }
    }
}

TEST(Amf0Recorded, EncodingDetailsSurvive) {
    // ASSERT_TRUE returns without a value and so cannot be used in a lambda that returns one. The
    // check is therefore an EXPECT, and a failed decode yields an undefined Value.
    auto decode = [](const std::string& file) {
        auto packet = amf0::decodePacket(readFixture("amf/" + file));
        EXPECT_TRUE(packet) << file;
        return packet ? packet->messages.at(0).body : Value();
    };
    Value shared = decode("amf3/sharedObj.amf");
    // Equal content is not enough here: both entries must be the same object, so the reference on
    // the wire was resolved and not copied.
    EXPECT_TRUE(shared.at(0).same(shared.at(1)));
    // Row 1, column 1 is the "7" of rowsBody(), which must not turn into a number in either
    // encoding.
    Value rows = decode("amf3/rows.amf").get("serverInfo").get("initialData");
    EXPECT_TRUE(rows.at(1).at(1).isString());
    EXPECT_TRUE(
        decode("amf0/rows.amf").get("serverInfo").get("initialData").at(1).at(1).isString());
    EXPECT_TRUE(decode("amf3/fault.amf").isRecord());
    // 268435456 is 2^28, one more than the largest AMF3 integer, so AMF3 has to carry it as a
    // double and no precision may be lost.
    EXPECT_EQ(decode("amf3/intBig.amf").num(), 268435456.0);
    EXPECT_EQ(decode("amf3/twoMessages.amf").num(), 5);
}

TEST(Amf0Recorded, EveryTruncationFailsCleanly) {
    for (const auto& file : fixtureFiles()) {
        auto bytes = readFixture("amf/" + file);
        // An empty file would give the inner loop nothing to do, and the test would pass without
        // checking it.
        ASSERT_FALSE(bytes.empty()) << file;
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            std::string error;
            std::span<const std::uint8_t> prefix(bytes.data(), n);
            EXPECT_FALSE(amf0::decodePacket(prefix, &error)) << file << " cut at " << n;
            // Each failure must also explain itself; a bare refusal with no message counts as a
            // defect.
            EXPECT_FALSE(error.empty()) << file << " cut at " << n;
        }
    }
}

}  // namespace
}  // namespace wexo
