#pragma once

#include <cstdint>
#include <string_view>

// A number typed into an edit, read as the platform's conversion of decimal text to a
// 32-bit long reads it: leading white space skipped, an optional sign, then the digits up
// to the first other character; no digits give 0, and a value beyond the range of 32 bits
// stops at its end.
std::int32_t ParseDecimal(std::u16string_view text);
