/*
 * Copies through a temporary file beside the target: Copy examines both ends and the room, fills
 * and syncs the temporary file, then renames it over the target. Each step hands its error number
 * straight up as the result.
 */
#include "system/FileCopy.h"

#include <cerrno>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "system/DriveLetters.h"
#include "system/UniqueFd.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

// Removes the temporary file unless the copy was renamed into place.
class TemporaryFile {
  public:
    explicit TemporaryFile(std::string path) : m_path(std::move(path)) {}
    // Copy's return value is already computed when this runs, so unlink cannot change the error it
    // reports.
    ~TemporaryFile() {
        if (!m_kept) {
            unlink(m_path.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& path() const { return m_path; }
    void keep() { m_kept = true; }

  private:
    std::string m_path;
    bool m_kept = false;
};

int CopyContents(int from, int to) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = read(from, buffer.data(), buffer.size());
        if (got == 0) {
            return 0;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        for (ssize_t done = 0; done < got;) {
            // write may take fewer bytes than asked, so the loop goes on from done until the whole
            // block is out.
            const ssize_t put = write(to, buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return errno;
            }
            done += put;
        }
    }
}

int Copy(const fs::path& from, const fs::path& to) {
    if (from.empty() || to.empty()) {
        return ENOENT;
    }
    UniqueFd in(open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.valid()) {
        return errno;
    }
    struct stat st {};
    if (fstat(in.get(), &st) != 0) {
        return errno;
    }
    if (!S_ISREG(st.st_mode)) {
        return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    }
    struct stat existing {};
    const bool replaces = stat(to.c_str(), &existing) == 0;
    if (replaces && S_ISDIR(existing.st_mode)) {
        return EISDIR;
    }
    if (!detail::Fits(static_cast<std::uint64_t>(st.st_size),
                      replaces ? static_cast<std::uint64_t>(existing.st_size) : 0,
                      FreeBytes(to.parent_path()))) {
        return ENOSPC;
    }

    // The same folder keeps both names on one file system, which rename needs. mkostemp puts the
    // name it chose into pattern, so the guard below must be made after it succeeds.
    std::string pattern = to.native() + ".XXXXXX";
    UniqueFd out(mkostemp(pattern.data(), O_CLOEXEC));
    if (!out.valid()) {
        return errno;
    }
    TemporaryFile temporary(pattern);
    if (int error = CopyContents(in.get(), out.get()); error != 0) {
        return error;
    }
    // mkostemp creates the file for its owner only, hence the fchmod; the mask drops set-user-ID
    // and the like, so 04755 becomes 0755. The sync comes before the rename so that the target's
    // name is not given to data still unwritten.
    if (fchmod(out.get(), st.st_mode & 0777) != 0 || fsync(out.get()) != 0) {
        return errno;
    }
    // Closed by hand because the destructor would discard a late write error, and the rename must
    // not follow one.
    if (int error = out.close(); error != 0) {
        return error;
    }
    if (rename(temporary.path().c_str(), to.c_str()) != 0) {
        return errno;
    }
    temporary.keep();
    return 0;
}

}  // namespace

int CopyFileOverwrite(const fs::path& source, const fs::path& target) {
    try {
        return Copy(source, target);
    } catch (const std::bad_alloc&) {
        // Unwinding has already closed the descriptors and removed the temporary file by the time
        // this returns.
        return ENOMEM;
    }
}

}  // namespace tavik
