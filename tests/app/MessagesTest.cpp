/*
 * Checks the message texts without a drive: the error box built from hand-made error records, and
 * the patterns filled by FormatMessageId. The box goes through the script backend, whose
 * transcript is compared word for word. The fixture starts every test in English and clears the
 * language afterwards.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "English.h"
#include "ScriptRun.h"
#include "messages/Messages.h"
#include "resources/ResourceIds.h"
#include "tests/support/Portable.h"

namespace {

class Messages : public ::testing::Test {
  protected:
    void SetUp() override { SpeakEnglish(); }
    void TearDown() override { tavik::test::UnsetEnv("LANG"); }
};

// What the error box shows for a record: error code little-endian, then the sense bytes.
std::string ErrorBox(std::array<std::uint8_t, 8> record) {
    return RunScript("answer ok\n",
                     [&] {
                         tavik::ErrorInfo info;
                         // Overwrites the raw record, so a test controls each byte without any
                         // failing call.
                         info.bytes = record;
                         ShowErrorInfo(info);
                         return 0;
                     })
        .out;
}

}  // namespace

TEST_F(Messages, ErrorBoxShowsTheCodeOrElseTheSenseBytes) {
    // The first four bytes hold the code, lowest first, so 5, 0, 0, 0 reads as 5. The sense bytes
    // appear when the code is zero.
    EXPECT_EQ(ErrorBox({5, 0, 0, 0, 0, 0, 0, 0}),
              "msgbox error ok \"The error occurred in SCSI command execution.\\n\\nERROR: 5\"\n");
    EXPECT_EQ(ErrorBox({0, 0, 0, 0, 0x05, 0x74, 0x40, 0}),
              "msgbox error ok \"The error occurred in SCSI command execution.\\n\\nSENSE: "
              "05-74-40\"\n");
    // A code other than zero wins over the sense bytes, and it is printed unsigned: four 0xFF
    // bytes give 4294967295, not -1.
    EXPECT_EQ(ErrorBox({0xFF, 0xFF, 0xFF, 0xFF, 0x05, 0x74, 0x40, 0xAA}),
              "msgbox error ok \"The error occurred in SCSI command execution.\\n\\nERROR: "
              "4294967295\"\n");
}

TEST_F(Messages, JapaneseUserInterfaceGivesTheJapaneseTexts) {
    tavik::test::SetEnv("LANG", "ja_JP.UTF-8");
    EXPECT_EQ(ErrorBox({0, 0, 0, 0, 0x02, 0x74, 0x00, 0}),
              "msgbox error ok \"SCSIコマンドのエラーが発生しました。\\n\\nSENSE: 02-74-00\"\n");
    EXPECT_EQ(
        FormatMessageId(IDS_FILECOPY_ERROR, std::int32_t{-2}, u"/a/TavikApp", u"/b/TavikApp"),
        u"ファイルコピーエラーが発生しました。 ERROR:-2\nコピー元パス:/a/TavikApp\nコピー先パス:"
        u"/b/TavikApp");
}

TEST_F(Messages, FormatMessageIdFillsThePatternAndFailsOnAMissingId) {
    // An empty argument leaves the rest of the pattern, including its trailing space.
    EXPECT_EQ(FormatMessageId(IDS_TAVIK_DRIVE, u""), u"Tavik Drive ");
    EXPECT_EQ(FormatMessageId(IDS_TOTAL, 4294967295u), u"TOTAL 4294967295MB");
    EXPECT_THROW(FormatMessageId(999, 1u), tavik::resources::MissingString);
    // The id exists, but its pattern takes a text, so a number is refused with an exception.
    EXPECT_THROW(FormatMessageId(IDS_TAVIK_DRIVE, 1u), std::logic_error);
}
