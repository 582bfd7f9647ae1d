/*
 * Reaches the bay's folders and files through open folder descriptors, so a name is looked up in
 * the folder already held and not along a path that may have changed. OpenRoot or MakeRoot gives
 * the first Dir and notes who owns the root; Sub and MakeSub hand that owner down, and what Sub
 * and OpenFile open is checked against it. What root's process makes is first given the owner of
 * the folder around it, or it would fail that check. Most failures throw StateError, while
 * emptying, changing owners and syncing are best effort.
 */
#include "device/emulator/Dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "device/emulator/Result.h"
#include "device/emulator/StateError.h"
#include "system/UniqueFd.h"

namespace tavik {
namespace fs = std::filesystem;
namespace {

// O_NOFOLLOW guards only the last part of a path, which is enough for a single name looked up in
// an open folder. A link then fails with ELOOP or ENOTDIR, the two errors Sub reports as damage.
constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Reads errno, so it must be called before another call can change it.
[[noreturn]] void Fail(const std::string& what) {
    throw StateError(kErrorGeneralFailure, what + ": " + std::strerror(errno));
}

struct stat StatOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        Fail("cannot examine a folder of the bay");
    }
    return st;
}

// Whether an entry of owner uid may stand in a bay owned by bayOwner. A plain user's
// process cannot be led anywhere it could not go itself; root trusts only the owner's.
bool Trusted(uid_t uid, uid_t bayOwner) {
    if (uid == bayOwner) {
        return true;
    }
    // In a bay of user 1000, a process of user 1001 accepts entries of 1000 and 1001, but root
    // accepts only those of 1000 and refuses even its own. Hence GiveOwner must run before a new
    // entry is checked.
    const uid_t self = ::geteuid();
    return self != 0 && uid == self;
}

// The names in the folder fd, through a descriptor of its own (reading a listing moves its
// offset); nullopt when it cannot be listed.
std::optional<std::vector<std::string>> List(int fd) {
    UniqueFd listing(::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* dir = listing ? ::fdopendir(listing.get()) : nullptr;
    if (dir == nullptr) {
        return std::nullopt;
    }
    // From here closedir closes the descriptor, so listing must let go or it would be closed
    // twice. When fdopendir fails, listing still owns it and closes it.
    listing.release();
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    return names;
}

// Folders of a volume's contents may be anyone's (files copied there as root); they are
// only ever entered without following a link.
void EmptyFd(int fd) {
    const std::optional<std::vector<std::string>> names = List(fd);
    if (!names) {
        return;
    }
    // The names were gathered beforehand, so removing entries cannot disturb the listing. An entry
    // that cannot be removed is passed over, and the folder holding it then stays as well.
    for (const std::string& name : *names) {
        struct stat st {};
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            UniqueFd sub(::openat(fd, name.c_str(), kDirFlags));
            if (sub) {
                EmptyFd(sub.get());
            }
            ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(fd, name.c_str(), 0);
        }
    }
}

// Gives fd (made here) the owner and group of like. Best effort, and only as root.
void GiveOwner(int fd, const struct stat& like) {
    if (::geteuid() != 0) {
        return;
    }
    struct stat now {};
    if (::fstat(fd, &now) != 0) {
        return;
    }
    // Left alone when both already match, since a chown can move the change time by which a marked
    // folder is recognised.
    if (now.st_uid != like.st_uid || now.st_gid != like.st_gid) {
        [[maybe_unused]] const int ignored = ::fchown(fd, like.st_uid, like.st_gid);
    }
}

Entry EntryOf(const struct stat& st, uid_t bayOwner) {
    EntryKind kind = EntryKind::kOther;
    if (S_ISREG(st.st_mode)) {
        kind = EntryKind::kFile;
    } else if (S_ISDIR(st.st_mode)) {
        kind = EntryKind::kFolder;
    } else if (S_ISLNK(st.st_mode)) {
        kind = EntryKind::kLink;
    }
    return {kind, Trusted(st.st_uid, bayOwner)};
}

FileId IdOf(const struct stat& st) {
    // Times become one count of nanoseconds: 2 s and 5 ns give 2000000005.
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint64_t>(st.st_size),
            st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
            st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec};
}

// Opens path as a folder, making it and its missing parents (mode for the last, 0777 as
// the umask allows for the others), each new one owned as its parent.
UniqueFd OpenOrMake(const fs::path& path, mode_t mode) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) {
        return fd;
    }
    // Only a missing folder is made; one that exists but cannot be opened is an error.
    if (errno != ENOENT) {
        Fail("cannot open the bay " + path.string());
    }
    // A bare "bay" has no parent part, so it is made in the current folder.
    const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // Ends the recursion: "/" is its own parent, and a path without a last name gives nothing to
    // make.
    if (parent == path || !path.has_filename()) {
        Fail("cannot open the bay " + path.string());
    }
    // With only /a present, /a/b/bay first makes b in /a with 0777 less the umask, then bay in b
    // with mode.
    const UniqueFd above = OpenOrMake(parent, 0777);
    const std::string name = path.filename();
    const bool made = ::mkdirat(above.get(), name.c_str(), mode) == 0;
    // EEXIST means another process made the folder since the open above; it is used as it is and
    // its owner left alone.
    if (!made && errno != EEXIST) {
        Fail("cannot create the bay " + path.string());
    }
    UniqueFd opened(::openat(above.get(), name.c_str(), kDirFlags));
    if (!opened) {
        Fail("cannot open the bay " + path.string());
    }
    if (made) {
        GiveOwner(opened.get(), StatOf(above.get()));
    }
    return opened;
}

// The same folder, not changed since it was marked; its contents' times may have moved.
bool StillTheMarked(const FileId& now, const Dir::Mark& mark) {
    // The change time moves when an entry is added, removed or renamed here, or when the mode or
    // owner changes, but not when a file inside is rewritten in place.
    return now.device == mark.id.device && now.inode == mark.id.inode &&
           now.changed == mark.id.changed;
}

}  // namespace

// For a bay found in a wrong state, not for a failed call: errno plays no part and the error code
// differs from Fail's.
void Damaged(const std::string& what) {
    throw StateError(kErrorFileCorrupt, "the bay is damaged: " + what);
}

std::optional<Dir> Dir::OpenRoot(const fs::path& root) {
    // No O_NOFOLLOW here: the root itself may be reached through a link, unlike the folders below
    // it.
    UniqueFd fd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        Fail("cannot open the bay " + root.string());
    }
    const struct stat st = StatOf(fd.get());
    return Dir(BayFile(fd.release()), root, st.st_uid);
}

Dir Dir::MakeRoot(const fs::path& root) {
    fs::path folder = root.lexically_normal();
    // "bay/" names the folder "bay", which is the one to make.
    if (!folder.has_filename() && folder.has_relative_path()) {
        folder = folder.parent_path();
    }
    // The mode counts only when the folder is made now; an existing bay keeps its own.
    UniqueFd fd = OpenOrMake(folder, 0700);
    const struct stat st = StatOf(fd.get());
    return Dir(BayFile(fd.release()), root, st.st_uid);
}

std::optional<Dir> Dir::Sub(const std::string& name) const {
    UniqueFd fd(::openat(handle_.native(), name.c_str(), kDirFlags));
    if (!fd) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        if (errno == ELOOP || errno == ENOTDIR) {
            Damaged(name + " is not a real folder");
        }
        Fail("cannot open " + name);
    }
    const struct stat st = StatOf(fd.get());
    if (!Trusted(st.st_uid, static_cast<uid_t>(owner_))) {
        Damaged(name + " is not the bay owner's");
    }
    // Passes on the root's owner, not this folder's, so every level is measured against the same
    // user.
    return Dir(BayFile(fd.release()), path_ / name, owner_);
}

Dir Dir::MakeSub(const std::string& name) const {
    if (::mkdirat(handle_.native(), name.c_str(), 0700) == 0) {
        UniqueFd made(::openat(handle_.native(), name.c_str(), kDirFlags));
        if (made) {
            // Must come before Sub below, which would refuse a folder still owned by root in
            // another user's bay.
            GiveOwner(made.get(), StatOf(handle_.native()));
        }
    } else if (errno != EEXIST) {
        Fail("cannot create " + name);
    }
    // Opened again through Sub, so a folder that was already there gets the same checks as a new
    // one.
    std::optional<Dir> dir = Sub(name);
    if (!dir) {
        // Sub returned normally, so errno need not hold a reason; Fail needs one to report.
        errno = ENOENT;
        Fail("cannot create " + name);
    }
    // An existing folder may be wider, say 0755, and a new one may have inherited setgid as 02700;
    // both are set back to 0700. The mask 07777 takes in the setuid, setgid and sticky bits.
    if ((StatOf(dir->handle_.native()).st_mode & 07777) != 0700) {
        if (::fchmod(dir->handle_.native(), 0700) != 0) {
            Fail("cannot set the mode of " + name);
        }
    }
    return std::move(*dir);
}

bool Dir::MakeSubExclusive(const std::string& name) const {
    // mkdirat makes the name or fails in one step, so of several processes asking for the same
    // one, a single one gets true.
    if (::mkdirat(handle_.native(), name.c_str(), 0700) != 0) {
        if (errno == EEXIST) {
            return false;
        }
        Fail("cannot create " + name);
    }
    UniqueFd made(::openat(handle_.native(), name.c_str(), kDirFlags));
    if (made) {
        GiveOwner(made.get(), StatOf(handle_.native()));
    }
    return true;
}

BayFile Dir::OpenFile(const std::string& name, FileAccess access) const {
    int flags = O_RDONLY;
    if (access == FileAccess::kReadWrite) {
        flags = O_RDWR;
    } else if (access == FileAccess::kCreate) {
        // Created only exclusively, so a file made here is known to be ours to give away.
        flags = O_WRONLY | O_CREAT | O_EXCL;
    }
    // Non-blocking: a planted pipe must not hold the drive up before it is refused.
    UniqueFd fd(::openat(handle_.native(), name.c_str(),
                         flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600));
    if (!fd) {
        if (errno == ELOOP) {
            Damaged(name + " is a link");
        }
        // Also the answer when kCreate finds the name taken, which is why WriteTable removes a
        // leftover temporary file first.
        return BayFile();
    }
    if (access == FileAccess::kCreate) {
        GiveOwner(fd.get(), StatOf(handle_.native()));
    }
    // Examines the open descriptor, not the name, so the file checked is the very one returned,
    // even if the name is replaced meanwhile.
    const struct stat st = StatOf(fd.get());
    if (!S_ISREG(st.st_mode)) {
        Damaged(name + " is not a file");
    }
    if (!Trusted(st.st_uid, static_cast<uid_t>(owner_))) {
        Damaged(name + " is not the bay owner's");
    }
    return BayFile(fd.release());
}

void Dir::KeepOwner(const BayFile& file, const std::string& like) const {
    struct stat st {};
    if (::fstatat(handle_.native(), like.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode)) {
        // When like is missing or is not a regular file, the folder's own owner and group serve
        // instead.
        st = StatOf(handle_.native());
    }
    GiveOwner(file.native(), st);
}

std::optional<Entry> Dir::Stat(const std::string& name) const {
    struct stat st {};
    if (::fstatat(handle_.native(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        Fail("cannot examine " + name);
    }
    return EntryOf(st, static_cast<uid_t>(owner_));
}

std::optional<FileId> Dir::Id(const std::string& name) const {
    struct stat st {};
    if (::fstatat(handle_.native(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        // Any failure means no identity here, where Stat throws unless the name is missing.
        return std::nullopt;
    }
    return IdOf(st);
}

std::vector<std::string> Dir::Names() const {
    std::optional<std::vector<std::string>> names = List(handle_.native());
    if (!names) {
        Fail("cannot list a folder of the bay");
    }
    return std::move(*names);
}

void Dir::Rename(const std::string& from, const std::string& to) const {
    if (::renameat(handle_.native(), from.c_str(), handle_.native(), to.c_str()) != 0) {
        Fail("cannot rename " + from);
    }
}

void Dir::Remove(const std::string& name) const {
    struct stat st {};
    if (::fstatat(handle_.native(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        // A missing name is already the wanted result, so callers need not look first.
        if (errno == ENOENT) {
            return;
        }
        Fail("cannot examine " + name);
    }
    if (S_ISDIR(st.st_mode)) {
        UniqueFd sub(::openat(handle_.native(), name.c_str(), kDirFlags));
        if (sub) {
            EmptyFd(sub.get());
        }
        ::unlinkat(handle_.native(), name.c_str(), AT_REMOVEDIR);
    } else {
        ::unlinkat(handle_.native(), name.c_str(), 0);
    }
}

void Dir::Empty() const {
    EmptyFd(handle_.native());
}

// A rename or removal is recorded in the folder, so flushing the file alone does not make it last
// through a power loss.
void Dir::Sync() const {
    ::fsync(handle_.native());
}

std::optional<std::pair<Dir, FileId>> Dir::Reopen(const fs::path& path, const Mark& mark) {
    UniqueFd fd(::open(path.c_str(), kDirFlags));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0) {
        return std::nullopt;
    }
    const FileId now = IdOf(st);
    if (!StillTheMarked(now, mark)) {
        return std::nullopt;
    }
    // The owner comes from the mark without a new look: a change of owner would have moved the
    // change time and failed the comparison.
    return std::pair{Dir(BayFile(fd.release()), path, mark.owner), now};
}

bool Dir::MayStayOpen() {
    // On POSIX an open descriptor does not stop the folder from being renamed or removed.
    return true;
}

// The same comparison as Reopen, but by name and without opening the folder. A link put in its
// place is not followed and gives nullopt.
std::optional<FileId> Dir::StillMarked(const fs::path& path, const Mark& mark) {
    struct stat st {};
    if (::fstatat(AT_FDCWD, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) {
        return std::nullopt;
    }
    const FileId now = IdOf(st);
    if (!StillTheMarked(now, mark)) {
        return std::nullopt;
    }
    return now;
}

std::optional<FileId> Dir::Id() const {
    // Asks the open descriptor, so it describes this folder even after its path names another.
    return handle_.Id();
}

std::int64_t FileClockNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Adds tv_nsec unscaled, so a tick is a nanosecond, the unit of the times in IdOf.
    return now.tv_sec * kFileClockTicksPerSecond + now.tv_nsec;
}

// The identity a parsed state is cached under.
std::optional<FileId> BayFile::Id() const {
    struct stat st {};
    if (::fstat(handle_, &st) != 0) {
        return std::nullopt;
    }
    return IdOf(st);
}

}  // namespace tavik
