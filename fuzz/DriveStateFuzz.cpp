// The bay's state loader on any bytes a state file could hold: either a whole state or a
// corrupt file, never anything else. A state that loads is written back unchanged, and the
// drive model answers every reading call on it.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "device/emulator/Drive.h"
#include "device/emulator/DriveState.h"
#include "device/emulator/StateError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tavik::DriveState state;
    try {
        state = tavik::ParseDriveState(text);
    } catch (const tavik::StateError& e) {
        if (e.code() != tavik::kErrorFileCorrupt) {
            std::abort();
        }
        return 0;
    }
    if (!(tavik::ParseDriveState(tavik::SerializeDriveState(state)) == state)) {
        std::abort();
    }
    // A fixed moment, so that a finding can be replayed.
    constexpr std::int64_t kWallMs = 1700000000000;
    tavik::Drive drive(state, kWallMs);
    drive.Settle();
    tavik::DeviceStatus status;
    drive.FillDeviceStatus(status);
    tavik::TimeStatus times;
    drive.FillTimeStatus(times);
    tavik::AreaInfos areas;
    drive.FillAreaInfos(areas);
    std::uint8_t hint = 0;
    drive.ReadHint(4095, 1, &hint);
    drive.Volumes();
    return 0;
}
