#include "system/TimeConversion.h"

#include "LocalTime.h"

namespace tavik {
namespace {

CalendarTime FromSystemTime(const SYSTEMTIME& s) {
    return {s.wYear, s.wMonth, s.wDay, s.wHour, s.wMinute, s.wSecond};
}

}  // namespace

UnixTime CurrentTime() {
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    return detail::TimeFromFileTime(now);
}

CalendarTime LocalCalendar(UnixTime time) {
    if (const auto local = detail::LocalSystemTime(time)) {
        return FromSystemTime(*local);
    }
    // No zone to be had: the instant as it stands in UTC rather than nothing.
    return UtcCalendar(time);
}

}  // namespace tavik
