#pragma once

#include <string>

#include "device/Records.h"

// The drive's UTC clock as local time "yyyy/mm/dd hh:mm:ss", or IDS_INACCURATE_TIME "Inaccurate
// time " when the drive flags its clock. Fields that name no real instant (month 13, hour
// 24, a year before 1900) show the same text: the clock cannot be trusted either way.
std::u16string FormatDeviceTime(const tavik::TimeStatus& timeStatus);

// The computer's clock now, as the drive takes it: in UTC, whatever the computer's zone.
tavik::ClockRecord PcClockRecord();

// The time left before the drive clears its key: "1 days 1 hours 1 min." with the units
// of the user's language; days and hours only when not zero, seconds dropped.
std::u16string FormatRemainingTime(const tavik::TimeStatus& timeStatus);
