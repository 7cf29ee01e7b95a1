// The player record: its 40 fields, the template record and the record's keyed form.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/value.h"

namespace wexo {

// The 40 record fields in record order, with the player sheet's start values.
struct PlayerFields {
    int IDa = 0;
    std::string namea;
    std::string zd;
    std::string gj = "China";
    int gank = 0;
    int zl = 0;
    int lsl = 0;
    int ysl = 0;
    int dxnl = 0;
    int wz1 = 0;
    int wz2 = 0;
    int wz3 = 0;
    int wz4 = 0;
    int wz5 = 0;
    int js = 0;
    int ss = 0;
    int yp = 0;
    int jy = 0;
    int zda = 0;
    int ym = 0;
    int zz = 0;
    int jd = 0;
    int fs = 0;
    int jg = 0;
    int tdhz = 0;
    int xltl = 0;
    int lh = 0;
    int nl = 0;
    int jl = 0;
    int syx = 0;
    int yzl = 0;
    int xxl = 0;
    int ldl = 0;
    int yex = 0;
    double yux = 0;
    Value scyx = Value::list();  // hero names; a shared handle, replaced only as a whole
    double zhf = 0;
    int pzz = 0;
    int fssl = 0;
    std::string dazhao;
};

inline constexpr int kAttributeCount = 30;

// Attribute n (1..30) is kAttributes[n - 1]: its field name, its label in the game's texts,
// and the member that holds it.
struct AttributeInfo {
    std::string_view field;
    std::string_view label;
    int PlayerFields::*member;
};

inline constexpr std::array<AttributeInfo, kAttributeCount> kAttributes = {{
    {"gank", "GANK能力", &PlayerFields::gank}, {"zl", "中路能力", &PlayerFields::zl},
    {"lsl", "劣势路能力", &PlayerFields::lsl}, {"ysl", "优势路能力", &PlayerFields::ysl},
    {"dxnl", "对线能力", &PlayerFields::dxnl}, {"wz1", "1号位能力", &PlayerFields::wz1},
    {"wz2", "2号位能力", &PlayerFields::wz2},  {"wz3", "3号位能力", &PlayerFields::wz3},
    {"wz4", "4号位能力", &PlayerFields::wz4},  {"wz5", "5号位能力", &PlayerFields::wz5},
    {"js", "技术", &PlayerFields::js},         {"ss", "手速", &PlayerFields::ss},
    {"yp", "预判", &PlayerFields::yp},         {"jy", "敬业", &PlayerFields::jy},
    {"zda", "镇定", &PlayerFields::zda},       {"ym", "勇猛", &PlayerFields::ym},
    {"zz", "集中", &PlayerFields::zz},         {"jd", "决断", &PlayerFields::jd},
    {"fs", "防守", &PlayerFields::fs},         {"jg", "进攻", &PlayerFields::jg},
    {"tdhz", "团队合作", &PlayerFields::tdhz}, {"xltl", "训练投入", &PlayerFields::xltl},
    {"lh", "灵活", &PlayerFields::lh},         {"nl", "耐力", &PlayerFields::nl},
    {"jl", "激励", &PlayerFields::jl},         {"syx", "适应性", &PlayerFields::syx},
    {"yzl", "意识力", &PlayerFields::yzl},     {"xxl", "想象力", &PlayerFields::xxl},
    {"ldl", "领导力", &PlayerFields::ldl},     {"yex", "野心", &PlayerFields::yex},
}};

// Attribute n of a player, n = 1..30; 0 outside that range.
int attributeValue(const PlayerFields& f, int n);

// The record's field names in record order.
inline constexpr std::array<std::string_view, 40> kRecordFields = {
    "IDa", "namea", "zd",  "gj",  "gank", "zl",   "lsl", "ysl", "dxnl", "wz1",
    "wz2", "wz3",   "wz4", "wz5", "js",   "ss",   "yp",  "jy",  "zda",  "ym",
    "zz",  "jd",    "fs",  "jg",  "tdhz", "xltl", "lh",  "nl",  "jl",   "syx",
    "yzl", "xxl",   "ldl", "yex", "yux",  "scyx", "zhf", "pzz", "fssl", "dazhao",
};

// A keyed record with the 40 fields in record order; scyx is the same list handle.
Value toRecord(const PlayerFields& f);

// Reads the 40 fields of a record, as a save decoded from disk gives it. A missing field or one
// of the wrong kind takes the sheet's start value; a scyx that is a list of texts is shared,
// any other list is read into a new one without its non-text entries.
PlayerFields fieldsFromRecord(const Value& rec);

// A well-formed record with a list of its own: toRecord(fieldsFromRecord(rec)).
Value normalizeRecord(const Value& rec);

// Overall rating: the sum of the 30 attributes / 30, cut toward zero.
int computePzz(const PlayerFields& f);

// The record clone: an independent record that shares nothing with f.
Value cloneRecord(const PlayerFields& f);

// Holder of the one program-wide template record that every new record passes through.
struct heroOBJ {
    static PlayerFields heroSJ;
    // Back to the start values (IDa 1, zd "HGT", seven hero names), as at program start.
    static void reset();
};

}  // namespace wexo
