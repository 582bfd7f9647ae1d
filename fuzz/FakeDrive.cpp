#include "fuzz/FakeDrive.h"

#include <cstring>

namespace tavik::fuzz {

FakeDrive& Drive() {
    static FakeDrive drive;
    return drive;
}

}  // namespace tavik::fuzz

namespace {

using tavik::Function;
using tavik::fuzz::Drive;

template <std::size_t N>
std::uint32_t Answer(Function function, const tavik::ByteRecord<N>& record, std::uint8_t* out,
                     std::uint32_t size) {
    if (Drive().Fails(function) || out == nullptr || size != N) {
        return 0;
    }
    std::memcpy(out, record.data(), N);
    return 1;
}

std::uint32_t Accept(Function function) {
    return Drive().Fails(function) ? 0 : 1;
}

}  // namespace

extern "C" {

uint32_t TAVIK_SearchDevices(void) {
    return Drive().Fails(Function::kSearchDevices) ? 0 : 1;
}
DeviceHandle TAVIK_GetDeviceHandle(uint32_t index) {
    return index == 0 && !Drive().Fails(Function::kGetDeviceHandle) ? tavik::fuzz::kHandle : 0;
}
uint32_t TAVIK_IsExistDevice(DeviceHandle) {
    return Accept(Function::kIsExistDevice);
}
uint32_t TAVIK_CloseDevice(DeviceHandle) {
    return Accept(Function::kCloseDevice);
}
uint32_t TAVIK_ReconnectDevice(DeviceHandle) {
    return Accept(Function::kReconnectDevice);
}
uint32_t TAVIK_GetLogicalDrives(DeviceHandle) {
    return Drive().Fails(Function::kGetLogicalDrives) ? 0 : Drive().letters;
}
uint32_t TAVIK_GetErrorInfo(DeviceHandle, uint8_t* errorInfo) {
    return Answer(Function::kGetErrorInfo, Drive().error, errorInfo, tavik::ErrorInfo::kSize);
}
uint32_t TAVIK_GetDeviceStatus(DeviceHandle, uint8_t* status, uint32_t size) {
    return Answer(Function::kGetDeviceStatus, Drive().status, status, size);
}
uint32_t TAVIK_GetTimeStatus(DeviceHandle, uint8_t* timeStatus, uint32_t size, uint32_t) {
    return Answer(Function::kGetTimeStatus, Drive().times, timeStatus, size);
}
uint32_t TAVIK_SetCurrentTime(DeviceHandle, const uint8_t*, uint32_t) {
    return Accept(Function::kSetCurrentTime);
}
uint32_t TAVIK_Authenticate(DeviceHandle, uint32_t, const uint8_t*) {
    return Accept(Function::kAuthenticate);
}
uint32_t TAVIK_Logout(DeviceHandle) {
    return Accept(Function::kLogout);
}
uint32_t TAVIK_SetAuthInfo_L1(DeviceHandle, const uint8_t*, uint32_t, uint32_t, uint32_t, uint32_t,
                              uint32_t, uint32_t) {
    return Accept(Function::kSetAuthInfo_L1);
}
uint32_t TAVIK_SetAuthInfo_L2(DeviceHandle, const uint8_t*, const uint8_t*, uint32_t, uint32_t,
                              uint32_t, uint32_t, uint32_t, uint32_t) {
    return Accept(Function::kSetAuthInfo_L2);
}
uint32_t TAVIK_ChangeAuthInfo_L1(DeviceHandle, const uint8_t*, const uint8_t*, uint32_t, uint32_t,
                                 uint32_t, uint32_t, uint32_t, uint32_t) {
    return Accept(Function::kChangeAuthInfo_L1);
}
uint32_t TAVIK_ChangeAuthInfo_L2(DeviceHandle, const uint8_t*, const uint8_t*, const uint8_t*,
                                 uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
    return Accept(Function::kChangeAuthInfo_L2);
}
uint32_t TAVIK_SetEncryptionInfo(DeviceHandle, const uint8_t*, uint32_t, uint32_t) {
    return Accept(Function::kSetEncryptionInfo);
}
uint32_t TAVIK_ClearEncryptionInfo(DeviceHandle, uint32_t, uint32_t) {
    return Accept(Function::kClearEncryptionInfo);
}
uint32_t TAVIK_SetErasePeriod(DeviceHandle, uint32_t) {
    return Accept(Function::kSetErasePeriod);
}
uint32_t TAVIK_SetIdleLockPeriod(DeviceHandle, uint32_t) {
    return Accept(Function::kSetIdleLockPeriod);
}
uint32_t TAVIK_GetAreaInfos(DeviceHandle, uint8_t* areaInfos, uint32_t size) {
    return Answer(Function::kGetAreaInfos, Drive().areas, areaInfos, size);
}
uint32_t TAVIK_SetAreaInfos(DeviceHandle, const uint8_t*, uint32_t, uint32_t) {
    return Accept(Function::kSetAreaInfos);
}
uint32_t TAVIK_ResetAreaInfos(DeviceHandle, uint32_t, uint32_t) {
    return Accept(Function::kResetAreaInfos);
}
uint32_t TAVIK_FormatArea(DeviceHandle, const uint8_t*) {
    return Accept(Function::kFormatArea);
}
uint32_t TAVIK_FormattingArea_Close(DeviceHandle) {
    return Accept(Function::kFormattingArea_Close);
}
uint32_t TAVIK_ReadHintData(DeviceHandle, uint32_t, uint8_t* data, uint32_t length, uint32_t) {
    return Answer(Function::kReadHintData, Drive().hint, data, length);
}
uint32_t TAVIK_WriteHintData(DeviceHandle, uint32_t, const uint8_t*, uint32_t, uint32_t) {
    return Accept(Function::kWriteHintData);
}

}  // extern "C"
