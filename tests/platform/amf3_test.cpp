// AMF3 codec: byte-exact vectors both ways, round trips, sharing and hostile input.
#include <gtest/gtest.h>

#include <cmath>

#include "amf_test_util.h"
#include "platform/amf3.h"

namespace wexo {
namespace {

using testing::hex;

// Checks the codec by comparing Value trees with byte strings written in the notation of hex().
// One table of vectors is run through encode and then through decode, so each entry pins both
// directions; bytes that are only legal to read, and bytes that must be refused, have tables of
// their own. Round trips cover what a single vector shows poorly: key order, holes, shared handles
// and large reference tables. Strings, objects and traits are numbered separately in the order
// they appear, and most expected bytes depend on that numbering. The last tests set limits and cut
// an encoding at each length.
Value rec(std::vector<std::pair<std::string, Value>> fields, std::string className = {}) {
    Value r = Value::record();
    r.setClassName(std::move(className));
    for (auto& [k, v] : fields) r.set(k, std::move(v));
    return r;
}

std::vector<std::string> keysOf(const Value& v) {
    return v.keys();
}

// One value and its encoding. The bytes must be exactly what the encoder writes, since the same
// entry is also used for encoding; forms that can only be read belong in the decode-only table
// further down.
struct Vector {
    const char* name;
    Value value;
    const char* bytes;
};

// Written from the public AMF3 format description.
std::vector<Vector> vectors() {
    // Built once outside the table because "objectRef" needs the same handle twice in one list.
    // Two equal but separate records would give the bytes of "anonymousTraitsRef" instead, where
    // the second object repeats only the traits.
    Value n1 = rec({{"n", 1}});
    Value n2 = rec({{"n", 2}});
    // Lengths, counts and indexes carry flags in their low bits. A list of six has the header 6 *
    // 2 + 1 = 0D, and a reference to string 1 is 1 * 2 = 02. For objects, 23 means inline traits
    // with two sealed members, and 0B means dynamic with none. The first three bytes of an integer
    // hold seven bits each and a fourth holds eight, so 80 C0 80 00 is 64 * 32768 = 2097152. Whole
    // numbers outside -268435456..268435455 go out as doubles.
    return {
        {"undefined", Value(), "00"},
        {"null", Value::null(), "01"},
        {"false", false, "02"},
        {"true", true, "03"},
        {"zero", 0, "04 00"},
        {"oneByteMax", 127, "04 7F"},
        {"twoBytesMin", 128, "04 81 00"},
        {"twoBytesMax", 16383, "04 FF 7F"},
        {"threeBytesMin", 16384, "04 81 80 00"},
        {"threeBytesMax", 2097151, "04 FF FF 7F"},
        {"fourBytesMin", 2097152, "04 80 C0 80 00"},
        {"intMax", 268435455, "04 BF FF FF FF"},
        {"minusOne", -1, "04 FF FF FF FF"},
        {"intMin", -268435456, "04 C0 80 80 00"},
        {"aboveIntMax", 268435456, "05 41 B0 00 00 00 00 00 00"},
        {"belowIntMin", -268435457, "05 C1 B0 00 00 01 00 00 00"},
        {"negativeZero", -0.0, "05 80 00 00 00 00 00 00 00"},
        {"fraction", 22.5, "05 40 36 80 00 00 00 00 00"},
        {"emptyString", "", "06 01"},
        {"ascii", "a", "06 03 'a'"},
        {"utf8", "我", "06 07 E6 88 91"},
        {"emptyList", Value::list(), "09 01 01"},
        {"holes", Value::list({1, Value(), 3}), "09 07 01 04 01 00 04 03"},
        // Repeated strings become references; the empty string never does.
        {"stringRefs", Value::list({"a", "a", "", "b", "", "b"}),
         "09 0D 01 06 03 'a' 06 00 06 01 06 03 'b' 06 01 06 02"},
        {"anonymous", rec({{"a", 1}, {"b", "x"}}), "0A 0B 01 03 'a' 04 01 03 'b' 06 03 'x' 01"},
        {"keyAsValueRef", rec({{"a", "a"}}), "0A 0B 01 03 'a' 06 00 01"},
        {"typed", rec({{"x", 1}, {"y", 2}}, "Pt"), "0A 23 05 'Pt' 03 'x' 03 'y' 04 01 04 02"},
        {"typedTraitsRef",
         Value::list({rec({{"x", 1}, {"y", 2}}, "Pt"), rec({{"x", 3}, {"y", 4}}, "Pt")}),
         "09 05 01 0A 23 05 'Pt' 03 'x' 03 'y' 04 01 04 02 0A 01 04 03 04 04"},
        {"anonymousTraitsRef", Value::list({n1, n2}),
         "09 05 01 0A 0B 01 03 'n' 04 01 01 0A 01 00 04 02 01"},
        {"objectRef", Value::list({n1, n1}), "09 05 01 0A 0B 01 03 'n' 04 01 01 0A 02"},
        {"nestedList", Value::list({Value::list({1}), Value::null()}),
         "09 05 01 09 03 01 04 01 01"},
    };
}

TEST(Amf3, EncodesVectors) {
    for (const auto& v : vectors()) EXPECT_EQ(amf3::encode(v.value), hex(v.bytes)) << v.name;
}

TEST(Amf3, DecodesVectors) {
    for (const auto& v : vectors()) {
        std::string error;
        auto got = amf3::decode(hex(v.bytes), &error);
        // The assertion has to come before the dereference below. It also leaves the test, so
        // vectors after a failed one are not tried.
        ASSERT_TRUE(got) << v.name << ": " << error;
        EXPECT_EQ(*got, v.value) << v.name;
        // The class name is compared on its own, so a lost name shows up whether or not equality
        // of values looks at it.
        EXPECT_EQ(got->className(), v.value.className()) << v.name;
    }
}

// Under floating-point comparison -0.0 equals 0.0, so a comparison of numbers cannot prove that
// the sign survived. Only the sign bit tells the two apart.
TEST(Amf3, NegativeZeroStaysNegative) {
    auto got = amf3::decode(amf3::encode(-0.0));
    ASSERT_TRUE(got);
    EXPECT_TRUE(std::signbit(got->num()));
}

TEST(Amf3, DecodesFormsTheEncoderNeverWrites) {
    struct Case {
        const char* name;
        const char* bytes;
        Value expected;
    };
    // Each entry decodes to a value that the encoder would write differently: a date becomes a
    // plain number, and 1 sent as a double would go out as 04 01. In "longIntegerForm" three bytes
    // contribute zero bits and the last gives 5. The header 1B in "typedWithDynamic" announces one
    // sealed member and further dynamic ones, so 'b' follows the sealed value and an empty name
    // ends the list. In "duplicateMember" the 00 refers back to the string 'a', whose value 1 is
    // then replaced by 3.
    const Case cases[] = {
        {"date", "08 01 42 70 00 00 00 00 00 00", Value(1099511627776.0)},
        // The array is object 0, the date object 1.
        {"dateRef", "09 05 01 08 01 3F F0 00 00 00 00 00 00 08 02", Value::list({1.0, 1.0})},
        {"integerAsDouble", "05 3F F0 00 00 00 00 00 00", 1},
        {"longIntegerForm", "04 80 80 80 05", 5},
        {"typedWithDynamic", "0A 1B 03 'C' 03 'a' 04 01 03 'b' 04 02 01",
         rec({{"a", 1}, {"b", 2}}, "C")},
        {"duplicateMember", "0A 0B 01 03 'a' 04 01 03 'b' 04 02 00 04 03 01",
         rec({{"a", 3}, {"b", 2}})},
    };
    for (const auto& c : cases) {
        std::string error;
        auto got = amf3::decode(hex(c.bytes), &error);
        ASSERT_TRUE(got) << c.name << ": " << error;
        EXPECT_EQ(*got, c.expected) << c.name;
        EXPECT_EQ(got->className(), c.expected.className()) << c.name;
    }
}

TEST(Amf3, ArrayWithNamedMembersReadsAsRecordDenseFirst) {
    // Dense ["zero", "one"], named {k: "v"}; on the wire the named part comes first.
    auto got = amf3::decode(hex("09 05 03 'k' 06 03 'v' 01 06 09 'zero' 06 07 'one'"));
    ASSERT_TRUE(got);
    ASSERT_TRUE(got->isRecord());
    // The dense elements take their indexes as names and come before "k", although "k" is read
    // first. A decoder that added members in wire order would fail here.
    EXPECT_EQ(keysOf(*got), (std::vector<std::string>{"0", "1", "k"}));
    EXPECT_EQ(got->get("0").str(), "zero");
    EXPECT_EQ(got->get("1").str(), "one");
    EXPECT_EQ(got->get("k").str(), "v");
}

// The list itself is object 0 and the record is object 1, so the closing 0A 02 points at the
// record. Writing through one element and reading through the other shows that both are one
// object, not two equal copies.
TEST(Amf3, SharedObjectDecodesAsOneHandle) {
    auto got = amf3::decode(hex("09 05 01 0A 0B 01 03 'n' 04 01 01 0A 02"));
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->at(0).same(got->at(1)));
    got->at(0).set("n", 9);
    EXPECT_EQ(got->at(1).get("n").num(), 9);
}

TEST(Amf3, RoundTripKeepsStructureOrderHolesAndSharing) {
    // This one handle goes into all three records below, so the decoder must hand back one list
    // for them, not three.
    Value shared = Value::list({"团战", "推进"});
    Value squad = Value::list();
    for (int i = 0; i < 3; ++i) {
        Value p = Value::record();
        // The names are set in an order that is not alphabetical, so sorted keys would be noticed
        // in the check below.
        p.set("name", "选手" + std::to_string(i));
        p.set("z", i * 1.25);
        p.set("a", i % 2 == 0);
        p.set("tags", shared);
        squad.push(p);
    }
    Value calendar = Value::list();
    // Setting only 0, 5 and 9 leaves undefined holes between them and a length of 10. The explicit
    // null at 9 must stay distinct from those holes.
    calendar.setAt(0, 1);
    calendar.setAt(5, -3.5);
    calendar.setAt(9, Value::null());
    Value root = rec({{"squad", squad},
                      {"calendar", calendar},
                      {"money", 1e15},
                      {"nan", std::nan("")},
                      {"typed", rec({{"q", "x"}, {"p", Value::list()}}, "Team")},
                      {"nested", Value::list({Value::list({Value::list({rec({})})})})}});

    auto got = amf3::decode(amf3::encode(root));
    ASSERT_TRUE(got);
    // The tree holds a NaN, which differs from itself in floating point, so this passes only if
    // Value's equality takes two NaNs as equal.
    EXPECT_EQ(*got, root);
    EXPECT_EQ(got->keys(), root.keys());
    EXPECT_EQ(got->get("squad").at(0).keys(), (std::vector<std::string>{"name", "z", "a", "tags"}));
    EXPECT_EQ(got->get("calendar").size(), 10u);
    EXPECT_TRUE(got->get("calendar").at(3).isUndefined());
    EXPECT_TRUE(got->get("calendar").at(9).isNull());
    EXPECT_EQ(got->get("typed").className(), "Team");
    EXPECT_TRUE(got->get("squad").at(0).get("tags").same(got->get("squad").at(2).get("tags")));
    // Decoding builds new objects; the result must not be tied to the handles that were encoded.
    EXPECT_FALSE(got->get("squad").same(squad));
}

TEST(Amf3, ManyStringsAndMembersKeepTheirReferencesApart) {
    // Enough distinct strings to grow the encoder's table several times.
    Value strings = Value::list();
    // The first round introduces the strings and the second repeats them in the same order, so the
    // second half is made of references 0 to 299.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 300; ++i) strings.push("s" + std::to_string(i));
    // The four header bytes are the marker, two bytes for 600 * 2 + 1 = 1201, and the empty name
    // that ends the named part. An inline string costs a marker, a length byte and its text. A
    // reference costs a marker and its index doubled, which needs a second byte from 64 on, as 64
    // * 2 = 128. That makes 2530 bytes in all.
    auto bytes = amf3::encode(strings);
    auto got = amf3::decode(bytes);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, strings);
    // Header, 300 inline strings, then 300 references (two bytes of index from index 64 on).
    EXPECT_EQ(bytes.size(), 4u + 300 * 2 + (10 * 2 + 90 * 3 + 200 * 4) + (64 * 2 + 236 * 3));

    // Wide records, with and without a repeated member name.
    Value wide = Value::record();
    for (int i = 0; i < 40; ++i) wide.set("f" + std::to_string(i), i);
    got = amf3::decode(amf3::encode(wide));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->keys(), wide.keys());
    // Twenty members use ten names, each written inline twice. The decimal text of 10 + i is read
    // as hex, so "f3" is first 0x13 (i = 3) and then 0x23 (i = 13).
    std::string repeated = "0A 0B 01";
    for (int i = 0; i < 20; ++i)
        repeated += " 05 'f" + std::to_string(i % 10) + "' 04 " + std::to_string(10 + i);
    got = amf3::decode(hex(repeated + " 01"));
    ASSERT_TRUE(got);
    ASSERT_EQ(got->keys().size(), 10u);
    EXPECT_EQ(got->keys().front(), "f0");
    EXPECT_EQ(got->get("f3").num(), 0x23);  // the later value of a repeated name wins
}

// The writer numbers a list before its elements, so the inner 09 00 can name object 0 while that
// list is still open. The reader knows the object too, but refuses a reference to one that is not
// complete.
TEST(Amf3, CyclesEncodeAsReferencesAndAreRefusedOnRead) {
    Value self = Value::list();
    self.push(self);
    auto bytes = amf3::encode(self);
    EXPECT_EQ(bytes, hex("09 03 01 09 00"));
    std::string error;
    EXPECT_FALSE(amf3::decode(bytes, &error));
    EXPECT_NE(error.find("still being read"), std::string::npos) << error;
    self.clear();  // break the cycle so the test does not leak
}

// The tables live as long as the encoder or decoder, not for one value. The string "k" written
// first is string 0, so the record's member name is just 00, and the second record is the
// reference 0A 00. Reading must therefore use one decoder, in the order of writing.
TEST(Amf3, OneEncoderAndDecoderShareTablesAcrossValues) {
    std::vector<std::uint8_t> out;
    amf3::Encoder enc(out);
    Value r = rec({{"k", 1}});
    enc.write("k");
    enc.write(r);
    enc.write(r);
    EXPECT_EQ(out, hex("06 03 'k' 0A 0B 01 00 04 01 01 0A 00"));

    amf3::Decoder dec(out);
    Value a, b, c;
    ASSERT_TRUE(dec.read(a));
    ASSERT_TRUE(dec.read(b));
    ASSERT_TRUE(dec.read(c));
    EXPECT_EQ(a.str(), "k");
    EXPECT_TRUE(b.same(c));
    EXPECT_EQ(dec.position(), out.size());
    Value d;
    EXPECT_FALSE(dec.read(d));  // nothing left
    EXPECT_FALSE(dec.error().empty());
}

// Wraps a null in the given number of one-element lists: nested(2) is "09 03 01 09 03 01 01".
std::string nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "09 03 01 ";
    return s + "01";
}

// The default limit is 64 lists deep, inclusive. Lowering it to 2 shows that the passed limits are
// used and that the boundary moves with them.
TEST(Amf3, NestingUpToTheLimitIsRead) {
    EXPECT_TRUE(amf3::decode(hex(nested(64))));
    EXPECT_FALSE(amf3::decode(hex(nested(65))));
    amf3::Limits shallow;
    shallow.maxDepth = 2;
    EXPECT_TRUE(amf3::decode(hex(nested(2)), nullptr, shallow));
    EXPECT_FALSE(amf3::decode(hex(nested(3)), nullptr, shallow));
}

TEST(Amf3, MalformedInputFailsCleanly) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;  // a fragment of the error, so the intended check is the one failing
    };
    // Several entries must fail on a count before the elements are read. The header 09 in
    // "arrayCountPastInput" promises four elements with one byte left. In
    // "sealedPastInputViaTraitsRef" the second object borrows traits with two members when no
    // bytes remain, so the check is needed for referenced traits as well as inline ones.
    const Case cases[] = {
        {"empty", "", "ends inside"},
        {"unknownMarker", "12", "unknown marker"},
        {"unknownHighMarker", "FF", "unknown marker"},
        {"truncatedInteger", "04 80", "ends inside"},
        {"truncatedFourByteInteger", "04 FF FF FF", "ends inside"},
        {"truncatedDouble", "05 40 36", "ends inside"},
        {"stringPastEnd", "06 07 'a'", "ends inside"},
        {"hugeStringLength", "06 FF FF FF FF", "string longer than the limit"},
        {"stringRefOutOfRange", "06 00", "string reference"},
        {"stringRefBeyondTable", "09 05 01 06 03 'a' 06 02", "string reference"},
        {"objectRefOutOfRange", "09 02", "object reference"},
        {"dateRefOutOfRange", "08 00", "object reference"},
        {"truncatedDate", "08 01 00 00", "ends inside"},
        {"traitsRefOutOfRange", "0A 01", "traits reference"},
        {"externalizable", "0A 07 01", "externalizable"},
        {"selfReference", "09 03 01 09 00", "still being read"},
        {"selfReferenceInMember", "0A 0B 01 03 'a' 0A 00 01", "still being read"},
        {"hugeArrayCount", "09 FF FF FF FF 01", "array longer than the limit"},
        {"arrayCountPastInput", "09 09 01 01", "array longer than the input"},
        {"hugeSealedCount", "0A FF FF FF F3 01", "too many sealed"},
        {"sealedPastInputViaTraitsRef", "09 05 01 0A 23 01 03 'x' 03 'y' 01 01 0A 01",
         "more sealed members than the input"},
        {"unterminatedMembers", "0A 0B 01 03 'a' 04 01", "ends inside"},
        {"unterminatedAssociative", "09 01 03 'a' 04 01", "ends inside"},
        {"truncatedTraits", "0A 23 01 03 'x'", "ends inside"},
        {"xmlDocument", "07 03 'a'", "XML"},
        {"xml", "0B 03 'a'", "XML"},
        {"byteArray", "0C 03 00", "byte arrays"},
        {"vectorInt", "0D 03 00 00 00 00 01", "vectors"},
        {"vectorObject", "10 03 00 01 01", "vectors"},
        {"dictionary", "11 03 00 01 01", "dictionaries"},
        {"trailingBytes", "01 01", "after the value"},
        {"tooDeep", nested(65), "nesting deeper"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(amf3::decode(hex(c.bytes), &error)) << c.name;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
    }
}

// Each pair of inputs sits on the two sides of one limit: the first just fits, the next is one
// step too large.
TEST(Amf3, BudgetsBoundWhatOneDecodeCreates) {
    amf3::Limits few;
    few.maxTotalItems = 3;
    EXPECT_TRUE(amf3::decode(hex("09 05 01 04 01 04 02"), nullptr, few));
    EXPECT_FALSE(amf3::decode(hex("09 07 01 04 01 04 02 04 03"), nullptr, few));

    amf3::Limits shortStrings;
    shortStrings.maxStringBytes = 3;
    EXPECT_TRUE(amf3::decode(hex("06 07 'abc'"), nullptr, shortStrings));
    EXPECT_FALSE(amf3::decode(hex("06 09 'abcd'"), nullptr, shortStrings));

    // References to one string still count every copy they make.
    amf3::Limits budget;
    budget.maxTotalStringBytes = 8;
    EXPECT_TRUE(amf3::decode(hex("09 05 01 06 09 'abcd' 06 00"), nullptr, budget));
    EXPECT_FALSE(amf3::decode(hex("09 07 01 06 09 'abcd' 06 00 06 00"), nullptr, budget));

    amf3::Limits narrow;
    // The element limit holds for members of a record as well: three named nulls are refused just
    // like three listed ones.
    narrow.maxElements = 2;
    EXPECT_TRUE(amf3::decode(hex("09 05 01 01 01"), nullptr, narrow));
    EXPECT_FALSE(amf3::decode(hex("09 07 01 01 01 01"), nullptr, narrow));
    EXPECT_FALSE(amf3::decode(hex("0A 0B 01 03 'a' 01 03 'b' 01 03 'c' 01 01"), nullptr, narrow));
}

// A value's encoding marks its own end, so no shorter prefix, the empty one included, is a
// complete value. The sample mixes a repeated string, repeated traits, a hole and a double, so
// that cuts fall inside many different forms.
TEST(Amf3, EveryTruncationOfAValueFails) {
    Value v = rec({{"name", "选手"},
                   {"list", Value::list({1, Value(), 2.5, "选手", rec({{"x", 1}}, "T")})},
                   {"again", rec({{"x", 2}}, "T")}});
    auto bytes = amf3::encode(v);
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::span<const std::uint8_t> prefix(bytes.data(), n);
        EXPECT_FALSE(amf3::decode(prefix)) << n;
    }
    // Confirms that the full bytes decode, so the failures above come from the cuts alone.
    EXPECT_TRUE(amf3::decode(bytes));
}

}  // namespace
}  // namespace wexo
