/*
 * Clears the kernel's dumpable flag for this process; an ordinary execve sets it again.
 */
#include "system/CrashDumps.h"

#include <sys/prctl.h>

namespace tavik {

void KeepOutOfCrashDumps() {
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

}  // namespace tavik
