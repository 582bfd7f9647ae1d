#include "device/emulator/Dir.h"

#include <windows.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "Utf8.h"
#include "device/emulator/Result.h"
#include "device/emulator/StateError.h"

// Windows has no openat: every folder of the bay on the way is held open without leave to
// delete or rename it, so a path below it names what was checked; every entry below the
// root is opened as itself, never through a reparse point (a link or a junction), and a
// reparse point where the bay wants a file or a folder makes the drive damaged. Owners are
// not checked: the bay lies in the user's own profile, and what an elevated program makes
// there belongs to the administrators, not to a stranger.

namespace tavik {
namespace fs = std::filesystem;
using windows::Narrow;
using windows::Wide;
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Folders are held without FILE_SHARE_DELETE: nobody swaps them while they are in use.
constexpr DWORD kShareFolder = FILE_SHARE_READ | FILE_SHARE_WRITE;

[[noreturn]] void Fail(const std::string& what) {
    throw StateError(kErrorGeneralFailure,
                     what + ": Windows error " + std::to_string(::GetLastError()));
}

bool Missing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

void SetErrno(DWORD error) {
    if (Missing(error)) {
        errno = ENOENT;
    } else if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
        errno = EEXIST;
    } else if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) {
        errno = EACCES;
    } else {
        errno = EIO;
    }
}

// The attributes of path itself, not of what a reparse point leads to.
std::optional<DWORD> AttributesOf(const fs::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        if (Missing(::GetLastError())) {
            return std::nullopt;
        }
        Fail("cannot examine " + Narrow(path.filename().wstring()));
    }
    return data.dwFileAttributes;
}

bool IsLink(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool IsFolder(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Whether the entry at path is a reparse point; nullopt when it cannot be examined. Wine opens
// a Unix link as what it leads to even when told not to, and shows the link only in its path's
// attributes: an opened entry counts as itself only when both say so.
std::optional<bool> PathIsLink(const fs::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        return std::nullopt;
    }
    return IsLink(data.dwFileAttributes);
}

HANDLE OpenFolder(const fs::path& path, bool followLinks) {
    return ::CreateFileW(
        path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareFolder,
        nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
}

std::optional<DWORD> HandleAttributes(HANDLE handle) {
    FILE_ATTRIBUTE_TAG_INFO info{};
    if (!::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &info, sizeof info)) {
        return std::nullopt;
    }
    return info.FileAttributes;
}

std::optional<std::vector<std::wstring>> List(const fs::path& folder) {
    WIN32_FIND_DATAW found{};
    const HANDLE find = ::FindFirstFileExW((folder / L"*").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) {
        return Missing(::GetLastError()) || ::GetLastError() == ERROR_NO_MORE_FILES
                   ? std::optional<std::vector<std::wstring>>(std::vector<std::wstring>())
                   : std::nullopt;
    }
    std::vector<std::wstring> names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(name);
        }
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
    return names;
}

void RemovePath(const fs::path& path);

// Folders of a volume's contents may hold anything the user copied there; reparse
// points in them are removed as themselves, never entered.
void EmptyPath(const fs::path& folder) {
    const auto names = List(folder);
    if (!names) {
        return;
    }
    for (const std::wstring& name : *names) {
        RemovePath(folder / name);
    }
}

void RemovePath(const fs::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        return;
    }
    const DWORD attributes = data.dwFileAttributes;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        ::SetFileAttributesW(path.c_str(),
                             attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    }
    if (IsFolder(attributes)) {
        if (!IsLink(attributes)) {
            EmptyPath(path);
        }
        ::RemoveDirectoryW(path.c_str());
    } else {
        ::DeleteFileW(path.c_str());
    }
}

}  // namespace

void Damaged(const std::string& what) {
    throw StateError(kErrorFileCorrupt, "the bay is damaged: " + what);
}

std::optional<Dir> Dir::OpenRoot(const fs::path& root) {
    const HANDLE handle = OpenFolder(root, true);
    if (handle == INVALID_HANDLE_VALUE) {
        if (Missing(::GetLastError())) {
            return std::nullopt;
        }
        Fail("cannot open the bay " + Narrow(root.wstring()));
    }
    BayFile held(handle);
    const auto attributes = HandleAttributes(handle);
    if (!attributes || !IsFolder(*attributes)) {
        Fail("cannot open the bay " + Narrow(root.wstring()));
    }
    return Dir(std::move(held), root, 0);
}

Dir Dir::MakeRoot(const fs::path& root) {
    std::error_code ignored;
    fs::create_directories(root, ignored);
    std::optional<Dir> dir = OpenRoot(root);
    if (!dir) {
        Fail("cannot create the bay " + Narrow(root.wstring()));
    }
    return std::move(*dir);
}

std::optional<Dir> Dir::Sub(const std::string& name) const {
    const fs::path path = path_ / Wide(name);
    const HANDLE handle = OpenFolder(path, false);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (Missing(error)) {
            return std::nullopt;
        }
        if (error == ERROR_DIRECTORY) {
            Damaged(name + " is not a real folder");
        }
        Fail("cannot open " + name);
    }
    BayFile held(handle);
    const auto attributes = HandleAttributes(handle);
    const auto link = PathIsLink(path);
    if (!attributes || !link) {
        Fail("cannot examine " + name);
    }
    if (*link || IsLink(*attributes) || !IsFolder(*attributes)) {
        Damaged(name + " is not a real folder");
    }
    return Dir(std::move(held), path, owner_);
}

Dir Dir::MakeSub(const std::string& name) const {
    if (!::CreateDirectoryW((path_ / Wide(name)).c_str(), nullptr) &&
        ::GetLastError() != ERROR_ALREADY_EXISTS) {
        Fail("cannot create " + name);
    }
    std::optional<Dir> dir = Sub(name);
    if (!dir) {
        Fail("cannot create " + name);
    }
    return std::move(*dir);
}

bool Dir::MakeSubExclusive(const std::string& name) const {
    if (!::CreateDirectoryW((path_ / Wide(name)).c_str(), nullptr)) {
        if (::GetLastError() == ERROR_ALREADY_EXISTS) {
            return false;
        }
        Fail("cannot create " + name);
    }
    return true;
}

BayFile Dir::OpenFile(const std::string& name, FileAccess access) const {
    const fs::path path = path_ / Wide(name);
    DWORD rights = GENERIC_READ;
    DWORD disposition = OPEN_EXISTING;
    if (access == FileAccess::kReadWrite) {
        rights = GENERIC_READ | GENERIC_WRITE;
    } else if (access == FileAccess::kCreate) {
        rights = GENERIC_READ | GENERIC_WRITE;
        disposition = CREATE_NEW;
    }
    // Shared for deleting too, so a new state can be renamed over one a reader holds.
    const HANDLE handle =
        ::CreateFileW(path.c_str(), rights, kShareAll, nullptr, disposition,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_ACCESS_DENIED) {
            // What stands there may be a folder, which no file open reaches.
            if (const auto attributes = AttributesOf(path); attributes && IsFolder(*attributes)) {
                Damaged(name + " is not a file");
            }
        }
        SetErrno(error);
        return BayFile();
    }
    BayFile file(handle);
    const auto attributes = HandleAttributes(handle);
    const auto link = PathIsLink(path);
    if (!attributes || !link) {
        errno = EIO;
        return BayFile();
    }
    if (*link || IsLink(*attributes)) {
        Damaged(name + " is a link");
    }
    if (IsFolder(*attributes) || ::GetFileType(handle) != FILE_TYPE_DISK) {
        Damaged(name + " is not a file");
    }
    return file;
}

void Dir::KeepOwner(const BayFile&, const std::string&) const {
    // A file made here inherits the folder's access rules, which are what the user set.
}

std::optional<Entry> Dir::Stat(const std::string& name) const {
    const auto attributes = AttributesOf(path_ / Wide(name));
    if (!attributes) {
        return std::nullopt;
    }
    EntryKind kind = EntryKind::kFile;
    if (IsLink(*attributes)) {
        kind = EntryKind::kLink;
    } else if (IsFolder(*attributes)) {
        kind = EntryKind::kFolder;
    }
    return Entry{kind, true};
}

std::optional<std::pair<Dir, FileId>> Dir::Reopen(const fs::path& path, const Mark& mark) {
    const HANDLE handle = OpenFolder(path, false);
    if (handle == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    BayFile held(handle);
    const auto attributes = HandleAttributes(handle);
    const std::optional<FileId> now = held.Id();
    if (!attributes || IsLink(*attributes) || PathIsLink(path).value_or(true) ||
        !IsFolder(*attributes) || !now || now->device != mark.id.device ||
        now->inode != mark.id.inode || now->changed != mark.id.changed) {
        return std::nullopt;
    }
    return std::pair{Dir(std::move(held), path, mark.owner), *now};
}

bool Dir::MayStayOpen() {
    return false;
}

std::optional<FileId> Dir::StillMarked(const fs::path&, const Mark&) {
    return std::nullopt;
}

std::optional<FileId> Dir::Id() const {
    return handle_.Id();
}

std::optional<FileId> Dir::Id(const std::string& name) const {
    const HANDLE handle =
        ::CreateFileW((path_ / Wide(name)).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    const BayFile file(handle);
    return file.Id();
}

std::vector<std::string> Dir::Names() const {
    const auto names = List(path_);
    if (!names) {
        Fail("cannot list a folder of the bay");
    }
    std::vector<std::string> narrow;
    for (const std::wstring& name : *names) {
        narrow.push_back(Narrow(name));
    }
    return narrow;
}

void Dir::Rename(const std::string& from, const std::string& to) const {
    if (!::MoveFileExW((path_ / Wide(from)).c_str(), (path_ / Wide(to)).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        Fail("cannot rename " + from);
    }
}

void Dir::Remove(const std::string& name) const {
    RemovePath(path_ / Wide(name));
}

void Dir::Empty() const {
    EmptyPath(path_);
}

void Dir::Sync() const {
    // MOVEFILE_WRITE_THROUGH has put the rename on the disk already.
}

}  // namespace tavik
