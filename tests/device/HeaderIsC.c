/* The library's header is C: this file includes it and takes every function. */
#include "device/TAVIKctrl.h"

#include <stddef.h>

/* Puts the library's functions into one table from a C source file, so the build breaks if the
   header stops being valid C or a listed name goes undeclared or undefined, and returns the size
   RecordsTest compares with 27. */
typedef void (*AnyFunction)(void);

size_t TavikHeaderFunctionCount(void) {
    /* Casting to a common function pointer type is allowed, but a call through it would be
       undefined, so the entries are only compared with NULL. */
    const AnyFunction functions[] = {
        (AnyFunction)TAVIK_SearchDevices,        (AnyFunction)TAVIK_GetDeviceHandle,
        (AnyFunction)TAVIK_IsExistDevice,        (AnyFunction)TAVIK_CloseDevice,
        (AnyFunction)TAVIK_ReconnectDevice,      (AnyFunction)TAVIK_GetLogicalDrives,
        (AnyFunction)TAVIK_GetErrorInfo,         (AnyFunction)TAVIK_GetDeviceStatus,
        (AnyFunction)TAVIK_GetTimeStatus,        (AnyFunction)TAVIK_SetCurrentTime,
        (AnyFunction)TAVIK_Authenticate,         (AnyFunction)TAVIK_Logout,
        (AnyFunction)TAVIK_SetAuthInfo_L1,       (AnyFunction)TAVIK_SetAuthInfo_L2,
        (AnyFunction)TAVIK_ChangeAuthInfo_L1,    (AnyFunction)TAVIK_ChangeAuthInfo_L2,
        (AnyFunction)TAVIK_SetEncryptionInfo,    (AnyFunction)TAVIK_ClearEncryptionInfo,
        (AnyFunction)TAVIK_SetErasePeriod,       (AnyFunction)TAVIK_SetIdleLockPeriod,
        (AnyFunction)TAVIK_GetAreaInfos,         (AnyFunction)TAVIK_SetAreaInfos,
        (AnyFunction)TAVIK_ResetAreaInfos,       (AnyFunction)TAVIK_FormatArea,
        (AnyFunction)TAVIK_FormattingArea_Close, (AnyFunction)TAVIK_ReadHintData,
        (AnyFunction)TAVIK_WriteHintData,
    };
    size_t count = 0;
    for (size_t i = 0; i < sizeof functions / sizeof functions[0]; ++i) {
        /* The comparison yields 0 or 1, so 27 non-null entries add up to 27. */
        count += functions[i] != NULL;
    }
    return count;
}
