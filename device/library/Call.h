#pragma once
// How one library call reaches its drive: the handle resolved, the drive's state read or
// changed under its lock, time settled, an injected fault used up, and the outcome
// turned into the call's flag and the handle's error record. Nothing thrown inside
// leaves a call.

#include <cstdint>
#include <functional>

#include "device/TAVIKctrl.h"
#include "device/emulator/Drive.h"
#include "device/emulator/Functions.h"
#include "device/library/Handles.h"

namespace tavik {

enum class Access {
    kStatus,   // reads; does not keep the drive awake
    kCommand,  // an access: restarts the idle-lock count of an unlocked drive
    kControl,  // changes the drive without being an access to it
};

using DriveBody = std::function<Result(Drive& drive, const HandleTarget& target)>;
// What a successful command does beside its drive's state (its volumes' folders), once
// that state is written and still under the drive's lock: a process killed before then
// leaves the old state with its folders whole.
using AfterWrite = std::function<void(const DriveState& state, const HandleTarget& target)>;

std::uint32_t OnDrive(DeviceHandle handle, Function function, Access access, const DriveBody& body,
                      const AfterWrite& afterWrite = {});

// Runs body, turning anything it throws into a failure recorded on handle.
std::uint32_t Guarded(DeviceHandle handle, const std::function<std::uint32_t()>& body);

// Records the failure on the handle; 1 for success, 0 for failure.
std::uint32_t Finish(DeviceHandle handle, const Result& result) noexcept;

// Delay of the return after TAVIK_ReconnectDevice: TAVIK_RECONNECT_MS, else 1500 ms.
std::int64_t ReconnectDelayMs();

}  // namespace tavik
