/*
 * Checks conversion between UTF-8 and UTF-16, including surrogate pairs and malformed input.
 */
#include <gtest/gtest.h>

#include "text/Utf.h"

using tavik::text::FromUtf8;
using tavik::text::ToUtf8;

TEST(Utf, RoundTripsJapaneseAndPairs) {
    const std::u16string text = u"Tavikドライブ 😀\n";
    EXPECT_EQ(ToUtf8(text), "Tavikドライブ 😀\n");
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
}

TEST(Utf, MalformedInputBecomesReplacement) {
    // The literal is split because "b" is a hex digit and would be read as part of the escape.
    EXPECT_EQ(FromUtf8("a\xFF"
                       "b"),
              u"a\uFFFDb");
    EXPECT_EQ(FromUtf8("\xC0\x80"), u"\uFFFD\uFFFD");            // overlong
    // Each bad byte gets its own replacement, so two are expected here.
    EXPECT_EQ(FromUtf8("\xE3\x81"), u"\uFFFD\uFFFD");            // cut short
    EXPECT_EQ(FromUtf8("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // a surrogate
    EXPECT_EQ(ToUtf8(std::u16string(1, char16_t{0xD800})), "\xEF\xBF\xBD");
}
