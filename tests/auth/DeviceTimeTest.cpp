/*
 * Checks the texts made from a drive's time status: its UTC clock shown in local time, and the
 * erase period less the elapsed time shown as days, hours and minutes. Clock and Remaining build a
 * status from plain numbers, and the formatted text is compared as UTF-8. Language and time zone
 * come from the environment, so each test sets them through ScopedEnv before it formats anything.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "auth/DeviceTime.h"
#include "tests/support/Portable.h"
#include "text/Utf.h"

namespace {

// Sets a variable for one scope and puts the earlier state back at its end. The time zone is
// reread both times, because the C library may otherwise keep using the zone it read before.
struct ScopedEnv {
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the variable is changed, as getenv's pointer may not
        // outlive the change.
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        tavik::test::SetEnv(name, value);
        ::tzset();
    }
    ~ScopedEnv() {
        if (old_) {
            tavik::test::SetEnv(name_, *old_);
        } else {
            tavik::test::UnsetEnv(name_);
        }
        ::tzset();
    }
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    // Empty means the variable was not set, which is restored by removing it; a variable set to an
    // empty text is a different state.
    std::optional<std::string> old_;
};

// The casts only narrow the numbers and no range is checked here, so the tests can build
// impossible dates such as month 13.
tavik::TimeStatus Clock(int year, int month, int day, int hour, int minute, int second) {
    tavik::TimeStatus status;
    status.SetClock(static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month),
                    static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(hour),
                    static_cast<std::uint8_t>(minute), static_cast<std::uint8_t>(second));
    return status;
}

std::string DeviceTime(const tavik::TimeStatus& status) {
    return tavik::text::ToUtf8(FormatDeviceTime(status));
}

// POSIX zones set here; on Windows the zone is the system's, and tests/system/windows shows
// the local calendar in several.
#ifndef _WIN32
TEST(FormatDeviceTime, ShowsTheDriveClockInLocalTime) {
    ScopedEnv lang("LC_ALL", "C");
    struct Case {
        const char* tz;
        tavik::TimeStatus clock;
        const char* shown;
    };
    // The second row carries into the next day, month and year at once: 20:59:59 plus nine hours
    // is 05:59:59 on 1 January.
    const Case cases[] = {
        {"JST-9", Clock(2013, 1, 1, 0, 0, 0), "2013/01/01 09:00:00"},
        {"JST-9", Clock(2013, 12, 31, 20, 59, 59), "2014/01/01 05:59:59"},
        {"UTC0", Clock(2013, 7, 5, 14, 3, 9), "2013/07/05 14:03:09"},
        // Central Europe: winter is UTC+1, summer UTC+2, whatever today's date is.
        {"CET-1CEST,M3.5.0,M10.5.0/3", Clock(2013, 1, 15, 12, 0, 0), "2013/01/15 13:00:00"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", Clock(2013, 7, 15, 12, 0, 0), "2013/07/15 14:00:00"},
        // The hour the clocks go forward: 01:00 UTC is 03:00 summer time.
        {"CET-1CEST,M3.5.0,M10.5.0/3", Clock(2013, 3, 31, 0, 59, 59), "2013/03/31 01:59:59"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", Clock(2013, 3, 31, 1, 0, 0), "2013/03/31 03:00:00"},
    };
    for (const Case& c : cases) {
        ScopedEnv tz("TZ", c.tz);
        EXPECT_EQ(DeviceTime(c.clock), c.shown) << c.tz;
    }
}
#endif

TEST(FormatDeviceTime, InaccurateOrImpossibleClockShowsInaccurateTime) {
    ScopedEnv tz("TZ", "JST-9");
    {
        ScopedEnv lang("LC_ALL", "C");
        tavik::TimeStatus flagged = Clock(2013, 1, 1, 0, 0, 0);
        // The clock itself is a valid date, so the flag alone must bring up the text.
        flagged.SetFlags(tavik::TimeStatus::kInaccurateFlag);
        EXPECT_EQ(DeviceTime(flagged), "Inaccurate time ");
        // Each field goes just past its range, with the rest valid in most rows. 2013 is no leap
        // year, and neither is 2100, being divisible by 100 but not by 400, so 29 February is
        // refused in both.
        for (const tavik::TimeStatus& bad :
             {Clock(2013, 13, 1, 0, 0, 0), Clock(2013, 0, 1, 0, 0, 0), Clock(2013, 1, 32, 0, 0, 0),
              Clock(2013, 1, 1, 24, 0, 0), Clock(2013, 1, 1, 0, 60, 0), Clock(2013, 1, 1, 0, 0, 60),
              Clock(1899, 12, 31, 0, 0, 0), Clock(0, 0, 0, 0, 0, 0),
              Clock(65535, 255, 255, 255, 255, 255), Clock(2013, 2, 30, 0, 0, 0),
              Clock(2013, 4, 31, 0, 0, 0), Clock(2013, 2, 29, 0, 0, 0),
              Clock(2100, 2, 29, 0, 0, 0)}) {
            EXPECT_EQ(DeviceTime(bad), "Inaccurate time ");
        }
    }
}

TEST(FormatDeviceTime, InaccurateTimeInJapanese) {
    ScopedEnv lang("LC_ALL", "ja_JP.UTF-8");
    tavik::TimeStatus flagged;
    flagged.SetFlags(tavik::TimeStatus::kInaccurateFlag);
    EXPECT_EQ(DeviceTime(flagged), "時刻が不正です。");
}

struct RemainingCase {
    std::uint32_t period;
    std::uint32_t elapsed;
    const char* english;
    const char* japanese;
};

// An elapsed time beyond the period must count as nothing left: in 32 bits 600 - 4000000000 would
// wrap to 294967896 seconds, over nine years. The largest period, 4294967295, is 49710 days, 6
// hours, 28 minutes and 15 seconds, with the seconds dropped. In the last row 604800 - 86459
// leaves 518341 seconds, one second over 5 days 23:59.
const RemainingCase kRemaining[] = {
    {86400 + 3600 + 60 + 1, 0, "1 days 1 hours 1 min.", "1 日 1 時間 1 分"},
    {3600, 0, "1 hours 0 min.", "1 時間 0 分"},
    {59, 0, "0 min.", "0 分"},
    {86400, 0, "1 days 0 min.", "1 日 0 分"},
    {600, 600, "0 min.", "0 分"},
    {600, 4000000000u, "0 min.", "0 分"},
    {4294967295u, 0, "49710 days 6 hours 28 min.", "49710 日 6 時間 28 分"},
    {7 * 86400, 86400 + 59, "5 days 23 hours 59 min.", "5 日 23 時間 59 分"},
};

std::string Remaining(const RemainingCase& c) {
    tavik::TimeStatus status;
    status.SetErasePeriod(c.period);
    status.SetElapsed(c.elapsed);
    return tavik::text::ToUtf8(FormatRemainingTime(status));
}

TEST(FormatRemainingTime, DaysAndHoursOnlyWhenNotZeroAndSecondsDropped) {
    ScopedEnv lang("LC_ALL", "en_US.UTF-8");
    for (const RemainingCase& c : kRemaining) {
        EXPECT_EQ(Remaining(c), c.english);
    }
}

TEST(FormatRemainingTime, DaysAndHoursInJapanese) {
    ScopedEnv lang("LC_ALL", "ja_JP.UTF-8");
    for (const RemainingCase& c : kRemaining) {
        EXPECT_EQ(Remaining(c), c.japanese);
    }
}

}  // namespace
