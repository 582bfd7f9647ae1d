#pragma once
// The instant in the calendar of the system's time zone, with that zone's rules for the
// instant's own year: a date on the other side of a daylight-saving change is right too.

#include <optional>

#include <windows.h>

#include "system/TimeConversion.h"

namespace tavik::detail {

// 1601-01-01 to 1970-01-01, in seconds: where FILETIME and UnixTime begin.
constexpr long long kFileTimeEpoch = 11644473600LL;
constexpr long long kTicksPerSecond = 10000000LL;

// The system's clock in whole seconds, in 64 bits also in a 32-bit program.
inline UnixTime TimeFromFileTime(const FILETIME& file) {
    const unsigned long long ticks =
        (static_cast<unsigned long long>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
    return static_cast<long long>(ticks / kTicksPerSecond) - kFileTimeEpoch;
}

inline std::optional<SYSTEMTIME> UtcSystemTime(UnixTime time) {
    const long long seconds = time + kFileTimeEpoch;
    if (seconds < 0) {
        return std::nullopt;
    }
    const unsigned long long ticks = static_cast<unsigned long long>(seconds) * kTicksPerSecond;
    FILETIME file{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME utc{};
    if (!::FileTimeToSystemTime(&file, &utc)) {
        return std::nullopt;
    }
    return utc;
}

// Read from the system on each call, so a change of zone shows at once; the zone's rules
// for the instant's own year, as the system keeps them.
inline std::optional<SYSTEMTIME> LocalSystemTime(UnixTime time) {
    const auto utc = UtcSystemTime(time);
    if (!utc) {
        return std::nullopt;
    }
    TIME_ZONE_INFORMATION zone{};
    if (!::GetTimeZoneInformationForYear(utc->wYear, nullptr, &zone)) {
        return std::nullopt;
    }
    SYSTEMTIME local{};
    if (!::SystemTimeToTzSpecificLocalTime(&zone, &*utc, &local)) {
        return std::nullopt;
    }
    return local;
}

}  // namespace tavik::detail
