#pragma once
// Texts reach the system as UTF-16 already: on Windows wchar_t is one UTF-16 unit.

#include <string>
#include <string_view>

namespace tavik::detail {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

inline std::wstring Wide(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}

inline std::u16string FromWide(std::wstring_view text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace tavik::detail
