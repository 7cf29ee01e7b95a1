// Values: shared handles, holes, deep copies and the runtime's number forms.
#include "platform/value.h"

#include <gtest/gtest.h>

namespace wexo {
namespace {

TEST(Value, NumbersPrintInShortestFormWithoutExponent) {
    struct Case {
        double in;
        const char* out;
    };
    // 0.1 + 0.2 is not the same double as 0.3 and needs all 17 digits to be told from it. Very
    // large and very small numbers are written out in full, and negative zero loses its sign.
    const Case cases[] = {{25, "25"},
                          {22.5, "22.5"},
                          {0.3, "0.3"},
                          {0.1 + 0.2, "0.30000000000000004"},
                          {-1, "-1"},
                          {1e21, "1000000000000000000000"},
                          {0.000001, "0.000001"},
                          {-0.0, "0"},
                          {19.2, "19.2"}};
    for (const auto& c : cases) EXPECT_EQ(formatNumber(c.in), c.out) << c.in;
}

TEST(Value, ListsAreSharedHandlesWithHoles) {
    Value a = Value::list();
    Value b = a;
    b.push(1);
    // Setting index 3 of a one-entry list grows it to four and leaves holes at 1 and 2. Reading
    // index 99 gives undefined as well, without growing the list.
    b.setAt(3, "x");
    EXPECT_EQ(a.size(), 4u);
    EXPECT_TRUE(a.at(1).isUndefined());
    EXPECT_TRUE(a.at(99).isUndefined());
    EXPECT_EQ(a.at(3).str(), "x");
    EXPECT_TRUE(a.same(b));
}

TEST(Value, DeepCopyIsIndependentAndKeepsSharedStructure) {
    Value inner = Value::record();
    inner.set("n", 1);
    // The same record stands in the list twice. Its copy must be one new record in both places,
    // not two.
    Value outer = Value::list({inner, inner, Value::list({1, 2})});
    Value copy = outer.deepCopy();
    EXPECT_EQ(copy, outer);
    EXPECT_FALSE(copy.same(outer));
    EXPECT_TRUE(copy.at(0).same(copy.at(1)));
    EXPECT_FALSE(copy.at(0).same(inner));
    copy.at(0).set("n", 2);
    EXPECT_EQ(inner.get("n").num(), 1);
}

TEST(Value, WrongKindReadsAreNeutral) {
    Value s("abc");
    EXPECT_EQ(s.num(), 0);
    EXPECT_EQ(s.size(), 0u);
    EXPECT_TRUE(s.get("x").isUndefined());
    // toInt cuts towards zero, so -3.9 gives -3, and a number too large for an int stops at the
    // largest one.
    EXPECT_EQ(Value(3.9).toInt(), 3);
    EXPECT_EQ(Value(-3.9).toInt(), -3);
    EXPECT_EQ(Value(1e300).toInt(), 2147483647);
}

TEST(Value, TenthsAreExactForOneDecimalAmounts) {
    // 250 - 25 = 225 tenths gives 22.5: the subtraction is done on whole numbers, where no
    // rounding error can build up.
    EXPECT_EQ(fromTenths(toTenths(25) - toTenths(2.5)), 22.5);
    EXPECT_EQ(fromTenths(toTenths(22.5) - toTenths(3.3)), 19.2);
    for (int k = -2000; k <= 2000; ++k) EXPECT_EQ(toTenths(k / 10.0), k);
}

}  // namespace
}  // namespace wexo
