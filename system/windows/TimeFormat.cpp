#include "system/TimeFormat.h"

#include <array>
#include <ctime>
#include <cwchar>
#include <string>

#include "LocalTime.h"
#include "WideText.h"
#include "system/Calendar.h"

namespace tavik {
namespace {

std::tm ToTm(const SYSTEMTIME& s) {
    std::tm tm{};
    tm.tm_year = s.wYear - 1900;
    tm.tm_mon = s.wMonth - 1;
    tm.tm_mday = s.wDay;
    tm.tm_hour = s.wHour;
    tm.tm_min = s.wMinute;
    tm.tm_sec = s.wSecond;
    tm.tm_wday = s.wDayOfWeek;
    tm.tm_yday = calendar::DayOfYear(s.wYear, s.wMonth, s.wDay);
    tm.tm_isdst = -1;
    return tm;
}

}  // namespace

std::u16string FormatLocalTime(UnixTime time, std::u16string_view pattern) {
    // The dialogs show the result in a fixed field of 128 characters, terminator included.
    constexpr std::size_t kLimit = 127;
    const auto local = detail::LocalSystemTime(time);
    if (!local) {
        return {};
    }
    const std::tm tm = ToTm(*local);
    const std::wstring format = detail::Wide(pattern);
    std::array<wchar_t, kLimit + 1> buffer{};
    const std::size_t length = std::wcsftime(buffer.data(), buffer.size(), format.c_str(), &tm);
    return detail::FromWide(std::wstring_view(buffer.data(), length));
}

}  // namespace tavik
