#include "Letters.h"

// clang-format off
#include <windows.h>
#include <winioctl.h>
// clang-format on

#include <cstring>
#include <string>
#include <vector>

namespace standin::test {
namespace {

// The mount manager's request to define a letter, as Wine 8 takes it: the record, then
// the folder's Unix path at mountPoint.
constexpr DWORD kDefine = CTL_CODE(0x6D, 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);

struct Define {
    ULONG size;
    ULONG type;
    ULONG fsType;
    DWORD serial;
    ULONGLONG unixDevice;
    WCHAR letter;
    USHORT mountPoint;
    USHORT device;
    USHORT label;
};
static_assert(sizeof(Define) == 32);

using UnixName = char*(CDECL*)(LPCWSTR);

UnixName UnixNameOf() {
    return reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
}

bool Send(char letter, unsigned type, const std::string& unixPath) {
    const HANDLE manager =
        ::CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (manager == INVALID_HANDLE_VALUE) {
        return false;
    }
    std::vector<char> request(sizeof(Define) + unixPath.size() + 1, '\0');
    Define define{};
    define.size = static_cast<ULONG>(request.size());
    define.type = type;
    define.letter = static_cast<WCHAR>(letter);
    if (!unixPath.empty()) {
        define.mountPoint = sizeof(Define);
        unixPath.copy(request.data() + sizeof(Define), unixPath.size());
    }
    std::memcpy(request.data(), &define, sizeof define);
    DWORD got = 0;
    const bool done =
        ::DeviceIoControl(manager, kDefine, request.data(), static_cast<DWORD>(request.size()),
                          nullptr, 0, &got, nullptr) != 0;
    ::CloseHandle(manager);
    return done;
}

}  // namespace

bool CanMapLetters() {
    return UnixNameOf() != nullptr;
}

bool MapLetter(char letter, unsigned type, const std::filesystem::path& folder) {
    const UnixName unixName = UnixNameOf();
    char* name = unixName != nullptr ? unixName(folder.c_str()) : nullptr;
    if (name == nullptr) {
        return false;
    }
    const std::string path = name;
    ::HeapFree(::GetProcessHeap(), 0, name);
    return Send(letter, type, path);
}

void UnmapLetter(char letter) {
    Send(letter, DRIVE_NO_ROOT_DIR, {});
}

}  // namespace standin::test
