#include "Links.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>
#include <string>
#include <system_error>

namespace tavik::test {

#ifdef _WIN32
namespace {

// Wine's own name of a Windows path; nullptr off Wine.
using UnixFileName = char*(__cdecl*)(const wchar_t*);

UnixFileName WineUnixFileName() {
    const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    return kernel == nullptr ? nullptr
                             : reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
                                   ::GetProcAddress(kernel, "wine_get_unix_file_name")));
}

std::wstring UnixPath(const std::filesystem::path& path) {
    char* name = WineUnixFileName()(path.c_str());
    if (name == nullptr) {
        return {};
    }
    std::wstring wide(
        static_cast<std::size_t>(::MultiByteToWideChar(CP_UTF8, 0, name, -1, nullptr, 0)), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, name, -1, wide.data(), static_cast<int>(wide.size()));
    ::HeapFree(::GetProcessHeap(), 0, name);
    if (!wide.empty()) {
        wide.pop_back();  // the terminating zero
    }
    return wide;
}

}  // namespace
#endif

bool CanMakeFolderLinks() {
#ifdef _WIN32
    return WineUnixFileName() != nullptr;
#else
    return true;
#endif
}

bool MakeFolderLink(const std::filesystem::path& target, const std::filesystem::path& at) {
#ifdef _WIN32
    if (!CanMakeFolderLinks()) {
        return false;
    }
    const std::wstring from = UnixPath(target);
    const std::wstring to = UnixPath(at);
    if (from.empty() || to.empty()) {
        return false;
    }
    std::wstring command = L"ln -s -- \"" + from + L"\" \"" + to + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(L"Z:\\bin\\ln", command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &process)) {
        return false;
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return status == 0;
#else
    std::error_code error;
    std::filesystem::create_directory_symlink(target, at, error);
    return !error;
#endif
}

}  // namespace tavik::test
