/*
 * Defines the device library's C functions so that their answers come from one shared record set
 * instead of a device. Each function first looks at a switch: when it is on, the call goes with
 * its arguments unchanged to the real library, looked up on first use. Otherwise calls that read a
 * record copy it out, and calls that would change the device only report success or failure. The
 * failure bits of the shared drive are consulted on every call answered here, so a caller sets up
 * the drive before it starts the code that reads it.
 */
#include "fuzz/FakeDrive.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace {

// Read by the progress dialog's worker too.
std::atomic<bool> useLibrary{false};

}  // namespace

namespace tavik::fuzz {

FakeDrive& Drive() {
    // Built on the first call and shared by all callers, so a change made through the reference
    // shows in the next fake answer. Only the switch above is atomic; the fields of the drive are
    // plain.
    static FakeDrive drive;
    return drive;
}

// Takes effect from the next call. Handles are not translated: one obtained before the switch
// reaches the other side as it is.
void UseLibrary(bool use) {
    useLibrary = use;
}

}  // namespace tavik::fuzz

namespace {

using tavik::Function;
using tavik::fuzz::Drive;

// Copies a whole record to the caller and returns 1, or returns 0 and leaves the buffer untouched.
// N is taken from the record, so each record type brings its own size check.
template <std::size_t N>
std::uint32_t Answer(Function function, const tavik::ByteRecord<N>& record, std::uint8_t* out,
                     std::uint32_t size) {
    // The size must match exactly: a larger buffer is refused just like a smaller one, so a
    // partial record is never handed out.
    if (Drive().Fails(function) || out == nullptr || size != N) {
        return 0;
    }
    std::memcpy(out, record.data(), N);
    return 1;
}

// The answer of every call that has nothing to hand back. It depends on the failure bit alone:
// with only the bit of kLogout set, TAVIK_Logout returns 0 and the other calls that end here
// return 1.
std::uint32_t Accept(Function function) {
    return Drive().Fails(function) ? 0 : 1;
}

// The library's own definition of the function this file stands in for. The library is
// opened by its path, so its symbols are found whatever the linker kept of it.
template <auto Fake>
auto* Library(const char* name) {
    using Signature = std::remove_pointer_t<decltype(Fake)>;
    // Each function passed as Fake makes its own instance of this template, and so has its own
    // static pointer. The lookup runs once per function, and the language makes a second thread
    // wait until it is done. The name counts only on that first call, so it must belong to the
    // same function as the template argument.
    static Signature* const real = [name] {
        // The library is not closed again, which keeps the pointers found in it valid for the rest
        // of the run. Opening it once more for another function yields the same loaded copy.
        void* library = ::dlopen(TAVIK_CTRL_PATH, RTLD_NOW | RTLD_LOCAL);
        void* symbol = library != nullptr ? ::dlsym(library, name) : nullptr;
        if (symbol == nullptr) {
            std::fprintf(stderr, "no %s in %s: %s\n", name, TAVIK_CTRL_PATH, ::dlerror());
            // Stopping here keeps a missing library or symbol from passing for a device that
            // refused the call.
            std::abort();
        }
        // The type comes from the declaration of the fake itself, so the pointer follows any
        // change made to that declaration.
        return reinterpret_cast<Signature*>(symbol);
    }();
    return real;
}

}  // namespace

extern "C" {

uint32_t TAVIK_SearchDevices(void) {
    if (useLibrary) {
        return Library<&TAVIK_SearchDevices>("TAVIK_SearchDevices")();
    }
    // At most one device is found, which matches the single index that TAVIK_GetDeviceHandle
    // accepts.
    return Drive().Fails(Function::kSearchDevices) ? 0 : 1;
}
DeviceHandle TAVIK_GetDeviceHandle(uint32_t index) {
    if (useLibrary) {
        return Library<&TAVIK_GetDeviceHandle>("TAVIK_GetDeviceHandle")(index);
    }
    // Index 0 gives the fixed handle; any other index, or a set failure bit, gives 0.
    return index == 0 && !Drive().Fails(Function::kGetDeviceHandle) ? tavik::fuzz::kHandle : 0;
}
uint32_t TAVIK_IsExistDevice(DeviceHandle handle) {
    if (useLibrary) {
        return Library<&TAVIK_IsExistDevice>("TAVIK_IsExistDevice")(handle);
    }
    // The handle is not compared with kHandle, here or in the other fake answers, so any value, 0
    // included, is treated alike.
    return Accept(Function::kIsExistDevice);
}
uint32_t TAVIK_CloseDevice(DeviceHandle handle) {
    if (useLibrary) {
        return Library<&TAVIK_CloseDevice>("TAVIK_CloseDevice")(handle);
    }
    return Accept(Function::kCloseDevice);
}
uint32_t TAVIK_ReconnectDevice(DeviceHandle handle) {
    if (useLibrary) {
        return Library<&TAVIK_ReconnectDevice>("TAVIK_ReconnectDevice")(handle);
    }
    return Accept(Function::kReconnectDevice);
}
uint32_t TAVIK_GetLogicalDrives(DeviceHandle handle) {
    if (useLibrary) {
        return Library<&TAVIK_GetLogicalDrives>("TAVIK_GetLogicalDrives")(handle);
    }
    // The letters value is returned as it stands, so a failed call and a drive with no letters
    // both give 0.
    return Drive().Fails(Function::kGetLogicalDrives) ? 0 : Drive().letters;
}
uint32_t TAVIK_GetErrorInfo(DeviceHandle handle, uint8_t* errorInfo) {
    if (useLibrary) {
        return Library<&TAVIK_GetErrorInfo>("TAVIK_GetErrorInfo")(handle, errorInfo);
    }
    // This call carries no size from its caller, so the record's own size is passed and only the
    // failure bit and a null buffer can refuse it.
    return Answer(Function::kGetErrorInfo, Drive().error, errorInfo, tavik::ErrorInfo::kSize);
}
uint32_t TAVIK_GetDeviceStatus(DeviceHandle handle, uint8_t* status, uint32_t size) {
    if (useLibrary) {
        return Library<&TAVIK_GetDeviceStatus>("TAVIK_GetDeviceStatus")(handle, status, size);
    }
    return Answer(Function::kGetDeviceStatus, Drive().status, status, size);
}
uint32_t TAVIK_GetTimeStatus(DeviceHandle handle, uint8_t* timeStatus, uint32_t size, uint32_t a3) {
    if (useLibrary) {
        return Library<&TAVIK_GetTimeStatus>("TAVIK_GetTimeStatus")(handle, timeStatus, size, a3);
    }
    // The last argument matters only to the library; the fake gives the same record for any value
    // of it.
    return Answer(Function::kGetTimeStatus, Drive().times, timeStatus, size);
}
uint32_t TAVIK_SetCurrentTime(DeviceHandle handle, const uint8_t* a1, uint32_t a2) {
    if (useLibrary) {
        return Library<&TAVIK_SetCurrentTime>("TAVIK_SetCurrentTime")(handle, a1, a2);
    }
    return Accept(Function::kSetCurrentTime);
}
uint32_t TAVIK_Authenticate(DeviceHandle handle, uint32_t a1, const uint8_t* a2) {
    if (useLibrary) {
        return Library<&TAVIK_Authenticate>("TAVIK_Authenticate")(handle, a1, a2);
    }
    // The credentials are not looked at and the status record stays as it was, so the next
    // TAVIK_GetDeviceStatus shows the same bytes whether this call succeeded or not.
    return Accept(Function::kAuthenticate);
}
uint32_t TAVIK_Logout(DeviceHandle handle) {
    if (useLibrary) {
        return Library<&TAVIK_Logout>("TAVIK_Logout")(handle);
    }
    return Accept(Function::kLogout);
}
uint32_t TAVIK_SetAuthInfo_L1(DeviceHandle handle, const uint8_t* a1, uint32_t a2, uint32_t a3,
                              uint32_t a4, uint32_t a5, uint32_t a6, uint32_t a7) {
    if (useLibrary) {
        return Library<&TAVIK_SetAuthInfo_L1>("TAVIK_SetAuthInfo_L1")(handle, a1, a2, a3, a4, a5,
                                                                      a6, a7);
    }
    return Accept(Function::kSetAuthInfo_L1);
}
uint32_t TAVIK_SetAuthInfo_L2(DeviceHandle handle, const uint8_t* a1, const uint8_t* a2,
                              uint32_t a3, uint32_t a4, uint32_t a5, uint32_t a6, uint32_t a7,
                              uint32_t a8) {
    if (useLibrary) {
        return Library<&TAVIK_SetAuthInfo_L2>("TAVIK_SetAuthInfo_L2")(handle, a1, a2, a3, a4, a5,
                                                                      a6, a7, a8);
    }
    return Accept(Function::kSetAuthInfo_L2);
}
uint32_t TAVIK_ChangeAuthInfo_L1(DeviceHandle handle, const uint8_t* a1, const uint8_t* a2,
                                 uint32_t a3, uint32_t a4, uint32_t a5, uint32_t a6, uint32_t a7,
                                 uint32_t a8) {
    if (useLibrary) {
        return Library<&TAVIK_ChangeAuthInfo_L1>("TAVIK_ChangeAuthInfo_L1")(handle, a1, a2, a3, a4,
                                                                            a5, a6, a7, a8);
    }
    return Accept(Function::kChangeAuthInfo_L1);
}
uint32_t TAVIK_ChangeAuthInfo_L2(DeviceHandle handle, const uint8_t* a1, const uint8_t* a2,
                                 const uint8_t* a3, uint32_t a4, uint32_t a5, uint32_t a6,
                                 uint32_t a7, uint32_t a8, uint32_t a9) {
    if (useLibrary) {
        return Library<&TAVIK_ChangeAuthInfo_L2>("TAVIK_ChangeAuthInfo_L2")(handle, a1, a2, a3, a4,
                                                                            a5, a6, a7, a8, a9);
    }
    return Accept(Function::kChangeAuthInfo_L2);
}
uint32_t TAVIK_SetEncryptionInfo(DeviceHandle handle, const uint8_t* a1, uint32_t a2, uint32_t a3) {
    if (useLibrary) {
        return Library<&TAVIK_SetEncryptionInfo>("TAVIK_SetEncryptionInfo")(handle, a1, a2, a3);
    }
    return Accept(Function::kSetEncryptionInfo);
}
uint32_t TAVIK_ClearEncryptionInfo(DeviceHandle handle, uint32_t a1, uint32_t a2) {
    if (useLibrary) {
        return Library<&TAVIK_ClearEncryptionInfo>("TAVIK_ClearEncryptionInfo")(handle, a1, a2);
    }
    return Accept(Function::kClearEncryptionInfo);
}
uint32_t TAVIK_SetErasePeriod(DeviceHandle handle, uint32_t a1) {
    if (useLibrary) {
        return Library<&TAVIK_SetErasePeriod>("TAVIK_SetErasePeriod")(handle, a1);
    }
    return Accept(Function::kSetErasePeriod);
}
uint32_t TAVIK_SetIdleLockPeriod(DeviceHandle handle, uint32_t a1) {
    if (useLibrary) {
        return Library<&TAVIK_SetIdleLockPeriod>("TAVIK_SetIdleLockPeriod")(handle, a1);
    }
    return Accept(Function::kSetIdleLockPeriod);
}
uint32_t TAVIK_GetAreaInfos(DeviceHandle handle, uint8_t* areaInfos, uint32_t size) {
    if (useLibrary) {
        return Library<&TAVIK_GetAreaInfos>("TAVIK_GetAreaInfos")(handle, areaInfos, size);
    }
    return Answer(Function::kGetAreaInfos, Drive().areas, areaInfos, size);
}
uint32_t TAVIK_SetAreaInfos(DeviceHandle handle, const uint8_t* a1, uint32_t a2, uint32_t a3) {
    if (useLibrary) {
        return Library<&TAVIK_SetAreaInfos>("TAVIK_SetAreaInfos")(handle, a1, a2, a3);
    }
    // The new areas are not stored: TAVIK_GetAreaInfos goes on giving the record set in the drive.
    return Accept(Function::kSetAreaInfos);
}
uint32_t TAVIK_ResetAreaInfos(DeviceHandle handle, uint32_t a1, uint32_t a2) {
    if (useLibrary) {
        return Library<&TAVIK_ResetAreaInfos>("TAVIK_ResetAreaInfos")(handle, a1, a2);
    }
    return Accept(Function::kResetAreaInfos);
}
uint32_t TAVIK_FormatArea(DeviceHandle handle, const uint8_t* a1) {
    if (useLibrary) {
        return Library<&TAVIK_FormatArea>("TAVIK_FormatArea")(handle, a1);
    }
    return Accept(Function::kFormatArea);
}
uint32_t TAVIK_FormattingArea_Close(DeviceHandle handle) {
    if (useLibrary) {
        return Library<&TAVIK_FormattingArea_Close>("TAVIK_FormattingArea_Close")(handle);
    }
    return Accept(Function::kFormattingArea_Close);
}
uint32_t TAVIK_ReadHintData(DeviceHandle handle, uint32_t a1, uint8_t* data, uint32_t length,
                            uint32_t a4) {
    if (useLibrary) {
        return Library<&TAVIK_ReadHintData>("TAVIK_ReadHintData")(handle, a1, data, length, a4);
    }
    // The other two numbers are ignored, and the length must be that of the whole hint record; a
    // shorter read returns 0.
    return Answer(Function::kReadHintData, Drive().hint, data, length);
}
uint32_t TAVIK_WriteHintData(DeviceHandle handle, uint32_t a1, const uint8_t* a2, uint32_t a3,
                             uint32_t a4) {
    if (useLibrary) {
        return Library<&TAVIK_WriteHintData>("TAVIK_WriteHintData")(handle, a1, a2, a3, a4);
    }
    // Nothing is kept of the data written, so a later TAVIK_ReadHintData still returns the hint
    // the drive was given.
    return Accept(Function::kWriteHintData);
}

}  // extern "C"
