#include "device/emulator/BayFile.h"

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <cerrno>

namespace tavik {
namespace {

HANDLE H(BayFile::Native native) {
    return static_cast<HANDLE>(native);
}

// The file's number on its volume (FileInternalInformation): GetFileInformationByHandle
// would give it too, but asks the volume for its serial number every time, which costs
// Wine milliseconds per call.
std::optional<std::uint64_t> IndexOf(HANDLE handle) {
    constexpr auto kFileInternalInformation = static_cast<FILE_INFORMATION_CLASS>(6);
    LARGE_INTEGER index{};
    IO_STATUS_BLOCK io{};
    if (::NtQueryInformationFile(handle, &io, &index, sizeof index, kFileInternalInformation) < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(index.QuadPart);
}

}  // namespace

bool BayFile::Lock(bool exclusive) const {
    OVERLAPPED whole{};
    // A handle opened for synchronous use: the call waits until the lock is ours.
    return ::LockFileEx(H(handle_), exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0, 0, MAXDWORD, MAXDWORD,
                        &whole) != 0;
}

void BayFile::Unlock() const {
    OVERLAPPED whole{};
    ::UnlockFileEx(H(handle_), 0, MAXDWORD, MAXDWORD, &whole);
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

std::int64_t FileClockNow() {
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(now.dwHighDateTime) << 32) |
                                     now.dwLowDateTime);
}

std::optional<FileId> BayFile::Id() const {
    FILE_BASIC_INFO basic{};
    FILE_STANDARD_INFO standard{};
    const auto index = IndexOf(H(handle_));
    if (!index ||
        !::GetFileInformationByHandleEx(H(handle_), FileBasicInfo, &basic, sizeof basic) ||
        !::GetFileInformationByHandleEx(H(handle_), FileStandardInfo, &standard, sizeof standard)) {
        return std::nullopt;
    }
    // The cache this serves is by path: the volume needs no number of its own.
    return FileId{static_cast<std::uint64_t>(basic.CreationTime.QuadPart), *index,
                  static_cast<std::uint64_t>(standard.EndOfFile.QuadPart),
                  basic.LastWriteTime.QuadPart, basic.ChangeTime.QuadPart};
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
