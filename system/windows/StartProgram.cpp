#include "system/StartProgram.h"

#include <string>

#include <windows.h>

#include <shellapi.h>

#include "WideText.h"

namespace tavik {
namespace {

// The 32-bit record the drive maker's build passes; the 64-bit one is wider.
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(SHELLEXECUTEINFOW) == 60);
#endif

// The shell is loaded when a program is first started, not with this one: most runs start
// none, and under Wine loading it is a good part of the start-up.
using ShellExecuteExEntry = BOOL(WINAPI*)(SHELLEXECUTEINFOW*);

ShellExecuteExEntry ShellExecuteEx() {
    static const ShellExecuteExEntry entry = []() -> ShellExecuteExEntry {
        const HMODULE shell =
            ::LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (shell == nullptr) {
            return nullptr;
        }
        const FARPROC proc = ::GetProcAddress(shell, "ShellExecuteExW");
        return reinterpret_cast<ShellExecuteExEntry>(reinterpret_cast<void (*)()>(proc));
    }();
    return entry;
}

// The shell's extended execute, as the programs start each other: the default verb,
// shown normally; a program whose manifest asks for administrator rights gets the
// system's elevation prompt first, owned by the caller's window. A failure shows nothing:
// the callers stay silent about it. The process handle is neither waited on nor used.
bool ShellExecute(std::u16string_view path, const std::vector<std::u16string>& args,
                  OwnerWindow owner) {
    const ShellExecuteExEntry execute = ShellExecuteEx();
    if (path.empty() || execute == nullptr) {
        return false;
    }
    const std::wstring file = detail::Wide(path);
    const std::wstring parameters = detail::Wide(detail::CommandLineArguments(args));
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_UNICODE | SEE_MASK_FLAG_NO_UI;
    info.hwnd = reinterpret_cast<HWND>(owner);
    info.lpVerb = nullptr;
    info.lpFile = file.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    info.lpDirectory = nullptr;
    info.nShow = SW_SHOW;
    if (!execute(&info)) {
        return false;
    }
    if (info.hProcess != nullptr) {
        ::CloseHandle(info.hProcess);
    }
    return true;
}

}  // namespace

bool StartProgram(std::u16string_view path, const std::vector<std::u16string>& args,
                  OwnerWindow owner) {
    return ShellExecute(path, args, owner);
}

bool StartElevated(std::u16string_view path, const std::vector<std::u16string>& args,
                   OwnerWindow owner) {
    return ShellExecute(path, args, owner);
}

bool IsElevated() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return false;
    }
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    const bool elevated =
        ::GetTokenInformation(token, TokenElevation, &elevation, sizeof(elevation), &size) &&
        elevation.TokenIsElevated != 0;
    ::CloseHandle(token);
    return elevated;
}

bool MustElevateItself() {
    // The manifest has the system ask for the rights before the program runs at all.
    return false;
}

}  // namespace tavik
