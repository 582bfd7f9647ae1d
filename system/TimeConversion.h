#pragma once

#include <cstdint>
#include <optional>

namespace tavik {

// Seconds since 1970-01-01 00:00 UTC, in 64 bits on every platform: the C run-time of
// 32-bit Windows keeps time_t in 32 bits, which end in January 2038.
using UnixTime = std::int64_t;

// Calendar fields as people write them: the full year, month 1 to 12, day 1 to 31.
struct CalendarTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const CalendarTime&) const = default;
};

// The computer's clock.
UnixTime CurrentTime();

// The instant split into UTC fields, and into the fields of the local zone (TZ is read
// again on every call, daylight saving included).
CalendarTime UtcCalendar(UnixTime time);
CalendarTime LocalCalendar(UnixTime time);

// The instant named by UTC fields, such as the drive's clock. Each instant keeps its own
// offset from UTC, so a date on the other side of a daylight-saving change converts
// right. Empty for fields outside year >= 1900, month 1-12, a day of that month (30
// February is none), hour 0-23, minute 0-59, second 0-59.
std::optional<UnixTime> TimeFromUtcCalendar(const CalendarTime& utc);

namespace detail {

// Whether the fields are in those ranges: a conversion would carry 30 February over into
// March, yet such fields name no instant.
bool NamesAnInstant(const CalendarTime& c);

}  // namespace detail

}  // namespace tavik
