#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system/TimeConversion.h"
#include "tests/system/LateTimes.h"

namespace {

using tavik::CalendarTime;

constexpr tavik::UnixTime kNewYear2013 = 1356998400;  // 2013-01-01 00:00:00 UTC
constexpr tavik::UnixTime kSummer2013 = 1373032989;   // 2013-07-05 14:03:09 UTC

// Local time in the system's zones is tested by ctest, which starts the probe in each
// zone (CMakeLists.txt): the zone is the process's own from its start.

TEST(TimeConversion, UtcFieldsBothWays) {
    EXPECT_EQ(tavik::UtcCalendar(kSummer2013), (CalendarTime{2013, 7, 5, 14, 3, 9}));
    EXPECT_EQ(tavik::UtcCalendar(kNewYear2013), (CalendarTime{2013, 1, 1, 0, 0, 0}));
    EXPECT_EQ(tavik::UtcCalendar(-1), (CalendarTime{1969, 12, 31, 23, 59, 59}));
    EXPECT_EQ(tavik::TimeFromUtcCalendar({2013, 7, 5, 14, 3, 9}), kSummer2013);
    EXPECT_EQ(tavik::TimeFromUtcCalendar({1969, 12, 31, 23, 59, 59}), tavik::UnixTime{-1});
    EXPECT_EQ(tavik::TimeFromUtcCalendar({1900, 1, 1, 0, 0, 0}), tavik::UnixTime{-2208988800});
    EXPECT_EQ(tavik::TimeFromUtcCalendar({65535, 12, 31, 23, 59, 59}),
              tavik::UnixTime{2005949145599});
    EXPECT_EQ(tavik::TimeFromUtcCalendar({2000, 2, 29, 0, 0, 0}), tavik::UnixTime{951782400});
    const tavik::UnixTime now = tavik::CurrentTime();
    EXPECT_GE(tavik::UtcCalendar(now).year, 2024);
    EXPECT_EQ(tavik::TimeFromUtcCalendar(tavik::UtcCalendar(now)), now);
}

TEST(TimeConversion, InstantsAfter2038BothWays) {
    for (const LateCase& c : kLate) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(tavik::TimeFromUtcCalendar(c.utc), c.time);
        EXPECT_EQ(tavik::UtcCalendar(c.time), c.utc);
    }
}

TEST(TimeConversion, RefusesFieldsOutOfRange) {
    // Each entry breaks one rule. 2100 divides by 100 but not by 400, so it has no 29 February,
    // while 2000 has one and is accepted above.
    const std::vector<CalendarTime> bad = {
        {1899, 12, 31, 23, 59, 59}, {2013, 0, 1, 0, 0, 0},  {2013, 13, 1, 0, 0, 0},
        {2013, 1, 32, 0, 0, 0},     {2013, 1, 1, 24, 0, 0}, {2013, 1, 1, 0, 0, 60},
        {2013, 2, 29, 0, 0, 0},     {2100, 2, 29, 0, 0, 0}, {2013, 4, 31, 0, 0, 0},
    };
    for (const CalendarTime& c : bad) {
        EXPECT_FALSE(tavik::TimeFromUtcCalendar(c)) << c.year << "-" << c.month << "-" << c.day;
    }
}

}  // namespace
