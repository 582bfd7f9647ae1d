#include "system/CrashDumps.h"

#include <windows.h>

namespace tavik {

// Error reporting writes and keeps its dumps only when it is called; with this mode a crash
// ends the process without it. The mode stores nothing on the computer.
void KeepOutOfCrashDumps() {
    ::SetErrorMode(::GetErrorMode() | SEM_NOGPFAULTERRORBOX);
}

}  // namespace tavik
