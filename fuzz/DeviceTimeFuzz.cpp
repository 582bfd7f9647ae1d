// The time texts of the authentication and main dialogs on any time status a drive could
// send, in both languages and in zones with and without daylight saving.
#include <stdlib.h>
#include <time.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "auth/DeviceTime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    static const char* const kZones[] = {"UTC0", "JST-9", "CET-1CEST,M3.5.0,M10.5.0/3",
                                         "AEST-10AEDT,M10.1.0,M4.1.0/3", "<-0330>3:30"};
    ::setenv("TZ", kZones[(data[0] >> 1) % std::size(kZones)], 1);
    ::tzset();
    ::setenv("LC_ALL", (data[0] & 1) != 0 ? "ja_JP.UTF-8" : "en_US.UTF-8", 1);
    tavik::TimeStatus status;
    std::memcpy(status.data(), data + 1, std::min(size - 1, tavik::TimeStatus::kSize));
    if (FormatDeviceTime(status).empty() || FormatRemainingTime(status).empty()) {
        std::abort();
    }
    return 0;
}
