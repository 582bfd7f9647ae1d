#pragma once
// The one stand-in for the device library in the dialog fuzz targets: a drive that answers
// with whatever bytes the fuzzer gives, so the dialogs read records that no emulated drive
// would ever send. Every TAVIK_ function is defined in FakeDrive.cpp and takes the place of
// the library's own in the fuzz program; UseLibrary hands the calls back to the library.

#include <cstdint>

#include "device/Records.h"
#include "device/TAVIKctrl.h"
#include "device/emulator/Functions.h"

namespace tavik::fuzz {

struct FakeDrive {
    AreaInfos areas;
    TimeStatus times;
    DeviceStatus status;
    ErrorInfo error;
    HintData hint;
    std::uint32_t letters = 0;
    std::uint32_t failing = 0;  // bit n: calls of Function n fail

    bool Fails(Function function) const {
        return (failing >> static_cast<unsigned>(function) & 1u) != 0;
    }
};

// The drive every fake call answers from; the handle it goes by.
FakeDrive& Drive();
constexpr DeviceHandle kHandle = 1;

// While set, every call goes on to the device library itself, and so to the emulated
// drives of the bay TAVIK_BAY names.
void UseLibrary(bool use);

}  // namespace tavik::fuzz
