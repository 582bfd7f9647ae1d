/*
 * Reaches the bay's entries relative to folders already held open, so renaming or replacing a
 * folder on the path cannot redirect a later call. OpenRoot or MakeRoot yields the first Dir and
 * takes that folder's owner as the bay's owner; Sub and MakeSub hand this owner down, and what
 * they or OpenFile open is checked against it. A failed system call mostly becomes a StateError
 * worded from errno, while an entry of the wrong kind or owner is reported through Damaged. Errors
 * from unlinking and syncing are not reported.
 */
#include "device/emulator/Dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "device/emulator/Result.h"
#include "device/emulator/StateError.h"

namespace tavik {
namespace fs = std::filesystem;
namespace {

// With these flags a link as the last path component fails with ELOOP or ENOTDIR instead of being
// followed; Sub relies on those two codes to report damage.
constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Reads errno, so it must be called before anything else can change it. Where no system call has
// failed, the caller sets errno itself, as MakeSub does.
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
    // In a bay owned by uid 1000, a process of uid 1001 accepts entries of 1000 and 1001, but root
    // accepts only those of 1000.
    const uid_t self = ::geteuid();
    return uid == bayOwner || (self != 0 && uid == self);
}

// The names in the folder fd, through a descriptor of its own (reading a listing moves its
// offset); nullopt when it cannot be listed.
std::optional<std::vector<std::string>> List(int fd) {
    UniqueFd listing(::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* dir = listing ? ::fdopendir(listing.get()) : nullptr;
    if (dir == nullptr) {
        return std::nullopt;
    }
    // The DIR owns the descriptor from here and closedir closes it, so listing must let go or it
    // would be closed twice. Until fdopendir succeeds, listing still closes it.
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
    // All names are collected before the first removal, because deleting entries while readdir
    // walks the folder could make it miss some.
    const std::optional<std::vector<std::string>> names = List(fd);
    if (!names) {
        return;
    }
    for (const std::string& name : *names) {
        struct stat st {};
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            // The entry may have been swapped for a link since fstatat; kDirFlags then makes the
            // open fail and nothing behind the link is touched. The contents go first, since
            // AT_REMOVEDIR removes only an empty folder. Each level of nesting holds a descriptor
            // open.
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

// Opens path as a folder, making it and its missing parents (mode for the last, 0777 as
// the umask allows for the others), each new one owned as its parent.
UniqueFd OpenOrMake(const fs::path& path, mode_t mode) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) {
        return fd;
    }
    // Only a missing folder is made; a file in the way or a refused permission is an error.
    if (errno != ENOENT) {
        Fail("cannot open the bay " + path.string());
    }
    const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // Ends the recursion where no parent is left to try, as for "/" or ".". With a/b wholly
    // missing, the calls go b, a, then ".", which opens, and the folders are made on the way back.
    if (parent == path || !path.has_filename()) {
        Fail("cannot open the bay " + path.string());
    }
    const UniqueFd above = OpenOrMake(parent, 0777);
    const std::string name = path.filename();
    const bool made = ::mkdirat(above.get(), name.c_str(), mode) == 0;
    // EEXIST means someone else made the folder since the first open. It is used as it is, and its
    // owner stays untouched because made is false.
    if (!made && errno != EEXIST) {
        Fail("cannot create the bay " + path.string());
    }
    UniqueFd opened(::openat(above.get(), name.c_str(), kDirFlags));
    if (!opened) {
        Fail("cannot open the bay " + path.string());
    }
    if (made) {
        Dir::KeepOwner(opened.get(), StatOf(above.get()));
    }
    return opened;
}

}  // namespace

// Loops because write may take only part of the text, and restarts when a signal interrupts it. On
// false, errno is that of write and part of the text may already be in the file.
bool WriteWhole(int fd, std::string_view text) {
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

std::optional<std::string> ReadWhole(int fd, std::size_t most) {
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
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(n));
        // Checked after appending, so text can outgrow the limit by one buffer at most. Exactly
        // most bytes are accepted; one more gives nullopt with EFBIG, which callers can tell from
        // a read error.
        if (text.size() > most) {
            errno = EFBIG;
            return std::nullopt;
        }
    }
}

void Damaged(const std::string& what) {
    throw StateError(kErrorFileCorrupt, "the bay is damaged: " + what);
}

std::optional<Dir> Dir::OpenRoot(const fs::path& root) {
    UniqueFd fd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        Fail("cannot open the bay " + root.string());
    }
    const struct stat st = StatOf(fd.get());
    return Dir(std::move(fd), st, st.st_uid);
}

Dir Dir::MakeRoot(const fs::path& root) {
    // Normalising first means bay/x/../y is made as bay/y, without creating x on the way.
    UniqueFd fd = OpenOrMake(root.lexically_normal(), 0700);
    const struct stat st = StatOf(fd.get());
    return Dir(std::move(fd), st, st.st_uid);
}

std::optional<Dir> Dir::Sub(const std::string& name) const {
    UniqueFd fd(::openat(fd_.get(), name.c_str(), kDirFlags));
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
    // Checked on the open descriptor, not by name, so the folder examined is the one returned.
    if (!Trusted(st.st_uid, owner_)) {
        Damaged(name + " is not the bay owner's");
    }
    return Dir(std::move(fd), st, owner_);
}

Dir Dir::MakeSub(const std::string& name) const {
    if (::mkdirat(fd_.get(), name.c_str(), 0700) == 0) {
        UniqueFd made(::openat(fd_.get(), name.c_str(), kDirFlags));
        if (made) {
            // Must come before Sub: a folder made by root belongs to root, and Sub would refuse it
            // in another user's bay.
            KeepOwner(made.get(), self_);
        }
    } else if (errno != EEXIST) {
        Fail("cannot create " + name);
    }
    std::optional<Dir> dir = Sub(name);
    if (!dir) {
        // The folder vanished between mkdirat and Sub. No failed call left a usable errno, so it
        // is set for the message.
        errno = ENOENT;
        Fail("cannot create " + name);
    }
    // Narrows a folder that already existed with wider rights, and also clears special bits such
    // as an inherited setgid (02700 becomes 0700).
    if ((dir->self_.st_mode & 07777) != 0700) {
        if (::fchmod(dir->fd(), 0700) != 0) {
            Fail("cannot set the mode of " + name);
        }
    }
    return std::move(*dir);
}

// mkdirat is atomic, so of several processes racing for one name exactly one gets true. False says
// only that the name is taken, by an entry of whatever kind.
bool Dir::MakeSubExclusive(const std::string& name) const {
    if (::mkdirat(fd_.get(), name.c_str(), 0700) != 0) {
        if (errno == EEXIST) {
            return false;
        }
        Fail("cannot create " + name);
    }
    UniqueFd made(::openat(fd_.get(), name.c_str(), kDirFlags));
    if (made) {
        KeepOwner(made.get(), self_);
    }
    return true;
}

UniqueFd Dir::OpenFile(const std::string& name, int flags, mode_t mode) const {
    // Created only exclusively, so a file made here is known to be ours to give away.
    const bool create = (flags & O_CREAT) != 0;
    if (create) {
        flags |= O_EXCL;
    }
    // Non-blocking: a planted pipe must not hold the drive up before it is refused.
    UniqueFd fd(
        ::openat(fd_.get(), name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, mode));
    if (!fd) {
        if (errno == ELOOP) {
            Damaged(name + " is a link");
        }
        return fd;
    }
    if (create) {
        // Handed over before the ownership check below, which would otherwise refuse root's own
        // new file in another user's bay.
        KeepOwner(fd.get(), self_);
    }
    const struct stat st = StatOf(fd.get());
    if (!S_ISREG(st.st_mode)) {
        Damaged(name + " is not a file");
    }
    if (!Trusted(st.st_uid, owner_)) {
        Damaged(name + " is not the bay owner's");
    }
    return fd;
}

void Dir::KeepOwner(int fd, const struct stat& like) {
    if (::geteuid() != 0) {
        return;
    }
    struct stat now {};
    if (::fstat(fd, &now) != 0) {
        return;
    }
    if (now.st_uid != like.st_uid || now.st_gid != like.st_gid) {
        [[maybe_unused]] const int ignored = ::fchown(fd, like.st_uid, like.st_gid);
    }
}

std::optional<struct stat> Dir::Stat(const std::string& name) const {
    struct stat st {};
    if (::fstatat(fd_.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        Fail("cannot examine " + name);
    }
    return st;
}

std::vector<std::string> Dir::Names() const {
    std::optional<std::vector<std::string>> names = List(fd_.get());
    if (!names) {
        Fail("cannot list a folder of the bay");
    }
    return std::move(*names);
}

bool Dir::Trusts(const struct stat& st) const {
    return Trusted(st.st_uid, owner_);
}

// An existing target is replaced in one step, so a reader finds either the old entry or the new
// one under that name.
void Dir::Rename(const std::string& from, const std::string& to) const {
    if (::renameat(fd_.get(), from.c_str(), fd_.get(), to.c_str()) != 0) {
        Fail("cannot rename " + from);
    }
}

void Dir::Remove(const std::string& name) const {
    const auto st = Stat(name);
    if (!st) {
        return;
    }
    if (S_ISDIR(st->st_mode)) {
        UniqueFd sub(::openat(fd_.get(), name.c_str(), kDirFlags));
        if (sub) {
            EmptyFd(sub.get());
        }
        ::unlinkat(fd_.get(), name.c_str(), AT_REMOVEDIR);
    } else {
        ::unlinkat(fd_.get(), name.c_str(), 0);
    }
}

void Dir::Empty() const {
    EmptyFd(fd_.get());
}

// Makes added, removed and renamed entries durable; a file's contents need an fsync of their own.
void Dir::Sync() const {
    ::fsync(fd_.get());
}

}  // namespace tavik
