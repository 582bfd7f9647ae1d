#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "auth/DecimalText.h"
#include "text/Utf.h"

namespace {

struct Case {
    std::u16string_view text;
    std::int32_t clipped;
    std::optional<std::int32_t> inRange;
};

// The edits' numbers: a typed value is read up to its first non-digit; one beyond 32 bits
// is clipped for the password and period fields and refused where a size is computed.
constexpr Case kCases[] = {
    {u"", 0, 0},
    {u"abc", 0, 0},
    {u" \t+42x", 42, 42},
    {u"-0", 0, 0},
    {u"-", 0, 0},
    {u"007", 7, 7},
    {u"2147483647", 2147483647, 2147483647},
    {u"2147483648", 2147483647, std::nullopt},
    {u"99999999999999999999", 2147483647, std::nullopt},
    {u"-2147483648", -2147483647 - 1, -2147483647 - 1},
    {u"-2147483649", -2147483647 - 1, std::nullopt},
    {u"1 2", 1, 1},
    {u"\uFF11", 0, 0},  // a full-width digit is not a digit
};

}  // namespace

TEST(DecimalText, ReadsAsTheEditsNumbersAreRead) {
    for (const Case& c : kCases) {
        const std::string shown = tavik::text::ToUtf8(c.text);
        EXPECT_EQ(ParseDecimal(c.text), c.clipped) << shown;
        EXPECT_EQ(ParseDecimalInRange(c.text), c.inRange) << shown;
    }
}
