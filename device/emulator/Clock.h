#pragma once
// Time as the bay counts it: wall-clock milliseconds, shared by every process.

#include <cstdint>
#include <optional>

#include "system/Calendar.h"

namespace tavik {

std::int64_t WallMillis();

// False while TAVIK_STILL_COUNTERS is set: the drives' erase and idle counters then move
// only when aged, so a test reads back exactly the seconds it aged a drive by.
bool CountersFollowWallClock();

// The drive's clock keeps the years 1 to 9999 of the calendar of system/Calendar.h, in
// seconds since 1970 in UTC; a record that names no day (31 April) it refuses.
constexpr std::int64_t kClockMinS = calendar::UtcSeconds({1, 1, 1, 0, 0, 0});
constexpr std::int64_t kClockMaxS = calendar::UtcSeconds({9999, 12, 31, 23, 59, 59});
// What a state file may hold: a skew that some wall time within the range allows, as many
// seconds aged, and stamps on the drive's own count (wall clock plus aged) in between.
constexpr std::int64_t kMaxClockSkewS = kClockMaxS - kClockMinS;
constexpr std::int64_t kMaxAgedMs = kClockMaxS * 1000;
constexpr std::int64_t kMaxDriveMs = kClockMaxS * 1000 + kMaxAgedMs;

// The drive's clock at wallS with that skew; nullopt when it leaves the years it keeps.
std::optional<std::int64_t> DriveClock(std::int64_t wallS, std::int64_t skewS);

}  // namespace tavik
