#include <gtest/gtest.h>

#include <vector>

#include "resources/StringTable.h"

using namespace tavik::resources;

TEST(StringTable, HoldsEveryIdInBothLanguages) {
    std::vector<StringId> expected{101};
    for (StringId id = 200; id <= 204; ++id) {
        expected.push_back(id);
    }
    for (StringId id = 207; id <= 223; ++id) {
        expected.push_back(id);
    }
    for (StringId id = 300; id <= 318; ++id) {
        expected.push_back(id);
    }
    // Our own: the first setup that could not be taken back.
    expected.push_back(330);
    expected.push_back(61536);  // the system menu's Close
    std::vector<StringId> ids;
    for (const StringEntry& entry : StringTable()) {
        ids.push_back(entry.id);
        EXPECT_FALSE(entry.english.empty()) << entry.id;
        EXPECT_FALSE(entry.japanese.empty()) << entry.id;
    }
    EXPECT_EQ(ids, expected);  // also in order, which the look-up relies on
}

TEST(StringTable, KeepsBlanksStopsAndLineFeedsAsWritten) {
    struct Case {
        StringId id;
        Language language;
        std::u16string_view text;
    };
    const Case cases[] = {
        {301, Language::English, u"Inaccurate time "},
        {301, Language::Japanese, u"時刻が不正です。"},
        {306, Language::English, u"The error occurred in SCSI command execution.\n\nERROR: %u"},
        {307, Language::Japanese, u"SCSIコマンドのエラーが発生しました。\n\nSENSE: %02X-%02X-%02X"},
        {315, Language::Japanese,
         u"ファイルコピーエラーが発生しました。 ERROR:%d\nコピー元パス:%ws\nコピー先パス:%ws"},
        {317, Language::English,
         u"Inaccurate time.\nDoes it synchronize with the time of PC(%ws)?"},
        {318, Language::English,
         u"The time synchronization was carried out. \nApplication is ended."},
        {101, Language::Japanese, u"バージョン情報 TavikApp(&A)..."},
        {305, Language::Japanese,
         u"USBケーブルを取り外して 10秒以上経過の後、USBケーブルを再接続して下さい。"},
        {204, Language::Japanese, u"Tavikドライブ %ws"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadString(c.id, c.language), c.text) << c.id;
    }
}

TEST(StringTable, MissingIdIsEmptyToLoadAndFailsAsPattern) {
    EXPECT_EQ(LoadString(999), u"");
    EXPECT_EQ(LoadString(205, Language::Japanese), u"");
    EXPECT_THROW(LoadPattern(999), MissingString);
}
