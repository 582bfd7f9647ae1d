/*
 * Runs a call's work against the drive behind its handle. A status call first tries a pass that
 * writes nothing and falls back to the locked update that the other calls use. OnDrive's outcomes,
 * returned or thrown, end in Finish, which gives the caller 1 or 0 and keeps a failure on the
 * handle.
 */
#include "device/library/Call.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

#include "device/emulator/Bay.h"
#include "device/emulator/Clock.h"
#include "device/emulator/StateError.h"
#include "device/emulator/VolumeTable.h"

namespace tavik {
namespace {

// Settles a local copy of the state, so nothing done here is saved. On nullopt the body has not
// run yet; OnDrive then settles again from the same now and runs it under the lock.
std::optional<Result> ReadOnly(const DriveStore& store, const HandleTarget& target,
                               Function function, std::int64_t now, const DriveBody& body) {
    DriveState state = store.Read();
    Drive drive(state, now);
    // Time moved the drive on, or a fault waits: that has to be written.
    if (drive.Settle() || drive.HasFault(function)) {
        return std::nullopt;
    }
    if (!drive.Reaches(target.generation)) {
        return Result::Error(kErrorDeviceNotConnected);
    }
    return body(drive, target);
}

}  // namespace

std::uint32_t Finish(DeviceHandle handle, const Result& result) noexcept {
    if (result.ok()) {
        return 1;
    }
    ErrorInfo error;
    error.SetCode(result.code());
    error.SetSense(result.sense());
    try {
        // A handle that was never issued, such as the 0 used by calls without one, has no entry,
        // so nothing is recorded for it.
        Handles::Instance().SetError(handle, error);
    } catch (...) {
        // The call has failed either way; only its record is lost.
    }
    return 0;
}

std::uint32_t Guarded(DeviceHandle handle, const std::function<std::uint32_t()>& body) {
    try {
        return body();
    } catch (const StateError& e) {
        return Finish(handle, Result::Error(e.code()));
    } catch (const std::bad_alloc&) {
        return Finish(handle, Result::Error(kErrorNotEnoughMemory));
    } catch (...) {
        return Finish(handle, Result::Error(kErrorGeneralFailure));
    }
}

std::uint32_t OnDrive(DeviceHandle handle, Function function, Access access, const DriveBody& body,
                      const AfterWrite& afterWrite) {
    return Guarded(handle, [&]() -> std::uint32_t {
        const auto target = Handles::Instance().Find(handle);
        if (!target) {
            return Finish(handle, Result::Error(kErrorInvalidHandle));
        }
        const DriveStore store = Bay(target->bay).Store(target->drive);
        const std::int64_t now = WallMillis();
        if (access == Access::kStatus) {
            if (auto result = ReadOnly(store, *target, function, now, body)) {
                return Finish(handle, *result);
            }
        }
        Result result = Result::Ok();
        std::vector<DriveVolume> shownBefore;
        bool volumesChanged = false;
        store.Update(
            [&](DriveState& state) {
                // Taken before Settle, so a change of volumes that passing time alone brings about
                // is published too.
                shownBefore = ShownVolumes(state);
                Drive drive(state, now);
                drive.Settle();
                if (!drive.Reaches(target->generation)) {
                    result = Result::Error(kErrorDeviceNotConnected);
                    return;
                }
                // Comes after the generation check: a handle the drive no longer accepts gets its
                // error and leaves the fault waiting.
                if (auto failure = drive.TakeFault(function)) {
                    result = *failure;
                    return;
                }
                result = body(drive, *target);
                // A failed command does not restart the idle-lock count.
                if (result.ok() && access == Access::kCommand) {
                    drive.Touch();
                }
            },
            [&](const DriveState& state) {
                if (result.ok() && afterWrite) {
                    afterWrite(state, *target);
                }
                volumesChanged = ShownVolumes(state) != shownBefore;
            });
        // The system's volume table follows, once the drive's own lock is released.
        if (volumesChanged) {
            PublishVolumes(Bay(target->bay));
        }
        return Finish(handle, result);
    });
}

std::int64_t ReconnectDelayMs() {
    constexpr std::int64_t kDefault = 1500;
    const char* text = std::getenv("TAVIK_RECONNECT_MS");
    if (text == nullptr) {
        return kDefault;
    }
    std::int64_t ms = 0;
    const char* end = text + std::strlen(text);
    // The whole text must be a number from 0 to 600000: "2000" gives 2000, while "2s" (parsing
    // stops before the end), "-1" and "600001" all give 1500.
    const auto [ptr, ec] = std::from_chars(text, end, ms);
    if (ec != std::errc() || ptr != end || ms < 0 || ms > 600000) {
        return kDefault;
    }
    return ms;
}

}  // namespace tavik
