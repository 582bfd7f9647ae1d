#pragma once

#include <vector>

#include "system/TimeConversion.h"

// Past the end of a 32-bit time_t (2038-01-19 03:14:07 UTC): a drive clock and the PC's in
// 2040, and the last second of 2105.
struct LateCase {
    tavik::CalendarTime utc;
    tavik::UnixTime time;
};

inline const std::vector<LateCase> kLate = {
    {{2038, 1, 19, 3, 14, 8}, 2147483648},
    {{2040, 6, 1, 0, 0, 0}, 2222121600},
    {{2105, 12, 31, 23, 59, 59}, 4291747199},
};
