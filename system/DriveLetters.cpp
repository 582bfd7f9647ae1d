/*
 * Answers questions about drive letters from the volumes of the emulated bay. Each query takes a
 * new snapshot and nothing is cached, so two calls in a row can differ when a drive comes or goes.
 * GetDriveType and DriveFolder find their volume through VolumeOfRoot, and ResolveDrivePath builds
 * on DriveFolder.
 */
#include "system/DriveLetters.h"

#include "device/emulator/Bay.h"
#include "device/emulator/Clock.h"

namespace tavik {
namespace {

std::vector<Volume> CurrentVolumes() {
    try {
        const Bay bay(DefaultBayRoot());
        return bay.Volumes(bay.Snapshot(WallMillis()));
    } catch (const std::exception&) {
        // An unreadable bay has no volumes, as a system without drives has no letters.
        return {};
    }
}

// Looks at the first two characters alone, so longer text passes too; VolumeOfRoot checks the
// rest. u"f:" gives 'F'.
std::optional<char> Letter(std::u16string_view root) {
    if (root.size() < 2 || root[1] != u':') {
        return std::nullopt;
    }
    const char16_t c = root[0];
    if (c >= u'a' && c <= u'z') {
        return static_cast<char>(c - u'a' + 'A');
    }
    if (c >= u'A' && c <= u'Z') {
        return static_cast<char>(c);
    }
    return std::nullopt;
}

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

std::optional<Volume> VolumeOfRoot(std::u16string_view root) {
    const auto letter = Letter(root);
    // Accepts u"F:" and u"F:\\", but not u"F:\\TavikApp": a root has nothing after its separator.
    if (!letter || root.size() > 3 || (root.size() == 3 && !IsSeparator(root[2]))) {
        return std::nullopt;
    }
    for (const Volume& v : CurrentVolumes()) {
        if (v.letter == *letter) {
            return v;
        }
    }
    return std::nullopt;
}

}  // namespace

std::uint32_t GetLogicalDrives() {
    std::uint32_t mask = 0;
    for (const Volume& v : CurrentVolumes()) {
        // Relies on upper-case letters: 'F' - 'A' is 5, which sets bit 5 (0x20).
        mask |= 1u << (v.letter - 'A');
    }
    return mask;
}

unsigned GetDriveType(std::u16string_view root) {
    const auto volume = VolumeOfRoot(root);
    if (!volume) {
        return kDriveNoRootDir;
    }
    return volume->fixed ? kDriveFixed : kDriveRemovable;
}

std::optional<std::filesystem::path> DriveFolder(std::u16string_view root) {
    const auto volume = VolumeOfRoot(root);
    if (!volume) {
        return std::nullopt;
    }
    return volume->folder;
}

// Walks the path part by part. u"F:\\a\\\\.\\b" becomes a/b in the volume's folder, and u"F:a" is
// read from the root like u"F:\\a".
std::optional<std::filesystem::path> ResolveDrivePath(std::u16string_view path) {
    if (path.size() < 2) {
        return std::nullopt;
    }
    // Just the two characters of the letter and colon are passed on, because DriveFolder refuses
    // anything longer than a root.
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
        // The part is empty when the path ends in a separator.
        if (part.empty() || part == u".") {
            continue;
        }
        // Refused wherever it stands, even in u"F:\\a\\..\\b", which would stay inside the volume.
        if (part == u"..") {
            return std::nullopt;
        }
        *folder /= std::filesystem::path(std::u16string(part));
    }
    return folder;
}

}  // namespace tavik
