#include "system/TimeConversion.h"

// UTC is the same arithmetic on every platform; only the local zone is the system's.
namespace tavik {

CalendarTime UtcCalendar(UnixTime time) {
    return calendar::UtcFields(time);
}

std::optional<UnixTime> TimeFromUtcCalendar(const CalendarTime& utc) {
    if (utc.year < 1900 || !calendar::NamesAnInstant(utc)) {
        return std::nullopt;
    }
    return calendar::UtcSeconds(utc);
}

}  // namespace tavik
