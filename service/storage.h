// The teams the service keeps, behind a small interface so another database can take over.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace wexo::service {

struct Team {
    std::string id;
    std::int64_t wins = 0;
    std::int64_t losses = 0;
    std::array<int, 5> cards{};
    std::string lastWinner;  // empty while nobody has beaten the team
    int code = 0;            // the message code the last winner chose
};

struct Standing {
    std::string id;
    std::int64_t wins = 0;
};

// A storage that cannot do its work (disk full, database gone) throws this; the caller turns
// it into a fault and the service goes on.
struct StorageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Every method may be called from several threads at once.
class Storage {
  public:
    virtual ~Storage() = default;

    // The teams with the most wins, most first; ties by ID.
    virtual std::vector<Standing> top(std::size_t limit) = 0;
    virtual std::optional<Team> find(const std::string& id) = 0;
    // False, and nothing written, when the ID is already taken.
    virtual bool insert(const Team& team) = 0;

    // Reads the teams of `ids` (nullopt for an unknown ID), hands them to `change` and, when it
    // returns true, writes back every present team: one atomic step, so two uploads touching
    // the same team never interleave. `change` must not call the storage.
    using Change = std::function<bool(std::vector<std::optional<Team>>&)>;
    virtual bool update(const std::vector<std::string>& ids, const Change& change) = 0;
};

}  // namespace wexo::service
