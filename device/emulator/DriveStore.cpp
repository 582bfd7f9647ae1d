#include "device/emulator/DriveStore.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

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
BayFile OpenLock(const Dir& folder) {
    BayFile file = OpenLockFile(folder, kLockName);
    if (!file) {
        Fail(kErrorGeneralFailure, "cannot open the drive's lock");
    }
    return file;
}

// Holds the lock through file, which stays open when the lock is given up.
class HeldLock {
  public:
    HeldLock(const BayFile& file, bool exclusive) : file_(file) {
        if (!file_.Lock(exclusive)) {
            Fail(kErrorGeneralFailure, "cannot lock the drive");
        }
    }
    ~HeldLock() { file_.Unlock(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

  private:
    const BayFile& file_;
};

class FolderLock {
  public:
    FolderLock(const Dir& folder, bool exclusive)
        : file_(OpenLock(folder)), held_(file_, exclusive) {}

  private:
    BayFile file_;
    HeldLock held_;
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
    // The file parsed before, unchanged, was checked when it was opened then.
    if (const auto id = folder.Id(kStateName)) {
        if (auto cached = Cache().Find(path, *id)) {
            return *cached;
        }
    }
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

// A drive folder and its lock, kept open between reads where the system allows. They serve
// while the folder is the one marked, unchanged and found sound: its entries, the lock
// among them, are then those checked. One reader at a time: the lock of one open file is
// all its users' lock, and one giving it up would give it up for the others.
struct KeptFolder {
    KeptFolder(Dir kept, BayFile keptLock, const Dir::Mark& keptMark)
        : folder(std::move(kept)), lock(std::move(keptLock)), mark(keptMark) {}
    std::mutex inUse;
    Dir folder;
    BayFile lock;
    Dir::Mark mark;
};

// Drive folders met before, by path. A folder's mark finds it again without the walk from
// the root, while the path names it unchanged. The identity it had when its entries were
// last found sound spares looking at them again: adding, removing or renaming an entry
// moves the folder's modification time. The status a dialog polls every second then costs
// little more than reading the state. A folder changed less than two seconds before its
// check is looked at again: a coarse file clock can give a change made within the same
// tick the same time.
class KnownFolders {
  public:
    std::optional<Dir::Mark> Mark(const std::string& path) {
        std::lock_guard lock(mutex_);
        const auto it = known_.find(path);
        return it == known_.end() ? std::nullopt : it->second.mark;
    }
    void KeepMark(const std::string& path, const Dir::Mark& mark) {
        std::lock_guard lock(mutex_);
        At(path).mark = mark;
    }
    bool Sound(const std::string& path, const FileId& id) {
        std::lock_guard lock(mutex_);
        const auto it = known_.find(path);
        return it != known_.end() && it->second.sound == id;
    }
    void KeepSound(const std::string& path, const FileId& id, std::int64_t checkedAt) {
        std::lock_guard lock(mutex_);
        if (checkedAt - id.modified >= 2 * kFileClockTicksPerSecond) {
            At(path).sound = id;
        } else {
            At(path).sound.reset();
        }
    }
    std::shared_ptr<KeptFolder> Kept(const std::string& path) {
        std::lock_guard lock(mutex_);
        const auto it = known_.find(path);
        return it == known_.end() ? nullptr : it->second.kept;
    }
    void Keep(const std::string& path, std::shared_ptr<KeptFolder> kept) {
        std::lock_guard lock(mutex_);
        At(path).kept = std::move(kept);
    }
    // Drops kept, unless another has taken its place meanwhile.
    void Forget(const std::string& path, const std::shared_ptr<KeptFolder>& kept) {
        std::lock_guard lock(mutex_);
        const auto it = known_.find(path);
        if (it != known_.end() && it->second.kept == kept) {
            it->second.kept.reset();
        }
    }

  private:
    struct Known {
        std::optional<Dir::Mark> mark;
        std::optional<FileId> sound;
        std::shared_ptr<KeptFolder> kept;
    };
    Known& At(const std::string& path) {
        // A process going through many bays forgets now and then.
        if (known_.size() >= 64 && known_.find(path) == known_.end()) {
            known_.clear();
        }
        return known_[path];
    }

    std::mutex mutex_;
    std::map<std::string, Known> known_;
};

KnownFolders& Known() {
    static KnownFolders folders;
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

Dir DriveStore::OpenFolder() const {
    const std::filesystem::path path = FolderPath();
    const std::string key = path.string();
    std::optional<Dir> folder;
    std::optional<FileId> id;
    if (const auto mark = Known().Mark(key)) {
        if (auto same = Dir::Reopen(path, *mark)) {
            folder = std::move(same->first);
            id = same->second;
        }
    }
    if (!folder) {
        const auto root = Dir::OpenRoot(root_);
        const auto drives = root ? root->Sub("drives") : std::nullopt;
        folder = drives ? drives->Sub(std::to_string(number_)) : std::nullopt;
        if (!folder) {
            throw StateError(kErrorDeviceNotConnected, "no such drive");
        }
        const auto mark = folder->Marked();
        if (mark) {
            Known().KeepMark(key, *mark);
            id = mark->id;
        }
    }
    if (!id || !Known().Sound(key, *id)) {
        const std::int64_t checkedAt = FileClockNow();
        Check(*folder);
        if (id) {
            Known().KeepSound(key, *id, checkedAt);
        }
    }
    return std::move(*folder);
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
    const std::filesystem::path path = FolderPath();
    const std::string key = path.string();
    if (const std::shared_ptr<KeptFolder> kept = Known().Kept(key)) {
        // Another thread reading it meanwhile: this one goes the long way.
        std::unique_lock inUse(kept->inUse, std::try_to_lock);
        if (inUse.owns_lock()) {
            const std::optional<FileId> id = Dir::StillMarked(path, kept->mark);
            if (id && Known().Sound(key, *id)) {
                const HeldLock lock(kept->lock, false);
                return Load(kept->folder, StatePath());
            }
            Known().Forget(key, kept);
        }
    }
    Dir folder = OpenFolder();
    BayFile lockFile = OpenLock(folder);
    DriveState state;
    {
        const HeldLock lock(lockFile, false);
        state = Load(folder, StatePath());
    }
    if (Dir::MayStayOpen()) {
        if (const auto mark = Known().Mark(key); mark && Known().Sound(key, mark->id)) {
            Known().Keep(
                key, std::make_shared<KeptFolder>(std::move(folder), std::move(lockFile), *mark));
        }
    }
    return state;
}

void DriveStore::Update(const std::function<void(DriveState&)>& change,
                        const std::function<void(const DriveState&)>& afterWrite) const {
    const Dir folder = OpenFolder();
    FolderLock lock(folder, true);
    const DriveState before = Load(folder, StatePath());
    DriveState after = before;
    change(after);
    if (!(after == before)) {
        Store(folder, StatePath(), after);
    }
    if (afterWrite) {
        afterWrite(after);
    }
}

void DriveStore::Create(const DriveState& state) const {
    const Dir folder = OpenFolder();
    FolderLock lock(folder, true);
    Store(folder, StatePath(), state);
}

}  // namespace tavik
