#pragma once
// Time as the bay counts it: wall-clock milliseconds, shared by every process.

#include <cstdint>
#include <optional>

namespace tavik {

std::int64_t WallMillis();

// False while TAVIK_STILL_COUNTERS is set: the drives' erase and idle counters then move
// only when aged, so a test reads back exactly the seconds it aged a drive by.
bool CountersFollowWallClock();

// Apart from system/TimeConversion.h, whose calendar the programs link beside this one.
namespace bay_clock {

struct CalendarTime {
    int year = 1970;
    unsigned month = 1;
    unsigned day = 1;
    unsigned hour = 0;
    unsigned minute = 0;
    unsigned second = 0;
};

// Seconds since 1970-01-01 00:00 UTC to UTC calendar fields, and back; nullopt for
// fields that name no real instant (month 13, 31 April, hour 24, ...).
CalendarTime UtcCalendar(std::int64_t seconds);
std::optional<std::int64_t> UtcSeconds(const CalendarTime& time);

}  // namespace bay_clock

using bay_clock::CalendarTime;
using bay_clock::UtcCalendar;
using bay_clock::UtcSeconds;

}  // namespace tavik
