/*
 * Translates between the library's function codes and their names through one table, searched from
 * the front in either direction. Both lookups read the same constant pairs, so a name given out
 * for a function leads back to it, and no state is kept between calls. A function without an entry
 * gets an empty name, an unknown name no function.
 */
#include "device/emulator/Functions.h"

#include <array>
#include <utility>

namespace tavik {
namespace {

// The size must match the entries: a spare element would pair an empty name with kSearchDevices,
// and FunctionByName would then accept an empty string.
constexpr std::array<std::pair<Function, std::string_view>, 27> kNames{{
    {Function::kSearchDevices, "SearchDevices"},
    {Function::kGetDeviceHandle, "GetDeviceHandle"},
    {Function::kIsExistDevice, "IsExistDevice"},
    {Function::kCloseDevice, "CloseDevice"},
    {Function::kReconnectDevice, "ReconnectDevice"},
    {Function::kGetLogicalDrives, "GetLogicalDrives"},
    {Function::kGetErrorInfo, "GetErrorInfo"},
    {Function::kGetDeviceStatus, "GetDeviceStatus"},
    {Function::kGetTimeStatus, "GetTimeStatus"},
    {Function::kSetCurrentTime, "SetCurrentTime"},
    {Function::kAuthenticate, "Authenticate"},
    {Function::kLogout, "Logout"},
    {Function::kSetAuthInfo_L1, "SetAuthInfo_L1"},
    {Function::kSetAuthInfo_L2, "SetAuthInfo_L2"},
    {Function::kChangeAuthInfo_L1, "ChangeAuthInfo_L1"},
    {Function::kChangeAuthInfo_L2, "ChangeAuthInfo_L2"},
    {Function::kSetEncryptionInfo, "SetEncryptionInfo"},
    {Function::kClearEncryptionInfo, "ClearEncryptionInfo"},
    {Function::kSetErasePeriod, "SetErasePeriod"},
    {Function::kSetIdleLockPeriod, "SetIdleLockPeriod"},
    {Function::kGetAreaInfos, "GetAreaInfos"},
    {Function::kSetAreaInfos, "SetAreaInfos"},
    {Function::kResetAreaInfos, "ResetAreaInfos"},
    {Function::kFormatArea, "FormatArea"},
    {Function::kFormattingArea_Close, "FormattingArea_Close"},
    {Function::kReadHintData, "ReadHintData"},
    {Function::kWriteHintData, "WriteHintData"},
}};

constexpr std::string_view kPrefix = "TAVIK_";

}  // namespace

std::string_view FunctionName(Function function) {
    for (const auto& [f, name] : kNames) {
        if (f == function) {
            return name;
        }
    }
    return {};
}

std::optional<Function> FunctionByName(std::string_view name) {
    // Stripped once at most, so "TAVIK_Logout" and "Logout" both match; the comparison is exact,
    // case included.
    if (name.starts_with(kPrefix)) {
        name.remove_prefix(kPrefix.size());
    }
    for (const auto& [f, n] : kNames) {
        if (n == name) {
            return f;
        }
    }
    return std::nullopt;
}

}  // namespace tavik
