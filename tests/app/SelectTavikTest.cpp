/*
 * Runs the program on bays with no, two or eleven drives and compares its transcript of the drive
 * selection: the rows, the buttons, and what OK, Update, Cancel and the restart button lead to.
 * Usually a whole script goes in through Run and the output is read once the program has ended.
 * Where the bay must change while the dialog is open, LiveProgram takes the commands in portions.
 * The two tests that click the restart button need root and do not run on Windows.
 */
#ifndef _WIN32
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "AppTestSupport.h"
#include "Ids.h"
#include "ScriptRun.h"

namespace {

// gtest builds a new fixture for each test, so each starts with an empty bay and a program copy
// that has no restart program beside it.
class SelectTavik : public ::testing::Test {
  protected:
    ProgramResult Run(const std::string& script, const std::vector<std::string>& args = {}) const {
        return bay_.Run(program_.App(), script, args);
    }

    TempBay bay_;
    ProgramCopy program_;
};

// The dump of an empty bay without its closing line, which the tests add. The restart button is
// disabled here because no TavikRestart lies beside the program, not because there is no drive.
const std::string kNoDrive =
    Ids("dialog open IDD_SELECT_TAVIK \"Tavik Drive Select\"\n"
        "window IDD_SELECT_TAVIK \"Tavik Drive Select\"\n"
        "-1 static enabled \"Tavik Drive\"\n"
        "IDC_DEVICE combo disabled sel=0 \"Not found Tavik Drive\"\n"
        "IDOK button disabled \"OK\"\n"
        "IDCANCEL button enabled \"Cancel\"\n"
        "IDC_RESTART_ADMIN button disabled \"Reboots by administrator\"\n"
        "IDC_UPDATE button enabled \"Update\"\n");

TEST_F(SelectTavik, NoDriveShowsAnEmptyListAndCancelEnds) {
    const ProgramResult run = Run("dump\nkey escape\n");
    EXPECT_EQ(run.out, std::string(kNoDrive) + Ids("dialog end IDD_SELECT_TAVIK IDCANCEL\n"));
    EXPECT_EQ(run.status, 0) << run.err;
}

// The second drive shows two letters once it is set up, and the next dialog's caption takes the
// first of them, F:.
TEST_F(SelectTavik, TwoDrivesListTheirLettersAndTheChosenOneIsOpened) {
    bay_.NewDrive(512);
    bay_.NewDrive(512);
    SetUpDrive(1, {});
    // Snapshot counts drives from 1 while SetUpDrive counts from 0, so this is the drive of row 0,
    // the one not chosen. Opening the other must leave it unchanged.
    const std::string first = Snapshot(bay_, 1);
    const ProgramResult run = Run("dump\nselect IDC_DEVICE 1\nclick IDOK\nkey escape\n");
    EXPECT_EQ(Only(run.out, {IDC_DEVICE, IDOK}),
              Ids("dialog open IDD_SELECT_TAVIK \"Tavik Drive Select\"\n"
                  "window IDD_SELECT_TAVIK \"Tavik Drive Select\"\n"
                  "IDC_DEVICE combo enabled sel=0 \"Device 0 (E:,)\" \"Device 1 (F:,H:,)\"\n"
                  "IDOK button enabled \"OK\"\n"
                  "dialog end IDD_SELECT_TAVIK IDOK\n"
                  "dialog open IDD_AUTH \"Tavik Drive F:\"\n"
                  "dialog end IDD_AUTH IDCANCEL\n"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Snapshot(bay_, 1), first);
}

// Eleven rows are the fewest that tell number order from text order, which would put Device 10
// right after Device 1.
TEST_F(SelectTavik, RowsStayInDriveOrderPastTen) {
    for (int i = 0; i < 10; ++i) {
        bay_.NewDrive(64);
    }
    bay_.NewDrive(512);
    // Only the last drive is set up, so the password dialog shows that row 10 is really that
    // drive. Its letter fits too: counting on ten from E: gives O:.
    SetUpDrive(10, {});
    const ProgramResult run = Run("select IDC_DEVICE 10\nkey enter\nkey escape\n");
    EXPECT_EQ(run.out, Ids("dialog open IDD_SELECT_TAVIK \"Tavik Drive Select\"\n"
                           "dialog end IDD_SELECT_TAVIK IDOK\n"
                           "dialog open IDD_AUTH \"Tavik Drive O:\"\n"
                           "dialog end IDD_AUTH IDCANCEL\n"));
}

TEST_F(SelectTavik, ADriveWithoutAHandleIsListedWithoutLetters) {
    bay_.NewDrive(512);
    bay_.NewDrive(512);
    // Bay commands count from 1, so drive 2 is the row Device 1. It stays in the list with empty
    // brackets instead of being dropped.
    ASSERT_EQ(bay_.Bay({"fail", "2", "GetDeviceHandle"}).status, 0);
    const ProgramResult run = Run("dump\nkey escape\n");
    EXPECT_EQ(Only(run.out, {IDC_DEVICE}),
              Ids("dialog open IDD_SELECT_TAVIK \"Tavik Drive Select\"\n"
                  "window IDD_SELECT_TAVIK \"Tavik Drive Select\"\n"
                  "IDC_DEVICE combo enabled sel=0 \"Device 0 (E:,)\" \"Device 1 ()\"\n"
                  "dialog end IDD_SELECT_TAVIK IDCANCEL\n"));
}

TEST_F(SelectTavik, UpdateSearchesAgain) {
    bay_.NewDrive(512);
    bay_.NewDrive(512);
    LiveProgram app(bay_, program_.App(), {});
    // The first search must have seen both drives before one is unplugged, or there would be no
    // row 1 to select.
    ASSERT_TRUE(app.WaitFor(Ids("dialog open IDD_SELECT_TAVIK \"Tavik Drive Select\"")));
    ASSERT_EQ(bay_.Bay({"unplug", "1"}).status, 0);
    app.Send("select IDC_DEVICE 1\nclick IDC_UPDATE\ndump\n");
    // The Update button is the last line of a dump, so once it appears the second drive can go
    // without disturbing the first dump.
    ASSERT_TRUE(app.WaitFor(Ids("IDC_UPDATE button enabled \"Update\"")));
    // The bay still knows this drive as 2, although the program now lists it as Device 0. It kept
    // its letter F: when the row number changed, and the selection fell back from row 1 to row 0.
    ASSERT_EQ(bay_.Bay({"unplug", "2"}).status, 0);
    app.Send("click IDC_UPDATE\ndump\nkey escape\n");
    const ProgramResult run = app.Finish();
    EXPECT_EQ(Only(run.out, {IDC_DEVICE, IDOK}),
              Ids("dialog open IDD_SELECT_TAVIK \"Tavik Drive Select\"\n"
                  "window IDD_SELECT_TAVIK \"Tavik Drive Select\"\n"
                  "IDC_DEVICE combo enabled sel=0 \"Device 0 (F:,)\"\n"
                  "IDOK button enabled \"OK\"\n"
                  "window IDD_SELECT_TAVIK \"Tavik Drive Select\"\n"
                  "IDC_DEVICE combo disabled sel=0 \"Not found Tavik Drive\"\n"
                  "IDOK button disabled \"OK\"\n"
                  "dialog end IDD_SELECT_TAVIK IDCANCEL\n"));
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST_F(SelectTavik, RestartIsOfferedOnlyWithARestartProgramAndWithoutAdmin) {
    struct Case {
        bool restart;
        std::vector<std::string> args;
        const char* button;
    };
    // Only a command line of exactly one argument, "/admin" in whatever case, withdraws the offer.
    // A second argument, a longer word or a missing slash leaves the button enabled.
    const Case cases[] = {
        {false, {}, "disabled"},        {true, {}, "enabled"},
        {true, {"/admin"}, "disabled"}, {true, {"/ADMIN"}, "disabled"},
        {true, {"/Admin"}, "disabled"}, {true, {"/admin", "x"}, "enabled"},
        {true, {"/admin2"}, "enabled"}, {true, {"admin"}, "enabled"},
    };
    for (const Case& c : cases) {
        // A copy of its own for each case, since a restart program added for one would still lie
        // beside the program in the next.
        ProgramCopy program;
        if (c.restart) {
            program.AddRestart(true);
        }
        const ProgramResult run = bay_.Run(program.App(), "dump\nkey escape\n", c.args);
        EXPECT_EQ(Only(run.out, {IDC_RESTART_ADMIN}),
                  std::string(Ids("dialog open IDD_SELECT_TAVIK \"Tavik Drive Select\"\n"
                                  "window IDD_SELECT_TAVIK \"Tavik Drive Select\"\n"
                                  "IDC_RESTART_ADMIN button ")) +
                      c.button +
                      Ids(" \"Reboots by administrator\"\n"
                          "dialog end IDD_SELECT_TAVIK IDCANCEL\n"))
            << (c.args.empty() ? "" : c.args[0]);
    }
}

TEST_F(SelectTavik, ARestartProgramThatIsAFolderIsNotOffered) {
    // The name alone is not enough: a folder called like the restart program gives the same dump
    // as having none.
    std::filesystem::create_directory(program_.Folder() / ProgramFile("TavikRestart"));
    const ProgramResult run = Run("dump\nkey escape\n");
    EXPECT_EQ(run.out, std::string(kNoDrive) + Ids("dialog end IDD_SELECT_TAVIK IDCANCEL\n"));
}

// Looks before it checks the time, so a file that is already there counts even with a limit of
// zero.
bool AppearsWithin(const std::filesystem::path& path, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// As root the restart program starts directly; otherwise pkexec would ask a person.
TEST_F(SelectTavik, RestartStartsTheRestartProgramAndEnds) {
#ifdef _WIN32
    GTEST_SKIP() << "its stand-in is a shell script; tests/system/windows starts the real one";
#else
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root";
    }
#endif
    bay_.NewDrive(512);
    bay_.NewDrive(512);
    program_.AddRestart(true);
    // The script has no closing command: the dialog must end by itself once the restart program
    // has started.
    const ProgramResult run = Run("click IDC_RESTART_ADMIN\n");
    EXPECT_EQ(run.out, Ids("dialog open IDD_SELECT_TAVIK \"Tavik Drive Select\"\n"
                           "dialog end IDD_SELECT_TAVIK IDCANCEL\n"));
    EXPECT_EQ(run.status, 0) << run.err;
    // Polled because the program does not wait for what it started; it may have ended before the
    // file is written.
    EXPECT_TRUE(AppearsWithin(program_.Folder() / "restart-ran", std::chrono::seconds(10)));
}

TEST_F(SelectTavik, ARestartThatCannotStartLeavesTheDialogAsItWas) {
#ifdef _WIN32
    GTEST_SKIP() << "its stand-in is a shell script; tests/system/windows starts the real one";
#else
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root";
    }
#endif
    program_.AddRestart(false);
    // The dump after the click proves that the dialog is still open and the button can be used
    // again, and the transcript holds no message box.
    const ProgramResult run = Run("click IDC_RESTART_ADMIN\ndump\nkey escape\n");
    EXPECT_EQ(Only(run.out, {IDC_RESTART_ADMIN}),
              Ids("dialog open IDD_SELECT_TAVIK \"Tavik Drive Select\"\n"
                  "window IDD_SELECT_TAVIK \"Tavik Drive Select\"\n"
                  "IDC_RESTART_ADMIN button enabled \"Reboots by administrator\"\n"
                  "dialog end IDD_SELECT_TAVIK IDCANCEL\n"));
    EXPECT_FALSE(std::filesystem::exists(program_.Folder() / "restart-ran"));
}

}  // namespace
