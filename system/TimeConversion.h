#pragma once

#include <cstdint>
#include <optional>

#include "system/Calendar.h"

namespace tavik {

// Seconds since 1970-01-01 00:00 UTC, in 64 bits on every platform: the C run-time of
// 32-bit Windows keeps time_t in 32 bits, which end in January 2038.
using UnixTime = std::int64_t;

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

}  // namespace tavik
