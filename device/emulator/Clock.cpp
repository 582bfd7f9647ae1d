/*
 * Reads the wall clock, bounds the drive's clock to the years it keeps, and converts between
 * seconds since 1970 and UTC calendar fields. The functions share no state, and the conversions
 * are plain arithmetic without time zones or leap seconds.
 */
#include "device/emulator/Clock.h"

#include <chrono>
#include <cstdlib>

namespace tavik {

std::int64_t WallMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::optional<std::int64_t> DriveClock(std::int64_t wallS, std::int64_t skewS) {
    std::int64_t clock = 0;
    // The overflow test runs first, so the range checks never judge a wrapped sum. Both ends of
    // the range are allowed: wallS at kClockMaxS passes with skew 0 and gives nullopt with skew 1.
    if (__builtin_add_overflow(wallS, skewS, &clock) || clock < kClockMinS || clock > kClockMaxS) {
        return std::nullopt;
    }
    return clock;
}

bool CountersFollowWallClock() {
    // Only the variable's presence counts, so setting it to 0 stops the counters too.
    return std::getenv("TAVIK_STILL_COUNTERS") == nullptr;
}

namespace bay_clock {

ClockFields UtcCalendar(std::int64_t seconds) {
    using namespace std::chrono;
    const sys_seconds instant{std::chrono::seconds{seconds}};
    // floor rounds towards the past, which keeps the time of day non-negative before 1970: -1
    // becomes 1969-12-31 23:59:59.
    const sys_days day = floor<days>(instant);
    const year_month_day ymd{day};
    const hh_mm_ss hms{instant - day};
    return {static_cast<int>(ymd.year()),
            static_cast<unsigned>(ymd.month()),
            static_cast<unsigned>(ymd.day()),
            static_cast<unsigned>(hms.hours().count()),
            static_cast<unsigned>(hms.minutes().count()),
            static_cast<unsigned>(hms.seconds().count())};
}

std::optional<std::int64_t> UtcSeconds(const ClockFields& time) {
    using namespace std::chrono;
    const year_month_day ymd{year{time.year}, month{time.month}, day{time.day}};
    // ok() knows leap years: 29 February passes in 2024 but not in 2023.
    if (!ymd.ok() || time.hour > 23 || time.minute > 59 || time.second > 59) {
        return std::nullopt;
    }
    const sys_days date{ymd};
    // Widened before multiplying, so distant years do not overflow. 1970-01-02 01:00:00 gives
    // 86400 + 3600 = 90000.
    return static_cast<std::int64_t>(date.time_since_epoch().count()) * 86400 +
           static_cast<std::int64_t>(time.hour) * 3600 + time.minute * 60 + time.second;
}

}  // namespace bay_clock
}  // namespace tavik
