#include "system/InstanceLock.h"

#include <windows.h>

#include "WideText.h"

namespace tavik {

bool AcquireSingleInstanceLock(std::u16string_view name) {
    if (name.empty() || name.find(u'\0') != std::u16string_view::npos) {
        return true;
    }
    // Owned from the start and never released: the system drops it when the process ends.
    const HANDLE mutex = ::CreateMutexW(nullptr, TRUE, detail::Wide(name).c_str());
    const DWORD error = ::GetLastError();
    if (mutex == nullptr) {
        // A copy running with administrator rights makes a mutex that a copy without them
        // may not open: that copy is running all the same.
        return error != ERROR_ACCESS_DENIED;
    }
    if (error == ERROR_ALREADY_EXISTS) {
        // Our handle would keep the mutex alive after its holder ends, and a retry
        // could never take it.
        ::CloseHandle(mutex);
        return false;
    }
    return true;
}

}  // namespace tavik
