#include "system/TimeFormat.h"

#include <array>
#include <ctime>

#include "text/Utf.h"

namespace tavik {

std::u16string FormatLocalTime(UnixTime time, std::u16string_view pattern) {
    // The dialogs show the result in a fixed field of 128 characters, terminator included.
    constexpr std::size_t kLimit = 127;
    tzset();
    const std::time_t t = time;
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) {
        return {};
    }
    const std::string format = text::ToUtf8(pattern);
    // UTF-8 takes up to three bytes for a character that UTF-16 holds in one unit.
    std::array<char, kLimit * 3 + 1> buffer{};
    const std::size_t length = std::strftime(buffer.data(), buffer.size(), format.c_str(), &tm);
    std::u16string shown = text::FromUtf8(std::string_view(buffer.data(), length));
    if (shown.size() > kLimit) {
        return {};
    }
    return shown;
}

}  // namespace tavik
