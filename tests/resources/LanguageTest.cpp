#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "resources/Language.h"
#include "resources/ResourceIds.h"
#include "resources/StringTable.h"
#include "tests/support/Portable.h"

using namespace tavik::resources;

TEST(Language, FirstSetVariableDecides) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Language expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, Language::English},
        {nullptr, nullptr, "ja_JP.UTF-8", Language::Japanese},
        {"", "", "ja_JP.UTF-8", Language::Japanese},  // empty counts as unset
        {"C", nullptr, "ja_JP.UTF-8", Language::English},
        {"ja_JP.UTF-8", "en_US.UTF-8", "en_US.UTF-8", Language::Japanese},
        {nullptr, "ja", "en_US.UTF-8", Language::Japanese},
        {"", "en_US.UTF-8", "ja_JP.UTF-8", Language::English},
        {nullptr, nullptr, "de_DE.UTF-8", Language::English},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageFromLocale(c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.lang ? c.lang : "-");
    }
}

// On Windows the user's interface language decides, by its primary language only.
TEST(Language, WindowsUiLanguageByItsPrimaryLanguage) {
    struct Case {
        std::uint16_t languageId;
        Language expected;
    };
    const Case cases[] = {
        {0x0411, Language::Japanese},  // Japanese (Japan)
        {0x0011, Language::Japanese},  // Japanese, no region
        {0x0409, Language::English},   // English (United States)
        {0x0809, Language::English},   // English (United Kingdom)
        {0x0407, Language::English},   // German
        {0x0804, Language::English},   // Chinese (Simplified): also CJK, not Japanese
        {0x0412, Language::English},   // Korean
        {0x0000, Language::English},   // neutral
        {0x0C11, Language::Japanese},  // a region the table does not know yet
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageFromUiLanguage(c.languageId), c.expected) << std::hex << c.languageId;
    }
}

#ifndef _WIN32
TEST(Language, LoaderFollowsTheEnvironment) {
    tavik::test::UnsetEnv("LC_ALL");
    tavik::test::UnsetEnv("LC_MESSAGES");
    tavik::test::SetEnv("LANG", "ja_JP.UTF-8");
    EXPECT_EQ(LoadString(IDS_NOT_FOUND), u"Tavikドライブが見つかりません");
    tavik::test::SetEnv("LANG", "en_US.UTF-8");
    EXPECT_EQ(LoadString(IDS_NOT_FOUND), u"Not found Tavik Drive");
    tavik::test::UnsetEnv("LANG");
}
#else
// The user's interface language, which the test's start in a locale sets under Wine.
TEST(Language, LoaderSpeaksEnglishOnAnEnglishUserInterface) {
    EXPECT_EQ(LoadString(IDS_NOT_FOUND), u"Not found Tavik Drive");
}

TEST(Language, LoaderSpeaksJapaneseOnAJapaneseUserInterface) {
    EXPECT_EQ(LoadString(IDS_NOT_FOUND), u"Tavikドライブが見つかりません");
}
#endif
