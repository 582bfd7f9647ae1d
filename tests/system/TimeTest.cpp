#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system/TimeConversion.h"
#include "system/TimeFormat.h"
#include "tests/system/LateTimes.h"

namespace {

using tavik::CalendarTime;

// Sets TZ for one test and puts the old value back.
class ZoneGuard {
  public:
    explicit ZoneGuard(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            // Copied into a string, because the pointer from getenv may no longer be valid after
            // the setenv below.
            m_old = old;
        }
        setenv("TZ", zone, 1);
    }
    ~ZoneGuard() {
        if (m_old) {
            setenv("TZ", m_old->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
    }
    ZoneGuard(const ZoneGuard&) = delete;
    ZoneGuard& operator=(const ZoneGuard&) = delete;

  private:
    // Empty when TZ was not set at all. That differs from a TZ set to an empty string, so the
    // destructor removes the variable in that case.
    std::optional<std::string> m_old;
};

constexpr tavik::UnixTime kNewYear2013 = 1356998400;  // 2013-01-01 00:00:00 UTC
constexpr tavik::UnixTime kSummer2013 = 1373032989;   // 2013-07-05 14:03:09 UTC
constexpr const char16_t* kPattern = u"%Y/%m/%d %H:%M:%S";

struct ZoneCase {
    const char* zone;
    const char16_t* newYear;  // kNewYear2013 in local time
    const char16_t* summer;   // kSummer2013 in local time
};

// In the zone strings with a number the sign counts westwards, so "JST-9" is nine hours ahead of
// UTC. "M3.5.0,M10.5.0/3" puts daylight saving between the last Sunday of March and the last
// Sunday of October, the same as Europe/Berlin in 2013. New York shows a local date in the year
// before.
const std::vector<ZoneCase> kZones = {
    {"UTC0", u"2013/01/01 00:00:00", u"2013/07/05 14:03:09"},
    {"JST-9", u"2013/01/01 09:00:00", u"2013/07/05 23:03:09"},
    {"Asia/Tokyo", u"2013/01/01 09:00:00", u"2013/07/05 23:03:09"},
    {"Europe/Berlin", u"2013/01/01 01:00:00", u"2013/07/05 16:03:09"},
    {"CET-1CEST,M3.5.0,M10.5.0/3", u"2013/01/01 01:00:00", u"2013/07/05 16:03:09"},
    {"America/New_York", u"2012/12/31 19:00:00", u"2013/07/05 10:03:09"},
};

TEST(TimeConversion, DriveClockFieldsShowInLocalTimeWithTheirOwnDaylightSaving) {
    for (const ZoneCase& z : kZones) {
        SCOPED_TRACE(z.zone);
        ZoneGuard guard(z.zone);
        // The fields are read as UTC, so the time_t values must be the same in every zone; only
        // the formatted text may differ.
        const auto newYear = tavik::TimeFromUtcCalendar({2013, 1, 1, 0, 0, 0});
        const auto summer = tavik::TimeFromUtcCalendar({2013, 7, 5, 14, 3, 9});
        ASSERT_TRUE(newYear && summer);
        EXPECT_EQ(*newYear, kNewYear2013);
        EXPECT_EQ(*summer, kSummer2013);
        EXPECT_EQ(tavik::FormatLocalTime(*newYear, kPattern), z.newYear);
        EXPECT_EQ(tavik::FormatLocalTime(*summer, kPattern), z.summer);
    }
}

// Japan is nine hours ahead all year: 14:03:09 UTC becomes 23:03:09, and midnight becomes 09:00.
TEST(TimeConversion, CalendarFieldsInUtcAndLocalTime) {
    ZoneGuard guard("JST-9");
    EXPECT_EQ(tavik::UtcCalendar(kSummer2013), (CalendarTime{2013, 7, 5, 14, 3, 9}));
    EXPECT_EQ(tavik::LocalCalendar(kSummer2013), (CalendarTime{2013, 7, 5, 23, 3, 9}));
    EXPECT_EQ(tavik::LocalCalendar(kNewYear2013), (CalendarTime{2013, 1, 1, 9, 0, 0}));
}

// Berlin adds two hours in July (14 becomes 16) but only one in January (0 becomes 1), whatever
// the season when the test runs.
TEST(TimeConversion, LocalFieldsFollowDaylightSaving) {
    ZoneGuard guard("Europe/Berlin");
    EXPECT_EQ(tavik::LocalCalendar(kSummer2013), (CalendarTime{2013, 7, 5, 16, 3, 9}));
    EXPECT_EQ(tavik::LocalCalendar(kNewYear2013), (CalendarTime{2013, 1, 1, 1, 0, 0}));
}

TEST(TimeConversion, RefusesFieldsOutOfRange) {
    // Each entry breaks one rule and is otherwise valid. The C library's own conversion would
    // accept many of them and turn 30 February 2013 into 2 March. 1900 and 2100 can be divided by
    // 100 but not by 400, so they have no leap day.
    const std::vector<CalendarTime> bad = {
        {1899, 12, 31, 23, 59, 59},
        {2013, 0, 1, 0, 0, 0},
        {2013, 13, 1, 0, 0, 0},
        {2013, 1, 0, 0, 0, 0},
        {2013, 1, 32, 0, 0, 0},
        {2013, 1, 1, 24, 0, 0},
        {2013, 1, 1, 0, 60, 0},
        {2013, 1, 1, 0, 0, 60},
        {2013, 1, 1, -1, 0, 0},
        // Days the month does not have: no carrying over into the next one.
        {2013, 2, 30, 0, 0, 0},
        {2013, 4, 31, 0, 0, 0},
        {2013, 2, 29, 0, 0, 0},
        {1900, 2, 29, 0, 0, 0},
        {2100, 2, 29, 0, 0, 0},
        {2013, 11, 31, 0, 0, 0},
    };
    for (const CalendarTime& c : bad) {
        EXPECT_FALSE(tavik::TimeFromUtcCalendar(c)) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(TimeConversion, AcceptsTheEdgesOfTheRange) {
    ZoneGuard guard("UTC0");
    // One second before 1970 is -1, which the C library also uses for failure.
    EXPECT_EQ(tavik::TimeFromUtcCalendar({1969, 12, 31, 23, 59, 59}), tavik::UnixTime{-1});
    EXPECT_EQ(tavik::TimeFromUtcCalendar({1900, 1, 1, 0, 0, 0}), tavik::UnixTime{-2208988800});
    EXPECT_EQ(tavik::TimeFromUtcCalendar({65535, 12, 31, 23, 59, 59}),
              tavik::UnixTime{2005949145599});
    // Leap days, the century rule's exception included.
    EXPECT_EQ(tavik::TimeFromUtcCalendar({2012, 2, 29, 0, 0, 0}), tavik::UnixTime{1330473600});
    EXPECT_EQ(tavik::TimeFromUtcCalendar({2000, 2, 29, 0, 0, 0}), tavik::UnixTime{951782400});
}

TEST(TimeConversion, InstantsAfter2038BothWays) {
    ZoneGuard guard("JST-9");
    for (const LateCase& c : kLate) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(tavik::TimeFromUtcCalendar(c.utc), c.time);
        EXPECT_EQ(tavik::UtcCalendar(c.time), c.utc);
    }
    EXPECT_EQ(tavik::LocalCalendar(kLate[1].time), (CalendarTime{2040, 6, 1, 9, 0, 0}));
    EXPECT_EQ(tavik::FormatLocalTime(kLate[2].time, kPattern), u"2106/01/01 08:59:59");
}

TEST(TimeFormat, FormatsPatternsAndGivesNothingForAnOverlongText) {
    ZoneGuard guard("JST-9");
    EXPECT_EQ(tavik::FormatLocalTime(kNewYear2013, u"%Y/%m/%d %H:%M"), u"2013/01/01 09:00");
    EXPECT_EQ(tavik::FormatLocalTime(kNewYear2013, u"%Y年%m月%d日"), u"2013年01月01日");
    // 127 characters are the longest text that comes back; one more gives an empty string, not a
    // shortened one.
    EXPECT_EQ(tavik::FormatLocalTime(kNewYear2013, std::u16string(127, u'x')),
              std::u16string(127, u'x'));
    EXPECT_EQ(tavik::FormatLocalTime(kNewYear2013, std::u16string(128, u'x')), u"");
    // The limit counts characters, not UTF-8 bytes: these 127 take 381 bytes and still fit.
    EXPECT_EQ(tavik::FormatLocalTime(kNewYear2013, std::u16string(127, u'日')),
              std::u16string(127, u'日'));
}

TEST(TimeConversion, CurrentTimeSplitsIntoTheClockRecordFields) {
    ZoneGuard guard("JST-9");
    const tavik::UnixTime now = tavik::CurrentTime();
    const CalendarTime utc = tavik::UtcCalendar(now);
    EXPECT_GE(utc.year, 2024);
    EXPECT_EQ(tavik::TimeFromUtcCalendar(utc), now);
}

}  // namespace
