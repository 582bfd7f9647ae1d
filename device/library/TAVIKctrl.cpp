// The C entry points: each checks its arguments and hands its work to the drive.
#include "device/TAVIKctrl.h"

#include <algorithm>

#include "device/Records.h"
#include "device/emulator/Bay.h"
#include "device/emulator/Clock.h"
#include "device/emulator/StateError.h"
#include "device/emulator/VolumeTable.h"
#include "device/library/Call.h"
#include "device/library/Handles.h"

using namespace tavik;

namespace {

// Pointer and size checks run before OnDrive, so their failure goes through Finish, which records
// it on the handle and gives the caller 0.
Result BadArgument() {
    return Result::Error(kErrorInvalidParameter);
}

// A fault set on a call that has no handle of its own: used up on the drive it names.
bool TakeDriveFault(const Bay& bay, unsigned number, Function function, std::int64_t now) {
    // Set from inside the update and read after it: the callback given to Update has no return
    // value to carry the answer out.
    bool failed = false;
    // The fault is taken inside the store's update because using it up changes the drive's state,
    // which a plain Read could not keep.
    bay.Store(number).Update([&](DriveState& state) {
        Drive drive(state, now);
        drive.Settle();
        // Just the presence of a fault matters here. What it holds is dropped, since the callers
        // answer it with a plain 0.
        failed = drive.TakeFault(function).has_value();
    });
    return failed;
}

// Looks at a state already read, so a drive without such a fault costs no update of its store. The
// view may be out of date by then, so TakeDriveFault looks again and its answer decides. A view
// without a state has no faults.
bool HasFault(const DriveView& view, Function function) {
    return view.state && std::any_of(view.state->faults.begin(), view.state->faults.end(),
                                     [&](const Fault& f) { return f.function == function; });
}

// Whether a fault set on GetErrorInfo takes this call. A drive that is gone or
// unreadable has no faults to give, and still has its last error to tell.
bool ErrorInfoFails(const HandleTarget& target) {
    // Only StateError is turned into "no fault" here; anything else thrown goes up to the Guarded
    // call in TAVIK_GetErrorInfo.
    try {
        const Bay bay(target.bay);
        const DriveStore store = bay.Store(target.drive);
        if (!store.Exists()) {
            return false;
        }
        const DriveState state = store.Read();
        // The order matters: the search of the state just read comes first, and && skips
        // TakeDriveFault when it finds nothing, so reading an error normally leaves the drive's
        // store unchanged.
        return std::any_of(state.faults.begin(), state.faults.end(),
                           [](const Fault& f) { return f.function == Function::kGetErrorInfo; }) &&
               TakeDriveFault(bay, target.drive, Function::kGetErrorInfo, WallMillis());
    } catch (const StateError&) {
        return false;
    }
}

}  // namespace

extern "C" {

uint32_t TAVIK_API TAVIK_SearchDevices(void) {
    // There is no handle to record a failure on yet, so 0 stands in for one.
    return Guarded(0, [] {
        // The root is looked up on each call, so a changed TAVIK_BAY counts from the next search
        // on. Handles already issued keep the bay they were issued for.
        const Bay bay(DefaultBayRoot());
        // The drives as the publication read them: one read of each per call.
        const std::vector<DriveView> views = PublishBay(bay).drives;
        const std::int64_t now = WallMillis();
        // The elements of found are pointers to views, so the vector of views must stay alive and
        // unchanged while found is in use.
        const auto found = Bay::Found(views);
        for (const DriveView* view : found) {
            // One faulty drive fails the whole search, and the loop stops there, so faults on
            // later drives wait. With a single-use fault on each of two drives, the first call
            // returns 0, the second returns 0, and the third returns 2.
            if (HasFault(*view, Function::kSearchDevices) &&
                TakeDriveFault(bay, view->number, Function::kSearchDevices, now)) {
                return 0u;
            }
        }
        // A bay with no drives also gives 0, so the return value alone does not tell an empty bay
        // from a failed search.
        return static_cast<std::uint32_t>(found.size());
    });
}

DeviceHandle TAVIK_API TAVIK_GetDeviceHandle(uint32_t index) {
    return Guarded(0, [index]() -> std::uint32_t {
        const Bay bay(DefaultBayRoot());
        // The drives as the publication read them: one read of each per call.
        const std::vector<DriveView> views = PublishBay(bay).drives;
        const std::int64_t now = WallMillis();
        const auto found = Bay::Found(views);
        // The index counts in the list found by this very call, not in that of an earlier search,
        // so it may name another drive if the drives changed in between. With two drives found, 0
        // and 1 are valid and 2 returns 0.
        if (index >= found.size()) {
            return 0;
        }
        const DriveView& view = *found[index];
        // Only the drive asked for is tested; a fault waiting on another drive is neither used up
        // nor able to fail this call.
        if (HasFault(view, Function::kGetDeviceHandle) &&
            TakeDriveFault(bay, view.number, Function::kGetDeviceHandle, now)) {
            return 0;
        }
        // A damaged drive's handle reaches no attachment: should it be mended, a new search
        // finds it anew.
        const std::uint64_t generation = view.state ? view.state->generation : 0;
        // Equal targets get the same handle, so asking twice for one attachment also shares one
        // error record. The generation is part of the target, so a drive whose generation has
        // changed gets a different handle.
        return Handles::Instance().Issue({bay.root(), view.number, generation});
    });
}

uint32_t TAVIK_API TAVIK_IsExistDevice(DeviceHandle handle) {
    // The empty body is enough: the answer is whether OnDrive can resolve the handle and reach its
    // drive without a fault. As a status call, it can be polled without keeping the drive awake.
    return OnDrive(handle, Function::kIsExistDevice, Access::kStatus,
                   [](Drive&, const HandleTarget&) { return Result::Ok(); });
}

uint32_t TAVIK_API TAVIK_CloseDevice(DeviceHandle handle) {
    // The handle stays usable: logout and settings still go through it afterwards.
    return OnDrive(handle, Function::kCloseDevice, Access::kStatus,
                   [](Drive&, const HandleTarget&) { return Result::Ok(); });
}

uint32_t TAVIK_API TAVIK_ReconnectDevice(DeviceHandle handle) {
    // Read before OnDrive, so the setting is looked up without holding the drive's lock.
    const std::int64_t delay = ReconnectDelayMs();
    return OnDrive(handle, Function::kReconnectDevice, Access::kControl,
                   [delay](Drive& drive, const HandleTarget&) {
                       // Reconnect gives no result to pass on, so once the body is reached only
                       // something thrown can fail it.
                       drive.Reconnect(delay);
                       return Result::Ok();
                   });
}

uint32_t TAVIK_API TAVIK_GetLogicalDrives(DeviceHandle handle) {
    HandleTarget target;
    // OnDrive serves here to check the handle and copy out its target. The target is filled only
    // if the body ran, so a 0 must return before it is used.
    if (OnDrive(handle, Function::kGetLogicalDrives, Access::kStatus,
                [&target](Drive&, const HandleTarget& t) {
                    target = t;
                    return Result::Ok();
                }) == 0) {
        return 0;
    }
    // Letters depend on every drive of the bay, read outside this drive's lock.
    return Guarded(handle,
                   [&target] { return LetterMask(PublishVolumes(Bay(target.bay)), target.drive); });
}

uint32_t TAVIK_API TAVIK_GetErrorInfo(DeviceHandle handle, uint8_t* errorInfo) {
    // Returns without recording anything, because a new failure would replace the very error the
    // caller came to read.
    if (errorInfo == nullptr) {
        return 0;
    }
    // Guarded is used instead of OnDrive because the error must stay readable when the drive
    // itself can no longer be reached.
    return Guarded(handle, [&]() -> std::uint32_t {
        const auto last = Handles::Instance().LastError(handle);
        ErrorInfo record;
        // No record means the handle was never issued; an issued one with no failure yet has a
        // zero-filled record. The caller is told of the invalid handle through the buffer, and the
        // call itself still returns 1.
        if (!last) {
            record.SetCode(kErrorInvalidHandle);
        } else {
            record = *last;
            // Find can be dereferenced because LastError has just found this handle, and Handles
            // has no method that removes an entry.
            if (ErrorInfoFails(*Handles::Instance().Find(handle))) {
                // The buffer and the stored error are both left as they were, so a later call can
                // still fetch the error.
                return 0;
            }
        }
        // No size is passed in, so the caller's buffer must have room for the whole ErrorInfo
        // record.
        std::copy(record.bytes.begin(), record.bytes.end(), errorInfo);
        return 1;
    });
}

uint32_t TAVIK_API TAVIK_GetDeviceStatus(DeviceHandle handle, uint8_t* status, uint32_t size) {
    // The size must match exactly; a larger buffer is refused too. A refused call never reaches
    // OnDrive, so it uses up no fault.
    if (status == nullptr || size != DeviceStatus::kSize) {
        return Finish(handle, BadArgument());
    }
    return OnDrive(handle, Function::kGetDeviceStatus, Access::kStatus,
                   [status](Drive& drive, const HandleTarget&) {
                       // Filled locally and copied out whole, so the caller's buffer is untouched
                       // if filling the record throws.
                       DeviceStatus record;
                       drive.FillDeviceStatus(record);
                       std::copy(record.bytes.begin(), record.bytes.end(), status);
                       return Result::Ok();
                   });
}

uint32_t TAVIK_API TAVIK_GetTimeStatus(DeviceHandle handle, uint8_t* timeStatus, uint32_t size,
                                       uint32_t /*reserved*/) {
    if (timeStatus == nullptr || size != TimeStatus::kSize) {
        return Finish(handle, BadArgument());
    }
    return OnDrive(handle, Function::kGetTimeStatus, Access::kStatus,
                   [timeStatus](Drive& drive, const HandleTarget&) {
                       TimeStatus record;
                       drive.FillTimeStatus(record);
                       std::copy(record.bytes.begin(), record.bytes.end(), timeStatus);
                       return Result::Ok();
                   });
}

uint32_t TAVIK_API TAVIK_SetCurrentTime(DeviceHandle handle, const uint8_t* clock, uint32_t size) {
    if (clock == nullptr || size != ClockRecord::kSize) {
        return Finish(handle, BadArgument());
    }
    // Copied before the drive is reached. The body may hold the copy by reference because OnDrive
    // has run it by the time it returns the outcome.
    ClockRecord record;
    std::copy(clock, clock + ClockRecord::kSize, record.bytes.begin());
    return OnDrive(
        handle, Function::kSetCurrentTime, Access::kCommand,
        [&record](Drive& drive, const HandleTarget&) { return drive.SetCurrentTime(record); });
}

uint32_t TAVIK_API TAVIK_Authenticate(DeviceHandle handle, uint32_t stage, const uint8_t* digest) {
    if (digest == nullptr) {
        return Finish(handle, BadArgument());
    }
    // The lambda copies the pointer, not the digest, so the caller's bytes must stay valid until
    // the call returns. Neither the stage nor the digest's length is checked here.
    return OnDrive(
        handle, Function::kAuthenticate, Access::kCommand,
        [=](Drive& drive, const HandleTarget&) { return drive.Authenticate(stage, digest); });
}

uint32_t TAVIK_API TAVIK_Logout(DeviceHandle handle) {
    // Access::kControl, since logging out changes the drive but must not count as use that
    // restarts its idle-lock count.
    return OnDrive(handle, Function::kLogout, Access::kControl,
                   [](Drive& drive, const HandleTarget&) { return drive.Logout(); });
}

uint32_t TAVIK_API TAVIK_SetAuthInfo_L1(DeviceHandle handle, const uint8_t* digest,
                                        uint32_t /*arg1*/, uint32_t /*arg2*/, uint32_t trials,
                                        uint32_t /*arg4*/, uint32_t /*arg5*/, uint32_t /*arg6*/) {
    if (digest == nullptr) {
        return Finish(handle, BadArgument());
    }
    // Only the digest and the trials reach the drive; the unnamed arguments are accepted and
    // ignored.
    return OnDrive(
        handle, Function::kSetAuthInfo_L1, Access::kCommand,
        [=](Drive& drive, const HandleTarget&) { return drive.SetAuthInfoL1(digest, trials); });
}

uint32_t TAVIK_API TAVIK_SetAuthInfo_L2(DeviceHandle handle, const uint8_t* firstDigest,
                                        const uint8_t* secondDigest, uint32_t /*arg1*/,
                                        uint32_t /*arg2*/, uint32_t /*arg3*/, uint32_t /*arg4*/,
                                        uint32_t /*arg5*/, uint32_t /*arg6*/) {
    if (firstDigest == nullptr || secondDigest == nullptr) {
        return Finish(handle, BadArgument());
    }
    return OnDrive(handle, Function::kSetAuthInfo_L2, Access::kCommand,
                   [=](Drive& drive, const HandleTarget&) {
                       return drive.SetAuthInfoL2(firstDigest, secondDigest);
                   });
}

uint32_t TAVIK_API TAVIK_ChangeAuthInfo_L1(DeviceHandle handle, const uint8_t* newDigest,
                                           const uint8_t* currentDigest, uint32_t /*arg1*/,
                                           uint32_t /*arg2*/, uint32_t trials, uint32_t /*arg4*/,
                                           uint32_t /*arg5*/, uint32_t /*arg6*/) {
    if (newDigest == nullptr || currentDigest == nullptr) {
        return Finish(handle, BadArgument());
    }
    // The new digest comes before the current one, here and in Drive::ChangeAuthInfoL1. Both have
    // the same type, so the compiler would not notice a swap.
    return OnDrive(handle, Function::kChangeAuthInfo_L1, Access::kCommand,
                   [=](Drive& drive, const HandleTarget&) {
                       return drive.ChangeAuthInfoL1(newDigest, currentDigest, trials);
                   });
}

uint32_t TAVIK_API TAVIK_ChangeAuthInfo_L2(DeviceHandle handle, const uint8_t* newFirstDigest,
                                           const uint8_t* currentFirstDigest,
                                           const uint8_t* newSecondDigest, uint32_t /*arg1*/,
                                           uint32_t /*arg2*/, uint32_t /*arg3*/, uint32_t /*arg4*/,
                                           uint32_t /*arg5*/, uint32_t /*arg6*/) {
    if (newFirstDigest == nullptr || currentFirstDigest == nullptr || newSecondDigest == nullptr) {
        return Finish(handle, BadArgument());
    }
    // Only the first of the current digests is asked for, while both new ones are required. The
    // order is new first, current first, new second.
    return OnDrive(handle, Function::kChangeAuthInfo_L2, Access::kCommand,
                   [=](Drive& drive, const HandleTarget&) {
                       return drive.ChangeAuthInfoL2(newFirstDigest, currentFirstDigest,
                                                     newSecondDigest);
                   });
}

uint32_t TAVIK_API TAVIK_SetEncryptionInfo(DeviceHandle handle, const uint8_t* key,
                                           uint32_t /*arg1*/, uint32_t /*arg2*/) {
    // A null key is not turned away here, unlike a null digest: it is handed to
    // Drive::SetEncryptionInfo, whose result decides the call.
    return OnDrive(handle, Function::kSetEncryptionInfo, Access::kCommand,
                   [=](Drive& drive, const HandleTarget&) { return drive.SetEncryptionInfo(key); });
}

uint32_t TAVIK_API TAVIK_ClearEncryptionInfo(DeviceHandle handle, uint32_t /*arg1*/,
                                             uint32_t /*arg2*/) {
    return OnDrive(handle, Function::kClearEncryptionInfo, Access::kCommand,
                   [](Drive& drive, const HandleTarget&) { return drive.ClearEncryptionInfo(); });
}

uint32_t TAVIK_API TAVIK_SetErasePeriod(DeviceHandle handle, uint32_t seconds) {
    return OnDrive(
        handle, Function::kSetErasePeriod, Access::kCommand,
        [=](Drive& drive, const HandleTarget&) { return drive.SetErasePeriod(seconds); });
}

uint32_t TAVIK_API TAVIK_SetIdleLockPeriod(DeviceHandle handle, uint32_t seconds) {
    return OnDrive(
        handle, Function::kSetIdleLockPeriod, Access::kCommand,
        [=](Drive& drive, const HandleTarget&) { return drive.SetIdleLockPeriod(seconds); });
}

uint32_t TAVIK_API TAVIK_GetAreaInfos(DeviceHandle handle, uint8_t* areaInfos, uint32_t size) {
    if (areaInfos == nullptr || size != AreaInfos::kSize) {
        return Finish(handle, BadArgument());
    }
    // Although it only reads, this counts as an access: calling it repeatedly keeps restarting the
    // idle-lock count of an unlocked drive, which TAVIK_GetDeviceStatus does not.
    return OnDrive(handle, Function::kGetAreaInfos, Access::kCommand,
                   [areaInfos](Drive& drive, const HandleTarget&) {
                       AreaInfos record;
                       drive.FillAreaInfos(record);
                       std::copy(record.bytes.begin(), record.bytes.end(), areaInfos);
                       return Result::Ok();
                   });
}

uint32_t TAVIK_API TAVIK_SetAreaInfos(DeviceHandle handle, const uint8_t* entries, uint32_t length,
                                      uint32_t /*reserved*/) {
    if (entries == nullptr) {
        return Finish(handle, BadArgument());
    }
    return OnDrive(
        handle, Function::kSetAreaInfos, Access::kCommand,
        [=](Drive& drive, const HandleTarget& target) {
            Result r = drive.SetAreaInfos(entries, length);
            if (r.ok()) {
                // Runs only once the drive has accepted the new areas, and takes them from the
                // changed state. It belongs in the body so that the folders exist before the state
                // that needs them is written.
                Bay(target.bay).MakeAreaFolders(target.drive, drive.State());
            }
            return r;
        },
        [](const DriveState& state, const HandleTarget& target) {
            // The bay comes from the handle's target, not from DefaultBayRoot, so the folders
            // changed are those of the drive whose state was written.
            Bay(target.bay).ResetAreaFolders(target.drive, state);
        });
}

uint32_t TAVIK_API TAVIK_ResetAreaInfos(DeviceHandle handle, uint32_t /*arg1*/, uint32_t /*arg2*/) {
    return OnDrive(
        handle, Function::kResetAreaInfos, Access::kCommand,
        [](Drive& drive, const HandleTarget& target) {
            Result r = drive.ResetAreaInfos();
            if (r.ok()) {
                // The same two steps as in TAVIK_SetAreaInfos: folders are made before the state
                // is written, and reset only after it.
                Bay(target.bay).MakeAreaFolders(target.drive, drive.State());
            }
            return r;
        },
        [](const DriveState& state, const HandleTarget& target) {
            Bay(target.bay).ResetAreaFolders(target.drive, state);
        });
}

uint32_t TAVIK_API TAVIK_FormatArea(DeviceHandle handle, const uint8_t* params) {
    if (params == nullptr) {
        return Finish(handle, BadArgument());
    }
    // One copy serves both callbacks, so the area that is emptied is the one the drive formatted,
    // even if the caller's buffer changes meanwhile. With no size argument, params must point to
    // at least FormatParams::kSize bytes.
    FormatParams record;
    std::copy(params, params + FormatParams::kSize, record.bytes.begin());
    return OnDrive(
        handle, Function::kFormatArea, Access::kCommand,
        [&record](Drive& drive, const HandleTarget&) { return drive.FormatArea(record); },
        [&record](const DriveState&, const HandleTarget& target) {
            // Deleting the contents waits until the format has succeeded and its state is written,
            // so a refused format leaves the area's files alone.
            Bay(target.bay).EmptyAreaFolder(target.drive, record.AreaIndex());
        });
}

uint32_t TAVIK_API TAVIK_FormattingArea_Close(DeviceHandle handle) {
    // Does no work on the drive, yet still counts as an access and can still be failed by a fault
    // set on it.
    return OnDrive(handle, Function::kFormattingArea_Close, Access::kCommand,
                   [](Drive&, const HandleTarget&) { return Result::Ok(); });
}

uint32_t TAVIK_API TAVIK_ReadHintData(DeviceHandle handle, uint32_t address, uint8_t* data,
                                      uint32_t length, uint32_t /*arg*/) {
    // A null buffer is refused even when length is 0.
    if (data == nullptr) {
        return Finish(handle, BadArgument());
    }
    // The drive gets the caller's buffer itself rather than a local record, so data must have room
    // for length bytes. The address and length go on unchecked, for ReadHint to judge.
    return OnDrive(
        handle, Function::kReadHintData, Access::kCommand,
        [=](Drive& drive, const HandleTarget&) { return drive.ReadHint(address, length, data); });
}

uint32_t TAVIK_API TAVIK_WriteHintData(DeviceHandle handle, uint32_t address, const uint8_t* data,
                                       uint32_t length, uint32_t /*arg*/) {
    if (data == nullptr) {
        return Finish(handle, BadArgument());
    }
    // The bytes are read from the caller's buffer while the call runs, so it must hold length
    // bytes and stay unchanged until the return.
    return OnDrive(
        handle, Function::kWriteHintData, Access::kCommand,
        [=](Drive& drive, const HandleTarget&) { return drive.WriteHint(address, length, data); });
}

}  // extern "C"
