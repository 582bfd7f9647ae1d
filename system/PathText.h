#pragma once
// Texts reach the system services as UTF-16; the kernel takes UTF-8 bytes.

#include <filesystem>
#include <string_view>

#include "text/Utf.h"

namespace tavik::detail {

inline std::filesystem::path ToPath(std::u16string_view text) {
    return std::filesystem::path(text::ToUtf8(text));
}

inline std::u16string FromPath(const std::filesystem::path& path) {
    return text::FromUtf8(path.native());
}

}  // namespace tavik::detail
