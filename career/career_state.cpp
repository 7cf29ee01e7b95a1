// The career state: its start values, the load from the store and the reset of a new career.
#include "career/index.h"

#include <span>
#include <string_view>

#include "data/player_fields.h"
#include "data/teams.h"
#include "platform/log.h"
#include "platform/settings.h"

namespace wexo {

namespace {
// Holds the running career in static fields and ties them to one key-value store. classLoad gives
// the fields their start values and opens the store, loadCareer then overwrites the fields whose
// keys are present, and clear puts a new career's values into the fields and removes most of their
// keys. The load helpers check the kind of a value before taking it, so a damaged entry costs one
// field and not the whole load. Changes go to the store through put and removeKey, and save asks
// for the flush.
Value nameList(std::span<const std::string_view> names) {
    Value list = Value::list();
    for (auto name : names) list.push(name);
    return list;
}
}  // namespace

int index::win = 0;
int index::loss = 0;
std::unique_ptr<Store> index::kksa;
Value index::heroArr = Value::list();
Value index::herodjArr = Value::list();
std::string index::ZDMC;
// This start value is written out again in classLoad, in clear and in the load call of loadCareer,
// so a change to it has to be made in all four places.
double index::zhiji = 25;
double index::gongzi = 5;
int index::SJKAPAI = 5;
int index::gamedyc = 0;
Value index::xxArr = Value::list();
int index::fssl = 0;
Value index::zrArr = Value::list();
int index::dqz = 1;
Value index::zdArr = Value::list();
Value index::dsArr = Value::list();
Value index::dsArra = Value::list();
int index::dsint = 5;
int index::dsinta = 5;
std::string index::dsmc = "VG";
int index::sj = 0;
int index::Lsjb = 1;
const Value index::lsJBa = nameList(teams::kCup);
const Value index::lsJBb = nameList(teams::kGroup);
const Value index::lsJBc = nameList(teams::kOther);
// Slots 1 to 16 match the keys zdjf1 to zdjf16; slot 0 has no key.
double index::zdjf[17] = {};
std::optional<std::string> index::webname = std::string();
std::string index::dyzt[6];
int index::dyint[6] = {};
int index::jhspm = 0;
int index::xlcs = 0;
std::string index::pm[11];
Value index::tidsArr = Value::list();
int index::tijs = 0;
int index::lxcc = 0;
int index::lxbc = 0;
int index::lxcczg = 0;
int index::lxbczg = 0;
int index::gogogo = 0;
int index::scshu = 0;
int index::scjs = 0;

namespace {

constexpr const char* kFormDefault = "状态：一般";

Value fiveBronze() {
    return Value::list({"青铜", "青铜", "青铜", "青铜", "青铜"});
}

// Builds a new list on each call, so changes made to one pool cannot show up in another.
Value oneTo249() {
    Value v = Value::list();
    for (int i = 1; i <= 249; ++i) v.push(i);
    return v;
}

// An empty list passes; a value that is no list fails.
bool allStrings(const Value& list) {
    const auto* items = list.items();
    if (!items) return false;
    for (const auto& v : *items)
        if (!v.isString()) return false;
    return true;
}

// A loaded value of the wrong kind is handled like one that does not decode: logged, and the
// file copied aside once before anything writes over it, so the career in it can still be
// mended by hand. The field takes its start value, so a damaged save never stops the game.
void wrongKind(std::string_view key, std::string_view outcome = "using its start value") {
    logLine("save: key '" + std::string(key) + "' has the wrong kind; " + std::string(outcome));
    if (index::kksa) index::kksa->markWrongKind(key);
}

// An absent key leaves the field as it was, so the start values must already be in place;
// startValue serves only a value of the wrong kind. If dqz is stored as a text, the field becomes
// 1 and the key is marked.
void loadInt(const char* key, int& field, int startValue) {
    Value v = index::read(key);
    if (!v.present()) return;
    if (v.isNumber()) {
        field = v.toInt();
    } else {
        wrongKind(key);
        field = startValue;
    }
}

void loadNumber(const char* key, double& field, double startValue) {
    Value v = index::read(key);
    if (!v.present()) return;
    if (v.isNumber()) {
        field = v.num();
    } else {
        wrongKind(key);
        field = startValue;
    }
}

void loadString(const std::string& key, std::string& field, const std::string& startValue) {
    Value v = index::read(key);
    if (!v.present()) return;
    if (v.isString()) {
        field = v.str();
    } else {
        wrongKind(key);
        field = startValue;
    }
}

// Shared lists: the field takes the stored list itself, so in-place changes are saved by
// the next flush of any key.
void loadStringList(const char* key, Value& field, std::size_t minSize, const Value& startValue) {
    Value v = index::read(key);
    if (!v.present()) return;
    // A list that is too short counts as the wrong kind too: herodjArr asks for 5 entries, so a
    // stored list of 4 gives way to the start value.
    if (v.isList() && allStrings(v) && v.size() >= minSize) {
        field = v;
    } else {
        wrongKind(key);
        field = startValue;
    }
}

}  // namespace

// Must run before loadCareer: the loaders leave a field alone when its key is absent, and without
// this reset a value from an earlier career would show through. herodjArr starts empty here and is
// filled by loadCareer.
void index::classLoad(const std::filesystem::path& storeFolder) {
    win = 0;
    loss = 0;
    kksa = Store::open(settings::kStoreName, storeFolder);
    heroArr = Value::list();
    herodjArr = Value::list();
    ZDMC.clear();
    zhiji = 25;
    gongzi = 5;
    SJKAPAI = 5;
    gamedyc = 0;
    xxArr = Value::list();
    fssl = 0;
    zrArr = Value::list();
    dqz = 1;
    zdArr = Value::list();
    dsArr = Value::list();
    dsArra = Value::list();
    dsint = 5;
    dsinta = 5;
    dsmc = "VG";
    sj = 0;
    Lsjb = 1;
    for (auto& z : zdjf) z = 0;
    webname = std::string();
    for (int i = 1; i <= 5; ++i) dyzt[i] = kFormDefault, dyint[i] = 0;
    jhspm = 0;
    xlcs = 0;
    for (auto& p : pm) p.clear();
    tidsArr = Value::list();
    tijs = 0;
    lxcc = lxbc = lxcczg = lxbczg = 0;
    gogogo = 0;
    scshu = 0;
    scjs = 0;
}

// Sets the value without a flush, so a caller that needs it written calls save or uses putAndSave.
// With no store open the value is dropped.
void index::put(std::string_view key, Value v) {
    if (kksa) kksa->set(key, std::move(v));
}

void index::save() {
    if (kksa) kksa->flush(settings::kFlushMinBytes);
}

void index::putAndSave(std::string_view key, Value v) {
    put(key, std::move(v));
    save();
}

void index::removeKey(std::string_view key) {
    if (kksa) kksa->remove(key);
}

bool index::hasKey(std::string_view key) {
    return kksa && kksa->has(key);
}

Value index::read(std::string_view key) {
    return kksa ? kksa->get(key) : Value();
}

// The store gets a deep copy, so later edits to heroArr stay out of it until this runs again. It
// does not flush; the caller has to save.
void index::saveRoster() {
    put("heroarr", heroArr.deepCopy());
}

void index::loadCareer() {
    // 1. Ranking strings and form texts.
    for (int i = 1; i <= 10; ++i) loadString("pm" + std::to_string(i), pm[i], "");
    for (int i = 1; i <= 5; ++i) {
        std::string key = "dyint" + std::to_string(i);
        loadInt(key.c_str(), dyint[i], 0);
    }
    for (int i = 1; i <= 5; ++i) loadString("dyzt" + std::to_string(i), dyzt[i], kFormDefault);

    // 2. The roster, always as a copy of its own.
    if (Value stored = read("heroarr"); stored.present()) {
        // Records go through normalizeRecord into a new list, so heroArr is never the stored list
        // itself and its changes need saveRoster.
        Value copy = Value::list();
        if (stored.isList()) {
            bool others = false;
            for (const auto& rec : *stored.items()) {
                // A damaged record reads start values for what it lacks.
                if (rec.isRecord())
                    copy.push(normalizeRecord(rec));
                else
                    others = true;
            }
            if (others) wrongKind("heroarr", "only its player records are taken");
        } else {
            wrongKind("heroarr", "no players");
        }
        heroArr = copy;
        // A roster of any size but 5 is kept only if the key gamedyc exists, which closing the
        // welcome notice writes. Three stored players without that key are removed from the store
        // and the roster starts empty; with the key, the three stay.
        if (heroArr.size() != 5 && !hasKey("gamedyc")) {
            removeKey("heroarr");
            save();
            heroArr = Value::list();
        }
    }

    // 3. Ranks.
    if (!hasKey("herodjArr")) {
        // loadStringList would leave the empty list from classLoad in place for an absent key, so
        // that case is filled here.
        herodjArr = fiveBronze();
    } else {
        loadStringList("herodjArr", herodjArr, 5, fiveBronze());
    }

    // 4. Money, pointer and name.
    loadNumber("zhiji", zhiji, 25);
    loadInt("dsint", dsint, 5);
    loadNumber("gongzi", gongzi, 5);
    loadString("zdmc", ZDMC, "");

    // 5. The welcome notice follows the loaded value (kaishi shows it).
    loadInt("gamedyc", gamedyc, 0);

    // 6. News, fans and line-up.
    loadStringList("xxArr", xxArr, 0, Value::list());
    loadInt("fssl", fssl, 0);
    loadStringList("zrArr", zrArr, 0, Value::list());

    // 7. The roster pool.
    if (!hasKey("zdArr")) {
        for (int i = 1; i <= 249; ++i) zdArr.push(i);
    } else {
        Value v = read("zdArr");
        bool ok = v.isList() && v.size() >= 249;
        if (ok)
            for (const auto& e : *v.items())
                ok = ok && (e.isNumber() || e.isUndefined() || e.isNull());
        // Numbers, undefined and null may all stand in the pool, so gaps do not void it, but fewer
        // than 249 slots do. The accepted list is the stored one, so changes in place are saved
        // with it.
        if (ok) {
            zdArr = v;
        } else {
            wrongKind("zdArr");
            zdArr = oneTo249();
        }
    }

    // 8.
    loadInt("xlcs", xlcs, 0);

    // 9. Points, in the order the save has them.
    for (int i = 16; i >= 10; --i) {
        std::string key = "zdjf" + std::to_string(i);
        loadNumber(key.c_str(), zdjf[i], 0);
    }
    for (int i = 1; i <= 9; ++i) {
        std::string key = "zdjf" + std::to_string(i);
        loadNumber(key.c_str(), zdjf[i], 0);
    }

    // 10. Season.
    loadInt("sj", sj, 0);
    loadInt("lxcc", lxcc, 0);
    loadInt("lxbc", lxbc, 0);
    loadInt("scshu", scshu, 0);
    loadInt("lxcczg", lxcczg, 0);
    loadInt("lxbczg", lxbczg, 0);
    loadInt("tijs", tijs, 0);
    loadInt("dqz", dqz, 1);
    loadStringList("tidsarr", tidsArr, 0, Value::list());
    loadInt("jhspm", jhspm, 0);
    loadInt("scjs", scjs, 0);

    // 11. The online ID.
    if (Value v = read("webgame"); v.isString()) {
        webname = v.str();
    } else {
        if (v.present()) wrongKind("webgame", "no online ID");
        // Unlike the loaders, this step changes the field for an absent key as well: webname ends
        // without a value whenever no string is stored, and only a value of another kind is
        // logged.
        webname.reset();
    }

    // 12. Online counts.
    win = 0;
    loss = 0;
    // loadInt keeps the field when the key is absent, so the zeros set just before are what a save
    // without counts gets.
    loadInt("win", win, 0);
    loadInt("loss", loss, 0);
}

// Not everything goes: win, loss, scshu, webname, dsinta and dsArra keep their values. The keys
// heroarr and gamedyc stay in the store although their fields are reset.
void index::clear() {
    heroArr = Value::list();
    xxArr = Value::list();
    zrArr = Value::list();
    dsArr = Value::list();
    tidsArr = Value::list();
    ZDMC.clear();
    zhiji = 25;
    gongzi = 5;
    SJKAPAI = 5;
    gamedyc = 0;
    fssl = 0;
    dqz = 1;
    dsint = 5;
    dsmc = "VG";
    sj = 0;
    Lsjb = 1;
    for (int i = 1; i <= 16; ++i) zdjf[i] = 0;
    herodjArr = fiveBronze();
    for (int i = 1; i <= 5; ++i) dyzt[i] = kFormDefault, dyint[i] = 0;
    jhspm = 0;
    xlcs = 0;
    for (int i = 1; i <= 10; ++i) pm[i].clear();
    tijs = 0;
    lxcc = lxbc = lxcczg = lxbczg = 0;
    scjs = 0;
    // Assigned as a new list, since after a load zdArr may be the store's own list.
    zdArr = oneTo249();

    for (int i = 1; i <= 10; ++i) removeKey("pm" + std::to_string(i));
    removeKey("jhspm");
    for (int i = 1; i <= 5; ++i) removeKey("dyint" + std::to_string(i));
    for (int i = 1; i <= 5; ++i) removeKey("dyzt" + std::to_string(i));
    for (const char* key : {"herodjArr", "zhiji", "dsint", "gongzi", "zdmc", "xxArr", "fssl",
                            "zrArr", "zdArr", "xlcs"})
        removeKey(key);
    for (int i = 1; i <= 16; ++i) removeKey("zdjf" + std::to_string(i));
    for (const char* key :
         {"sj", "lxcc", "lxbc", "lxcczg", "lxbczg", "tijs", "dqz", "tidsarr", "scjs"})
        removeKey(key);
    // One flush covers all the removals above.
    save();
}

}  // namespace wexo
