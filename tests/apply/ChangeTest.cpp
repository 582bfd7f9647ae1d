/*
 * Changes the settings of drives that are already set up, through the scripted main dialog, and
 * checks what reached the drive. The table tests take a fresh drive for each case, set it up, run
 * the script, and then compare the boxes the user saw, the stored values and the passwords that
 * still unlock. Unlock comes last because it logs the drive out and so changes its state. Hooks
 * named on a "#!" line step in just before the click on IDOK, when the dialogs are already filled
 * in.
 */
#include "ApplyFixture.h"
#include "Ids.h"

using Change = ApplyTest;

namespace {

// The order here is the order of the lines in every expected string compared with Drive(kPeriods).
// The array behind the list lives as long as the list itself, here until the program ends.
const std::initializer_list<std::string> kPeriods = {"erase_period", "idle_lock", "hint"};

}  // namespace

// Without new passwords only the two periods and the hint byte are written. Controls
// left alone send back the drive's own period, also one they cannot show (60000 s shows
// as 0 days, 30 s as 0 minutes).
TEST_F(Change, PeriodsAndHintWithoutNewPasswords) {
    // erase and idle are the periods in seconds that the drive starts with; drive is what it must
    // show after the run.
    struct Case {
        std::uint32_t erase;
        std::uint32_t idle;
        std::string script;
        std::string drive;
    };
    // Typed values are converted: 30 days are 30 * 86400 = 2592000 s, 999 minutes are 59940 s.
    // Values left alone must not be rounded to what the control shows: 90000 s is one day and an
    // hour, 90 s a minute and a half, and both come back whole. In the last two rows one period is
    // typed, and only that one changes.
    const Case cases[] = {
        {7 * 86400, 600, "type IDC_ERASE_PERIOD \"30\"\n",
         "erase_period=2592000\nidle_lock=600\nhint=1\n"},
        {7 * 86400, 600, "click IDC_MINUTES\ntype IDC_ERASE_PERIOD \"999\"\n",
         "erase_period=59940\nidle_lock=600\nhint=1\n"},
        {7 * 86400, 600, "click IDC_AUTO_CLEAR\n", "erase_period=0\nidle_lock=600\nhint=1\n"},
        {7 * 86400, 600, "click IDC_AUTO_LOG_OFF\n", "erase_period=604800\nidle_lock=0\nhint=1\n"},
        {7 * 86400, 600, "type IDC_IDLE_MINUTES \"999\"\n",
         "erase_period=604800\nidle_lock=59940\nhint=1\n"},
        {7 * 86400, 600, "click IDC_SHOW_REMAINING\n",
         "erase_period=604800\nidle_lock=600\nhint=0\n"},
        {60000, 30, "click IDC_SHOW_REMAINING\n", "erase_period=60000\nidle_lock=30\nhint=0\n"},
        {90000, 90, "click IDC_SHOW_REMAINING\n", "erase_period=90000\nidle_lock=90\nhint=0\n"},
        {60000, 30, "type IDC_IDLE_MINUTES \"5\"\n", "erase_period=60000\nidle_lock=300\nhint=1\n"},
        {60000, 30, "type IDC_ERASE_PERIOD \"2\"\n", "erase_period=172800\nidle_lock=30\nhint=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        FreshDrive();
        SetUpDrive({.secure = true, .eraseSeconds = c.erase, .idleSeconds = c.idle});
        const MainRun run = Run(c.script + "click IDOK\n");
        // No message box may appear, only the end of the main dialog.
        EXPECT_EQ(Seen(run.out), Ids("dialog end IDD_TAVIKAPP_DIALOG IDOK\n"));
        EXPECT_EQ(Drive(kPeriods), c.drive);
        // A drive with one password takes it as the final one, so the 1st is left empty. The old
        // password must still work.
        EXPECT_TRUE(Unlock(Handle(), u"", u"first"));
    }
}

TEST_F(Change, NewPasswordOfAOnePasswordDrive) {
    SetUpDrive({.secure = true, .eraseSeconds = 600});
    const MainRun run = Run(script::ChangeOne("first", "fresh") + "click IDOK\n");
    EXPECT_EQ(Seen(run.out), Ids("dialog end IDD_TAVIKAPP_DIALOG IDOK\n"));
    // The period was not touched in the dialog, so changing the password must leave its 600
    // seconds alone.
    EXPECT_EQ(Drive({"erase_period", "two_passwords"}), "erase_period=600\ntwo_passwords=no\n");
    const DeviceHandle h = Handle();
    // Each Unlock starts with a logout, so the refused old password has no bearing on the attempt
    // with the new one.
    EXPECT_FALSE(Unlock(h, u"", u"first"));
    EXPECT_TRUE(Unlock(h, u"", u"fresh"));
}

TEST_F(Change, NewPasswordsOfATwoPasswordDrive) {
    SetUpDrive({.secure = true, .twoPasswords = true});
    const MainRun run =
        Run(script::ChangeTwo("first", "new1", "second", "new2", 5) + "click IDOK\n");
    EXPECT_EQ(Seen(run.out), Ids("dialog end IDD_TAVIKAPP_DIALOG IDOK\n"));
    // Read before the unlock attempts below, so that they cannot affect the count.
    EXPECT_EQ(Drive({"two_passwords", "trials_left"}), "two_passwords=yes\ntrials_left=5\n");
    const DeviceHandle h = Handle();
    EXPECT_FALSE(Unlock(h, u"first", u"second"));
    EXPECT_TRUE(Unlock(h, u"new1", u"new2"));
}

// The drive names the current password it found wrong; nothing changes and the dialog
// stays open for a correction.
TEST_F(Change, WrongCurrentPassword) {
    struct Case {
        bool two;
        std::string script;
        std::string box;
    };
    // The second row gives the right 1st password and a wrong 2nd one: the new 1st password must
    // not stay behind on the drive either.
    const Case cases[] = {
        {false, script::ChangeOne("wrong", "fresh"), "Current 1st Password invalid."},
        {true, script::ChangeTwo("first", "new1", "wrong", "new2", 5),
         "Current 2nd Password invalid."},
        {true, script::ChangeTwo("wrong", "new1", "second", "new2", 5),
         "Current 1st Password invalid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        FreshDrive();
        SetUpDrive({.secure = true, .twoPasswords = c.two, .eraseSeconds = 600});
        // The 7 typed as erase period is a second change waiting behind the password change; it
        // must not be sent once the password is refused. The answer closes the box and escape the
        // dialog that is still open, hence the IDCANCEL below.
        const MainRun run =
            Run(c.script + "type IDC_ERASE_PERIOD \"7\"\nclick IDOK\nanswer ok\nkey escape\n");
        EXPECT_EQ(Seen(run.out), "msgbox exclamation ok \"" + c.box +
                                     Ids("\"\ndialog end IDD_TAVIKAPP_DIALOG IDCANCEL\n"));
        EXPECT_EQ(Drive({"erase_period"}), "erase_period=600\n");
        // The old passwords must still unlock: both stages on a two-password drive, the final one
        // alone otherwise.
        EXPECT_TRUE(Unlock(Handle(), c.two ? u"first" : u"", c.two ? u"second" : u"first"));
    }
}

TEST_F(Change, IncompletePasswordsSendNothing) {
    struct Case {
        bool two;
        std::string hook;
        std::string box;
    };
    // Missing trials are reported as a missing 2nd password, with the same box.
    const Case cases[] = {
        {false, "no current 1st", "1st Password is not set up."},
        {false, "no new 1st", "1st Password is not set up."},
        {true, "no current 1st", "1st Password is not set up."},
        {true, "no current 2nd", "2nd Password is not set up."},
        {true, "no new 2nd", "2nd Password is not set up."},
        {true, "no trials", "2nd Password is not set up."},
    };
    // Each hook empties one value in the main dialog after the password dialog has closed, so the
    // check at IDOK meets a state with just that one value missing.
    const DialogHooks hooks = {
        {"no current 1st", [](CTavikAppDlg& dialog) { dialog.m_strCurrent1stPassword.clear(); }},
        {"no new 1st", [](CTavikAppDlg& dialog) { dialog.m_str1stPassword.clear(); }},
        {"no current 2nd", [](CTavikAppDlg& dialog) { dialog.m_strCurrent2ndPassword.clear(); }},
        {"no new 2nd", [](CTavikAppDlg& dialog) { dialog.m_str2ndPassword.clear(); }},
        {"no trials", [](CTavikAppDlg& dialog) { dialog.m_n2ndPasswordTrials = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hook);
        FreshDrive();
        SetUpDrive({.secure = true, .twoPasswords = c.two, .eraseSeconds = 600});
        const std::string change = c.two ? script::ChangeTwo("first", "n1", "second", "n2", 5)
                                         : script::ChangeOne("first", "n1");
        const MainRun run =
            Run(change + "click IDC_SHOW_REMAINING\ntype IDC_ERASE_PERIOD \"7\"\n#! " + c.hook +
                    "\nclick IDOK\nanswer ok\nkey escape\n",
                hooks);
        EXPECT_EQ(Seen(run.out), "msgbox exclamation ok \"" + c.box +
                                     Ids("\"\ndialog end IDD_TAVIKAPP_DIALOG IDCANCEL\n"));
        // The script also changed the period and clicked the hint off. Both keep their old values,
        // so the check has to come before anything is written.
        EXPECT_EQ(Drive(kPeriods), "erase_period=600\nidle_lock=0\nhint=1\n");
    }
}

// A failed password change leaves the dialog open; a failure after it closes the dialog
// with what was sent before kept. The hint byte is written on every way out.
TEST_F(Change, FailedCalls) {
    struct Case {
        bool two;
        std::string function;
        bool closes;
        std::string drive;
        bool newPasswords;
    };
    // The rows trace the order of the writes. When SetErasePeriod fails, the new passwords already
    // hold but the period is still 600. When SetIdleLockPeriod fails, the erase period is already
    // 7 * 60 = 420. A failed ChangeAuthInfo_L2 leaves both old passwords in force. The hint turns
    // to 0 in just the rows that close the dialog.
    const Case cases[] = {
        {false, "GetDeviceStatus", true, "erase_period=600\nidle_lock=0\nhint=0\n", false},
        {false, "ChangeAuthInfo_L1", false, "erase_period=600\nidle_lock=0\nhint=1\n", false},
        {true, "ChangeAuthInfo_L1", false, "erase_period=600\nidle_lock=0\nhint=1\n", false},
        {true, "ChangeAuthInfo_L2", false, "erase_period=600\nidle_lock=0\nhint=1\n", false},
        {false, "SetErasePeriod", true, "erase_period=600\nidle_lock=0\nhint=0\n", true},
        {true, "SetIdleLockPeriod", true, "erase_period=420\nidle_lock=0\nhint=0\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        FreshDrive();
        SetUpDrive({.secure = true, .twoPasswords = c.two, .eraseSeconds = 600});
        DialogHooks hooks;
        // Must follow FreshDrive, because the hook takes the drive's number at this point.
        FailHook(hooks, c.function);
        const std::string change = c.two ? script::ChangeTwo("first", "n1", "second", "n2", 5)
                                         : script::ChangeOne("first", "n1");
        // The failure is armed right before the click on IDOK, so that setting up the drive and
        // filling in the dialogs go through undisturbed. Escape is sent only where the dialog is
        // expected to stay open.
        const MainRun run =
            Run(change +
                    "click IDC_SHOW_REMAINING\ntype IDC_ERASE_PERIOD \"7\"\nclick "
                    "IDC_AUTO_LOG_OFF\ntype IDC_IDLE_MINUTES \"3\"\n"
                    "#! fail " +
                    c.function + "\nclick IDOK\nanswer ok\n" + (c.closes ? "" : "key escape\n"),
                hooks);
        EXPECT_EQ(Seen(run.out),
                  ErrorBox(5) + (c.closes ? Ids("dialog end IDD_TAVIKAPP_DIALOG IDOK\n")
                                          : Ids("dialog end IDD_TAVIKAPP_DIALOG IDCANCEL\n")));
        EXPECT_EQ(Drive(kPeriods), c.drive);
        const std::u16string first = c.newPasswords ? u"n1" : u"first";
        const std::u16string second = c.newPasswords ? u"n2" : u"second";
        // On a one-password drive the 1st password is passed as the final one, and the first
        // argument stays empty.
        EXPECT_TRUE(Unlock(Handle(), c.two ? first : u"", c.two ? second : first));
    }
}

// A drive locked behind the dialog's back: nothing is sent, and the dialog ends.
TEST_F(Change, DriveNotUnlocked) {
    SetUpDrive({.secure = true, .eraseSeconds = 600});
    // Logs out through the dialog's own handle, after the dialog has been filled in.
    const DialogHooks hooks = {
        {"lock", [](CTavikAppDlg& dialog) { TAVIK_Logout(dialog.m_hDevice); }}};
    // Two boxes appear, so there are two answers. No escape follows, because the dialog ends by
    // itself with IDOK.
    const MainRun run = Run(script::ChangeOne("first", "n1") +
                                "click IDC_SHOW_REMAINING\ntype IDC_ERASE_PERIOD \"7\"\n#! "
                                "lock\nclick IDOK\nanswer ok\nanswer ok\n",
                            hooks);
    EXPECT_EQ(Seen(run.out), "msgbox exclamation ok \"Tavik is not in an unlocking state.\"\n" +
                                 SenseBox("07-74-71") +
                                 Ids("dialog end IDD_TAVIKAPP_DIALOG IDOK\n"));
    EXPECT_EQ(Drive(kPeriods), "erase_period=600\nidle_lock=0\nhint=1\n");
    // The old password must still unlock, which shows that the change to n1 was not made.
    EXPECT_TRUE(Unlock(Handle(), u"", u"first"));
}
