// libFuzzer entry for wexo2d's request handling: any body must give a well-formed reply packet
// with one answer per call, and the teams kept must stay valid.
//
// Build and run (needs clang):
//   cmake --preset fuzz && cmake --build --preset fuzz
//   mkdir -p build/fuzz/service-corpus
//   build/fuzz/tests/fuzz/service_fuzz -max_total_time=60 build/fuzz/service-corpus \
//       tests/fuzz/service-seeds
// The seeds are one request of each method (and two in one packet), in the client's encoding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>

#include "platform/amf0.h"
#include "service/gateway.h"
#include "service/rules.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// The storage interface over a map: enough for the rules, and a second implementation of it.
class MemoryStorage final : public wexo::service::Storage {
  public:
    std::vector<wexo::service::Standing> top(std::size_t limit) override {
        std::vector<wexo::service::Standing> rows;
        for (const auto& [id, t] : m_teams) rows.push_back({id, t.wins});
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a.wins > b.wins; });
        if (rows.size() > limit) rows.resize(limit);
        return rows;
    }
    std::optional<wexo::service::Team> find(const std::string& id) override {
        auto it = m_teams.find(id);
        if (it == m_teams.end()) return std::nullopt;
        return it->second;
    }
    bool insert(const wexo::service::Team& team) override {
        return m_teams.emplace(team.id, team).second;
    }
    bool update(const std::vector<std::string>& ids, const Change& change) override {
        std::vector<std::optional<wexo::service::Team>> teams;
        for (const auto& id : ids) teams.push_back(find(id));
        if (!change(teams)) return false;
        for (const auto& t : teams)
            if (t) m_teams[t->id] = *t;
        return true;
    }
    const std::map<std::string, wexo::service::Team>& teams() const { return m_teams; }
    void clear() { m_teams.clear(); }

  private:
    std::map<std::string, wexo::service::Team> m_teams;
};

MemoryStorage& storage() {
    static MemoryStorage s;
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& s = storage();
    // Start from two known teams so uploads can reach the count rules.
    if (s.teams().size() > 64 || s.teams().size() < 2) {
        s.clear();
        s.insert({"甲123456", 3, 2, {1, 2, 3, 4, 5}, "", 0});
        s.insert({"b654321", 1, 4, {151, 2, 3, 4, 5}, "甲123456", 2});
    }
    auto before = s.teams();

    auto reply = wexo::service::handle(s, std::span<const std::uint8_t>(data, size));
    auto packet = wexo::amf0::decodePacket(reply.body);
    check(packet.has_value());
    check(packet->version == 0 && packet->headers.empty() && !packet->messages.empty());
    auto request = wexo::amf0::decodePacket(std::span<const std::uint8_t>(data, size));
    if (reply.status == 200) check(request && request->messages.size() == packet->messages.size());

    // One request moves a count by at most one per call it holds, and never down.
    auto calls = static_cast<std::int64_t>(packet->messages.size());
    for (const auto& [id, t] : s.teams()) {
        check(wexo::service::validOnlineId(id));
        for (int c : t.cards) check(wexo::service::knownCard(c));
        wexo::service::Team old;  // a team registered by this request starts from nothing
        if (auto it = before.find(id); it != before.end()) old = it->second;
        check(t.wins >= old.wins && t.losses >= old.losses);
        check(t.wins <= old.wins + calls && t.losses <= old.losses + calls);
    }
    return 0;
}
