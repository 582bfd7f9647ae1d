#include "device/emulator/BayFile.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>

namespace tavik {
namespace {

HANDLE H(BayFile::Native native) {
    return static_cast<HANDLE>(native);
}

std::int64_t Ticks(const FILETIME& t) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) |
                                     t.dwLowDateTime);
}

}  // namespace

bool BayFile::Lock(bool exclusive) const {
    OVERLAPPED whole{};
    // A handle opened for synchronous use: the call waits until the lock is ours.
    return ::LockFileEx(H(handle_), exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0, 0, MAXDWORD, MAXDWORD,
                        &whole) != 0;
}

bool BayFile::WriteWhole(std::string_view text) const {
    std::size_t done = 0;
    while (done < text.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(H(handle_), text.data() + done, chunk, &written, nullptr) ||
            written == 0) {
            errno = EIO;
            return false;
        }
        done += written;
    }
    return true;
}

std::optional<std::string> BayFile::ReadWhole(std::size_t most) const {
    std::string text;
    char buffer[8192];
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(H(handle_), buffer, sizeof buffer, &n, nullptr)) {
            errno = EIO;
            return std::nullopt;
        }
        if (n == 0) {
            return text;
        }
        text.append(buffer, n);
        if (text.size() > most) {
            errno = EFBIG;
            return std::nullopt;
        }
    }
}

bool BayFile::Flush() const {
    if (!::FlushFileBuffers(H(handle_))) {
        errno = EIO;
        return false;
    }
    return true;
}

std::optional<FileId> BayFile::Id() const {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(H(handle_), &info)) {
        return std::nullopt;
    }
    return FileId{info.dwVolumeSerialNumber,
                  (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
                  (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
                  Ticks(info.ftLastWriteTime), Ticks(info.ftCreationTime)};
}

int BayFile::Close() noexcept {
    int result = 0;
    if (handle_ != kNone) {
        // Locks go with the handle anyway, but the system may free them late.
        OVERLAPPED whole{};
        ::UnlockFileEx(H(handle_), 0, MAXDWORD, MAXDWORD, &whole);
        if (!::CloseHandle(H(handle_))) {
            result = EIO;
        }
    }
    handle_ = kNone;
    return result;
}

}  // namespace tavik
