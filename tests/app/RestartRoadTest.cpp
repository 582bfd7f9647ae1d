#include <unistd.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "AppTestSupport.h"
#include "ScriptRun.h"

namespace {

constexpr const char* kSelect = "dialog open 135 \"Tavik Drive Select\"";
constexpr const char* kRestartOpen = "dialog open 102 \"Restart\"";
constexpr const char* kRestartEnd = "dialog end 102 1";

// TavikRestart's own two lines, which may fall anywhere between the click and the
// restarted copy's lines, taken out of the transcript.
std::string WithoutRestartLines(const std::string& out, std::string& restart) {
    std::istringstream lines(out);
    std::string rest;
    for (std::string line; std::getline(lines, line);) {
        (line == kRestartOpen || line == kRestartEnd ? restart : rest) += line + '\n';
    }
    return rest;
}

// As root TavikRestart starts at once, without pkexec, and passes on the whole environment
// and the standard files: the three programs read the script from the same pipe, and the
// test types the restarted copy's commands once its dialog is there.
TEST(RestartRoad, TheRestartedCopyIsTheAdministratorsAndOffersNoRestart) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root: pkexec would ask a person";
    }
    TempBay bay;
    bay.NewDrive(512);
    bay.NewDrive(512);
    ProgramCopy program;
    program.AddBuiltRestart();

    LiveProgram app(bay, program.App(), {});
    ASSERT_TRUE(app.WaitFor(kSelect));
    app.Send("dump\nclick 1054\n");
    ASSERT_TRUE(app.WaitFor("dialog end 135 2"));
    ASSERT_TRUE(app.WaitFor(kSelect));
    app.Send("dump\nkey escape\n");
    const ProgramResult run = app.Finish();

    std::string restart;
    const std::string copies = WithoutRestartLines(run.out, restart);
    const std::string dialog = std::string(kSelect) +
                               "\n"
                               "window 135 \"Tavik Drive Select\"\n"
                               "1001 combo enabled sel=0 \"Device 0 (E:,)\" \"Device 1 (F:,)\"\n";
    EXPECT_EQ(Only(copies, {1001, 1054}), dialog +
                                              "1054 button enabled \"Reboots by administrator\"\n"
                                              "dialog end 135 2\n" +
                                              dialog +
                                              "1054 button disabled \"Reboots by administrator\"\n"
                                              "dialog end 135 2\n");
    EXPECT_EQ(restart, std::string(kRestartOpen) + "\n" + kRestartEnd + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

}  // namespace
