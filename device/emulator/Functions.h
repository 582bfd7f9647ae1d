#pragma once
// The library's functions by name, as faults are set on them and reported.

#include <optional>
#include <string_view>

namespace tavik {

enum class Function {
    kSearchDevices,
    kGetDeviceHandle,
    kIsExistDevice,
    kCloseDevice,
    kReconnectDevice,
    kGetLogicalDrives,
    kGetErrorInfo,
    kGetDeviceStatus,
    kGetTimeStatus,
    kSetCurrentTime,
    kAuthenticate,
    kLogout,
    kSetAuthInfo_L1,
    kSetAuthInfo_L2,
    kChangeAuthInfo_L1,
    kChangeAuthInfo_L2,
    kSetEncryptionInfo,
    kClearEncryptionInfo,
    kSetErasePeriod,
    kSetIdleLockPeriod,
    kGetAreaInfos,
    kSetAreaInfos,
    kResetAreaInfos,
    kFormatArea,
    kFormattingArea_Close,
    kReadHintData,
    kWriteHintData,
};

// The name without the "TAVIK_" prefix, e.g. "GetTimeStatus".
std::string_view FunctionName(Function function);
// Accepts the name with or without the "TAVIK_" prefix.
std::optional<Function> FunctionByName(std::string_view name);

}  // namespace tavik
