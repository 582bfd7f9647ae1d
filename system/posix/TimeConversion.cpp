#include "system/TimeConversion.h"

#include <ctime>

namespace tavik {
namespace {

std::tm ToTm(const CalendarTime& c) {
    std::tm tm{};
    tm.tm_year = c.year - 1900;
    tm.tm_mon = c.month - 1;
    tm.tm_mday = c.day;
    tm.tm_hour = c.hour;
    tm.tm_min = c.minute;
    tm.tm_sec = c.second;
    tm.tm_isdst = -1;
    return tm;
}

CalendarTime FromTm(const std::tm& tm) {
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// mktime and timegm give -1 both for an error and for one second before 1970; the
// weekday, which they fill only on success, tells the two apart.
constexpr int kUnset = -1;

static_assert(sizeof(std::time_t) >= sizeof(UnixTime), "time_t ends in 2038 here");

}  // namespace

UnixTime CurrentTime() {
    return std::time(nullptr);
}

CalendarTime UtcCalendar(UnixTime time) {
    const std::time_t t = time;
    std::tm tm{};
    gmtime_r(&t, &tm);
    return FromTm(tm);
}

CalendarTime LocalCalendar(UnixTime time) {
    tzset();
    const std::time_t t = time;
    std::tm tm{};
    localtime_r(&t, &tm);
    return FromTm(tm);
}

std::optional<UnixTime> TimeFromUtcCalendar(const CalendarTime& utc) {
    if (!detail::NamesAnInstant(utc)) {
        return std::nullopt;
    }
    std::tm tm = ToTm(utc);
    tm.tm_isdst = 0;
    tm.tm_wday = kUnset;
    const std::time_t time = timegm(&tm);
    if (time == -1 && tm.tm_wday == kUnset) {
        return std::nullopt;
    }
    return time;
}

}  // namespace tavik
