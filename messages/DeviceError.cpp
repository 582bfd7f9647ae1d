#include "messages/Messages.h"

void ShowDeviceError(DeviceHandle handle) {
    // Zeroed first: when the library cannot fill the record, the box shows SENSE: 00-00-00
    // rather than whatever the memory held.
    tavik::ErrorInfo errorInfo;
    TAVIK_GetErrorInfo(handle, errorInfo.data());
    ShowErrorInfo(errorInfo);
}
