// TavikRestart.exe on a display a person watches: with no TavikApp.exe beside it, the
// shell has nothing to start and shows nothing either (no "File not found." box waiting
// for a person); the program just ends.
#include <gtest/gtest.h>

#include "WinTest.h"
#include "system/FileCopy.h"

namespace {

namespace fs = std::filesystem;
using namespace wintest;

TEST(RestartOnScreen, WithoutTavikAppNoBoxWaitsAndItEnds) {
    TempDir dir;
    TempDir elsewhere;
    const fs::path restart = dir / u"TavikRestart.exe";
    const fs::path script = elsewhere / u"script.txt";
    ASSERT_EQ(tavik::CopyFileOverwrite(U16(ProbePath().parent_path() / L"TavikRestart.exe"),
                                       U16(restart)),
              0);
    WriteFile(script, "");
    // A box of the shell would hold the program until someone answers it (-1: still running).
    EXPECT_NE(RunToEnd(restart, {}, {{u"TAVIK_UI", u"script"}, {u"TAVIK_UI_SCRIPT", U16(script)}}),
              -1);
}

}  // namespace
