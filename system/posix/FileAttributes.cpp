/*
 * Looks a path up through symbolic links, so a link to a folder counts as a directory; a failed
 * query reads the same as a missing path.
 */
#include "system/FileAttributes.h"

#include <filesystem>
#include <system_error>

#include "system/PathText.h"

namespace tavik {

FileAttributes GetFileAttributes(std::u16string_view path) {
    if (path.empty()) {
        return {};
    }
    std::error_code ec;
    const auto status = std::filesystem::status(detail::ToPath(path), ec);
    if (ec || !std::filesystem::exists(status)) {
        return {};
    }
    return {.exists = true, .directory = std::filesystem::is_directory(status)};
}

}  // namespace tavik
