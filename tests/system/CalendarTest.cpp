// The one calendar of the system's time and the drive's clock, the same on every platform
// and bitness: these run on Linux and, both bitnesses, under Wine.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "system/Calendar.h"

namespace {

using tavik::CalendarTime;
namespace calendar = tavik::calendar;

// A date paired with its signed day count; days before 1970 are negative.
struct DayCase {
    CalendarTime date;
    std::int64_t days;  // since 1970-01-01
};

// Known days, the edges of the 400-year eras and of the drive's years among them.
const std::vector<DayCase> kDays = {
    {{1970, 1, 1}, 0},           {{1969, 12, 31}, -1},    {{1900, 1, 1}, -25567},
    {{2000, 2, 29}, 11016},      {{2000, 3, 1}, 11017},   {{2038, 1, 19}, 24855},
    {{2105, 12, 31}, 49672},     {{1, 1, 1}, -719162},    {{0, 3, 1}, -719468},
    {{0, 2, 29}, -719469},       {{-1, 12, 31}, -719529}, {{9999, 12, 31}, 2932896},
    {{65535, 12, 31}, 23217003},
};

TEST(Calendar, KnownDaysBothWays) {
    for (const DayCase& c : kDays) {
        // Names the day count in a failure of either direction.
        SCOPED_TRACE(c.days);
        EXPECT_EQ(calendar::DaysFromCivil(c.date.year, c.date.month, c.date.day), c.days);
        EXPECT_EQ(calendar::CivilFromDays(c.days), c.date);
    }
}

// Day by day through the drive's years and a little beyond: each day follows the one
// before as the months' lengths say, and converts back to its own count.
TEST(Calendar, EveryDayFollowsTheDayBefore) {
    // Starting at year -1 and ending at 10001 takes the walk across year 0 and past 9999, so the
    // sign change and the fifth digit are covered too.
    const std::int64_t first = calendar::DaysFromCivil(-1, 1, 1);
    const std::int64_t last = calendar::DaysFromCivil(10001, 12, 31);
    CalendarTime expected = calendar::CivilFromDays(first);
    // The walk takes its first date from the function under test, so that date is pinned down
    // here; a wrong start would make every later comparison meaningless.
    ASSERT_EQ(expected, (CalendarTime{-1, 1, 1}));
    int failures = 0;
    // Stops after five failures, as a broken conversion could otherwise report millions of days.
    for (std::int64_t days = first; days <= last && failures < 5; ++days) {
        const CalendarTime date = calendar::CivilFromDays(days);
        if (date != expected || calendar::DaysFromCivil(date.year, date.month, date.day) != days) {
            ADD_FAILURE() << "day " << days << ": " << date.year << "-" << date.month << "-"
                          << date.day << ", expected " << expected.year << "-" << expected.month
                          << "-" << expected.day;
            ++failures;
        }
        // The expected date advances by itself and not from the converted one, so a single wrong
        // day doesn't shift those after it. From 2013-12-31 the day becomes 32, which carries to
        // day 1 of month 13, and that to 2014-01-01.
        if (++expected.day > calendar::DaysInMonth(expected.year, expected.month)) {
            expected.day = 1;
            if (++expected.month > 12) {
                expected.month = 1;
                ++expected.year;
            }
        }
    }
}

TEST(Calendar, LeapYearsAndMonthLengths) {
    // Centuries are leap years only when 400 divides them: 2000 and 1600 are, 1900 and 2100 below
    // are not. The rule runs on unchanged through 0 and into negative years, where -4 is a leap
    // year and -1 is not.
    for (const std::int64_t year : {2012, 2000, 2400, 1600, 0, -4}) {
        EXPECT_TRUE(calendar::IsLeapYear(year)) << year;
        EXPECT_EQ(calendar::DaysInMonth(year, 2), 29) << year;
    }
    for (const std::int64_t year : {2013, 1900, 2100, 1, -1, 9999}) {
        EXPECT_FALSE(calendar::IsLeapYear(year)) << year;
        EXPECT_EQ(calendar::DaysInMonth(year, 2), 28) << year;
    }
    const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(calendar::DaysInMonth(2013, month), lengths[month - 1]) << month;
    }
}

// 1 January is day 0, so 1 March is 31 + 28 = 59, or 60 in a leap year, and 31 December is 364 or
// 365.
TEST(Calendar, DayOfYearCountsFromZero) {
    struct Case {
        int year, month, day, dayOfYear;
    };
    for (const Case& c : {Case{2013, 1, 1, 0}, Case{2013, 2, 28, 58}, Case{2013, 3, 1, 59},
                          Case{2012, 3, 1, 60}, Case{1900, 3, 1, 59}, Case{2000, 3, 1, 60},
                          Case{2013, 12, 31, 364}, Case{2012, 12, 31, 365}}) {
        EXPECT_EQ(calendar::DayOfYear(c.year, c.month, c.day), c.dayOfYear)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(Calendar, OnlyFieldsThatNameAnInstant) {
    // Year 0 and years past the drive's 9999 count as instants too; the limits of the drive's
    // clock are not this function's concern.
    for (const CalendarTime& c : std::vector<CalendarTime>{
             {1, 1, 1, 0, 0, 0},
             {2012, 2, 29, 23, 59, 59},
             {2000, 2, 29, 12, 0, 0},
             {0, 2, 29, 0, 0, 0},
             {9999, 12, 31, 23, 59, 59},
             {65535, 12, 31, 23, 59, 59},
         }) {
        EXPECT_TRUE(calendar::NamesAnInstant(c)) << c.year << "-" << c.month << "-" << c.day;
    }
    // Each row has a single field out of range, so no other check can reject it in place of the
    // one meant. Second 60 is refused, which leaves no room for leap seconds.
    for (const CalendarTime& c : std::vector<CalendarTime>{
             {2013, 0, 1, 0, 0, 0},
             {2013, 13, 1, 0, 0, 0},
             {2013, 1, 0, 0, 0, 0},
             {2013, 1, 32, 0, 0, 0},
             {2013, 2, 29, 0, 0, 0},
             {1900, 2, 29, 0, 0, 0},
             {2013, 4, 31, 0, 0, 0},
             {2013, 1, 1, 24, 0, 0},
             {2013, 1, 1, -1, 0, 0},
             {2013, 1, 1, 0, 60, 0},
             {2013, 1, 1, 0, -1, 0},
             {2013, 1, 1, 0, 0, 60},
             {2013, 1, 1, 0, 0, -1},
         }) {
        EXPECT_FALSE(calendar::NamesAnInstant(c)) << c.year << "-" << c.month << "-" << c.day << " "
                                                  << c.hour << ":" << c.minute << ":" << c.second;
    }
}

// Seconds before 1970 must round down to their day: -1 is the last second of 1969-12-31, -86400
// its first, and -86401 already belongs to the 30th. Division that truncates toward zero would put
// -1 on 1970-01-01. For 2013-07-05, 1373032989 is 15891 days and 50589 seconds, which is 14:03:09.
TEST(Calendar, SecondsAndFieldsBothWays) {
    struct Case {
        CalendarTime utc;
        std::int64_t seconds;
    };
    for (const Case& c : {
             Case{{1970, 1, 1, 0, 0, 0}, 0},
             Case{{1969, 12, 31, 23, 59, 59}, -1},
             Case{{1969, 12, 31, 0, 0, 0}, -86400},
             Case{{1969, 12, 30, 23, 59, 59}, -86401},
             Case{{2013, 7, 5, 14, 3, 9}, 1373032989},
             // Past the end of a 32-bit time_t, and the last second of 2105.
             Case{{2038, 1, 19, 3, 14, 8}, 2147483648},
             Case{{2040, 6, 1, 0, 0, 0}, 2222121600},
             Case{{2105, 12, 31, 23, 59, 59}, 4291747199},
             // The first and the last second of the drive's clock.
             Case{{1, 1, 1, 0, 0, 0}, -62135596800},
             Case{{9999, 12, 31, 23, 59, 59}, 253402300799},
             Case{{65535, 12, 31, 23, 59, 59}, 2005949145599},
         }) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(calendar::UtcSeconds(c.utc), c.seconds);
        EXPECT_EQ(calendar::UtcFields(c.seconds), c.utc);
    }
}

}  // namespace
