// How fast one client address and one team may send results and registrations.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/value.h"

namespace wexo::service {

// A token bucket: `burst` calls at once, then one more every `everySeconds`.
struct Rate {
    double everySeconds = 0;
    int burst = 0;
};

struct LimitSettings {
    Rate resultsPerAddress{20, 3};
    Rate registrationsPerAddress{60, 3};
    // The team that reports the result (the user's own ID in the call): one real match lasts
    // half a minute at least.
    Rate resultsPerTeam{20, 1};
};

class Limiter {
  public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    explicit Limiter(LimitSettings settings, Now now = Clock::now);

    // Empty when `method` may run now for `address` (its tokens are taken), else a short word
    // on which limit refused it; a refused call takes nothing. Methods other than the results
    // and the registration always pass.
    std::string admit(std::string_view address, std::string_view method, const Value& args);

    // The buckets held, for the tests of the sweep.
    std::size_t buckets() const;

  private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point at;
    };
    using Table = std::unordered_map<std::string, Bucket>;

    // The bucket of `key` brought up to now; a new one starts full.
    Bucket& refilled(Table& table, const std::string& key, const Rate& rate, Clock::time_point now);
    // Drops buckets that are full again: they hold nothing a new one would not.
    void sweep(Table& table, const Rate& rate, Clock::time_point now);

    LimitSettings m_settings;
    Now m_now;
    mutable std::mutex m_mutex;
    Table m_results, m_registrations, m_teams;
    std::size_t m_sweepAt = 1024;
    Clock::time_point m_lastSweep;
    Clock::duration m_fullAfter{};  // the longest time a bucket takes to fill
};

}  // namespace wexo::service
