/*
 * Checks how hex digits become a fixed-size key and how days and minutes become one period in
 * seconds.
 */
#include <gtest/gtest.h>

#include "settings/ApplyValues.h"

using tavik::apply::ManualKey;
using tavik::apply::ManualKeyBuffer;

TEST(ManualKeyBuffer, PairsOfDigitsFillTheKeyFromTheFront) {
    // The other 62 bytes stay zero, so a short text must leave the rest of the key zero too.
    ManualKey twoBytes{};
    twoBytes[0] = 0x0F;
    twoBytes[1] = 0xA9;
    ManualKey full{};
    for (std::size_t i = 0; i < full.size(); ++i) {
        // Runs from 1 to 253 in steps of 4, so no two bytes are alike and a misplaced one shows.
        full[i] = static_cast<std::uint8_t>(i * 4 + 1);
    }
    std::u16string fullText;
    for (const std::uint8_t byte : full) {
        constexpr char16_t kDigits[] = u"0123456789abcdef";
        fullText += kDigits[byte >> 4];
        fullText += kDigits[byte & 0x0F];
    }
    ASSERT_EQ(fullText.size(), 128u);

    EXPECT_EQ(ManualKeyBuffer(u"0fA9"), twoBytes);  // either case
    EXPECT_EQ(ManualKeyBuffer(u"0Fa9"), twoBytes);
    EXPECT_EQ(ManualKeyBuffer(fullText), full);
    EXPECT_EQ(ManualKeyBuffer(fullText + u"ff"), full);  // never past 64 bytes
}

TEST(ErasePeriodSeconds, MinutesWinOverDays) {
    using tavik::apply::ErasePeriodSeconds;
    EXPECT_EQ(ErasePeriodSeconds(0, 0), 0u);
    EXPECT_EQ(ErasePeriodSeconds(1, 0), 86400u);
    EXPECT_EQ(ErasePeriodSeconds(9999, 0), 863913600u);
    EXPECT_EQ(ErasePeriodSeconds(0, 999), 59940u);
    // 5 * 60 = 300; the 3 days are ignored.
    EXPECT_EQ(ErasePeriodSeconds(3, 5), 300u);
}
