/*
 * Blocks the calling thread for the given time through the Win32 Sleep.
 */
#include "system/Sleep.h"

#include <windows.h>

namespace tavik {

void SleepMilliseconds(unsigned milliseconds) {
    ::Sleep(milliseconds);
}

}  // namespace tavik
