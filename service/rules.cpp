// The service's rules: every argument is checked before anything is read or written.
#include "service/rules.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "platform/utf8.h"

namespace wexo::service {

namespace {

// Runs one service call: finds the method, checks the argument count, then hands the list to a
// function that checks each value before it touches the storage. The reading methods wrap their
// rows with recordSet, while the writing ones answer true. Refusals travel as an Outcome with a
// fault code, and call turns a StorageError into one as well. The three upload methods share one
// function, which changes the teams inside a single Storage::update callback.
constexpr std::size_t kMaxNameChars = 20;
constexpr std::size_t kDigits = 6;

Outcome fault(std::string code, std::string text) {
    Outcome o;
    o.faultCode = std::move(code);
    o.faultText = std::move(text);
    return o;
}

Outcome badArguments(std::string text) {
    return fault("BadArguments", std::move(text));
}

Outcome success(Value value, std::string note) {
    Outcome o;
    o.ok = true;
    o.value = std::move(value);
    o.note = std::move(note);
    return o;
}

// The record-set shape every reading call answers with: serverInfo.initialData holds the rows.
Value recordSet(std::string_view method, std::vector<std::string> columns, Value rows) {
    Value names = Value::list();
    // Names pair with row values by position, so a caller must list its columns in the order in
    // which it fills its rows.
    for (auto& c : columns) names.push(std::move(c));
    Value info = Value::record();
    // Counts the rows of this answer, not of the table: with 500 teams registered, getData reports
    // 200.
    info.set("totalCount", static_cast<double>(rows.size()));
    info.set("initialData", rows);
    info.set("cursor", 1);
    info.set("serviceName", "PageAbleResult");
    info.set("columnNames", names);
    info.set("version", 1);
    info.set("id", std::string(method));
    Value answer = Value::record();
    answer.set("serverInfo", info);
    return answer;
}

std::string rowNote(std::size_t n) {
    return n == 1 ? "1 row" : std::to_string(n) + " rows";
}

std::optional<std::string> idArg(const Value& v) {
    if (!v.isString() || !validOnlineId(v.str())) return std::nullopt;
    return v.str();
}

// Refuses NaN, infinities, negatives, fractions and anything above kMaxCount, so the cast is
// exact: 3.0 gives 3, while 2.5 gives nothing.
std::optional<std::int64_t> countArg(const Value& v) {
    if (!v.isNumber()) return std::nullopt;
    double d = v.num();
    if (!std::isfinite(d) || d < 0 || d > kMaxCount || std::floor(d) != d) return std::nullopt;
    return static_cast<std::int64_t>(d);
}

// How far a sent absolute count is from the one an up-to-date device would send (the stored
// count + 1), for the log: a lost upload, a second win over one opponent without a new read,
// or another device's match in between all make it differ, and none of them is refused.
std::string countDrift(const char* what, std::int64_t stored, std::int64_t sent) {
    // With 4 stored, a sent 5 gives no text, 7 gives "wins +2" and 3 gives "wins -2"; to_string
    // supplies the minus sign itself.
    std::int64_t drift = sent - (stored + 1);
    if (drift == 0) return "";
    return std::string(what) + (drift > 0 ? " +" : " ") + std::to_string(drift);
}

Outcome getData(Storage& storage) {
    Value rows = Value::list();
    for (auto& s : storage.top(kListingRows))
        rows.push(Value::list({Value(std::move(s.id)), Value(static_cast<double>(s.wins))}));
    std::size_t n = rows.size();
    return success(recordSet("getData", {"id", "wins"}, rows), rowNote(n));
}

// Checks the ID and all five cards before storing anything. A taken ID is not looked up beforehand
// but shown by insert returning false, which leaves no gap between a check and the write in which
// another registration could slip in.
Outcome creatphp(Storage& storage, const Value& args) {
    auto id = idArg(args.at(0));
    if (!id) return badArguments("the online ID is not valid");
    Team team;
    team.id = *id;
    for (std::size_t i = 0; i < 5; ++i) {
        // Argument 0 is the ID, so card i sits at 1 + i: argument 1 is "card 1" in the message and
        // cards[0] in the team.
        Value c = args.at(1 + i);
        if (!c.isNumber() || !knownCard(c.num()))
            return badArguments("card " + std::to_string(i + 1) + " is not a roster card number");
        team.cards[i] = static_cast<int>(c.num());
    }
    if (!storage.insert(team)) return fault("TeamExists", "this online ID is already registered");
    return success(Value(true), "registered");
}

// An unknown ID and a team without a message get the same answer, an empty record set; neither is
// a fault.
Outcome readly(Storage& storage, const Value& args) {
    auto id = idArg(args.at(0));
    if (!id) return badArguments("the online ID is not valid");
    Value rows = Value::list();
    if (auto t = storage.find(*id); t && !t->lastWinner.empty())
        rows.push(Value::list({Value(t->lastWinner), Value(t->code)}));
    std::size_t n = rows.size();
    return success(recordSet("readly", {"winner", "code"}, rows), rowNote(n));
}

// An unknown ID gives an empty record set rather than a fault.
Outcome read(Storage& storage, const Value& args) {
    auto id = idArg(args.at(0));
    if (!id) return badArguments("the online ID is not valid");
    Value rows = Value::list();
    if (auto t = storage.find(*id)) {
        Value row = Value::list({Value(t->id), Value(static_cast<double>(t->wins)),
                                 Value(static_cast<double>(t->losses))});
        // The cards follow ID, wins and losses, which makes the eight values that the column list
        // below names.
        for (int c : t->cards) row.push(c);
        rows.push(row);
    }
    std::size_t n = rows.size();
    return success(
        recordSet("read", {"id", "wins", "losses", "card1", "card2", "card3", "card4", "card5"},
                  rows),
        rowNote(n));
}

// Both kinds of win leave a message with the loser; only WinRevenge may also clear the winner's
// own message, and Loss touches no message.
enum class Upload { Win, WinRevenge, Loss };

// writewin / writewinfc: winner, winner's wins, loser, loser's losses, code, winner again.
// writeloss: winner, winner's wins, loser, loser's losses.
Outcome upload(Storage& storage, const Value& args, Upload kind) {
    auto winner = idArg(args.at(0));
    auto wins = countArg(args.at(1));
    auto loser = idArg(args.at(2));
    auto losses = countArg(args.at(3));
    if (!winner || !loser) return badArguments("an online ID is not valid");
    if (!wins || !losses) return badArguments("a count is not a whole number from 0");
    // The lobby lists the user's own team too, and it can be played: its one row then takes a
    // win and a loss (and, on a win, its own ID as the last winner).
    const bool self = *winner == *loser;
    int code = 0;
    if (kind != Upload::Loss) {
        Value c = args.at(4);
        // Compared as doubles before the cast, so 1.5 or NaN is refused rather than truncated.
        if (!c.isNumber() || (c.num() != 1 && c.num() != 2 && c.num() != 3))
            return badArguments("the message code is not 1, 2 or 3");
        code = static_cast<int>(c.num());
        if (!args.at(5).isString() || args.at(5).str() != *winner)
            return badArguments("the last argument is not the winner's ID");
    }
    // The callback fills refused and note by reference, possibly on another thread when
    // SqliteStorage batches updates. That works because update does not return before the
    // callback's work is finished.
    Outcome refused;
    std::string note;
    const std::vector<std::string> ids =
        self ? std::vector<std::string>{*winner} : std::vector<std::string>{*winner, *loser};
    // teams matches ids by position, with an empty entry for an unknown ID. A team playing itself
    // is listed once, so w and l are the same object. Listed twice, 4 wins and 2 losses would be
    // loaded as two copies, and the second write would leave 4 and 3 instead of 5 and 3.
    bool done = storage.update(ids, [&](std::vector<std::optional<Team>>& teams) {
        auto& w = teams[0];
        auto& l = teams[self ? 0 : 1];
        if (!w || !l) {
            refused = fault("UnknownTeam", "no team is registered under that online ID");
            return false;
        }
        // One accepted upload is one match, whatever the counts it carries.
        std::string drift = countDrift("wins", w->wins, *wins);
        std::string lossDrift = countDrift("losses", l->losses, *losses);
        if (!lossDrift.empty()) drift += (drift.empty() ? "" : ", ") + lossDrift;
        if (!drift.empty()) note = "counts off the stored ones: " + drift;
        // The stored count moves by one and the sent one is only logged: with 4 stored and 9 sent,
        // the result is 5.
        w->wins += 1;
        l->losses += 1;
        if (kind != Upload::Loss) {
            // A team keeps one message, so a later defeat overwrites an earlier one.
            l->lastWinner = *winner;
            l->code = code;
        }
        // Revenge taken: the winner's own message goes, unless someone else has beaten it since.
        if (kind == Upload::WinRevenge && w->lastWinner == *loser) {
            w->lastWinner.clear();
            w->code = 0;
        }
        return true;
    });
    // Reached with done false when the callback refused; a storage failure is thrown past this
    // function and caught in call.
    if (!done) return refused;
    return success(Value(true), note.empty() ? "saved" : "saved; " + note);
}

}  // namespace

// Sizes are in bytes here: "Ann123456" splits into "Ann" and "123456", and six bytes or fewer
// leave no name. The digit test also proves that the cut does not split a character, since no part
// of a multi-byte UTF-8 sequence is an ASCII digit.
bool validOnlineId(std::string_view id) {
    if (id.size() <= kDigits) return false;
    std::string_view name = id.substr(0, id.size() - kDigits);
    for (char d : id.substr(name.size()))
        if (d < '1' || d > '9') return false;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < name.size();) {
        // A length of 0 marks invalid UTF-8 and must end the loop, as i would not advance.
        // Characters are counted, not bytes, so twenty two-byte letters pass.
        std::size_t n = utf8::sequence(name, i);
        if (n == 0 || utf8::isControl(name.substr(i, n))) return false;
        i += n;
        if (++chars > kMaxNameChars) return false;
    }
    return true;
}

// The roster has a gap: 131 and 151 are known, 140 is not. NaN fails the floor test because it
// never equals itself, and infinities fail the ranges.
bool knownCard(double number) {
    if (std::floor(number) != number) return false;
    return (number >= 1 && number <= 131) || (number >= 151 && number <= 156);
}

Outcome call(Storage& storage, std::string_view method, const Value& args) {
    struct Method {
        std::string_view name;
        std::size_t arguments;
    };
    static constexpr Method kMethods[] = {{"getData", 0},  {"creatphp", 6}, {"readly", 1},
                                          {"read", 1},     {"writewin", 6}, {"writewinfc", 6},
                                          {"writeloss", 4}};
    const Method* m = nullptr;
    for (const auto& k : kMethods)
        if (k.name == method) m = &k;
    if (!m) return fault("UnknownMethod", "no such method");
    // The count must match exactly, which lets the functions below use fixed argument positions.
    if (!args.isList() || args.size() != m->arguments)
        return badArguments(std::string(method) + " takes " + std::to_string(m->arguments) +
                            " arguments");
    try {
        if (method == "getData") return getData(storage);
        if (method == "creatphp") return creatphp(storage, args);
        if (method == "readly") return readly(storage, args);
        if (method == "read") return read(storage, args);
        if (method == "writewin") return upload(storage, args, Upload::Win);
        if (method == "writewinfc") return upload(storage, args, Upload::WinRevenge);
        // Reached by elimination for writeloss. A name added to kMethods without its own line
        // above would be run as a loss.
        return upload(storage, args, Upload::Loss);
    } catch (const StorageError& e) {
        // The caller gets a fixed text, while SQLite's own message goes only into the note for the
        // log.
        Outcome o = fault("StorageFailed", "the service could not store the call");
        o.note = e.what();
        return o;
    }
}

}  // namespace wexo::service
