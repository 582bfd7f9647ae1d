/*
 * Runs TavikApp as a separate process on test drives and checks the transcript of its dialogs and
 * boxes, its exit status and the state the drive is left in. A test sets up a drive in a temporary
 * bay and brings it into the wanted condition with tavik-bay commands. It then runs a whole script
 * at once or, where something must change in mid-run, starts the program live and waits for a
 * dialog's line before it acts. Tests that loop over drive setups make a new bay for each case, so
 * no case meets another's drive.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "AppTestSupport.h"
#include "Ids.h"
#include "ScriptRun.h"
#include "tests/support/Links.h"
#include "tests/support/Portable.h"

namespace {

// Gives each test an empty bay and its own copy of the program. The drives are added by the tests,
// since what is attached decides which road the start-up takes.
class StartUp : public ::testing::Test {
  protected:
    ProgramResult Run(const std::string& script, const std::vector<std::string>& args = {},
                      const std::string& lang = "en_US.UTF-8") const {
        return bay_.Run(program_.App(), script, args, lang);
    }
    // A drive set up and locked, as it is when plugged in.
    int LockedDrive(const DriveSetup& setup = {}) {
        // NewDrive counts from one and SetUpDrive from zero: drive 1 is index 0. The tests use the
        // returned number for tavik-bay and build the drive letter into their expected captions.
        const int drive = bay_.NewDrive(512);
        SetUpDrive(static_cast<std::uint32_t>(drive - 1), setup);
        return drive;
    }
    void Bay(const std::vector<std::string>& args) const {
        // A command that fails is reported with the tool's own error text, so a drive that was not
        // prepared is not mistaken for a fault of the program.
        const ProgramResult result = bay_.Bay(args);
        ASSERT_EQ(result.status, 0) << result.err;
    }

    TempBay bay_;
    ProgramCopy program_;
};

// The transcript up to the opening of the main settings dialog, which is that dialog's own
// business from there on.
std::string Road(const std::string& out) {
    // The cut falls right after the dialog's id, before its caption, so an expected road ends in
    // that id without a line break. A transcript without the dialog comes back whole, and an
    // unexpected early end still shows in the comparison.
    const std::string open = Ids("dialog open IDD_TAVIKAPP_DIALOG");
    const std::size_t at = out.find(open);
    return at == std::string::npos ? out : out.substr(0, at + open.size());
}

// The first dump shows Submit disabled while the password is empty; typing enables it, and Enter
// then submits. The second Enter presses OK on the unlocked prompt. This test compares every
// control of both dialogs, where others keep only a few.
TEST_F(StartUp, UnlocksAOnePasswordDrive) {
    const int drive = LockedDrive();
    const ProgramResult run =
        Run("dump\n"
            "type IDC_PASSWORD \"secret\"\n"
            "key enter\n"
            "dump\n"
            "key enter\n");
    EXPECT_EQ(run.out, Ids("dialog open IDD_AUTH \"Tavik Drive E:\"\n"
                           "window IDD_AUTH \"Tavik Drive E:\"\n"
                           "IDC_PASSWORD edit enabled \"\"\n"
                           "IDOK button disabled \"Submit\"\n"
                           "IDCANCEL button enabled \"Cancel\"\n"
                           "IDC_PROMPT static enabled \"Enter 1st Password\"\n"
                           "IDC_DEVICE_TIME static enabled \"\"\n"
                           "IDC_REMAINING static enabled \"\"\n"
                           "-1 static enabled \"Device Time\"\n"
                           "IDC_REMAINING_LABEL static enabled \"\"\n"
                           "dialog end IDD_AUTH IDOK\n"
                           "dialog open IDD_UNLOCKED \"Tavik Drive E:\"\n"
                           "window IDD_UNLOCKED \"Tavik Drive E:\"\n"
                           "IDOK button enabled \"OK\"\n"
                           "IDC_LOCK button enabled \"Lock\"\n"
                           "IDC_SETUP button enabled \"Setup\"\n"
                           "IDC_MESSAGE static enabled \"Drive E: is now Unlocked\"\n"
                           "dialog end IDD_UNLOCKED IDOK\n"));
    EXPECT_EQ(run.status, 0) << run.err;
    // In these tests 4 is the state of an unlocked drive, 3 of a locked one and 5 of a lost one.
    EXPECT_EQ(bay_.Show(drive, "state"), "4");
}

// Each password has a dialog of its own, so IDD_AUTH opens twice and only its prompt differs.
// Closing the unlocked prompt ends it as IDCANCEL, which leaves the drive unlocked.
TEST_F(StartUp, UnlocksATwoPasswordDriveInTwoStagesInJapanese) {
    const int drive = LockedDrive({.first = u"alpha", .second = u"beta", .trials = 3});
    const ProgramResult run =
        Run("dump\n"
            "type IDC_PASSWORD \"alpha\"\n"
            "key enter\n"
            "dump\n"
            "type IDC_PASSWORD \"beta\"\n"
            "key enter\n"
            "close\n",
            {}, "ja_JP.UTF-8");
    const std::string caption = "\"Tavikドライブ E:\"";
    EXPECT_EQ(Only(run.out, {IDC_PROMPT}),
              Ids("dialog open IDD_AUTH ") + caption +
                  Ids("\n"
                      "window IDD_AUTH ") +
                  caption +
                  Ids("\n"
                      "IDC_PROMPT static enabled \"1stパスワードの入力\"\n"
                      "dialog end IDD_AUTH IDOK\n"
                      "dialog open IDD_AUTH ") +
                  caption +
                  Ids("\n"
                      "window IDD_AUTH ") +
                  caption +
                  Ids("\n"
                      "IDC_PROMPT static enabled \"2ndパスワードの入力\"\n"
                      "dialog end IDD_AUTH IDOK\n"
                      "dialog open IDD_UNLOCKED ") +
                  caption +
                  Ids("\n"
                      "dialog end IDD_UNLOCKED IDCANCEL\n"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(bay_.Show(drive, "state"), "4");
}

// Only the second stage is failed here. "gamma" stays in the field, shown as five asterisks, so
// the next Enter submits it again without any typing. Two failed submits take the five trials down
// to three.
TEST_F(StartUp, AWrongPasswordKeepsTheDialogAndTheTextForAnotherTry) {
    const int drive = LockedDrive({.first = u"alpha", .second = u"beta", .trials = 5});
    const ProgramResult run =
        Run("type IDC_PASSWORD \"alpha\"\n"
            "key enter\n"
            "type IDC_PASSWORD \"gamma\"\n"
            "key enter\n"
            "answer ok\n"
            "dump\n"
            "key enter\n"
            "answer ok\n"
            "key escape\n");
    EXPECT_EQ(Only(run.out, {IDC_PASSWORD, IDOK}),
              Ids("dialog open IDD_AUTH \"Tavik Drive E:\"\n"
                  "dialog end IDD_AUTH IDOK\n"
                  "dialog open IDD_AUTH \"Tavik Drive E:\"\n"
                  "msgbox error ok \"AUTHENTICATION FAILED.\"\n"
                  "window IDD_AUTH \"Tavik Drive E:\"\n"
                  "IDC_PASSWORD edit enabled \"*****\"\n"
                  "IDOK button enabled \"Submit\"\n"
                  "msgbox error ok \"AUTHENTICATION FAILED.\"\n"
                  "dialog end IDD_AUTH IDCANCEL\n"));
    EXPECT_EQ(run.status, 0) << run.err;
    // Both submits reached the drive; the cancel locked nothing new.
    EXPECT_EQ(bay_.Show(drive, "trials_left"), "3");
    // The first password was accepted, but without the second the drive still counts as locked.
    EXPECT_EQ(bay_.Show(drive, "state"), "3");
}

// With one trial, the first wrong second password already uses up the last. The box then says that
// the drive is lost instead of that the authentication failed, and the dialog ends by itself: the
// script has no key to cancel it.
TEST_F(StartUp, ADriveLostByItsFailedSecondPasswordsSaysSo) {
    const int drive = LockedDrive({.first = u"alpha", .second = u"beta", .trials = 1});
    const ProgramResult run =
        Run("type IDC_PASSWORD \"alpha\"\n"
            "key enter\n"
            "type IDC_PASSWORD \"wrong\"\n"
            "key enter\n"
            "answer ok\n");
    EXPECT_EQ(run.out, Ids("dialog open IDD_AUTH \"Tavik Drive E:\"\n"
                           "dialog end IDD_AUTH IDOK\n"
                           "dialog open IDD_AUTH \"Tavik Drive E:\"\n"
                           "msgbox error ok \"Tavik Drive Lost.\"\n"
                           "dialog end IDD_AUTH IDCANCEL\n"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(bay_.Show(drive, "state"), "5");
}

// The password is the right one, so only the drive's age can make the unlock fail: 601 is past the
// period of 600.
TEST_F(StartUp, ADriveLostByItsErasePeriodWhileTheDialogIsOpenSaysSo) {
    const int drive = LockedDrive({.erasePeriod = 600});
    LiveProgram app(bay_, program_.App(), {});
    // The drive may age only once the dialog is open. Aged earlier, it would be found lost at the
    // start, which shows another box and goes on to the main settings.
    ASSERT_TRUE(app.WaitFor(Ids("dialog open IDD_AUTH \"Tavik Drive E:\"")));
    Bay({"age", std::to_string(drive), "601"});
    app.Send("type IDC_PASSWORD \"secret\"\nkey enter\nanswer ok\n");
    const ProgramResult run = app.Finish();
    EXPECT_EQ(run.out, Ids("dialog open IDD_AUTH \"Tavik Drive E:\"\n"
                           "msgbox error ok \"Tavik Drive Lost.\"\n"
                           "dialog end IDD_AUTH IDCANCEL\n"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(bay_.Show(drive, "state"), "5");
}

// After an unlock the prompt is 136; a drive found unlocked at start gets 137.
TEST_F(StartUp, LockAndSetupFromTheUnlockedPrompts) {
    // There are no window lines here because the scripts for locked drives do not dump. The
    // scripts for unlocked drives begin with a dump, so their road includes the controls of the
    // prompt.
    const std::string afterUnlock =
        Ids("dialog open IDD_AUTH \"Tavik Drive E:\"\n"
            "dialog end IDD_AUTH IDOK\n"
            "dialog open IDD_UNLOCKED \"Tavik Drive E:\"\n");
    const std::string foundUnlocked =
        Ids("dialog open IDD_UNLOCKING \"Tavik Drive E:\"\n"
            "window IDD_UNLOCKING \"Tavik Drive E:\"\n"
            "IDC_SETUP button enabled \"Setup\"\n"
            "IDC_LOCK button enabled \"Lock\"\n"
            "IDCANCEL button enabled \"Cancel\"\n");
    // The last field is the state expected after the run: only the Lock button takes the drive
    // back to 3, while every other way out leaves it at 4.
    struct Case {
        bool locked;
        const char* script;
        std::string road;
        const char* stateAfter;
    };
    const Case cases[] = {
        {true, "click IDC_LOCK\n", afterUnlock + Ids("dialog end IDD_UNLOCKED IDC_LOCK\n"), "3"},
        {true, "click IDOK\n", afterUnlock + Ids("dialog end IDD_UNLOCKED IDOK\n"), "4"},
        {true, "key escape\n", afterUnlock + Ids("dialog end IDD_UNLOCKED IDCANCEL\n"), "4"},
        {true, "click IDC_SETUP\nkey escape\n",
         afterUnlock + Ids("dialog end IDD_UNLOCKED IDC_SETUP\ndialog open IDD_TAVIKAPP_DIALOG"),
         "4"},
        {false, "click IDC_LOCK\n", foundUnlocked + Ids("dialog end IDD_UNLOCKING IDC_LOCK\n"),
         "3"},
        {false, "click IDCANCEL\n", foundUnlocked + Ids("dialog end IDD_UNLOCKING IDCANCEL\n"),
         "4"},
        {false, "close\n", foundUnlocked + Ids("dialog end IDD_UNLOCKING IDCANCEL\n"), "4"},
        {false, "click IDC_SETUP\nkey escape\n",
         foundUnlocked + Ids("dialog end IDD_UNLOCKING IDC_SETUP\ndialog open IDD_TAVIKAPP_DIALOG"),
         "4"},
    };
    for (const Case& c : cases) {
        // Stands in front of the fixture's bay for this case. SetUpDrive works through the library
        // on the bay named by the environment, so this one must exist before the call.
        TempBay bay;
        bay.NewDrive(512);
        SetUpDrive(0, {.lock = c.locked});
        // Brings both kinds of drive to their prompt: a locked drive is unlocked first, an
        // unlocked one shows its prompt at once and is only dumped. The case's own commands
        // follow.
        const std::string before =
            c.locked ? "type IDC_PASSWORD \"secret\"\nkey enter\n" : "dump\n";
        const ProgramResult run = bay.Run(program_.App(), before + c.script);
        EXPECT_EQ(Road(run.out), c.road) << c.script;
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(bay.Show(1, "state"), c.stateAfter) << c.script;
    }
}

// The library calls of the test after a case's own bay reach the test's bay again.
TEST_F(StartUp, ABayOfItsOwnGivesTheTestsBayBack) {
    { TempBay inner; }
    // The inner bay is already gone here, so its destructor must have put the variable back. The
    // null check has to stop the test, because the comparison below reads the text behind the
    // pointer.
    const char* bay = std::getenv("TAVIK_BAY");
    ASSERT_NE(bay, nullptr);
    EXPECT_EQ(bay, bay_.Path().string());
}

// A new drive's clock was never set, but the box about it comes after the dialog has opened, so
// Road cuts it off and nothing stands before the dialog.
TEST_F(StartUp, ANewDriveGoesStraightToTheMainSettings) {
    bay_.NewDrive(512);
    const ProgramResult run = Run("key escape\n");
    EXPECT_EQ(Road(run.out), Ids("dialog open IDD_TAVIKAPP_DIALOG"));
}

// Setting up the drive also set its clock, so the program trusts the time and tells of the loss
// without the question about the clock. An age of 61 is past the period of 60.
TEST_F(StartUp, ALostDriveWithItsClockSetSaysLostAndOpensTheMainSettings) {
    const int drive = LockedDrive({.erasePeriod = 60});
    Bay({"age", std::to_string(drive), "61"});
    const ProgramResult run = Run("answer ok\nkey escape\n");
    EXPECT_EQ(Road(run.out), Ids("msgbox exclamation ok \"Tavik Drive Lost.\"\n"
                                 "dialog open IDD_TAVIKAPP_DIALOG"));
}

TEST_F(StartUp, ALostDriveWithAnInaccurateClockOffersToSetIt) {
    // The time in the question changes from run to run, so it is matched by its form, as in
    // 2024/05/06 07:08. The transcript writes a line break inside a box as a backslash and an n,
    // which takes four backslashes in this literal.
    const std::regex question(
        "msgbox exclamation okcancel \"Inaccurate time\\.\\\\nDoes it synchronize with the time "
        "of PC\\(\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d\\)\\?\"\n");
    for (const bool accept : {true, false}) {
        TempBay bay;
        bay.NewDrive(512);
        SetUpDrive(0, {.erasePeriod = 60});
        ASSERT_EQ(bay.Bay({"age", "1", "61"}).status, 0);
        // Puts the clock a day behind, so that a synchronization can be seen in the skew. The flag
        // set next is what brings up the question.
        ASSERT_EQ(bay.Bay({"clock", "1", "--skew", "-86400"}).status, 0);
        ASSERT_EQ(bay.Bay({"clock", "1", "--inaccurate"}).status, 0);
        const std::int64_t before = tavik::test::Now();
        // Accepting needs a second answer for the box that reports the synchronization. After a
        // cancel the program ends without another box.
        const ProgramResult run =
            bay.Run(program_.App(), accept ? "answer ok\nanswer ok\n" : "answer cancel\n");
        const std::int64_t after = tavik::test::Now();
        // Takes the first line with its line break. If there is none, npos + 1 wraps round to 0,
        // first is empty and the match fails.
        const std::string first = run.out.substr(0, run.out.find('\n') + 1);
        EXPECT_TRUE(std::regex_match(first, question)) << first;
        EXPECT_EQ(run.out.substr(first.size()),
                  accept ? "msgbox exclamation ok \"The time synchronization was carried out. "
                           "\\nApplication is ended.\"\n"
                         : "");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(bay.Show(1, "clock_inaccurate"), accept ? "no" : "yes");
        if (accept) {
            // Set from the PC's UTC clock: the day's skew is gone, but for the seconds
            // between the program reading the PC's clock and the drive taking it.
            const long skew = std::stol(bay.Show(1, "clock_skew"));
            // The drive may be behind by as long as the run took, with one second more either way
            // for rounding. With before at 100 and after at 103, a skew from -4 to 1 passes.
            EXPECT_LE(skew, 1);
            EXPECT_GE(skew, -(after - before) - 1);
        }
        // Setting the clock does not bring a lost drive back.
        EXPECT_EQ(bay.Show(1, "state"), "5");
    }
}

// The cancelled dialog leaves the drive locked and each run ends before the next begins, so one
// drive serves all three arguments.
TEST_F(StartUp, SingleDriveIgnoresTheCommandLine) {
    LockedDrive();
    for (const char* arg : {"/admin", "/ADMIN", "anything"}) {
        const ProgramResult run = Run("key escape\n", {arg});
        EXPECT_EQ(run.out,
                  Ids("dialog open IDD_AUTH \"Tavik Drive E:\"\ndialog end IDD_AUTH IDCANCEL\n"))
            << arg;
    }
}

TEST_F(StartUp, ASecondCopyEndsSilently) {
    const int drive = LockedDrive();
    LiveProgram first(bay_, program_.App(), {});
    // The open dialog shows that the first copy is past the lock. Without this wait the second
    // copy could get there first and open the dialog itself.
    ASSERT_TRUE(first.WaitFor(Ids("dialog open IDD_AUTH \"Tavik Drive E:\"")));
    const std::string before = Snapshot(bay_, drive);

    const ProgramResult second = Run("key escape\n");
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err, "");
    EXPECT_EQ(second.status, 0);
    // The drive must be untouched too: a silent end that had still changed it would show here.
    EXPECT_EQ(Snapshot(bay_, drive), before);

    first.Send("key escape\n");
    EXPECT_EQ(first.Finish().out,
              Ids("dialog open IDD_AUTH \"Tavik Drive E:\"\ndialog end IDD_AUTH IDCANCEL\n"));
    // The lock went with the first copy.
    EXPECT_EQ(Run("key escape\n").out,
              Ids("dialog open IDD_AUTH \"Tavik Drive E:\"\ndialog end IDD_AUTH IDCANCEL\n"));
}

// TavikRestart starts the "/admin" copy while the copy that asked for it is still ending.
TEST_F(StartUp, AnAdminCopyWaitsForTheCopyThatIsEnding) {
    LockedDrive();
    LiveProgram first(bay_, program_.App(), {});
    ASSERT_TRUE(first.WaitFor(Ids("dialog open IDD_AUTH \"Tavik Drive E:\"")));
    LiveProgram admin(bay_, program_.App(), {"/admin"});
    // A false result means only that no dialog came within the second; it would be the same if the
    // copy had ended. That the copy was waiting is proved by the dialog it opens further down.
    EXPECT_FALSE(
        admin.WaitFor(Ids("dialog open IDD_AUTH \"Tavik Drive E:\""), std::chrono::seconds(1)));

    first.Send("key escape\n");
    // Waits until the first process is gone and its lock with it. Only then can the second copy go
    // on.
    first.Finish();
    ASSERT_TRUE(admin.WaitFor(Ids("dialog open IDD_AUTH \"Tavik Drive E:\"")));
    admin.Send("key escape\n");
    const ProgramResult run = admin.Finish();
    EXPECT_EQ(run.out,
              Ids("dialog open IDD_AUTH \"Tavik Drive E:\"\ndialog end IDD_AUTH IDCANCEL\n"));
    EXPECT_EQ(run.status, 0) << run.err;
}

// The first copy is kept at its dialog for the whole run, so the second can end only by giving up
// its wait. It then behaves like a second copy started without "/admin".
TEST_F(StartUp, AnAdminCopyEndsSilentlyWhenTheFirstCopyStays) {
    const int drive = LockedDrive();
    LiveProgram first(bay_, program_.App(), {});
    ASSERT_TRUE(first.WaitFor(Ids("dialog open IDD_AUTH \"Tavik Drive E:\"")));
    const std::string before = Snapshot(bay_, drive);

    const ProgramResult admin = Run("key escape\n", {"/admin"});
    EXPECT_EQ(admin.out, "");
    EXPECT_EQ(admin.err, "");
    EXPECT_EQ(admin.status, 0);
    EXPECT_EQ(Snapshot(bay_, drive), before);
    first.Send("key escape\n");
    EXPECT_EQ(first.Finish().status, 0);
}

TEST_F(StartUp, ADriveWithoutARemovableLetterLeavesTheLetterOut) {
    const int drive = LockedDrive();
    // With this call failing the program cannot find the letter, yet the unlock itself must still
    // work. The texts keep the blanks around the missing letter: the caption ends in a space and
    // the message has two in a row.
    Bay({"fail", std::to_string(drive), "GetLogicalDrives"});
    const ProgramResult run = Run("type IDC_PASSWORD \"secret\"\nkey enter\ndump\nkey enter\n");
    EXPECT_EQ(Only(run.out, {IDC_PROMPT}),
              Ids("dialog open IDD_AUTH \"Tavik Drive \"\n"
                  "dialog end IDD_AUTH IDOK\n"
                  "dialog open IDD_UNLOCKED \"Tavik Drive \"\n"
                  "window IDD_UNLOCKED \"Tavik Drive \"\n"
                  "IDC_MESSAGE static enabled \"Drive  is now Unlocked\"\n"
                  "dialog end IDD_UNLOCKED IDOK\n"));
}

// The road is compared after the question about the clock has been taken off its front, and it
// ends at the main settings dialog if that opens.
struct FailureCase {
    const char* name;
    DriveSetup setup;
    std::vector<std::vector<std::string>> bay;  // tavik-bay commands on drive 1
    const char* script;
    std::string road;
};

TEST_F(StartUp, FailuresShowTheirBoxAndLeaveTheDriveAsItWas) {
    // A failed handle or status ends the start with a box. A lost drive whose time status cannot
    // be read goes on to the main settings without any box. In the last case the first answer
    // accepts the clock question and the second closes the error box with the sense code.
    const FailureCase cases[] = {
        {"no handle",
         {},
         {{"fail", "1", "GetDeviceHandle"}},
         "answer ok\n",
         "msgbox error ok \"Not found Tavik Drive\"\n"},
        {"no status",
         {},
         {{"fail", "1", "GetDeviceStatus"}},
         "answer ok\n",
         "msgbox error ok \"The error occurred in SCSI command execution.\\n\\nERROR: 5\"\n"},
        {"auth cancelled",
         {},
         {},
         "key escape\n",
         Ids("dialog open IDD_AUTH \"Tavik Drive E:\"\ndialog end IDD_AUTH IDCANCEL\n")},
        {"no time status when lost",
         {.erasePeriod = 60},
         {{"age", "1", "61"}, {"fail", "1", "GetTimeStatus"}},
         "key escape\n",
         Ids("dialog open IDD_TAVIKAPP_DIALOG")},
        {"clock not set",
         {.erasePeriod = 60},
         {{"age", "1", "61"},
          {"clock", "1", "--inaccurate"},
          {"fail", "1", "SetCurrentTime", "--sense", "05-26-00"}},
         "answer ok\nanswer ok\n",
         "msgbox error ok \"The error occurred in SCSI command execution.\\n\\nSENSE: "
         "05-26-00\"\n"},
    };
    for (const FailureCase& c : cases) {
        TempBay bay;
        bay.NewDrive(512);
        SetUpDrive(0, c.setup);
        // The commands come after the setup, which goes through the same library and could itself
        // meet the failures they arm. Their order counts as well: a drive is aged before its clock
        // is marked.
        for (std::vector<std::string> command : c.bay) {
            ASSERT_EQ(bay.Bay(command).status, 0) << c.name;
        }
        // Taken after the commands, which change the drive themselves, so that the comparison at
        // the end covers the program's run alone.
        const std::string before = Snapshot(bay, 1);
        const ProgramResult run = bay.Run(program_.App(), c.script);
        std::string road = Road(run.out);
        // The question holds the current time and cannot stand in a fixed road, so its line is
        // dropped, up to and including the line break.
        if (road.starts_with("msgbox exclamation okcancel")) {
            road = road.substr(road.find('\n') + 1);  // the clock question, tested above
        }
        EXPECT_EQ(road, c.road) << c.name;
        EXPECT_EQ(run.status, 0) << c.name << run.err;
        EXPECT_EQ(Snapshot(bay, 1), before) << c.name;
    }
}

TEST_F(StartUp, TheStatusReadAfterTheFirstStageFails) {
    const int drive = LockedDrive({.first = u"alpha", .second = u"beta"});
    LiveProgram app(bay_, program_.App(), {});
    // The status has been read once by the time the dialog is open. A failure armed now meets the
    // next read, the one after "alpha" is accepted, so the first dialog ends with IDOK and the box
    // takes the place of the second.
    ASSERT_TRUE(app.WaitFor(Ids("dialog open IDD_AUTH \"Tavik Drive E:\"")));
    Bay({"fail", std::to_string(drive), "GetDeviceStatus", "--error", "31"});
    app.Send("type IDC_PASSWORD \"alpha\"\nkey enter\nanswer ok\n");
    const ProgramResult run = app.Finish();
    EXPECT_EQ(run.out,
              Ids("dialog open IDD_AUTH \"Tavik Drive E:\"\n"
                  "dialog end IDD_AUTH IDOK\n"
                  "msgbox error ok \"The error occurred in SCSI command execution.\\n\\nERROR: "
                  "31\"\n"));
    EXPECT_EQ(run.status, 0) << run.err;
    // Past the first stage, and no further.
    EXPECT_EQ(bay_.Show(drive, "state"), "3");
}

#ifndef _WIN32
// A pipe where the system's volume table belongs is no table: it holds nothing up, and the
// drive simply shows no letter.
TEST_F(StartUp, APipeInPlaceOfTheVolumeTableHoldsNothingUp) {
    LockedDrive();
    // The table has to go first, since mkfifo fails on a name that is taken. A plain open of a
    // pipe for reading waits for a writer, and none ever comes here, so a program that opened it
    // that way would hang.
    const std::filesystem::path table = bay_.Path() / "volumes";
    std::filesystem::remove(table);
    ASSERT_EQ(::mkfifo(table.c_str(), 0600), 0);
    const ProgramResult run = Run("key escape\n");
    EXPECT_EQ(run.out,
              Ids("dialog open IDD_AUTH \"Tavik Drive \"\ndialog end IDD_AUTH IDCANCEL\n"));
    EXPECT_EQ(run.status, 0) << run.err;
}
#endif

// The damage is done by a plain function pointer, so the lambdas capture nothing and get the
// drive's folder as their argument. The two flags name what a case needs from the system; without
// it the case is passed over.
struct DamageCase {
    const char* name;
    void (*damage)(const std::filesystem::path& drive);
    bool needsLinks = false;
    bool needsRoot = false;
};

// A damaged drive is the drive it is, not no drive: the user gets the library's error for it,
// and the damage is left as it was for tavik-bay to name.
TEST_F(StartUp, ADamagedDriveIsShownWithItsError) {
    namespace fs = std::filesystem;
    // Each case spoils one thing in the folder of a drive that was sound: JSON that breaks off
    // before its closing brace, a folder where a file belongs, a link in place of an area's
    // folder, or a file with a strange owner.
    const DamageCase cases[] = {
        {"a corrupt state file",
         [](const fs::path& d) {
             std::ofstream(d / "state.json", std::ios::binary | std::ios::trunc)
                 << "{\"format\": 1";
         }},
        {"a folder at the state file",
         [](const fs::path& d) {
             // The file must be removed first, or create_directory would find its name taken.
             fs::remove(d / "state.json");
             fs::create_directory(d / "state.json");
         }},
        {"a link at the first area",
         [](const fs::path& d) {
             fs::remove_all(d / "area-0");
             // The link leads to the folder that holds all the drives, so it resolves to a real
             // folder; what is wrong is only that it is a link.
             ASSERT_TRUE(tavik::test::MakeFolderLink(d.parent_path(), d / "area-0"));
         },
         true},
#ifndef _WIN32
        {"a stranger's state file",
         [](const fs::path& d) { ASSERT_EQ(::chown((d / "state.json").c_str(), 4242, 4242), 0); },
         false, true},
#endif
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
#ifndef _WIN32
        // Passes over this case alone, where GTEST_SKIP would end the whole test and leave the
        // remaining cases out.
        if (c.needsRoot && ::geteuid() != 0) {
            continue;  // only root gives a file away
        }
#endif
        if (c.needsLinks && !tavik::test::CanMakeFolderLinks()) {
            continue;
        }
        TempBay bay;
        bay.NewDrive(512);
        SetUpDrive(0, {});
        const fs::path drive = bay.Path() / "drives" / "1";
        c.damage(drive);
        // tavik-bay must refuse the drive as well, which proves that the damage took hold. Its
        // message is kept to be compared after the run.
        const ProgramResult shown = bay.Bay({"show", "1"});
        ASSERT_EQ(shown.status, 1) << shown.out;
        const std::string damaged = shown.err;

        const ProgramResult run = bay.Run(program_.App(), "answer ok\n");
        // The same error number is expected for each kind of damage; only tavik-bay tells them
        // apart.
        EXPECT_EQ(run.out,
                  "msgbox error ok \"The error occurred in SCSI command execution."
                  "\\n\\nERROR: 1392\"\n");
        EXPECT_EQ(run.status, 0) << run.err;
        // The same message as before the run shows that the program neither repaired the drive nor
        // changed the damage into another kind.
        EXPECT_EQ(bay.Bay({"show", "1"}).err, damaged);
    }
}

}  // namespace
