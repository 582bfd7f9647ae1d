#include "system/DriveLetters.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "system/UniqueFd.h"
#include "system/VolumeTable.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

struct Volume {
    char letter = 0;
    unsigned type = 0;
    fs::path folder;
    std::uint64_t bytes = 0;
};

// Past this the file is no table of ours: 26 letters fit many times over.
constexpr off_t kMaxTableBytes = 64 * 1024;

std::string ReadTable(const fs::path& folder) {
    const fs::path path = folder / kVolumeTableFile;
    // Non-blocking: a pipe planted in the table's place must not hold the program up
    // before the type check below refuses it.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxTableBytes) {
        return {};
    }
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::read(fd.get(), text.data() + done, text.size() - done);
        if (n <= 0) {
            return {};
        }
        done += static_cast<std::size_t>(n);
    }
    return text;
}

// The table may be written by anyone who can write the bay, and an elevated program
// copies files to what it names: a folder counts only when each name on the way down
// from the table's folder is a real folder, never a link.
bool RealFolderBelow(const fs::path& top, const std::string& relative) {
    UniqueFd dir(::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::size_t start = 0;
    while (dir && start < relative.size()) {
        const std::size_t end = std::min(relative.find('/', start), relative.size());
        const std::string name = relative.substr(start, end - start);
        dir = UniqueFd(
            ::openat(dir.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        start = end + 1;
    }
    return dir.valid();
}

// The volumes of the system's table whose folders pass; an unreadable table has none,
// as a system without drives has no letters.
std::vector<Volume> CurrentVolumes() {
    const fs::path folder = VolumeTableFolder();
    std::vector<Volume> volumes;
    for (const VolumeEntry& e : ParseVolumeTable(ReadTable(folder))) {
        if (RealFolderBelow(folder, e.folder)) {
            volumes.push_back({e.letter, e.type, folder / e.folder, e.bytes});
        }
    }
    return volumes;
}

std::optional<Volume> VolumeOfRoot(std::u16string_view root) {
    const auto letter = detail::RootLetter(root);
    if (!letter) {
        return std::nullopt;
    }
    for (const Volume& v : CurrentVolumes()) {
        if (v.letter == *letter) {
            return v;
        }
    }
    return std::nullopt;
}

bool Inside(const fs::path& path, const fs::path& folder) {
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

// What the volume's files take, each in whole clusters, as a file system gives them room.
std::uint64_t UsedBytes(const fs::path& folder) {
    std::uint64_t used = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sizeError;
        if (it->is_regular_file(sizeError)) {
            const std::uintmax_t size = it->file_size(sizeError);
            if (!sizeError) {
                used += (size + kClusterBytes - 1) / kClusterBytes * kClusterBytes;
            }
        }
    }
    return used;
}

}  // namespace

std::optional<std::uint64_t> FreeBytes(const fs::path& folder) {
    std::error_code ec;
    const fs::path at = fs::weakly_canonical(folder, ec);
    if (ec) {
        return std::nullopt;
    }
    for (const Volume& v : CurrentVolumes()) {
        const fs::path top = fs::weakly_canonical(v.folder, ec);
        if (!ec && v.bytes != 0 && Inside(at, top)) {
            const std::uint64_t used = UsedBytes(top);
            return used < v.bytes ? v.bytes - used : 0;
        }
    }
    return std::nullopt;
}

std::uint32_t GetLogicalDrives() {
    std::uint32_t mask = 0;
    for (const Volume& v : CurrentVolumes()) {
        mask |= 1u << (v.letter - 'A');
    }
    return mask;
}

unsigned GetDriveType(std::u16string_view root) {
    const auto volume = VolumeOfRoot(root);
    if (!volume) {
        return kDriveNoRootDir;
    }
    return volume->type;
}

std::optional<std::filesystem::path> DriveFolder(std::u16string_view root) {
    const auto volume = VolumeOfRoot(root);
    if (!volume) {
        return std::nullopt;
    }
    return volume->folder;
}

}  // namespace tavik
