/*
 * Pins the content of the string table: which ids it has and in what order, the exact text of
 * chosen entries, and what a look-up does with an id it lacks. The expected ids and texts are
 * written out here, so adding, removing or rewording a string means changing the matching list as
 * well. The table is only read, and the tests do not depend on each other.
 */
#include <gtest/gtest.h>

#include <vector>

#include "resources/ResourceIds.h"
#include "resources/StringTable.h"

using namespace tavik::resources;

TEST(StringTable, HoldsEveryIdInBothLanguages) {
    std::vector<StringId> expected{101};
    for (StringId id = 200; id <= 204; ++id) {
        expected.push_back(id);
    }
    // The gap is deliberate in the expectation: 205 and 206 are not in the table, and the last
    // test loads 205 as a missing id.
    for (StringId id = 207; id <= 223; ++id) {
        expected.push_back(id);
    }
    for (StringId id = 300; id <= 318; ++id) {
        expected.push_back(id);
    }
    // Our own: the first setup that could not be taken back.
    expected.push_back(IDS_UNDO_FAILED);
    expected.push_back(IDS_SC_CLOSE);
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
    // Texts are compared unformatted, so placeholders such as %u and %ws must come back as they
    // stand, and a trailing blank counts as part of the text.
    const Case cases[] = {
        {IDS_INACCURATE_TIME, Language::English, u"Inaccurate time "},
        {IDS_INACCURATE_TIME, Language::Japanese, u"時刻が不正です。"},
        {IDS_SCSI_ERROR, Language::English,
         u"The error occurred in SCSI command execution.\n\nERROR: %u"},
        {IDS_SCSI_SENSE, Language::Japanese,
         u"SCSIコマンドのエラーが発生しました。\n\nSENSE: %02X-%02X-%02X"},
        {IDS_FILECOPY_ERROR, Language::Japanese,
         u"ファイルコピーエラーが発生しました。 ERROR:%d\nコピー元パス:%ws\nコピー先パス:%ws"},
        {IDS_SYNCHRONIZE_QUESTION, Language::English,
         u"Inaccurate time.\nDoes it synchronize with the time of PC(%ws)?"},
        {IDS_SYNCHRONIZED_END, Language::English,
         u"The time synchronization was carried out. \nApplication is ended."},
        {IDS_ABOUTBOX, Language::Japanese, u"バージョン情報 TavikApp(&A)..."},
        {IDS_RECONNECT_USB, Language::Japanese,
         u"USBケーブルを取り外して 10秒以上経過の後、USBケーブルを再接続して下さい。"},
        {IDS_TAVIK_DRIVE, Language::Japanese, u"Tavikドライブ %ws"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadString(c.id, c.language), c.text) << c.id;
    }
}

TEST(StringTable, MissingIdIsEmptyToLoadAndFailsAsPattern) {
    EXPECT_EQ(LoadString(999), u"");
    EXPECT_EQ(LoadString(205, Language::Japanese), u"");
    // The two loaders differ on a missing id: LoadString returns an empty text, while LoadPattern
    // throws, so formatting cannot go on with an empty pattern.
    EXPECT_THROW(LoadPattern(999), MissingString);
}
