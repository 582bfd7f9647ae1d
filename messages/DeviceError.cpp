#include <array>

#include "messages/Messages.h"

void ShowDeviceError(DeviceHandle handle) {
    // Zeroed first: when the library cannot fill the record, the box shows SENSE: 00-00-00
    // rather than whatever the memory held.
    std::array<std::uint8_t, 8> errorInfo{};
    TAVIK_GetErrorInfo(handle, errorInfo.data());
    ShowErrorInfo(errorInfo);
}
