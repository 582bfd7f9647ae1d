#include "system/FileCopy.h"

#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include <windows.h>

#include "system/DriveLetters.h"

namespace tavik {
namespace {

std::wstring FolderOf(const std::wstring& path) {
    const auto separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos) {
        return L".";
    }
    // "F:\" keeps its backslash: "F:" alone is the drive's current folder.
    return path.substr(0, separator == 2 && path[1] == L':' ? separator + 1 : separator);
}

// Removes the temporary file unless the copy was moved into place.
class TemporaryFile {
  public:
    explicit TemporaryFile(std::wstring path) : m_path(std::move(path)) {}
    ~TemporaryFile() {
        if (!m_kept) {
            ::DeleteFileW(m_path.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::wstring& path() const { return m_path; }
    void keep() { m_kept = true; }

  private:
    std::wstring m_path;
    bool m_kept = false;
};

int LastError() {
    return static_cast<int>(::GetLastError());
}

int Copy(const std::wstring& from, const std::wstring& to) {
    if (from.empty() || to.empty()) {
        return ERROR_FILE_NOT_FOUND;
    }
    const DWORD existing = ::GetFileAttributesW(to.c_str());
    if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return ERROR_ACCESS_DENIED;  // what CopyFileW says of a folder in the way
    }
    const std::wstring folder = FolderOf(to);
    const DWORD inside = ::GetFileAttributesW(folder.c_str());
    if (inside == INVALID_FILE_ATTRIBUTES || (inside & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return ERROR_PATH_NOT_FOUND;  // as CopyFileW says it
    }
    WIN32_FILE_ATTRIBUTE_DATA fromData{};
    if (!::GetFileAttributesExW(from.c_str(), GetFileExInfoStandard, &fromData)) {
        return LastError();
    }
    const auto Size = [](const WIN32_FILE_ATTRIBUTE_DATA& data) {
        return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    };
    WIN32_FILE_ATTRIBUTE_DATA toData{};
    const bool replaces = ::GetFileAttributesExW(to.c_str(), GetFileExInfoStandard, &toData);
    if (!detail::Fits(Size(fromData), replaces ? Size(toData) : 0,
                      FreeBytes(std::filesystem::path(folder)))) {
        return ERROR_DISK_FULL;  // checked first: no copy left half-made beside the target
    }
    // CopyFileW straight over the target would leave a cut-off file where the old one
    // stood when the copy fails halfway: copy beside it, then replace it in one move.
    std::vector<wchar_t> name(MAX_PATH + 1);
    if (::GetTempFileNameW(folder.c_str(), L"tvk", 0, name.data()) == 0) {
        return LastError();
    }
    TemporaryFile temporary(name.data());
    if (!::CopyFileW(from.c_str(), temporary.path().c_str(), FALSE)) {
        return LastError();
    }
    if (!::MoveFileExW(temporary.path().c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return LastError();
    }
    temporary.keep();
    return 0;
}

}  // namespace

int CopyFileOverwrite(const std::filesystem::path& source, const std::filesystem::path& target) {
    try {
        return Copy(source.native(), target.native());
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

}  // namespace tavik
