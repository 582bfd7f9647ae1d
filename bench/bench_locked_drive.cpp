// Sets up the first attached drive of the bay (TAVIK_BAY) as a first setup leaves it and logs
// it out: TavikApp then starts at its password dialog, the
// start a user of a drive sees (bench/win32-startup.sh). Ends with 0, or 1 on a failure.
#include <cstdio>

#include "BenchDrive.h"

int main() {
    if (TAVIK_SearchDevices() == 0) {
        std::fputs("bench_locked_drive: no drive is attached\n", stderr);
        return 1;
    }
    const DeviceHandle handle = TAVIK_GetDeviceHandle(0);
    if (!tavik::bench::SetUpBenchDrive(handle) || TAVIK_Logout(handle) == 0) {
        std::fputs("bench_locked_drive: the drive could not be set up\n", stderr);
        return 1;
    }
    return 0;
}
