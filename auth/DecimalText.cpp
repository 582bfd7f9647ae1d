#include "auth/DecimalText.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

bool IsSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Counted in 64 bits and stopped at the first value past the 32-bit range, so the result
// is exact within that range and beyond it on the right side.
std::int64_t ReadDecimal(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    std::int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]) && value <= kMax + 1; ++i) {
        value = value * 10 + (text[i] - u'0');
    }
    return negative ? -value : value;
}

}  // namespace

std::int32_t ParseDecimal(std::u16string_view text) {
    return static_cast<std::int32_t>(std::clamp(ReadDecimal(text), kMin, kMax));
}

std::optional<std::int32_t> ParseDecimalInRange(std::u16string_view text) {
    const std::int64_t value = ReadDecimal(text);
    if (value < kMin || value > kMax) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}
