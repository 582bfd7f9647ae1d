#include <unistd.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "AppTestSupport.h"
#include "Ids.h"
#include "ScriptRun.h"

namespace {

const std::string kSelect = Ids("dialog open IDD_SELECT_TAVIK \"Tavik Drive Select\"");
const std::string kRestartOpen = Ids("dialog open IDD_TAVIKRESTART_DIALOG \"Restart\"");
const std::string kRestartEnd = Ids("dialog end IDD_TAVIKRESTART_DIALOG IDOK");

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
    app.Send("dump\nclick IDC_RESTART_ADMIN\n");
    ASSERT_TRUE(app.WaitFor(Ids("dialog end IDD_SELECT_TAVIK IDCANCEL")));
    ASSERT_TRUE(app.WaitFor(kSelect));
    app.Send("dump\nkey escape\n");
    const ProgramResult run = app.Finish();

    std::string restart;
    const std::string copies = WithoutRestartLines(run.out, restart);
    const std::string dialog =
        std::string(kSelect) +
        Ids("\n"
            "window IDD_SELECT_TAVIK \"Tavik Drive Select\"\n"
            "IDC_DEVICE combo enabled sel=0 \"Device 0 (E:,)\" \"Device 1 (F:,)\"\n");
    EXPECT_EQ(Only(copies, {IDC_DEVICE, IDC_RESTART_ADMIN}),
              dialog +
                  Ids("IDC_RESTART_ADMIN button enabled \"Reboots by administrator\"\n"
                      "dialog end IDD_SELECT_TAVIK IDCANCEL\n") +
                  dialog +
                  Ids("IDC_RESTART_ADMIN button disabled \"Reboots by administrator\"\n"
                      "dialog end IDD_SELECT_TAVIK IDCANCEL\n"));
    EXPECT_EQ(restart, std::string(kRestartOpen) + "\n" + kRestartEnd + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

}  // namespace
