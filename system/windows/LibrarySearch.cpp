#include "system/LibrarySearch.h"

#include <windows.h>

namespace tavik {

void RestrictLibrarySearch() {
    // Not the program's folder either: the device library beside it is an import, loaded
    // before main, and nothing loaded later is ours to take from there. Looked up, not
    // imported: a system without it (Windows 7 before its update) must still start the
    // program, which then at least leaves the working folder out.
    using SetDirectories = BOOL(WINAPI*)(DWORD);
    const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    const FARPROC proc =
        kernel != nullptr ? ::GetProcAddress(kernel, "SetDefaultDllDirectories") : nullptr;
    if (const auto set = reinterpret_cast<SetDirectories>(reinterpret_cast<void (*)()>(proc))) {
        set(LOAD_LIBRARY_SEARCH_SYSTEM32);
    } else {
        ::SetDllDirectoryW(L"");
    }
}

}  // namespace tavik
