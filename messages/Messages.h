#pragma once

#include <string>

#include "device/Records.h"
#include "device/TAVIKctrl.h"
#include "resources/StringTable.h"
#include "text/Format.h"

// Fills the pattern of string id in the user's language with the values given (see
// text/Format.h for the types each conversion takes). A missing id throws
// tavik::resources::MissingString: it is the framework's failure, never an empty text.
template <class... Args>
std::u16string FormatMessageId(tavik::resources::StringId id, const Args&... args) {
    return tavik::text::Format(tavik::resources::LoadPattern(id), args...);
}

// The error box for a record: the error code when it is not 0, else the three sense bytes;
// error icon, OK.
void ShowErrorInfo(const tavik::ErrorInfo& errorInfo);

// Fetches the drive's ErrorInfo for the handle and shows its error box.
void ShowDeviceError(DeviceHandle handle);
