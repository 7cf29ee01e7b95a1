// The player record: keyed form, reading damaged records, the clone and the template.
#include "data/player_fields.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "data/heroes.h"
#include "platform/amf3.h"
#include "platform/log.h"

namespace wexo {

namespace {

// Pool 1 holds 29 names and comes first in allHeroNames(), so the template's seven heroes all come
// from pool 1.
constexpr std::size_t kTemplateHeroes = 7;

// Runs before main as well, through the initialiser of heroSJ, so allHeroNames() must already work
// during static initialisation. It must also give at least seven names, since first() on a shorter
// span is undefined.
PlayerFields templateStart() {
    PlayerFields f;
    f.IDa = 1;
    f.zd = "HGT";
    auto names = allHeroNames().first(kTemplateHeroes);
    for (std::string_view n : names) f.scyx.push(n);
    return f;
}

// On a missing, non-numeric or NaN value out keeps what it held. That is how the start values of
// PlayerFields survive a damaged record.
void readInt(const Value& rec, std::string_view key, int& out) {
    Value v = rec.get(key);
    if (v.isNumber() && !std::isnan(v.num())) out = v.toInt();
}

void readReal(const Value& rec, std::string_view key, double& out) {
    Value v = rec.get(key);
    if (v.isNumber() && std::isfinite(v.num())) out = v.num();
}

void readText(const Value& rec, std::string_view key, std::string& out) {
    Value v = rec.get(key);
    if (v.isString()) out = v.str();
}

// The list itself when it holds texts only; otherwise a new list of its texts.
Value readHeroList(const Value& v) {
    // Anything but a list becomes a new empty list, so scyx is a list after every read.
    if (!v.isList()) return Value::list();
    const auto& items = *v.items();
    bool clean = true;
    for (const Value& item : items) clean = clean && item.isString();
    // An empty list counts as clean too. The returned handle is the record's own list, so a change
    // made through one is seen through the other. A list such as {"a", 5, "b"} instead yields a
    // new {"a", "b"}.
    if (clean) return v;
    Value out = Value::list();
    for (const Value& item : items)
        if (item.isString()) out.push(item);
    return out;
}

Value copyList(const Value& list) {
    Value out = Value::list();
    if (const auto* items = list.items())
        for (const Value& item : *items) out.push(item);
    return out;
}

}  // namespace

PlayerFields heroOBJ::heroSJ = templateStart();

// The whole record is replaced and scyx gets a new list. A list handle taken earlier still refers
// to the old list.
void heroOBJ::reset() {
    heroSJ = templateStart();
}

int attributeValue(const PlayerFields& f, int n) {
    if (n < 1 || n > kAttributeCount) return 0;
    // For n = 3 this reads kAttributes[2], the member lsl.
    return f.*kAttributes[static_cast<std::size_t>(n - 1)].member;
}

// The order of the set calls has to stay that of kRecordFields: four leading fields, the 30
// attributes from the loop, then six more.
Value toRecord(const PlayerFields& f) {
    Value r = Value::record();
    r.set("IDa", f.IDa);
    r.set("namea", f.namea);
    r.set("zd", f.zd);
    r.set("gj", f.gj);
    for (const auto& a : kAttributes) r.set(a.field, f.*a.member);
    r.set("yux", f.yux);
    r.set("scyx", f.scyx.isList() ? f.scyx : Value::list());
    r.set("zhf", f.zhf);
    r.set("pzz", f.pzz);
    r.set("fssl", f.fssl);
    r.set("dazhao", f.dazhao);
    return r;
}

PlayerFields fieldsFromRecord(const Value& rec) {
    PlayerFields f;
    if (!rec.isRecord()) return f;
    readInt(rec, "IDa", f.IDa);
    readText(rec, "namea", f.namea);
    readText(rec, "zd", f.zd);
    readText(rec, "gj", f.gj);
    for (const auto& a : kAttributes) readInt(rec, a.field, f.*a.member);
    readReal(rec, "yux", f.yux);
    f.scyx = readHeroList(rec.get("scyx"));
    readReal(rec, "zhf", f.zhf);
    // The stored rating is taken as it stands, not derived again. Code that changes attributes has
    // to call computePzz itself.
    readInt(rec, "pzz", f.pzz);
    readInt(rec, "fssl", f.fssl);
    readText(rec, "dazhao", f.dazhao);
    return f;
}

Value normalizeRecord(const Value& rec) {
    PlayerFields f = fieldsFromRecord(rec);
    // fieldsFromRecord may have shared the input's list. Without this copy, editing the normalised
    // record's heroes would also edit those of rec.
    f.scyx = copyList(f.scyx);
    return toRecord(f);
}

int computePzz(const PlayerFields& f) {
    // Thirty int values can exceed the range of int, so the sum is 64-bit. A sum of 2999 gives 99,
    // and -31 gives -1.
    std::int64_t sum = 0;
    for (const auto& a : kAttributes) sum += f.*a.member;
    return static_cast<int>(sum / kAttributeCount);  // division truncates toward zero
}

Value cloneRecord(const PlayerFields& f) {
    // Serialise and read back, as a save does.
    std::string error;
    // toRecord alone would share scyx with f. Decoding from bytes builds a separate list, and the
    // deepCopy fallback below keeps that independence when decoding fails.
    std::optional<Value> clone = amf3::decode(amf3::encode(toRecord(f)), &error);
    if (clone) return *clone;
    logLine("record clone: " + error);  // our own bytes; never expected
    return toRecord(f).deepCopy();
}

}  // namespace wexo
