#pragma once
// Texts reach the system services as UTF-16; Linux takes UTF-8 bytes, Windows UTF-16.

#include <filesystem>
#include <string>
#include <string_view>

#include "text/Utf.h"

namespace tavik::detail {

#ifdef _WIN32
inline std::filesystem::path ToPath(std::u16string_view text) {
    return std::filesystem::path(std::wstring(text.begin(), text.end()));
}

inline std::u16string FromPath(const std::filesystem::path& path) {
    const std::wstring& native = path.native();
    return std::u16string(native.begin(), native.end());
}
#else
inline std::filesystem::path ToPath(std::u16string_view text) {
    return std::filesystem::path(text::ToUtf8(text));
}

inline std::u16string FromPath(const std::filesystem::path& path) {
    return text::FromUtf8(path.native());
}
#endif

}  // namespace tavik::detail
