#pragma once
// Texts reach the system services as UTF-16; the kernel takes UTF-8 bytes.

#include <filesystem>
#include <string>
#include <string_view>

namespace tavik::detail {

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

inline std::filesystem::path ToPath(std::u16string_view text) {
    return std::filesystem::path(ToUtf8(text));
}

inline std::u16string FromPath(const std::filesystem::path& path) {
    return FromUtf8(path.native());
}

}  // namespace tavik::detail
