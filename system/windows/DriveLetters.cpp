#include "system/DriveLetters.h"

#include <string>

#include <windows.h>

#include "WideText.h"

// windows.h names the A and W forms through macros; ours are plain functions.
#undef GetDriveType

namespace tavik {
namespace {

std::optional<char16_t> Letter(std::u16string_view root) {
    if (root.size() < 2 || root[1] != u':') {
        return std::nullopt;
    }
    const char16_t c = root[0];
    if (c >= u'a' && c <= u'z') {
        return static_cast<char16_t>(c - u'a' + u'A');
    }
    if (c >= u'A' && c <= u'Z') {
        return c;
    }
    return std::nullopt;
}

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

// "F:", "F:\" or "F:/" as the system's root "F:\"; nothing else names a root.
std::optional<std::u16string> Root(std::u16string_view root) {
    const auto letter = Letter(root);
    if (!letter || root.size() > 3 || (root.size() == 3 && !IsSeparator(root[2]))) {
        return std::nullopt;
    }
    return std::u16string{*letter, u':', u'\\'};
}

bool InUse(char16_t letter) {
    return (::GetLogicalDrives() & (1u << (letter - u'A'))) != 0;
}

}  // namespace

std::uint32_t GetLogicalDrives() {
    return ::GetLogicalDrives();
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

std::optional<std::filesystem::path> ResolveDrivePath(std::u16string_view path) {
    if (path.size() < 2) {
        return std::nullopt;
    }
    auto folder = DriveFolder(path.substr(0, 2));
    if (!folder) {
        return std::nullopt;
    }
    std::u16string_view rest = path.substr(2);
    while (!rest.empty()) {
        while (!rest.empty() && IsSeparator(rest.front())) {
            rest.remove_prefix(1);
        }
        std::size_t end = 0;
        while (end < rest.size() && !IsSeparator(rest[end])) {
            ++end;
        }
        const std::u16string_view part = rest.substr(0, end);
        rest.remove_prefix(end);
        if (part.empty() || part == u".") {
            continue;
        }
        if (part == u"..") {
            return std::nullopt;
        }
        *folder /= std::filesystem::path(detail::Wide(part));
    }
    return folder;
}

}  // namespace tavik
