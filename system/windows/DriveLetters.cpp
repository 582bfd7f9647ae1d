#include "system/DriveLetters.h"

#include <string>

#include <windows.h>

#include "WideText.h"

// windows.h names the A and W forms through macros; ours are plain functions.
#undef GetDriveType

namespace tavik {
namespace {

// "F:", "F:\" or "F:/" as the system's root "F:\"; nothing else names a root.
std::optional<std::u16string> Root(std::u16string_view root) {
    const auto letter = detail::RootLetter(root);
    if (!letter) {
        return std::nullopt;
    }
    return std::u16string{static_cast<char16_t>(*letter), u':', u'\\'};
}

bool InUse(char16_t letter) {
    return (::GetLogicalDrives() & (1u << (letter - u'A'))) != 0;
}

}  // namespace

std::uint32_t GetLogicalDrives() {
    return ::GetLogicalDrives();
}

std::optional<std::uint64_t> FreeBytes(const std::filesystem::path& folder) {
    ULARGE_INTEGER available{};
    if (!::GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr)) {
        return std::nullopt;
    }
    return available.QuadPart;
}

unsigned GetDriveType(std::u16string_view root) {
    const auto system = Root(root);
    if (!system) {
        return kDriveNoRootDir;
    }
    return ::GetDriveTypeW(detail::Wide(*system).c_str());
}

std::optional<std::filesystem::path> DriveFolder(std::u16string_view root) {
    const auto system = Root(root);
    if (!system || !InUse((*system)[0])) {
        return std::nullopt;
    }
    return std::filesystem::path(detail::Wide(*system));
}

}  // namespace tavik
