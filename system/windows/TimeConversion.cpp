#include "system/TimeConversion.h"

#include "LocalTime.h"

namespace tavik {
namespace {

// Days since 1970-01-01 in the proleptic Gregorian calendar, and back: the C run-time
// here has no timegm, and its gmtime stops at 1970.
long long DaysFromCivil(long long year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CalendarTime CivilFromDays(long long days) {
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), month, day, 0, 0, 0};
}

constexpr long long kSecondsPerDay = 86400;

CalendarTime FromSystemTime(const SYSTEMTIME& s) {
    return {s.wYear, s.wMonth, s.wDay, s.wHour, s.wMinute, s.wSecond};
}

}  // namespace

UnixTime CurrentTime() {
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    return detail::TimeFromFileTime(now);
}

CalendarTime UtcCalendar(UnixTime time) {
    const long long seconds = time;
    long long days = seconds / kSecondsPerDay;
    long long rest = seconds % kSecondsPerDay;
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    CalendarTime c = CivilFromDays(days);
    c.hour = static_cast<int>(rest / 3600);
    c.minute = static_cast<int>(rest / 60 % 60);
    c.second = static_cast<int>(rest % 60);
    return c;
}

CalendarTime LocalCalendar(UnixTime time) {
    if (const auto local = detail::LocalSystemTime(time)) {
        return FromSystemTime(*local);
    }
    // No zone to be had: the instant as it stands in UTC rather than nothing.
    return UtcCalendar(time);
}

std::optional<UnixTime> TimeFromUtcCalendar(const CalendarTime& utc) {
    if (!detail::NamesAnInstant(utc)) {
        return std::nullopt;
    }
    const long long days = DaysFromCivil(utc.year, utc.month, utc.day);
    return days * kSecondsPerDay + utc.hour * 3600LL + utc.minute * 60LL + utc.second;
}

}  // namespace tavik
