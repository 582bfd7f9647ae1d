#include <gtest/gtest.h>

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

TEST(Language, LoaderFollowsTheEnvironment) {
    tavik::test::UnsetEnv("LC_ALL");
    tavik::test::UnsetEnv("LC_MESSAGES");
    tavik::test::SetEnv("LANG", "ja_JP.UTF-8");
    EXPECT_EQ(LoadString(IDS_NOT_FOUND), u"Tavikドライブが見つかりません");
    tavik::test::SetEnv("LANG", "en_US.UTF-8");
    EXPECT_EQ(LoadString(IDS_NOT_FOUND), u"Not found Tavik Drive");
    tavik::test::UnsetEnv("LANG");
}
