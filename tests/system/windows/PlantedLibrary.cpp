// Stands for a library planted beside a program in a folder the user can write:
// once loaded it leaves a mark where TAVIK_PLANTED_MARK says.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE /*module*/, DWORD reason, LPVOID /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH) {
        wchar_t path[MAX_PATH] = {};
        if (GetEnvironmentVariableW(L"TAVIK_PLANTED_MARK", path, MAX_PATH) > 0) {
            const HANDLE mark =
                CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            if (mark != INVALID_HANDLE_VALUE) {
                CloseHandle(mark);
            }
        }
    }
    return TRUE;
}
