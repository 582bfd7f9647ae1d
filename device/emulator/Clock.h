#pragma once
// Time as the bay counts it: wall-clock milliseconds, shared by every process.

#include <cstdint>
#include <optional>

namespace tavik {

std::int64_t WallMillis();

// False while TAVIK_STILL_COUNTERS is set: the drives' erase and idle counters then move
// only when aged, so a test reads back exactly the seconds it aged a drive by.
bool CountersFollowWallClock();

// The drive's clock keeps the years 1 to 9999, in seconds since 1970 in UTC.
constexpr std::int64_t kClockMinS = -62135596800;  // 0001-01-01 00:00:00
constexpr std::int64_t kClockMaxS = 253402300799;  // 9999-12-31 23:59:59
// What a state file may hold: a skew that some wall time within the range allows, as many
// seconds aged, and stamps on the drive's own count (wall clock plus aged) in between.
constexpr std::int64_t kMaxClockSkewS = kClockMaxS - kClockMinS;
constexpr std::int64_t kMaxAgedMs = kClockMaxS * 1000;
constexpr std::int64_t kMaxDriveMs = kClockMaxS * 1000 + kMaxAgedMs;

// The drive's clock at wallS with that skew; nullopt when it leaves the years it keeps.
std::optional<std::int64_t> DriveClock(std::int64_t wallS, std::int64_t skewS);

// The drive's own calendar, strict where the system's (system/TimeConversion.h) is lenient:
// a date that names no day is refused, not carried over.
namespace bay_clock {

struct ClockFields {
    int year = 1970;
    unsigned month = 1;
    unsigned day = 1;
    unsigned hour = 0;
    unsigned minute = 0;
    unsigned second = 0;
};

// Seconds since 1970-01-01 00:00 UTC to UTC calendar fields, and back; nullopt for
// fields that name no real instant (month 13, 31 April, hour 24, ...).
ClockFields UtcCalendar(std::int64_t seconds);
std::optional<std::int64_t> UtcSeconds(const ClockFields& time);

}  // namespace bay_clock

}  // namespace tavik
