#include "device/emulator/VolumeTable.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "device/emulator/Clock.h"
#include "device/emulator/Ownership.h"
#include "system/VolumeTable.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLockName = "volumes.lock";
constexpr const char* kTempName = "volumes.tmp";

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

// Writers of the table take turns, so that a table computed earlier never replaces one
// computed later. -1 when the bay cannot hold the lock; the table is then left alone.
int LockTable(const fs::path& root) {
    const fs::path path = root / kLockName;
    Fd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0) {
        return -1;
    }
    KeepOwner(fd.get(), root);
    while (::flock(fd.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return fd.release();
}

std::string ReadText(const fs::path& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    std::string text;
    char buffer[4096];
    for (ssize_t n = 0; fd.get() >= 0 && (n = ::read(fd.get(), buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return {};
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Whole to a temporary file, flushed, renamed over the old table: a reader sees the old
// table or the new one. Caller holds the table's lock, so the temporary name is its own.
void WriteTable(const fs::path& root, const std::string& text) {
    const fs::path temp = root / kTempName;
    const fs::path path = root / kVolumeTableFile;
    {
        ::unlink(temp.c_str());
        Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.get() < 0) {
            return;
        }
        KeepOwner(fd.get(), root);
        if (!WriteAll(fd.get(), text) || ::fsync(fd.get()) != 0 || ::close(fd.release()) != 0) {
            ::unlink(temp.c_str());
            return;
        }
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
    }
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
    std::error_code ec;
    // A bay that is not there has no volumes, and asking must not make one.
    if (!fs::is_directory(root, ec)) {
        return bay.Volumes(bay.Snapshot(WallMillis()));
    }
    const Fd lock(LockTable(root));
    std::vector<Volume> volumes = bay.Volumes(bay.Snapshot(WallMillis()));
    if (lock.get() < 0) {
        return volumes;
    }
    const std::string text = FormatVolumeTable(Entries(root, volumes));
    if (ReadText(root / kVolumeTableFile) != text) {
        WriteTable(root, text);
    }
    return volumes;
}

}  // namespace tavik
