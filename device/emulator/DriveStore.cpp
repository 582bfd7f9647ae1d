#include "device/emulator/DriveStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "device/emulator/StateError.h"
#include "system/UniqueFd.h"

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
    FolderLock(const Dir& folder, int operation) : fd_(Open(folder)) {
        while (::flock(fd_.get(), operation) != 0) {
            if (errno != EINTR) {
                Fail(kErrorGeneralFailure, "cannot lock the drive");
            }
        }
    }

  private:
    static UniqueFd Open(const Dir& folder) {
        UniqueFd fd = folder.OpenFile(kLockName, O_RDWR | O_CREAT);
        if (!fd && errno == EEXIST) {
            fd = folder.OpenFile(kLockName, O_RDWR);
        }
        if (!fd) {
            Fail(kErrorGeneralFailure, "cannot open the drive's lock");
        }
        return fd;
    }

    UniqueFd fd_;
};

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t mtimeNs = 0;
    std::int64_t ctimeNs = 0;
    bool operator==(const FileId&) const = default;
};

FileId IdOf(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
            st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec};
}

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

std::string ReadAll(int fd) {
    std::optional<std::string> text = ReadWhole(fd, 1u << 20);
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
    const UniqueFd fd = folder.OpenFile(kStateName, O_RDONLY);
    if (!fd) {
        if (errno == ENOENT) {
            throw StateError(kErrorFileCorrupt, "state file is missing");
        }
        Fail(kErrorGeneralFailure, "cannot open the drive's state");
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        Fail(kErrorGeneralFailure, "cannot examine the drive's state");
    }
    const FileId id = IdOf(st);
    if (auto cached = Cache().Find(path, id)) {
        return *cached;
    }
    DriveState state = ParseDriveState(ReadAll(fd.get()));
    Cache().Store(path, id, state);
    return state;
}

void WriteAll(int fd, const std::string& text) {
    if (!WriteWhole(fd, text)) {
        Fail(kErrorGeneralFailure, "cannot write the drive's state");
    }
}

// Caller holds the folder lock exclusively, so the temporary name is its alone.
void Store(const Dir& folder, const std::string& path, const DriveState& state) {
    const std::string text = SerializeDriveState(state);
    // What a killed writer left behind goes; anything else there is not ours to replace.
    if (const auto left = folder.Stat(kTempName)) {
        if (!S_ISREG(left->st_mode) || !folder.Trusts(*left)) {
            Damaged(std::string(kTempName) + " is not a file of the bay's owner");
        }
        folder.Remove(kTempName);
    }
    {
        UniqueFd fd = folder.OpenFile(kTempName, O_WRONLY | O_CREAT);
        if (!fd) {
            Fail(kErrorGeneralFailure, "cannot create the drive's state");
        }
        // The new file takes the place of the old one, owner included.
        const auto old = folder.Stat(kStateName);
        Dir::KeepOwner(fd.get(), old && S_ISREG(old->st_mode) ? *old : folder.Self());
        WriteAll(fd.get(), text);
        if (::fsync(fd.get()) != 0) {
            Fail(kErrorGeneralFailure, "cannot flush the drive's state");
        }
        if (fd.close() != 0) {
            Fail(kErrorGeneralFailure, "cannot close the drive's state");
        }
    }
    folder.Rename(kTempName, kStateName);
    folder.Sync();
    if (const auto st = folder.Stat(kStateName)) {
        Cache().Store(path, IdOf(*st), state);
    }
}

bool IsAreaName(const std::string& name) {
    return name.starts_with("area-");
}

}  // namespace

DriveStore::DriveStore(std::filesystem::path bayRoot, unsigned number)
    : root_(std::move(bayRoot)), number_(number) {}

Dir DriveStore::OpenFolder() const {
    const auto root = Dir::OpenRoot(root_);
    const auto drives = root ? root->Sub("drives") : std::nullopt;
    auto folder = drives ? drives->Sub(std::to_string(number_)) : std::nullopt;
    if (!folder) {
        throw StateError(kErrorDeviceNotConnected, "no such drive");
    }
    for (const std::string& name : folder->Names()) {
        const auto st = folder->Stat(name);
        if (!st) {
            continue;
        }
        if (S_ISLNK(st->st_mode)) {
            Damaged(name + " is a link");
        }
        const bool file = name == kStateName || name == kLockName;
        if ((file || IsAreaName(name)) &&
            (!folder->Trusts(*st) || !(file ? S_ISREG(st->st_mode) : S_ISDIR(st->st_mode)))) {
            Damaged(name + " is not a " + (file ? "file" : "folder") + " of the bay's owner");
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
        if (!S_ISDIR(entry->st_mode)) {
            return true;
        }
        const auto folder = drives->Sub(name);
        return folder && folder->Stat(kStateName).has_value();
    } catch (const StateError&) {
        return true;
    }
}

std::string DriveStore::StatePath() const {
    return (root_ / "drives" / std::to_string(number_) / kStateName).string();
}

DriveState DriveStore::Read() const {
    const Dir folder = OpenFolder();
    FolderLock lock(folder, LOCK_SH);
    return Load(folder, StatePath());
}

void DriveStore::Update(const std::function<void(DriveState&)>& change,
                        const std::function<void(const DriveState&)>& afterWrite) const {
    const Dir folder = OpenFolder();
    FolderLock lock(folder, LOCK_EX);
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
    FolderLock lock(folder, LOCK_EX);
    Store(folder, StatePath(), state);
}

}  // namespace tavik
