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
#include <string>

#include "device/emulator/Ownership.h"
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
    FolderLock(const std::filesystem::path& folder, int operation) : fd_(Open(folder)) {
        while (::flock(fd_.get(), operation) != 0) {
            if (errno != EINTR) {
                Fail(kErrorGeneralFailure, "cannot lock the drive");
            }
        }
    }

  private:
    static int Open(const std::filesystem::path& folder) {
        const std::string path = folder / kLockName;
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            KeepOwner(fd, folder);
            return fd;
        }
        if (errno == EEXIST) {
            fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        }
        if (fd < 0) {
            if (errno == ENOENT) {
                throw StateError(kErrorDeviceNotConnected, "no such drive");
            }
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
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) {
            return text;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(kErrorGeneralFailure, "cannot read the drive's state");
        }
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > (1u << 20)) {
            throw StateError(kErrorFileCorrupt, "state file is too large");
        }
    }
}

// Caller holds the folder lock.
DriveState Load(const std::filesystem::path& folder) {
    const std::string path = folder / kStateName;
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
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
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(kErrorGeneralFailure, "cannot write the drive's state");
        }
        done += static_cast<std::size_t>(n);
    }
}

// Caller holds the folder lock exclusively, so the temporary name is its alone.
void Store(const std::filesystem::path& folder, const DriveState& state) {
    const std::string text = SerializeDriveState(state);
    const std::string temp = folder / kTempName;
    const std::string path = folder / kStateName;
    {
        UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (fd.get() < 0) {
            Fail(kErrorGeneralFailure, "cannot create the drive's state");
        }
        // The new file takes the place of the old one, owner included.
        KeepOwner(fd.get(),
                  ::access(path.c_str(), F_OK) == 0 ? std::filesystem::path(path) : folder);
        WriteAll(fd.get(), text);
        if (::fsync(fd.get()) != 0) {
            Fail(kErrorGeneralFailure, "cannot flush the drive's state");
        }
        if (fd.close() != 0) {
            Fail(kErrorGeneralFailure, "cannot close the drive's state");
        }
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Fail(kErrorGeneralFailure, "cannot replace the drive's state");
    }
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) {
        ::fsync(dir.get());
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        Cache().Store(path, IdOf(st), state);
    }
}

}  // namespace

DriveStore::DriveStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

bool DriveStore::Exists() const {
    std::error_code ec;
    return std::filesystem::is_regular_file(folder_ / kStateName, ec);
}

DriveState DriveStore::Read() const {
    FolderLock lock(folder_, LOCK_SH);
    return Load(folder_);
}

void DriveStore::Update(const std::function<void(DriveState&)>& change,
                        const std::function<void(const DriveState&)>& afterWrite) const {
    FolderLock lock(folder_, LOCK_EX);
    const DriveState before = Load(folder_);
    DriveState after = before;
    change(after);
    if (!(after == before)) {
        Store(folder_, after);
    }
    if (afterWrite) {
        afterWrite(after);
    }
}

void DriveStore::Create(const DriveState& state) const {
    FolderLock lock(folder_, LOCK_EX);
    Store(folder_, state);
}

}  // namespace tavik
