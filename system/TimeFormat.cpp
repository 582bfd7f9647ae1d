#include "system/TimeFormat.h"

#include <array>

#include "system/PathText.h"

namespace tavik {

std::u16string FormatLocalTime(std::time_t time, std::u16string_view pattern) {
    // The dialogs show the result in a fixed field of 128 characters, terminator included.
    constexpr std::size_t kLimit = 127;
    tzset();
    std::tm tm{};
    if (localtime_r(&time, &tm) == nullptr) {
        return {};
    }
    const std::string format = detail::ToUtf8(pattern);
    // UTF-8 takes up to three bytes for a character that UTF-16 holds in one unit.
    std::array<char, kLimit * 3 + 1> buffer{};
    const std::size_t length = std::strftime(buffer.data(), buffer.size(), format.c_str(), &tm);
    std::u16string text = detail::FromUtf8(std::string_view(buffer.data(), length));
    if (text.size() > kLimit) {
        return {};
    }
    return text;
}

}  // namespace tavik
