#include "device/emulator/DriveStore.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device/emulator/LockFile.h"
#include "device/emulator/StateError.h"

namespace tavik {
namespace {

constexpr const char* kStateName = "state.json";
constexpr const char* kTempName = "state.json.tmp";
constexpr const char* kLockName = "lock";

[[noreturn]] void Fail(std::uint32_t code, const std::string& what) {
    throw StateError(code, what + ": " + std::strerror(errno));
}

// The lock lives in a file of its own, since renaming replaces the state file.
class FolderLock {
  public:
    FolderLock(const Dir& folder, bool exclusive) : file_(Open(folder)) {
        if (!file_.Lock(exclusive)) {
            Fail(kErrorGeneralFailure, "cannot lock the drive");
        }
    }

  private:
    static BayFile Open(const Dir& folder) {
        BayFile file = OpenLockFile(folder, kLockName);
        if (!file) {
            Fail(kErrorGeneralFailure, "cannot open the drive's lock");
        }
        return file;
    }

    BayFile file_;
};

// Parsed states by file identity: a drive read again without a change in between is
// not parsed again. Renaming gives every written state a new identity.
class ParseCache {
  public:
    std::shared_ptr<const DriveState> Find(const std::string& path, const FileId& id) {
        std::lock_guard lock(mutex_);
        const auto it = entries_.find(path);
        if (it == entries_.end() || !(it->second.id == id)) {
            return nullptr;
        }
        return it->second.state;
    }
    void Store(const std::string& path, const FileId& id, DriveState state) {
        auto shared = std::make_shared<const DriveState>(std::move(state));
        std::lock_guard lock(mutex_);
        entries_[path] = {id, std::move(shared)};
    }

  private:
    struct Entry {
        FileId id;
        std::shared_ptr<const DriveState> state;
    };
    std::mutex mutex_;
    std::map<std::string, Entry> entries_;
};

ParseCache& Cache() {
    static ParseCache cache;
    return cache;
}

std::string ReadAll(const BayFile& file) {
    std::optional<std::string> text = file.ReadWhole(1u << 20);
    if (!text) {
        if (errno == EFBIG) {
            throw StateError(kErrorFileCorrupt, "state file is too large");
        }
        Fail(kErrorGeneralFailure, "cannot read the drive's state");
    }
    return std::move(*text);
}

// Caller holds the folder lock; path names the file for the cache.
DriveState Load(const Dir& folder, const std::string& path) {
    const BayFile file = folder.OpenFile(kStateName, FileAccess::kRead);
    if (!file) {
        if (errno == ENOENT) {
            throw StateError(kErrorFileCorrupt, "state file is missing");
        }
        Fail(kErrorGeneralFailure, "cannot open the drive's state");
    }
    const std::optional<FileId> id = file.Id();
    if (!id) {
        Fail(kErrorGeneralFailure, "cannot examine the drive's state");
    }
    if (auto cached = Cache().Find(path, *id)) {
        return *cached;
    }
    DriveState state = ParseDriveState(ReadAll(file));
    Cache().Store(path, *id, state);
    return state;
}

void WriteAll(const BayFile& file, const std::string& text) {
    if (!file.WriteWhole(text)) {
        Fail(kErrorGeneralFailure, "cannot write the drive's state");
    }
}

// Caller holds the folder lock exclusively, so the temporary name is its alone.
void Store(const Dir& folder, const std::string& path, const DriveState& state) {
    const std::string text = SerializeDriveState(state);
    // What a killed writer left behind goes; anything else there is not ours to replace.
    if (const auto left = folder.Stat(kTempName)) {
        if (left->kind != EntryKind::kFile || !left->trusted) {
            Damaged(std::string(kTempName) + " is not a file of the bay's owner");
        }
        folder.Remove(kTempName);
    }
    {
        BayFile file = folder.OpenFile(kTempName, FileAccess::kCreate);
        if (!file) {
            Fail(kErrorGeneralFailure, "cannot create the drive's state");
        }
        // The new file takes the place of the old one, owner included.
        folder.KeepOwner(file, kStateName);
        WriteAll(file, text);
        if (!file.Flush()) {
            Fail(kErrorGeneralFailure, "cannot flush the drive's state");
        }
        if (const int error = file.Close(); error != 0) {
            errno = error;
            Fail(kErrorGeneralFailure, "cannot close the drive's state");
        }
    }
    folder.Rename(kTempName, kStateName);
    folder.Sync();
    if (const auto id = folder.Id(kStateName)) {
        Cache().Store(path, *id, state);
    }
}

bool IsAreaName(const std::string& name) {
    return name.starts_with("area-");
}

// Drive folders whose entries were found sound, by the folder's identity: adding, removing
// or renaming an entry moves the folder's modification time, so a folder that still has
// the identity it was checked with needs no new look. The status a dialog polls every
// second then costs little more than reading the state. A folder changed less than two
// seconds before its check is not kept: a coarse file clock can give a change made within
// the same tick the same time.
class SoundFolders {
  public:
    bool Holds(const std::string& path, const FileId& id) {
        std::lock_guard lock(mutex_);
        const auto it = ids_.find(path);
        return it != ids_.end() && it->second == id;
    }
    void Keep(const std::string& path, const FileId& id, std::int64_t checkedAt) {
        std::lock_guard lock(mutex_);
        if (checkedAt - id.modified >= 2 * kFileClockTicksPerSecond) {
            ids_[path] = id;
        } else {
            ids_.erase(path);
        }
    }

  private:
    std::mutex mutex_;
    std::map<std::string, FileId> ids_;
};

SoundFolders& Sound() {
    static SoundFolders folders;
    return folders;
}

// Drive folders held open from one call to the next, by path: while the path still names
// the folder held, unchanged, the walk to it and its checks on the way are not needed
// again. Unchanged includes its owner (a bay given to its user), so its status change time
// counts too; written states move that as well, and a write is followed by a walk. A folder
// held cannot be removed and its number given to another one. Only the last few are held,
// so a process going through many bays keeps few of them open.
class HeldFolders {
  public:
    std::shared_ptr<const Dir> Find(const std::string& path, const FileId& now) {
        std::lock_guard lock(mutex_);
        for (const Held& held : held_) {
            if (held.path == path && held.id.device == now.device && held.id.inode == now.inode &&
                held.id.changed == now.changed) {
                return held.folder;
            }
        }
        return nullptr;
    }
    void Keep(const std::string& path, std::shared_ptr<const Dir> folder, const FileId& id) {
        std::lock_guard lock(mutex_);
        std::erase_if(held_, [&path](const Held& held) { return held.path == path; });
        if (held_.size() >= kMost) {
            held_.erase(held_.begin());
        }
        held_.push_back({path, id, std::move(folder)});
    }

  private:
    static constexpr std::size_t kMost = 8;
    struct Held {
        std::string path;
        FileId id;
        std::shared_ptr<const Dir> folder;
    };
    std::mutex mutex_;
    std::vector<Held> held_;
};

HeldFolders& Held() {
    static HeldFolders folders;
    return folders;
}

// Refuses a drive folder holding a link, or a state, lock or area that is not what it must
// be.
void Check(const Dir& folder) {
    for (const std::string& name : folder.Names()) {
        const auto st = folder.Stat(name);
        if (!st) {
            continue;
        }
        if (st->kind == EntryKind::kLink) {
            Damaged(name + " is a link");
        }
        const bool file = name == kStateName || name == kLockName;
        if ((file || IsAreaName(name)) &&
            (!st->trusted || st->kind != (file ? EntryKind::kFile : EntryKind::kFolder))) {
            Damaged(name + " is not a " + (file ? "file" : "folder") + " of the bay's owner");
        }
    }
}

}  // namespace

DriveStore::DriveStore(std::filesystem::path bayRoot, unsigned number)
    : root_(std::move(bayRoot)), number_(number) {}

std::filesystem::path DriveStore::FolderPath() const {
    return root_ / "drives" / std::to_string(number_);
}

std::shared_ptr<const Dir> DriveStore::OpenFolder() const {
    const std::filesystem::path path = FolderPath();
    const std::string key = path.string();
    std::optional<FileId> id;
    std::shared_ptr<const Dir> folder;
    if (Dir::MayStayOpen()) {
        id = Dir::IdOfPath(path);
        folder = id ? Held().Find(key, *id) : nullptr;
    }
    if (!folder) {
        const auto root = Dir::OpenRoot(root_);
        const auto drives = root ? root->Sub("drives") : std::nullopt;
        auto opened = drives ? drives->Sub(std::to_string(number_)) : std::nullopt;
        if (!opened) {
            throw StateError(kErrorDeviceNotConnected, "no such drive");
        }
        folder = std::make_shared<const Dir>(std::move(*opened));
        id = folder->Id();
        if (Dir::MayStayOpen() && id) {
            Held().Keep(key, folder, *id);
        }
    }
    if (!id || !Sound().Holds(key, *id)) {
        const std::int64_t checkedAt = FileClockNow();
        Check(*folder);
        if (id) {
            Sound().Keep(key, *id, checkedAt);
        }
    }
    return folder;
}

bool DriveStore::Exists() const {
    try {
        const auto root = Dir::OpenRoot(root_);
        const auto drives = root ? root->Sub("drives") : std::nullopt;
        const std::string name = std::to_string(number_);
        const auto entry = drives ? drives->Stat(name) : std::nullopt;
        if (!entry) {
            return false;
        }
        if (entry->kind != EntryKind::kFolder) {
            return true;
        }
        const auto folder = drives->Sub(name);
        return folder && folder->Stat(kStateName).has_value();
    } catch (const StateError&) {
        return true;
    }
}

std::string DriveStore::StatePath() const {
    return (FolderPath() / kStateName).string();
}

DriveState DriveStore::Read() const {
    const auto folder = OpenFolder();
    FolderLock lock(*folder, false);
    return Load(*folder, StatePath());
}

void DriveStore::Update(const std::function<void(DriveState&)>& change,
                        const std::function<void(const DriveState&)>& afterWrite) const {
    const auto folder = OpenFolder();
    FolderLock lock(*folder, true);
    const DriveState before = Load(*folder, StatePath());
    DriveState after = before;
    change(after);
    if (!(after == before)) {
        Store(*folder, StatePath(), after);
    }
    if (afterWrite) {
        afterWrite(after);
    }
}

void DriveStore::Create(const DriveState& state) const {
    const auto folder = OpenFolder();
    FolderLock lock(*folder, true);
    Store(*folder, StatePath(), state);
}

}  // namespace tavik
