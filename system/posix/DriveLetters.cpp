#include "system/DriveLetters.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "system/VolumeTable.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

struct Volume {
    char letter = 0;
    unsigned type = 0;
    fs::path folder;
};

class Fd {
  public:
    explicit Fd(int fd) : m_fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    int get() const { return m_fd; }
    void reset(int fd) {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = fd;
    }

  private:
    int m_fd;
};

// Past this the file is no table of ours: 26 letters fit many times over.
constexpr off_t kMaxTableBytes = 64 * 1024;

std::string ReadTable(const fs::path& folder) {
    const fs::path path = folder / kVolumeTableFile;
    const Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size > kMaxTableBytes) {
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
    Fd dir(::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::size_t start = 0;
    while (dir.get() >= 0 && start < relative.size()) {
        const std::size_t end = std::min(relative.find('/', start), relative.size());
        const std::string name = relative.substr(start, end - start);
        dir.reset(
            ::openat(dir.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        start = end + 1;
    }
    return dir.get() >= 0;
}

// The volumes of the system's table whose folders pass; an unreadable table has none,
// as a system without drives has no letters.
std::vector<Volume> CurrentVolumes() {
    const fs::path folder = VolumeTableFolder();
    std::vector<Volume> volumes;
    for (const VolumeEntry& e : ParseVolumeTable(ReadTable(folder))) {
        if (RealFolderBelow(folder, e.folder)) {
            volumes.push_back({e.letter, e.type, folder / e.folder});
        }
    }
    return volumes;
}

std::optional<char> Letter(std::u16string_view root) {
    if (root.size() < 2 || root[1] != u':') {
        return std::nullopt;
    }
    const char16_t c = root[0];
    if (c >= u'a' && c <= u'z') {
        return static_cast<char>(c - u'a' + 'A');
    }
    if (c >= u'A' && c <= u'Z') {
        return static_cast<char>(c);
    }
    return std::nullopt;
}

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

std::optional<Volume> VolumeOfRoot(std::u16string_view root) {
    const auto letter = Letter(root);
    if (!letter || root.size() > 3 || (root.size() == 3 && !IsSeparator(root[2]))) {
        return std::nullopt;
    }
    for (const Volume& v : CurrentVolumes()) {
        if (v.letter == *letter) {
            return v;
        }
    }
    return std::nullopt;
}

}  // namespace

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

std::optional<std::filesystem::path> ResolveDrivePath(std::u16string_view path) {
    if (path.size() < 2) {
        return std::nullopt;
    }
    auto folder = DriveFolder(path.substr(0, 2));
    if (!folder) {
        return std::nullopt;
    }
    std::u16string_view rest = path.substr(2);
    while (!rest.empty()) {
        while (!rest.empty() && IsSeparator(rest.front())) {
            rest.remove_prefix(1);
        }
        std::size_t end = 0;
        while (end < rest.size() && !IsSeparator(rest[end])) {
            ++end;
        }
        const std::u16string_view part = rest.substr(0, end);
        rest.remove_prefix(end);
        if (part.empty() || part == u".") {
            continue;
        }
        if (part == u"..") {
            return std::nullopt;
        }
        *folder /= std::filesystem::path(std::u16string(part));
    }
    return folder;
}

}  // namespace tavik
