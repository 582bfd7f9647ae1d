// TavikRestart.exe starts the TavikApp.exe beside it with "/admin". A probe copied as
// TavikApp.exe records how it was started.
#include <string>

#include <gtest/gtest.h>

#include "WinTest.h"
#include "system/FileCopy.h"

namespace {

namespace fs = std::filesystem;
using namespace wintest;

// Built beside the tests, as the programs are.
fs::path BuiltRestart() {
    return ProbePath().parent_path() / L"TavikRestart.exe";
}

class RestartRoad : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(tavik::CopyFileOverwrite(U16(BuiltRestart()), U16(m_restart)), 0);
        WriteFile(m_script, "");
    }

    int RunRestart() {
        return RunToEnd(m_restart, {},
                        {{u"TAVIK_PROBE_RECORD", U16(m_record)},
                         {u"TAVIK_UI", u"script"},
                         {u"TAVIK_UI_SCRIPT", U16(m_script)}});
    }

    TempDir m_dir;
    TempDir m_elsewhere;
    fs::path m_restart = m_dir / u"TavikRestart.exe";
    fs::path m_record = m_elsewhere / u"record";
    fs::path m_script = m_elsewhere / u"script.txt";
};

TEST_F(RestartRoad, StartsTavikAppBesideItWithAdmin) {
    const fs::path app = m_dir / u"TavikApp.exe";
    ASSERT_EQ(tavik::CopyFileOverwrite(U16(ProbePath()), U16(app)), 0);
    EXPECT_NE(RunRestart(), -1);
    EXPECT_EQ(WaitForText(m_record), Utf8(app) + "\n/admin\n");
}

// Nothing beside it to start: it ends as usual, and no other program is started in its
// place (not one found through the working folder or the search path).
TEST_F(RestartRoad, WithoutTavikAppItJustEnds) {
    ASSERT_EQ(tavik::CopyFileOverwrite(U16(ProbePath()), U16(m_elsewhere / u"TavikApp.exe")), 0);
    EXPECT_NE(RunRestart(), -1);
    EXPECT_FALSE(fs::exists(m_record));
}

}  // namespace
