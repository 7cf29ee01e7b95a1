// Token buckets per client address and per reporting team.
#include "service/limits.h"

#include <algorithm>
#include <utility>

#include "service/rules.h"

namespace wexo::service {

namespace {

constexpr std::size_t kFirstSweep = 1024;

bool isResult(std::string_view method) {
    return method == "writewin" || method == "writewinfc" || method == "writeloss";
}

}  // namespace

Limiter::Limiter(LimitSettings settings, Now now)
    : m_settings(settings), m_now(std::move(now)), m_sweepAt(kFirstSweep) {
    double longest = 0;
    for (const Rate& r :
         {settings.resultsPerAddress, settings.registrationsPerAddress, settings.resultsPerTeam})
        longest = std::max(longest, r.everySeconds * r.burst);
    m_fullAfter =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(longest));
    m_lastSweep = m_now();
}

Limiter::Bucket& Limiter::refilled(Table& table, const std::string& key, const Rate& rate,
                                   Clock::time_point now) {
    auto [it, added] = table.try_emplace(key, Bucket{static_cast<double>(rate.burst), now});
    Bucket& b = it->second;
    if (!added && now > b.at) {
        double seconds = std::chrono::duration<double>(now - b.at).count();
        b.tokens = std::min<double>(rate.burst, b.tokens + seconds / rate.everySeconds);
        b.at = now;
    }
    return b;
}

void Limiter::sweep(Table& table, const Rate& rate, Clock::time_point now) {
    std::erase_if(table, [&](const auto& entry) {
        const Bucket& b = entry.second;
        double seconds = std::chrono::duration<double>(now - b.at).count();
        return b.tokens + seconds / rate.everySeconds >= rate.burst;
    });
}

std::string Limiter::admit(std::string_view address, std::string_view method, const Value& args) {
    const bool result = isResult(method);
    if (!result && method != "creatphp") return {};
    const auto now = m_now();
    // A token short of 1 by rounding still counts as one.
    constexpr double kWhole = 1 - 1e-9;
    std::lock_guard lock(m_mutex);
    // The tables hold the clients of the last few minutes: swept when they have doubled, or
    // when every bucket of the last sweep has had time to fill.
    const std::size_t held = m_results.size() + m_registrations.size() + m_teams.size();
    if (held > kFirstSweep && (held > m_sweepAt || now - m_lastSweep >= m_fullAfter)) {
        sweep(m_results, m_settings.resultsPerAddress, now);
        sweep(m_registrations, m_settings.registrationsPerAddress, now);
        sweep(m_teams, m_settings.resultsPerTeam, now);
        m_lastSweep = now;
        m_sweepAt =
            std::max(kFirstSweep, 2 * (m_results.size() + m_registrations.size() + m_teams.size()));
    }
    const std::string from(address);
    if (!result) {
        Bucket& b = refilled(m_registrations, from, m_settings.registrationsPerAddress, now);
        if (b.tokens < kWhole) return "registrations from this address";
        b.tokens -= 1;
        return {};
    }
    Bucket& perAddress = refilled(m_results, from, m_settings.resultsPerAddress, now);
    if (perAddress.tokens < kWhole) return "results from this address";
    // The user's own ID: the winner of a win, the loser of a loss. A call whose ID is no ID
    // fails its checks anyway; it still costs its address a token.
    const Value& reporter = args.at(method == "writeloss" ? 2 : 0);
    if (reporter.isString() && validOnlineId(reporter.str())) {
        Bucket& perTeam = refilled(m_teams, reporter.str(), m_settings.resultsPerTeam, now);
        if (perTeam.tokens < kWhole) return "results of this team";
        perTeam.tokens -= 1;
    }
    perAddress.tokens -= 1;
    return {};
}

std::size_t Limiter::buckets() const {
    std::lock_guard lock(m_mutex);
    return m_results.size() + m_registrations.size() + m_teams.size();
}

}  // namespace wexo::service
