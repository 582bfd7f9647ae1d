/* Device-control library of the Tavik drive.
 *
 * Every function takes and returns 32-bit values; records pass by pointer with the
 * byte layouts of Records.h. A result of 0 from a flag function is a failure: the
 * caller then reads TAVIK_GetErrorInfo for the same handle. No function throws. */
#ifndef TAVIK_CTRL_H
#define TAVIK_CTRL_H

#include <stdint.h>

/* The callee removes the arguments (stdcall): the drive maker's 32-bit TAVIKctrl.dll
 * is called so. Only 32-bit Windows has a convention of that name; elsewhere it is the
 * platform's own. */
#if defined(_WIN32) && !defined(_WIN64)
#define TAVIK_API __stdcall
#else
#define TAVIK_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* 0 means no drive. */
typedef uint32_t DeviceHandle;

uint32_t TAVIK_API TAVIK_SearchDevices(void);
DeviceHandle TAVIK_API TAVIK_GetDeviceHandle(uint32_t index);
uint32_t TAVIK_API TAVIK_IsExistDevice(DeviceHandle handle);
uint32_t TAVIK_API TAVIK_CloseDevice(DeviceHandle handle);
uint32_t TAVIK_API TAVIK_ReconnectDevice(DeviceHandle handle);
/* Bit i set = drive letter 'A' + i. */
uint32_t TAVIK_API TAVIK_GetLogicalDrives(DeviceHandle handle);

/* errorInfo: 8-byte ErrorInfo record. */
uint32_t TAVIK_API TAVIK_GetErrorInfo(DeviceHandle handle, uint8_t* errorInfo);

/* status: 36-byte DeviceStatus, size 36. */
uint32_t TAVIK_API TAVIK_GetDeviceStatus(DeviceHandle handle, uint8_t* status, uint32_t size);
/* timeStatus: 28-byte TimeStatus, size 28, reserved 0. */
uint32_t TAVIK_API TAVIK_GetTimeStatus(DeviceHandle handle, uint8_t* timeStatus, uint32_t size,
                                       uint32_t reserved);
/* clock: 7-byte ClockRecord in UTC, size 7. */
uint32_t TAVIK_API TAVIK_SetCurrentTime(DeviceHandle handle, const uint8_t* clock, uint32_t size);

/* stage: 1 = first of two stages, 0 = final. digest: 32-byte PasswordDigest. */
uint32_t TAVIK_API TAVIK_Authenticate(DeviceHandle handle, uint32_t stage, const uint8_t* digest);
uint32_t TAVIK_API TAVIK_Logout(DeviceHandle handle);

/* The password of the final stage and the failed attempts it allows (0 = unlimited). */
uint32_t TAVIK_API TAVIK_SetAuthInfo_L1(DeviceHandle handle, const uint8_t* digest, uint32_t arg1,
                                        uint32_t arg2, uint32_t trials, uint32_t arg4,
                                        uint32_t arg5, uint32_t arg6);
/* Both passwords of a two-password drive. */
uint32_t TAVIK_API TAVIK_SetAuthInfo_L2(DeviceHandle handle, const uint8_t* firstDigest,
                                        const uint8_t* secondDigest, uint32_t arg1, uint32_t arg2,
                                        uint32_t arg3, uint32_t arg4, uint32_t arg5, uint32_t arg6);
uint32_t TAVIK_API TAVIK_ChangeAuthInfo_L1(DeviceHandle handle, const uint8_t* newDigest,
                                           const uint8_t* currentDigest, uint32_t arg1,
                                           uint32_t arg2, uint32_t trials, uint32_t arg4,
                                           uint32_t arg5, uint32_t arg6);
uint32_t TAVIK_API TAVIK_ChangeAuthInfo_L2(DeviceHandle handle, const uint8_t* newFirstDigest,
                                           const uint8_t* currentFirstDigest,
                                           const uint8_t* newSecondDigest, uint32_t arg1,
                                           uint32_t arg2, uint32_t arg3, uint32_t arg4,
                                           uint32_t arg5, uint32_t arg6);

/* key: 64-byte manual key, or NULL for a key the drive makes itself. */
uint32_t TAVIK_API TAVIK_SetEncryptionInfo(DeviceHandle handle, const uint8_t* key, uint32_t arg1,
                                           uint32_t arg2);
uint32_t TAVIK_API TAVIK_ClearEncryptionInfo(DeviceHandle handle, uint32_t arg1, uint32_t arg2);

/* Seconds; 0 = off. */
uint32_t TAVIK_API TAVIK_SetErasePeriod(DeviceHandle handle, uint32_t seconds);
uint32_t TAVIK_API TAVIK_SetIdleLockPeriod(DeviceHandle handle, uint32_t seconds);

/* areaInfos: AreaInfos buffer of size bytes (512). */
uint32_t TAVIK_API TAVIK_GetAreaInfos(DeviceHandle handle, uint8_t* areaInfos, uint32_t size);
/* entries: the first 20-byte entry (no header); length = 20 x entries. */
uint32_t TAVIK_API TAVIK_SetAreaInfos(DeviceHandle handle, const uint8_t* entries, uint32_t length,
                                      uint32_t reserved);
uint32_t TAVIK_API TAVIK_ResetAreaInfos(DeviceHandle handle, uint32_t arg1, uint32_t arg2);

/* params: 56-byte FormatParams. */
uint32_t TAVIK_API TAVIK_FormatArea(DeviceHandle handle, const uint8_t* params);
uint32_t TAVIK_API TAVIK_FormattingArea_Close(DeviceHandle handle);

/* The hint byte: address 4095, length 1. */
uint32_t TAVIK_API TAVIK_ReadHintData(DeviceHandle handle, uint32_t address, uint8_t* data,
                                      uint32_t length, uint32_t arg);
uint32_t TAVIK_API TAVIK_WriteHintData(DeviceHandle handle, uint32_t address, const uint8_t* data,
                                       uint32_t length, uint32_t arg);

#ifdef __cplusplus
}
#endif

#endif
