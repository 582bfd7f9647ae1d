#pragma once

#include <string>
#include <string_view>

#include "system/TimeConversion.h"

namespace tavik {

// The instant in local time, formatted with a strftime pattern such as
// u"%Y/%m/%d %H:%M:%S". A text longer than 127 characters gives an empty text.
std::u16string FormatLocalTime(UnixTime time, std::u16string_view pattern);

}  // namespace tavik
