#include "device/emulator/VolumeTable.h"

#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include "device/emulator/Clock.h"
#include "device/emulator/Dir.h"
#include "device/emulator/DriveLetters.h"
#include "device/emulator/LockFile.h"
#include "device/emulator/StateError.h"
#include "system/VolumeTable.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLockName = "volumes.lock";
constexpr const char* kTempName = "volumes.tmp";

// Writers of the table take turns, so that a table computed earlier never replaces one
// computed later. Invalid when the bay cannot hold the lock; the table is then left alone.
BayFile LockTable(const Dir& root) {
    BayFile file = OpenLockFile(root, kLockName);
    if (file && !file.Lock(true)) {
        return BayFile();
    }
    return file;
}

// The table as it stands; empty when it cannot be read, so that it is written again.
std::string ReadText(const Dir& root) {
    const BayFile file = root.OpenFile(std::string(kVolumeTableFile), FileAccess::kRead);
    std::optional<std::string> text;
    if (file) {
        text = file.ReadWhole(1u << 20);
    }
    return text.value_or(std::string());
}

// Whole to a temporary file, flushed, renamed over the old table: a reader sees the old
// table or the new one. Caller holds the table's lock, so the temporary name is its own.
void WriteTable(const Dir& root, const std::string& text) {
    root.Remove(kTempName);
    BayFile file = root.OpenFile(kTempName, FileAccess::kCreate);
    if (!file) {
        return;
    }
    if (!file.WriteWhole(text) || !file.Flush() || file.Close() != 0) {
        root.Remove(kTempName);
        return;
    }
    root.Rename(kTempName, std::string(kVolumeTableFile));
    root.Sync();
}

std::vector<VolumeEntry> Entries(const fs::path& root, const std::vector<Volume>& volumes) {
    std::vector<VolumeEntry> entries;
    entries.reserve(volumes.size());
    for (const Volume& v : volumes) {
        entries.push_back({v.letter, v.fixed ? 3u : 2u,
                           v.folder.lexically_relative(root).generic_string(), v.bytes});
    }
    return entries;
}

// The bay's own folder and the table's lock; nothing when either cannot be had (a bay
// that is not there must not be made by asking, a damaged one is left as it is).
std::optional<std::pair<Dir, BayFile>> OpenTable(const fs::path& root) {
    try {
        std::optional<Dir> folder = Dir::OpenRoot(root);
        if (!folder) {
            return std::nullopt;
        }
        BayFile lock = LockTable(*folder);
        if (!lock) {
            return std::nullopt;
        }
        return std::pair{std::move(*folder), std::move(lock)};
    } catch (const StateError&) {
        return std::nullopt;
    }
}

}  // namespace

std::vector<DriveVolume> ShownVolumes(const DriveState& state) {
    if (!state.attached) {
        return {};
    }
    DriveState copy = state;
    return Drive(copy, 0).Volumes();
}

PublishedBay PublishBay(const Bay& bay) {
    const fs::path& root = bay.root();
    const auto table = OpenTable(root);
    PublishedBay published;
    published.drives = bay.Snapshot(WallMillis());
    if (!table) {
        published.volumes = bay.Volumes(published.drives);
        return published;
    }
    try {
        const std::string before = ReadText(table->first);
        const std::vector<VolumeEntry> shown = ParseVolumeTable(before);
        published.volumes = bay.Volumes(published.drives, shown);
        const std::vector<VolumeEntry> entries = Entries(root, published.volumes);
        const std::string text = FormatVolumeTable(entries);
        if (before != text) {
            WriteTable(table->first, text);
        }
        ShowDriveLetters(root, shown, entries);
    } catch (const StateError&) {
        // The drive's own answer stands; a table that cannot be written keeps the old one.
        if (published.volumes.empty()) {
            published.volumes = bay.Volumes(published.drives);
        }
    }
    return published;
}

std::vector<Volume> PublishVolumes(const Bay& bay) {
    return PublishBay(bay).volumes;
}

}  // namespace tavik
