// The script backend prints the same transcript on every platform: one road through the
// unlock, its boxes and the main settings dialog, compared with the transcript kept
// beside this test. The Linux and the Windows build run this same test against it.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "AppTestSupport.h"
#include "device/Records.h"
#include "tests/support/Portable.h"

namespace {

const std::filesystem::path kTranscripts = TAVIK_TRANSCRIPTS;

// The drive's erase and idle counters move only when the test ages the drive, so that the
// remaining time shows the same on every run.
class StillCounters {
  public:
    StillCounters() { tavik::test::SetEnv("TAVIK_STILL_COUNTERS", "1"); }
    ~StillCounters() { tavik::test::UnsetEnv("TAVIK_STILL_COUNTERS"); }
    StillCounters(const StillCounters&) = delete;
    StillCounters& operator=(const StillCounters&) = delete;
};

// What may differ between two runs and nothing else:
// - the clocks shown to the second, the PC's and the drive's (which follows the PC's),
//   read when the dialog ticks; only their shape is compared;
// - a checkout on Windows may give the kept file CR LF line ends. The program's own
//   output is never touched: it writes the same bytes everywhere, so a CR there is a fault.
// Drive letters need nothing: the bay hands out the same ones on both platforms.
std::string Normalised(const std::string& transcript) {
    static const std::regex reading(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d)");
    return std::regex_replace(transcript, reading, "YYYY/MM/DD hh:mm:ss");
}

std::string Expected(const std::string& name) {
    std::string text = ReadWholeFile(kTranscripts / name);
    std::erase(text, '\r');
    return text;
}

TEST(Transcript, UnlockAndMainSettingsAreAlikeOnEveryPlatform) {
    const StillCounters still;
    TempBay bay;
    ProgramCopy program;
    const int drive = bay.NewDrive(512);
    SetUpDrive(0, {.first = u"alpha",
                   .second = u"beta",
                   .trials = 3,
                   .erasePeriod = 2 * 86400,
                   .hint = tavik::HintData::kShowRemainingBit});
    ASSERT_EQ(bay.Bay({"age", std::to_string(drive), "3723"}).status, 0);

    const ProgramResult run = bay.Run(program.App(),
                                      "tick\n"
                                      "dump\n"
                                      "type IDC_PASSWORD \"alpha\"\n"
                                      "key enter\n"
                                      "type IDC_PASSWORD \"gamma\"\n"
                                      "key enter\n"
                                      "answer ok\n"
                                      "type IDC_PASSWORD \"beta\"\n"
                                      "key enter\n"
                                      "dump\n"
                                      "click IDC_SETUP\n"
                                      "tick\n"
                                      "dump\n"
                                      "click IDC_PASSWORD_SETTINGS\n"
                                      "dump\n"
                                      "key escape\n"
                                      "key escape\n");
    EXPECT_EQ(Normalised(run.out), Expected("unlock-and-settings.txt"));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(bay.Show(drive, "state"), "4");
}

}  // namespace
