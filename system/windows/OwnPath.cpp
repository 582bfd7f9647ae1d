#include "system/OwnPath.h"

#include <filesystem>
#include <string>

#include <windows.h>

namespace tavik {

std::u16string OwnProgramPath() {
    // MAX_PATH is enough for most, but a long-path folder is not an error: grow until whole.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), size);
        if (length == 0) {
            return {};
        }
        if (length < size) {
            return std::u16string(buffer.begin(), buffer.begin() + length);
        }
        if (buffer.size() >= 32768) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::u16string OwnProgramFolder() {
    std::u16string path = OwnProgramPath();
    const auto separator = path.find_last_of(u"\\/");
    if (separator == std::u16string::npos) {
        return {};
    }
    path.resize(separator + 1);
    return path;
}

std::filesystem::path OwnProgramFolderPath() {
    // Windows names are UTF-16 already: nothing is lost on the way.
    const std::u16string folder = OwnProgramFolder();
    return std::filesystem::path(std::wstring(folder.begin(), folder.end()));
}

}  // namespace tavik
