// The player record: attribute table, keyed form, clone, damaged records, template, roster fill.
#include "data/player_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "data/heroes.h"
#include "data/roster.h"
#include "platform/log.h"

namespace wexo {
namespace {

// The keyed form of a default PlayerFields. The tests below use it as the reference for what a
// damaged or unusable field must read as.
Value blankRecord() {
    return toRecord(PlayerFields{});
}

PlayerFields filled(int card) {
    PlayerFields f;
    fillFromRoster(f, card);
    return f;
}

TEST(PlayerFields, AttributeTableNamesLabelsAndMembers) {
    const std::pair<const char*, const char*> want[] = {
        {"gank", "GANK能力"}, {"zl", "中路能力"},   {"lsl", "劣势路能力"}, {"ysl", "优势路能力"},
        {"dxnl", "对线能力"}, {"wz1", "1号位能力"}, {"wz2", "2号位能力"},  {"wz3", "3号位能力"},
        {"wz4", "4号位能力"}, {"wz5", "5号位能力"}, {"js", "技术"},        {"ss", "手速"},
        {"yp", "预判"},       {"jy", "敬业"},       {"zda", "镇定"},       {"ym", "勇猛"},
        {"zz", "集中"},       {"jd", "决断"},       {"fs", "防守"},        {"jg", "进攻"},
        {"tdhz", "团队合作"}, {"xltl", "训练投入"}, {"lh", "灵活"},        {"nl", "耐力"},
        {"jl", "激励"},       {"syx", "适应性"},    {"yzl", "意识力"},     {"xxl", "想象力"},
        {"ldl", "领导力"},    {"yex", "野心"}};
    // Stops the test before want[i] could be read past its end. The order of want is also the
    // numbering used by attributeValue, which counts from 1.
    ASSERT_EQ(kAttributes.size(), 30u);
    PlayerFields f;
    for (std::size_t i = 0; i < kAttributes.size(); ++i) {
        EXPECT_EQ(kAttributes[i].field, want[i].first);
        EXPECT_EQ(kAttributes[i].label, want[i].second);
        // Each attribute gets its own number, so two table rows pointing at the same member, or at
        // each other's, show up as a wrong value.
        f.*kAttributes[i].member = static_cast<int>(i) + 1;
    }
    // each pointer reaches the field of its own name, so the record carries n under field n
    Value r = toRecord(f);
    for (int n = 1; n <= 30; ++n) {
        EXPECT_EQ(r.get(kAttributes[static_cast<std::size_t>(n - 1)].field).num(), n);
        EXPECT_EQ(attributeValue(f, n), n);
    }
    // Checked by member name as well, independent of the table: wz3 is the eighth attribute and
    // yex the thirtieth.
    EXPECT_EQ(f.wz3, 8);
    EXPECT_EQ(f.yex, 30);
    // Numbers outside 1 to 30 read as 0 and don't reach into the table.
    for (int n : {0, 31, -1}) EXPECT_EQ(attributeValue(f, n), 0);
}

TEST(PlayerRecord, KeyedFormKeepsOrderKindsAndTheListHandle) {
    PlayerFields f = filled(40);
    Value r = toRecord(f);
    std::vector<std::string> want(kRecordFields.begin(), kRecordFields.end());
    EXPECT_EQ(r.keys(), want);
    EXPECT_TRUE(r.className().empty());
    // toRecord passes the hero list on as the same handle. A change made in place through the
    // record is therefore seen by the fields too; cloneRecord is the one that separates them.
    EXPECT_TRUE(r.get("scyx").same(f.scyx));
    for (const char* k : {"IDa", "gank", "yex", "yux", "zhf", "pzz", "fssl"})
        EXPECT_TRUE(r.get(k).isNumber()) << k;
    for (const char* k : {"namea", "zd", "gj", "dazhao"}) EXPECT_TRUE(r.get(k).isString()) << k;
    EXPECT_EQ(r.get("IDa").num(), 40);
    EXPECT_EQ(r.get("namea").str(), f.namea);
}

TEST(PlayerRecord, CloneAndReadBackAreUnchanged) {
    std::vector<std::string> logged;
    // The sink writes into the local vector, so the previous one has to be put back before this
    // test ends.
    auto previous = setLogSink([&](std::string_view l) { logged.emplace_back(l); });
    for (int card : {1, 40, 109, 128, 131, 156}) {
        SCOPED_TRACE(card);
        PlayerFields f = filled(card);
        Value clone = cloneRecord(f);
        EXPECT_EQ(clone, toRecord(f));
        EXPECT_EQ(clone.keys(), toRecord(f).keys());
        EXPECT_FALSE(clone.get("scyx").same(f.scyx));
        PlayerFields back = fieldsFromRecord(clone);
        EXPECT_EQ(toRecord(back), toRecord(f));
        // Reading back makes no new list when all entries are strings: the fields take over the
        // clone's handle.
        EXPECT_TRUE(back.scyx.same(clone.get("scyx")));
        // whole numbers stay whole, money keeps its tenth
        EXPECT_EQ(clone.get("pzz").num(), std::trunc(clone.get("pzz").num()));
        EXPECT_EQ(back.yux, f.yux);
        EXPECT_EQ(back.zhf, f.zhf);
    }
    setLogSink(previous);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // vector.
    EXPECT_TRUE(logged.empty()) << logged.front();  // the clone went through the codec
    // the clone shares nothing with the template it was taken from
    heroOBJ::reset();
    Value clone = cloneRecord(heroOBJ::heroSJ);
    heroOBJ::heroSJ.scyx.push("改");
    heroOBJ::heroSJ.IDa = 99;
    EXPECT_EQ(clone.get("scyx").size(), 7u);
    EXPECT_EQ(clone.get("IDa").num(), 1);
    heroOBJ::reset();
}

TEST(PlayerRecord, DamagedFieldsReadAsStartValues) {
    struct Case {
        const char* name;
        // The cases use lambdas without captures, which convert to this plain function pointer.
        void (*damage)(Value&);
    };
    const Case cases[] = {
        {"missing IDa", [](Value& r) { r.erase("IDa"); }},
        {"IDa as text", [](Value& r) { r.set("IDa", "40"); }},
        {"IDa as NaN", [](Value& r) { r.set("IDa", std::nan("")); }},
        {"namea as number", [](Value& r) { r.set("namea", 5); }},
        {"zd as null", [](Value& r) { r.set("zd", Value::null()); }},
        {"missing gj", [](Value& r) { r.erase("gj"); }},
        {"gank as bool", [](Value& r) { r.set("gank", true); }},
        {"yex as list", [](Value& r) { r.set("yex", Value::list({1})); }},
        {"yux as text", [](Value& r) { r.set("yux", "0.5"); }},
        {"yux infinite", [](Value& r) { r.set("yux", std::numeric_limits<double>::infinity()); }},
        {"scyx as text", [](Value& r) { r.set("scyx", "白鸦"); }},
        {"scyx as record", [](Value& r) { r.set("scyx", Value::record()); }},
        {"missing scyx", [](Value& r) { r.erase("scyx"); }},
        {"zhf as undefined", [](Value& r) { r.set("zhf", Value()); }},
        {"pzz as record", [](Value& r) { r.set("pzz", Value::record()); }},
        {"missing fssl", [](Value& r) { r.erase("fssl"); }},
        {"dazhao as number", [](Value& r) { r.set("dazhao", 3); }},
    };
    const Value start = blankRecord();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new record, so damage doesn't add up from one case to the next.
        Value rec = toRecord(filled(40));
        c.damage(rec);
        Value read = toRecord(fieldsFromRecord(rec));
        for (const auto& key : start.keys()) {
            Value before = rec.get(key);
            // The damaged field is found by comparing with an untouched record, so a case needn't
            // name it. That field must read as its start value and the others must come through
            // unchanged, which shows that one bad field doesn't spoil the rest.
            bool damaged = !(before == toRecord(filled(40)).get(key));
            if (damaged)
                EXPECT_EQ(read.get(key), start.get(key)) << key;
            else
                EXPECT_EQ(read.get(key), before) << key;
        }
    }
}

TEST(PlayerRecord, WholeRecordDamage) {
    // A value that is no record at all, or a record without fields, gives the same result as a
    // blank one.
    for (const Value& v :
         {Value(), Value::null(), Value(3), Value("x"), Value::list(), Value::record()}) {
        EXPECT_EQ(toRecord(fieldsFromRecord(v)), blankRecord()) << v.toString();
    }
    // numbers out of int range saturate, fractions are cut
    Value r = blankRecord();
    // 1e12 is far above the largest int, 2147483647, and is held at that limit. The -7.9 below
    // becomes -7, not -8, because the fraction is cut towards zero.
    r.set("gank", 1e12);
    r.set("zl", -7.9);
    PlayerFields f = fieldsFromRecord(r);
    EXPECT_EQ(f.gank, std::numeric_limits<int>::max());
    EXPECT_EQ(f.zl, -7);
}

TEST(PlayerRecord, BestHeroListWithStrayEntriesIsReadIntoANewList) {
    Value heroes = Value::list({"白鸦", 3, Value::null()});
    heroes.setAt(4, "雾鸮");  // leaves a hole at 3
    Value rec = blankRecord();
    rec.set("scyx", heroes);
    PlayerFields f = fieldsFromRecord(rec);
    EXPECT_FALSE(f.scyx.same(heroes));
    // Only the strings at 0 and 4 survive, in their order; the number, the null and the hole are
    // dropped. This goes into a new list, as the caller's own list must not be changed.
    EXPECT_EQ(f.scyx, Value::list({"白鸦", "雾鸮"}));
    EXPECT_EQ(heroes.size(), 5u);  // the damaged list itself is left alone

    Value clean = Value::list({"白鸦"});
    rec.set("scyx", clean);
    // A list with nothing to drop is taken over by handle, whereas normalizeRecord makes a
    // separate list even for clean data.
    EXPECT_TRUE(fieldsFromRecord(rec).scyx.same(clean));
    Value normal = normalizeRecord(rec);
    EXPECT_FALSE(normal.get("scyx").same(clean));
    EXPECT_EQ(normal.get("scyx"), clean);
    EXPECT_EQ(normal.keys(), blankRecord().keys());
}

// The rating is the sum of the thirty attributes divided by 30. For 73 each the sum is 2190:
// adding 29 gives 2219 and still 73, adding 30 gives 2220 and 74. Below zero, -29 gives 0 and -31
// gives -1.
TEST(PlayerRecord, OverallRatingTruncatesTowardZero) {
    struct Case {
        int each, first, want;
    };
    // first is added to attribute 1 on top of 'each' for all thirty
    const Case cases[] = {{73, 0, 73},
                          {73, 29, 73},
                          {73, 30, 74},
                          {0, -29, 0},
                          {0, -31, -1},
                          {0, -30, -1},
                          {100, 0, 100},
                          {std::numeric_limits<int>::max(), 0, std::numeric_limits<int>::max()},
                          {std::numeric_limits<int>::min(), 0, std::numeric_limits<int>::min()}};
    for (const auto& c : cases) {
        PlayerFields f;
        for (const auto& a : kAttributes) f.*a.member = c.each;
        // The cases at the limits of int add 0 here, so this line can't overflow. Their sum is
        // thirty times the limit, so computePzz has to add in a wider type than int.
        f.gank += c.first;
        EXPECT_EQ(computePzz(f), c.want) << c.each << " " << c.first;
    }
}

TEST(HeroTemplate, StartsWithTheTemplateValues) {
    // The template is changed first, so that the checks prove reset() restores it and don't just
    // find values nobody had touched.
    heroOBJ::heroSJ.IDa = 77;
    heroOBJ::heroSJ.zd = "x";
    Value oldList = heroOBJ::heroSJ.scyx;
    heroOBJ::reset();
    const PlayerFields& t = heroOBJ::heroSJ;
    EXPECT_EQ(t.IDa, 1);
    EXPECT_EQ(t.namea, "");
    EXPECT_EQ(t.zd, "HGT");
    EXPECT_EQ(t.gj, "China");
    for (const auto& a : kAttributes) EXPECT_EQ(t.*a.member, 0);
    EXPECT_EQ(t.yux, 0);
    EXPECT_EQ(t.zhf, 0);
    EXPECT_EQ(t.pzz, 0);
    EXPECT_EQ(t.fssl, 0);
    EXPECT_EQ(t.dazhao, "");
    EXPECT_FALSE(t.scyx.same(oldList));
    ASSERT_EQ(t.scyx.size(), 7u);
    std::set<std::string> names;
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_NE(heroEntry(t.scyx.at(i).str()), nullptr);
        names.insert(t.scyx.at(i).str());
    }
    // Seven distinct names, so the template lists no hero twice.
    EXPECT_EQ(names.size(), 7u);
}

TEST(RosterFill, RowFieldsAndANewListPerCall) {
    for (int card : {1, 40, 103, 124, 131, 153}) {
        SCOPED_TRACE(card);
        // The pointer is dereferenced without a check, so the loop may only name cards that have a
        // roster row.
        const RosterRow& r = *rosterRow(card);
        PlayerFields f;
        EXPECT_TRUE(fillFromRoster(f, card));
        EXPECT_EQ(f.IDa, card);
        EXPECT_EQ(f.namea, r.namea);
        EXPECT_EQ(f.zd, r.zd);
        EXPECT_EQ(f.gj, r.gj);
        for (std::size_t i = 0; i < kAttributes.size(); ++i)
            EXPECT_EQ(f.*kAttributes[i].member, r.attrs[i]);
        EXPECT_EQ(f.yux, r.yux);
        // heroCount() gives the number of heroes in use. The sizes must agree before the loop
        // reads the list by index.
        ASSERT_EQ(f.scyx.size(), r.heroCount());
        for (std::size_t i = 0; i < r.heroCount(); ++i) EXPECT_EQ(f.scyx.at(i).str(), r.scyx[i]);
        EXPECT_EQ(f.zhf, r.zhf);
        EXPECT_EQ(f.fssl, r.fssl);
        EXPECT_EQ(f.dazhao, r.dazhao);
        EXPECT_EQ(f.pzz, computePzz(f));
        // Filling the same card again still makes a new list, so a holder of the earlier handle
        // keeps a list that the refill doesn't touch.
        Value first = f.scyx;
        fillFromRoster(f, card);
        EXPECT_FALSE(f.scyx.same(first));
    }
}

TEST(RosterFill, SubstitutesFillAsTheirRetiredCards) {
    Value sub = toRecord(filled(151));
    Value src = toRecord(filled(126));
    EXPECT_EQ(sub.get("IDa").num(), 151);
    // Card 151 is filled with the data of 126 but keeps its own number. With that number aligned,
    // the whole records must be equal.
    sub.set("IDa", 126);
    EXPECT_EQ(sub, src);

    Value last = toRecord(filled(156));
    Value base = toRecord(filled(130));
    EXPECT_EQ(last.get("IDa").num(), 156);
    EXPECT_NE(last.get("namea").str(), base.get("namea").str());
    // Card 156 differs from 130 in its name as well as its number, so both are aligned before the
    // comparison.
    last.set("IDa", 130);
    last.set("namea", base.get("namea"));
    EXPECT_EQ(last, base);
}

TEST(RosterFill, NumbersWithoutARowChangeOnlyTheRating) {
    // Rows exist for 131 and 151, so 132 and 150 lie in the gap between them; 157 follows 156, and
    // 0 and -1 lie below the first card.
    for (int dh : {0, 132, 150, 157, -1}) {
        SCOPED_TRACE(dh);
        PlayerFields fresh;
        EXPECT_FALSE(fillFromRoster(fresh, dh));
        EXPECT_EQ(toRecord(fresh), blankRecord());

        PlayerFields used = filled(40);
        // toRecord shares the hero list, so without the deep copy a change made to that list in
        // place would alter both sides and stay hidden.
        Value before = toRecord(used).deepCopy();
        Value list = used.scyx;
        EXPECT_FALSE(fillFromRoster(used, dh));
        // The rating is recomputed even here, but it comes out the same because the attributes are
        // still those of card 40.
        EXPECT_EQ(toRecord(used), before);
        EXPECT_TRUE(used.scyx.same(list));
    }
    // pzz is recomputed from whatever the sheet holds
    PlayerFields changed = filled(40);
    // 300 more on one attribute raises the average over thirty by exactly 10, although no row was
    // found for card 0.
    changed.gank += 300;
    fillFromRoster(changed, 0);
    EXPECT_EQ(changed.pzz, filled(40).pzz + 10);
}

TEST(RosterFill, TheTwoLegendsRateAbove99) {
    // The rating has no cap at 99 or 100. A rating of 105 means an attribute sum from 3150 to
    // 3179, and 108 means one from 3240 to 3269.
    EXPECT_EQ(filled(128).pzz, 105);
    EXPECT_EQ(filled(131).pzz, 108);
    EXPECT_EQ(filled(47).zhf, 500);
    EXPECT_EQ(filled(124).yux, 3500);
}

}  // namespace
}  // namespace wexo
