#include <windows.h>

#include <shlobj.h>

#include <string>

#include "device/emulator/Bay.h"

namespace tavik {
namespace {

std::wstring Env(const wchar_t* name) {
    const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) {
        return {};
    }
    std::wstring value(size, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(name, value.data(), size);
    value.resize(length < size ? length : 0);
    return value;
}

// The user's local application data, from the shell, which is loaded only here: a bay named
// by TAVIK_BAY spares every program the cost of loading it.
std::filesystem::path LocalAppData() {
    using KnownFolderPath = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);
    std::filesystem::path local;
    if (const HMODULE shell =
            ::LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        const auto knownFolderPath = reinterpret_cast<KnownFolderPath>(
            reinterpret_cast<void (*)()>(::GetProcAddress(shell, "SHGetKnownFolderPath")));
        PWSTR known = nullptr;
        if (knownFolderPath != nullptr &&
            knownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known) == S_OK) {
            local = known;
        }
        ::CoTaskMemFree(known);
        ::FreeLibrary(shell);
    }
    return local.empty() ? std::filesystem::path(Env(L"LOCALAPPDATA")) : local;
}

}  // namespace

std::filesystem::path DefaultBayRoot() {
    if (std::wstring bay = Env(L"TAVIK_BAY"); !bay.empty()) {
        return bay;
    }
    return LocalAppData() / L"Tavik" / L"bay";
}

}  // namespace tavik
