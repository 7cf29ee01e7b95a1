// The online mode's calls and the checks of every answer the service sends back.
#include "screens/online/protocol.h"

#include <algorithm>
#include <cmath>

#include "data/roster.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "platform/user_settings.h"

namespace wexo::online {

namespace {
// Both tables are indexed by code - 1, so entry k of one must belong with entry k of the other:
// code 2 picks kBeaten[1] and kWinner[1]. A new code needs a text in each table and a wider range
// in isMessageCode.
constexpr const char* kBeaten[] = {"，并且留言说你是小菜鸟。", "，并且留言说让你找他复仇！",
                                   "，并且留言说：你小叔到此一游。"};
constexpr const char* kWinner[] = {"小菜鸟。", "来啊来啊，找我复仇啊！", "你小叔到此一游。"};

// Bounds on what a reply may put in a field.
constexpr double kMaxCount = 2'000'000'000;  // + 1 still fits an int
// Compared with std::string::size(), so it limits bytes, not characters: an ID of Chinese letters
// at three UTF-8 bytes each ends at 85 of them.
constexpr std::size_t kMaxIdBytes = 256;
}  // namespace

// The bounds check for both message tables. Nothing else stands between a code and the array
// index.
bool isMessageCode(int code) {
    return code >= 1 && code <= 3;
}

// The view points at a string literal, so callers may keep it without owning a copy.
std::string_view beatenMessage(int code) {
    return isMessageCode(code) ? kBeaten[code - 1] : "";
}

std::string_view winnerMessage(int code) {
    return isMessageCode(code) ? kWinner[code - 1] : "";
}

// With a code outside 1..3 the text simply ends after the winner's ID.
std::string beatenText(std::string_view winnerId, int code) {
    return std::string(kBeatenPrefix) + std::string(winnerId) + std::string(beatenMessage(code));
}

std::string winnerText(int code, std::string_view winnerId) {
    return std::string(kWinnerPrefix) + std::string(winnerMessage(code)) + kWinnerSuffix +
           std::string(winnerId);
}

std::string makeOnlineId(std::string_view teamName) {
    int number = 0;
    // Each draw is appended as a decimal digit: 4, 1, 9 gives 4, 41, 419. With no digit 0, the
    // number lies between 111111 and 999999, so std::to_string gives six characters without
    // padding.
    for (int i = 0; i < 6; ++i) number = number * 10 + rng().draw(9);
    return std::string(teamName) + std::to_string(number);
}

std::array<int, 5> registrationCards(const Value& heroArr) {
    std::array<int, 5> cards{};
    for (std::size_t i = 0; i < cards.size(); ++i) cards[i] = heroArr.at(i).get("IDa").toInt();
    return cards;
}

// ---------------------------------------------------------------- reading answers

namespace {

// Returns false so that a check can record its reason and give up in one return statement. `why`
// may be null, which is the readers' default.
bool fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

// The rows of {serverInfo: {initialData: [...]}}.
const std::vector<Value>* rowsOf(const Value& answer, std::string* why) {
    // The list pointer is returned after this local Value is gone, so it relies on Value copies
    // sharing one list. It may be used only while `answer` lives, as the readers below do.
    const Value data = answer.get("serverInfo").get("initialData");
    const auto* rows = data.items();
    if (!answer.isRecord() || !rows) fail(why, "the answer has no serverInfo.initialData list");
    return rows;
}

bool readRow(const Value& row, std::size_t columns, std::string* why) {
    if (!row.isList()) return fail(why, "a row is not a list");
    // Only short rows are refused; further columns are ignored. Callers run this check before they
    // index the row.
    if (row.size() < columns)
        return fail(why, "a row has " + std::to_string(row.size()) + " columns, not " +
                             std::to_string(columns));
    return true;
}

bool readId(const Value& v, std::string& out, std::string* why) {
    if (!v.isString() || v.str().empty() || v.str().size() > kMaxIdBytes)
        return fail(why, "an online ID is not a text of 1 to 256 bytes");
    out = v.str();
    return true;
}

bool readCount(const Value& v, int& out, std::string* why) {
    const double d = v.num();
    // The range is tested before the cast below, because converting a double that does not fit an
    // int is undefined. 2.5 fails the floor test, -1 and 2000000001 the bounds.
    if (!v.isNumber() || !std::isfinite(d) || d < 0 || d > kMaxCount || d != std::floor(d))
        return fail(why, "a count is not a whole number from 0 on: " + v.toString());
    out = static_cast<int>(d);
    return true;
}

bool readCard(const Value& v, int& out, std::string* why) {
    const double d = v.num();
    // The order matters: rosterRow gets an int only once the value is known to be whole and within
    // 1..1000. NaN fails the floor comparison and infinity the upper bound, so no separate finite
    // test is needed.
    if (!v.isNumber() || d != std::floor(d) || d < 1 || d > 1000 || !rosterRow(static_cast<int>(d)))
        return fail(why, "not a card number of the roster: " + v.toString());
    out = static_cast<int>(d);
    return true;
}

// An answer of at most one row: none, or the first row as `read` fills it (false: a bad row).
template <class T, class Read>
std::optional<std::optional<T>> readFirstRow(const Value& answer, std::string* why, Read read) {
    // Three outcomes must stay apart: an outer nullopt is a malformed answer, an outer value with
    // an empty inside is a list without rows, and a full one is the first row. Later rows are not
    // looked at.
    const auto* rows = rowsOf(answer, why);
    if (!rows) return std::nullopt;
    if (rows->empty()) return std::optional<T>();
    T out;
    if (!read(rows->front(), out)) return std::nullopt;
    return std::optional<T>(std::move(out));
}

}  // namespace

std::optional<std::vector<ListedTeam>> readListing(const Value& answer, std::string* why) {
    const auto* rows = rowsOf(answer, why);
    if (!rows) return std::nullopt;
    std::vector<ListedTeam> out;
    out.reserve(rows->size());
    // One bad row rejects the whole listing, with the reason in `why`; no partial list is handed
    // on.
    for (const Value& row : *rows) {
        ListedTeam t;
        if (!readRow(row, 2, why) || !readId(row.at(0), t.id, why) ||
            !readCount(row.at(1), t.wins, why))
            return std::nullopt;
        out.push_back(std::move(t));
    }
    // Stable, so teams with equal wins keep the order the service sent: wins of 3, 7, 3 become 7,
    // 3, 3 with the earlier 3 still ahead.
    std::stable_sort(out.begin(), out.end(),
                     [](const ListedTeam& a, const ListedTeam& b) { return a.wins > b.wins; });
    return out;
}

std::optional<std::optional<LastWinner>> readLastWinner(const Value& answer, std::string* why) {
    return readFirstRow<LastWinner>(answer, why, [why](const Value& row, LastWinner& w) {
        if (!readRow(row, 2, why) || !readId(row.at(0), w.id, why)) return false;
        // Any code but 1, 2 or 3 means no message; the ID still counts.
        const Value code = row.at(1);
        // Compared as a double before the cast, so 2.5 is not cut down to message 2. Otherwise
        // w.code keeps its default 0.
        if (code.isNumber() && (code.num() == 1 || code.num() == 2 || code.num() == 3))
            w.code = static_cast<int>(code.num());
        return true;
    });
}

std::optional<std::optional<Opponent>> readOpponent(const Value& answer, std::string* why) {
    return readFirstRow<Opponent>(answer, why, [why](const Value& row, Opponent& o) {
        if (!readRow(row, 8, why) || !readId(row.at(0), o.id, why) ||
            !readCount(row.at(1), o.wins, why) || !readCount(row.at(2), o.losses, why))
            return false;
        // Columns 3 to 7 hold the cards; the last pass, k = 4, reads column 7, the last of the
        // eight that readRow has assured.
        for (std::size_t k = 0; k < o.cards.size(); ++k)
            if (!readCard(row.at(3 + k), o.cards[k], why)) return false;
        return true;
    });
}

// ---------------------------------------------------------------- calls

namespace {

std::string method(std::string_view name) {
    return std::string(settings::kRemoteService) + "." + std::string(name);
}

// An answer that fails its check becomes a fault.
Fault badAnswer(const std::string& why) {
    return Fault{remoting::faults::kMalformed, "unexpected answer: " + why, Value()};
}

// The answer read by `read` (one of the readers above) and handed on, or reported as a fault.
template <class Read, class OnResult>
remoting::ResultFn checked(Read read, OnResult onResult, FaultFn onFault) {
    // The returned function owns its callbacks, since it runs after the call that built it has
    // returned. For each answer at most one of them is called, and an empty one is skipped.
    return
        [read, onResult = std::move(onResult), onFault = std::move(onFault)](const Value& answer) {
            std::string why;
            // Only the outer optional is tested. An answer without rows therefore reaches onResult
            // as an empty inner optional and is not a fault.
            if (auto result = read(answer, &why)) {
                if (onResult) onResult(std::move(*result));
            } else if (onFault) {
                onFault(badAnswer(why));
            }
        };
}

// A call whose answer carries nothing the caller reads.
remoting::ResultFn ignoringAnswer(DoneFn onDone) {
    // The answer is not inspected, so onDone runs whatever it contains; onFault is left to the
    // call itself.
    return [onDone = std::move(onDone)](const Value&) {
        if (onDone) onDone();
    };
}

}  // namespace

OnlineService::OnlineService(std::string server, remoting::Options options)
    : m_server(server.empty() ? userSettings().server : std::move(server)), m_options(options) {}

remoting::Connection& OnlineService::open(std::string_view path) {
    // emplace destroys the previous connection first, so a reference returned by an earlier open()
    // must not be used after this.
    m_connection.emplace(gateway(path), m_options);
    return *m_connection;
}

void OnlineService::getData(std::function<void(std::vector<ListedTeam>)> onRows, FaultFn onFault) {
    // onFault is passed twice, and so copied: once for an answer that fails its check, once for a
    // fault of the call itself. Moving it into the first would risk leaving the second empty.
    open(kLobbyPath)
        .call(method("getData"), checked(readListing, std::move(onRows), onFault), onFault,
              std::vector<Value>{});
}

void OnlineService::creatphp(const std::string& id, const std::array<int, 5>& cards, DoneFn onDone,
                             FaultFn onFault) {
    // Six arguments in a fixed order: the ID, then the five card numbers.
    std::vector<Value> args{Value(id)};
    for (int c : cards) args.emplace_back(c);
    open(kLobbyPath)
        .call(method("creatphp"), ignoringAnswer(std::move(onDone)), std::move(onFault),
              std::move(args));
}

void OnlineService::readly(const std::string& id,
                           std::function<void(std::optional<LastWinner>)> onResult,
                           FaultFn onFault) {
    open(kLobbyPath)
        .call(method("readly"), checked(readLastWinner, std::move(onResult), onFault), onFault,
              std::vector<Value>{Value(id)});
}

void OnlineService::read(const std::string& id, Via via,
                         std::function<void(std::optional<Opponent>)> onResult, FaultFn onFault) {
    // A pick made before any lobby call has no connection to reuse, so it opens one, which then
    // becomes the current one.
    remoting::Connection& c =
        via == Via::CurrentConnection && m_connection ? *m_connection : open(kLobbyPath);
    c.call(method("read"), checked(readOpponent, std::move(onResult), onFault), onFault,
           std::vector<Value>{Value(id)});
}

void OnlineService::upload(std::string_view name, std::vector<Value> args, DoneFn onDone,
                           FaultFn onFault) {
    // An upload's connection is its own: it is not the lobby's current one.
    remoting::Connection(gateway(kUploadPath), m_options)
        .call(method(name), ignoringAnswer(std::move(onDone)), std::move(onFault), std::move(args));
}

namespace {
// The order is the service's argument order. With userWins 4 and opponentLosses 2 it sends 5 and
// 3. The user's ID goes twice: beside the win count and again after the message code.
std::vector<Value> winArgs(const WinUpload& u) {
    return {Value(u.userId),     Value(u.userWins + 1),
            Value(u.opponentId), Value(u.opponentLosses + 1),
            Value(u.code),       Value(u.userId)};
}
}  // namespace

void OnlineService::writewin(const WinUpload& u, DoneFn onDone, FaultFn onFault) {
    upload("writewin", winArgs(u), std::move(onDone), std::move(onFault));
}

// Takes the same arguments as writewin; only the method name differs.
void OnlineService::writewinfc(const WinUpload& u, DoneFn onDone, FaultFn onFault) {
    upload("writewinfc", winArgs(u), std::move(onDone), std::move(onFault));
}

void OnlineService::uploadWin(const WinUpload& u, std::string_view lastWinnerId, DoneFn onDone,
                              FaultFn onFault) {
    if (u.opponentId == lastWinnerId)
        writewinfc(u, std::move(onDone), std::move(onFault));
    else
        writewin(u, std::move(onDone), std::move(onFault));
}

void OnlineService::writeloss(const LossUpload& u, DoneFn onDone, FaultFn onFault) {
    // The winner comes first here too, but now that is the opponent: opponentWins 9 and userLosses
    // 3 are sent as 10 and 4. No message code goes along.
    upload(
        "writeloss",
        {Value(u.opponentId), Value(u.opponentWins + 1), Value(u.userId), Value(u.userLosses + 1)},
        std::move(onDone), std::move(onFault));
}

}  // namespace wexo::online
