#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A number typed into an edit, read as the platform's conversion of decimal text to a
// 32-bit long reads it: leading white space skipped, an optional sign, then the digits up
// to the first other character; no digits give 0, and a value beyond the range of 32 bits
// stops at its end.
std::int32_t ParseDecimal(std::u16string_view text);

// The same reading, but a value beyond the range of 32 bits gives nothing instead of
// stopping at its end, for callers that must not take a clipped value for a typed one.
std::optional<std::int32_t> ParseDecimalInRange(std::u16string_view text);
