/*
 * Checks calendar fields for range without converting them, using the Gregorian leap year rule for
 * the length of February.
 */
#include "system/TimeConversion.h"

namespace tavik::detail {
namespace {

// Needs a month from 1 to 12, as it indexes the table. February has 29 days in 2000, but 28 in
// 1900.
int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

// The order matters: the month is checked before DaysInMonth uses it as an index. Second 60 is
// refused, so a leap second does not pass.
bool NamesAnInstant(const CalendarTime& c) {
    return c.year >= 1900 && c.month >= 1 && c.month <= 12 && c.day >= 1 &&
           c.day <= DaysInMonth(c.year, c.month) && c.hour >= 0 && c.hour <= 23 && c.minute >= 0 &&
           c.minute <= 59 && c.second >= 0 && c.second <= 59;
}

}  // namespace tavik::detail
