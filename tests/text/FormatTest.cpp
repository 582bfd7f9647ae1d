/*
 * Checks the text that Format builds from a pattern and its values, and that a mismatch between
 * the two throws instead of giving wrong text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <stdexcept>

#include "text/Format.h"

using tavik::text::Format;

TEST(Format, FillsEveryConversion) {
    struct Case {
        std::u16string result;
        std::u16string expected;
    };
    // The results are computed while this table is built, so an unexpected throw ends the test
    // before any comparison. Widths are minimums: 0x1FF under %02X stays 1FF and 12345 under %04u
    // keeps all five digits. INT32_MIN is included because its positive counterpart does not fit
    // the type.
    const Case cases[] = {
        {Format(u"TOTAL %uMB", 4294967295u), u"TOTAL 4294967295MB"},
        {Format(u"%d", std::int32_t{-5}), u"-5"},
        {Format(u"%d", std::int32_t{INT32_MIN}), u"-2147483648"},
        {Format(u"Tavik Drive %ws", u"E:"), u"Tavik Drive E:"},
        {Format(u"Device %u (%s)", 1u, std::u16string(u"E:,F:,")), u"Device 1 (E:,F:,)"},
        {Format(u"SENSE: %02X-%02X-%02X", 5u, 0x74u, 0x40u), u"SENSE: 05-74-40"},
        {Format(u"%02Xh", 0xABu), u"ABh"},
        {Format(u"%02X", 0x1FFu), u"1FF"},
        {Format(u"%04u/%02u/%02u %02u:%02u:%02u", 2013u, 1u, 2u, 3u, 4u, 5u),
         u"2013/01/02 03:04:05"},
        {Format(u"%04u", 12345u), u"12345"},
        {Format(u"100%% %ws", u""), u"100% "},
        {Format(u"%d %ws ", std::int32_t{1}, u"日"), u"1 日 "},
        {Format(u"no values"), u"no values"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, c.expected);
    }
}

TEST(Format, MistakesInPatternOrValuesThrow) {
    EXPECT_THROW(Format(u"%x", 1u), std::logic_error);
    EXPECT_THROW(Format(u"%5d", std::int32_t{1}), std::logic_error);
    EXPECT_THROW(Format(u"ends in %"), std::logic_error);
    // Signedness must match exactly, even for a value such as 1 that both types can hold.
    EXPECT_THROW(Format(u"%u", std::int32_t{1}), std::logic_error);
    EXPECT_THROW(Format(u"%d", 1u), std::logic_error);
    EXPECT_THROW(Format(u"%02X", std::int32_t{1}), std::logic_error);
    EXPECT_THROW(Format(u"%ws", 1u), std::logic_error);
    EXPECT_THROW(Format(u"%u", u"text"), std::logic_error);
    // Too few values and too many are both refused.
    EXPECT_THROW(Format(u"%u %u", 1u), std::logic_error);
    EXPECT_THROW(Format(u"%u", 1u, 2u), std::logic_error);
}
