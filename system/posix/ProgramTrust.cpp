#include "system/ProgramTrust.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "system/PathText.h"
#include "system/UniqueFd.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

bool OnlyRootWrites(const struct stat& st, bool stickyWillDo) {
    if (st.st_uid != 0 || S_ISLNK(st.st_mode)) {
        return false;
    }
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) == 0) {
        return true;
    }
    return stickyWillDo && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) != 0;
}

}  // namespace

std::optional<fs::path> ChangeableByOthers(std::u16string_view path) {
    const fs::path target = detail::ToPath(path).lexically_normal();
    if (!target.is_absolute() || !target.has_filename()) {
        return target;
    }
    fs::path reached = target.root_path();
    UniqueFd at(::open(reached.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat st {};
    if (!at || ::fstat(at.get(), &st) != 0 || !OnlyRootWrites(st, true)) {
        return reached;
    }
    for (const fs::path& name : target.relative_path()) {
        reached /= name;
        UniqueFd next(::openat(at.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!next) {
            // The folder above was root's alone: no one else can put anything here.
            return errno == ENOENT ? std::nullopt : std::optional<fs::path>(reached);
        }
        const bool isLast = reached == target;
        // The program's own folder must be closed to others, or they could add a file
        // that is missing.
        const bool aboveTheFolder = !isLast && reached != target.parent_path();
        if (::fstat(next.get(), &st) != 0 || !OnlyRootWrites(st, aboveTheFolder) ||
            (!isLast && !S_ISDIR(st.st_mode))) {
            return reached;
        }
        at = std::move(next);
    }
    return std::nullopt;
}

}  // namespace tavik
