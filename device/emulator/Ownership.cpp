/*
 * Makes folders and, when running as root, gives what it made the owner and group of a reference
 * path. MakeOwnedFolder climbs through MakeParents to the nearest folder that exists, then makes
 * the missing ones from the top down through MakeOwnedDirectory. Each new folder copies its
 * parent, so the ownership of that first existing ancestor passes down the whole chain.
 */
#include "device/emulator/Ownership.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tavik {
namespace fs = std::filesystem;
namespace {

bool RunningAsRoot() {
    return ::geteuid() == 0;
}

// lstat and lchown act on the new entry itself, while stat follows like to whatever a link there
// leads to.
void OwnLike(const fs::path& made, const fs::path& like) {
    struct stat owner {};
    struct stat now {};
    if (::stat(like.c_str(), &owner) != 0 || ::lstat(made.c_str(), &now) != 0) {
        return;
    }
    if (now.st_uid != owner.st_uid || now.st_gid != owner.st_gid) {
        [[maybe_unused]] const int ignored = ::lchown(made.c_str(), owner.st_uid, owner.st_gid);
    }
}

}  // namespace

void KeepOwner(int fd, const fs::path& like) {
    if (!RunningAsRoot()) {
        return;
    }
    struct stat owner {};
    struct stat now {};
    if (::stat(like.c_str(), &owner) != 0 || ::fstat(fd, &now) != 0) {
        return;
    }
    if (now.st_uid != owner.st_uid || now.st_gid != owner.st_gid) {
        [[maybe_unused]] const int ignored = ::fchown(fd, owner.st_uid, owner.st_gid);
    }
}

int MakeOwnedDirectory(const fs::path& folder, mode_t mode) {
    if (::mkdir(folder.c_str(), mode) != 0) {
        return -1;
    }
    if (RunningAsRoot()) {
        OwnLike(folder, folder.has_parent_path() ? folder.parent_path() : fs::path("."));
    }
    return 0;
}

namespace {

void MakeParents(const fs::path& folder, mode_t mode) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) {
        return;
    }
    // A path such as "/" is its own parent, so the comparison ends the recursion there.
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        MakeParents(folder.parent_path(), 0777);
    }
    // EEXIST passes, as when another process makes the folder after the check above.
    if (MakeOwnedDirectory(folder, mode) != 0 && errno != EEXIST) {
        throw fs::filesystem_error("cannot create a folder", folder,
                                   std::error_code(errno, std::generic_category()));
    }
}

}  // namespace

void MakeOwnedFolder(const fs::path& folder) {
    MakeParents(folder, 0700);
    // The umask may have cut the mode given to mkdir, and an existing folder was not touched, so
    // the mode is set here for both.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
}

}  // namespace tavik
