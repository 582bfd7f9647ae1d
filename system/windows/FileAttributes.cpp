#include "system/FileAttributes.h"

#include <string>

#include <windows.h>

#include "WideText.h"

// windows.h names the A and W forms through a macro; ours is a plain function.
#undef GetFileAttributes

namespace tavik {

FileAttributes GetFileAttributes(std::u16string_view path) {
    if (path.empty()) {
        return {};
    }
    const DWORD attributes = ::GetFileAttributesW(detail::Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return {};
    }
    return {.exists = true, .directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
}

}  // namespace tavik
