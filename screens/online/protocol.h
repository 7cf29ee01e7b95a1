// The calls of the online mode to the "wexo2" service: IDs, methods, answers and texts.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/remoting.h"
#include "platform/value.h"

namespace wexo::online {

// Gateway paths: the lobby's calls (two slashes, as the service has always been reached) and
// the online match's uploads.
inline constexpr const char* kLobbyPath = "//amfphp/gateway.php";
inline constexpr const char* kUploadPath = "/amfphp/gateway.php";

// The message the winner of an online match leaves, by code 1..3.
inline constexpr const char* kBeatenPrefix = "有人打败了你，他的ID是：";
inline constexpr const char* kWinnerPrefix = "你给你的对手留言道：";
inline constexpr const char* kWinnerSuffix = "打败你的是：";
bool isMessageCode(int code);
// The beaten user's and the winner's text of a code; empty for any other code.
std::string_view beatenMessage(int code);
std::string_view winnerMessage(int code);
// "有人打败了你，他的ID是：" + winner + the beaten user's text of the code.
std::string beatenText(std::string_view winnerId, int code);
// "你给你的对手留言道：" + the winner's text of the code + "打败你的是：" + the winner's ID.
std::string winnerText(int code, std::string_view winnerId);

// A new online ID: the team name followed by six digits 1..9 drawn from the random source.
std::string makeOnlineId(std::string_view teamName);
// The card numbers (IDa) of the first five records of a squad list (heroArr), 0 where none.
std::array<int, 5> registrationCards(const Value& heroArr);

// Listing row: an ID and its win count.
struct ListedTeam {
    std::string id;
    int wins = 0;
};

// The last user who beat this one, and the code of the message left.
struct LastWinner {
    std::string id;
    int code = 0;  // a code outside 1..3 (or not a whole number) reads as 0: no message
    bool hasMessage() const { return isMessageCode(code); }
};

// A team as `read` gives it: ID, counts and the five card numbers it registered with.
struct Opponent {
    std::string id;
    int wins = 0;
    int losses = 0;
    std::array<int, 5> cards{};
};

// The counts before the match; the calls send each count + 1 (absolute counts).
struct WinUpload {
    std::string userId;
    int userWins = 0;  // the device's win count
    std::string opponentId;
    int opponentLosses = 0;  // as read when the opponent was chosen
    int code = 1;
};
struct LossUpload {
    std::string opponentId;
    int opponentWins = 0;  // as read when the opponent was chosen
    std::string userId;
    int userLosses = 0;  // the device's loss count
};

// The answers read from a reply value. Every answer is {serverInfo: {initialData: rows}}; a
// value of any other shape, a short row, a count or card number that is not a whole
// non-negative number, or a card number the roster does not know gives nullopt (a fault).
// Listing rows come sorted by wins, most first. Message and opponent reads give an empty
// optional inside when the answer holds no row.
std::optional<std::vector<ListedTeam>> readListing(const Value& answer, std::string* why = nullptr);
std::optional<std::optional<LastWinner>> readLastWinner(const Value& answer,
                                                        std::string* why = nullptr);
std::optional<std::optional<Opponent>> readOpponent(const Value& answer,
                                                    std::string* why = nullptr);

using remoting::Fault;
using FaultFn = std::function<void(const Fault&)>;
using DoneFn = std::function<void()>;

// How `read` reaches the service: over the lobby's current connection (a pick in the list)
// or over a new one (the revenge).
enum class Via { CurrentConnection, NewConnection };

// The service as the lobby and the online match call it. Every call but a pick's `read`
// opens a new connection; the lobby's calls make theirs the current one, uploads do not. Callbacks
// run on the frame loop, also after the caller is gone: guard what they touch. An answer of the
// wrong shape ends in onFault.
class OnlineService {
  public:
    // `server` is host[:port]; by default the user's setting.
    explicit OnlineService(std::string server = {}, remoting::Options options = {});

    std::string gateway(std::string_view path) const {
        return "http://" + m_server + std::string(path);
    }

    void getData(std::function<void(std::vector<ListedTeam>)> onRows, FaultFn onFault);
    void creatphp(const std::string& id, const std::array<int, 5>& cards, DoneFn onDone,
                  FaultFn onFault);
    void readly(const std::string& id, std::function<void(std::optional<LastWinner>)> onResult,
                FaultFn onFault);
    void read(const std::string& id, Via via, std::function<void(std::optional<Opponent>)> onResult,
              FaultFn onFault);

    void writewin(const WinUpload& u, DoneFn onDone, FaultFn onFault);
    void writewinfc(const WinUpload& u, DoneFn onDone, FaultFn onFault);
    // writewinfc when the opponent is the last winner (a revenge, however it was picked),
    // else writewin.
    void uploadWin(const WinUpload& u, std::string_view lastWinnerId, DoneFn onDone,
                   FaultFn onFault);
    void writeloss(const LossUpload& u, DoneFn onDone, FaultFn onFault);

    // The lobby's current connection: the one its last lobby call opened.
    const std::optional<remoting::Connection>& connection() const { return m_connection; }

  private:
    remoting::Connection& open(std::string_view path);
    void upload(std::string_view method, std::vector<Value> args, DoneFn onDone, FaultFn onFault);

    std::string m_server;
    remoting::Options m_options;
    std::optional<remoting::Connection> m_connection;
};

}  // namespace wexo::online
