#include "device/emulator/VolumeTable.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include "device/emulator/Clock.h"
#include "device/emulator/Dir.h"
#include "device/emulator/StateError.h"
#include "system/VolumeTable.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLockName = "volumes.lock";
constexpr const char* kTempName = "volumes.tmp";

// Writers of the table take turns, so that a table computed earlier never replaces one
// computed later. Invalid when the bay cannot hold the lock; the table is then left alone.
UniqueFd LockTable(const Dir& root) {
    UniqueFd fd = root.OpenFile(kLockName, O_RDWR | O_CREAT);
    if (!fd && errno == EEXIST) {
        fd = root.OpenFile(kLockName, O_RDWR);
    }
    while (fd && ::flock(fd.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            return UniqueFd();
        }
    }
    return fd;
}

// The table as it stands; empty when it cannot be read, so that it is written again.
std::string ReadText(const Dir& root) {
    const UniqueFd fd = root.OpenFile(std::string(kVolumeTableFile), O_RDONLY);
    std::optional<std::string> text;
    if (fd) {
        text = ReadWhole(fd.get(), 1u << 20);
    }
    return text.value_or(std::string());
}

// Whole to a temporary file, flushed, renamed over the old table: a reader sees the old
// table or the new one. Caller holds the table's lock, so the temporary name is its own.
void WriteTable(const Dir& root, const std::string& text) {
    root.Remove(kTempName);
    UniqueFd fd = root.OpenFile(kTempName, O_WRONLY | O_CREAT);
    if (!fd) {
        return;
    }
    if (!WriteWhole(fd.get(), text) || ::fsync(fd.get()) != 0 || fd.close() != 0) {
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
        entries.push_back(
            {v.letter, v.fixed ? 3u : 2u, v.folder.lexically_relative(root).generic_string()});
    }
    return entries;
}

// The bay's own folder and the table's lock; nothing when either cannot be had (a bay
// that is not there must not be made by asking, a damaged one is left as it is).
std::optional<std::pair<Dir, UniqueFd>> OpenTable(const fs::path& root) {
    try {
        std::optional<Dir> folder = Dir::OpenRoot(root);
        if (!folder) {
            return std::nullopt;
        }
        UniqueFd lock = LockTable(*folder);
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

std::vector<Volume> PublishVolumes(const Bay& bay) {
    const fs::path& root = bay.root();
    const auto table = OpenTable(root);
    std::vector<Volume> volumes = bay.Volumes(bay.Snapshot(WallMillis()));
    if (!table) {
        return volumes;
    }
    try {
        const std::string text = FormatVolumeTable(Entries(root, volumes));
        if (ReadText(table->first) != text) {
            WriteTable(table->first, text);
        }
    } catch (const StateError&) {
        // The drive's own answer stands; a table that cannot be written keeps the old one.
    }
    return volumes;
}

}  // namespace tavik
