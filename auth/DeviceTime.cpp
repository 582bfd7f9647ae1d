/*
 * Turns clock records into text for the user and the computer's clock into a record for the drive.
 * Clock values travel in UTC: PcClockRecord writes UTC fields, and FormatDeviceTime reads UTC
 * fields and changes to local time just before printing. FormatRemainingTime uses no calendar at
 * all, only the difference of two counts of seconds.
 */
#include "auth/DeviceTime.h"

#include "resources/ResourceIds.h"
#include "resources/StringTable.h"
#include "system/TimeConversion.h"
#include "text/Format.h"

tavik::ClockRecord PcClockRecord() {
    const tavik::CalendarTime utc = tavik::UtcCalendar(tavik::CurrentTime());
    tavik::ClockRecord clock;
    // The year needs 16 bits; the other calendar fields are small enough for one byte each.
    clock.Set(static_cast<std::uint16_t>(utc.year), static_cast<std::uint8_t>(utc.month),
              static_cast<std::uint8_t>(utc.day), static_cast<std::uint8_t>(utc.hour),
              static_cast<std::uint8_t>(utc.minute), static_cast<std::uint8_t>(utc.second));
    return clock;
}

std::u16string FormatDeviceTime(const tavik::TimeStatus& timeStatus) {
    if (timeStatus.ClockInaccurate()) {
        return tavik::resources::LoadString(IDS_INACCURATE_TIME);
    }
    // Each instant converts with its own offset, so a drive date across a daylight-saving
    // change from today still shows its true local time.
    const tavik::CalendarTime utc{timeStatus.Year(), timeStatus.Month(),  timeStatus.Day(),
                                  timeStatus.Hour(), timeStatus.Minute(), timeStatus.Second()};
    const auto instant = tavik::TimeFromUtcCalendar(utc);
    // The conversion gives no instant for fields that form no real date, and LocalCalendar needs
    // one.
    if (!instant) {
        return tavik::resources::LoadString(IDS_INACCURATE_TIME);
    }
    const tavik::CalendarTime local = tavik::LocalCalendar(*instant);
    return tavik::text::Format(
        u"%04u/%02u/%02u %02u:%02u:%02u", static_cast<std::uint32_t>(local.year),
        static_cast<std::uint32_t>(local.month), static_cast<std::uint32_t>(local.day),
        static_cast<std::uint32_t>(local.hour), static_cast<std::uint32_t>(local.minute),
        static_cast<std::uint32_t>(local.second));
}

// Takes whole days, then whole hours, out of the seconds left. With a period of 100000 and 4900
// elapsed, 95100 remain: 1 day leaves 8700, 2 hours leave 1500, and 25 minutes are shown.
std::u16string FormatRemainingTime(const tavik::TimeStatus& timeStatus) {
    const std::uint32_t period = timeStatus.ErasePeriod();
    const std::uint32_t elapsed = timeStatus.Elapsed();
    // The subtraction is unsigned, so an elapsed time past the period would wrap to a huge value
    // without this test.
    std::uint32_t remaining = elapsed > period ? 0 : period - elapsed;

    std::u16string text;
    if (const std::uint32_t days = remaining / 86400; days != 0) {
        text += tavik::text::Format(u"%d %ws ", static_cast<std::int32_t>(days),
                                    tavik::resources::LoadString(IDS_DAYS));
        remaining %= 86400;
    }
    if (const std::uint32_t hours = remaining / 3600; hours != 0) {
        text += tavik::text::Format(u"%d %ws ", static_cast<std::int32_t>(hours),
                                    tavik::resources::LoadString(IDS_HOURS));
        remaining %= 3600;
    }
    // Minutes are added even when 0, so the text is never empty.
    text += tavik::text::Format(u"%d %ws", static_cast<std::int32_t>(remaining / 60),
                                tavik::resources::LoadString(IDS_MINUTES));
    return text;
}
