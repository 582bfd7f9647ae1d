#pragma once
// What every password dialog takes, so that a password one dialog sets is one the others
// let the user type.

#include <cstdint>
#include <string_view>

#include "auth/DecimalText.h"
#include "framework/Types.h"

namespace tavik::auth {

// Characters a password edit takes: a longer paste is cut there.
constexpr UINT kPasswordLimit = 32;

// Digits the edit of the 2nd password's failed attempts takes.
constexpr UINT kTrialsLimit = 2;

// The failed attempts typed for the 2nd password: only the low byte is kept, so "-1" is
// 255 and fails TrialsInRange.
inline std::uint8_t ParseTrials(std::u16string_view text) {
    return static_cast<std::uint8_t>(ParseDecimal(text));
}

// The attempts a 2nd password may allow: 1 to 99.
constexpr bool TrialsInRange(std::uint8_t trials) {
    return trials >= 1 && trials <= 99;
}

}  // namespace tavik::auth
