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

}  // namespace

std::filesystem::path DefaultBayRoot() {
    if (std::wstring bay = Env(L"TAVIK_BAY"); !bay.empty()) {
        return bay;
    }
    std::filesystem::path local;
    PWSTR known = nullptr;
    if (::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known) == S_OK) {
        local = known;
    } else {
        local = Env(L"LOCALAPPDATA");
    }
    ::CoTaskMemFree(known);
    return local / L"Tavik" / L"bay";
}

}  // namespace tavik
