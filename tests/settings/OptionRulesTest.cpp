/*
 * Checks how the choices in the main dialog act on each other: when OK is enabled, what the boxes
 * and radio buttons do to the controls beside them, and what the password and key dialogs hand
 * back. Scripts play the user, and a hook takes the place of the area settings dialog by writing
 * the table and refreshing. The runs end with Escape, so the tests cover the state held in the
 * dialog and not what OK writes to the drive. Members are read as well as dumps, because a value
 * can be kept without being shown.
 */
#include "Ids.h"
#include "MainDialogFixture.h"

using OptionRules = MainDialogTest;

namespace {

// The areas dialog closed with OK: without and with a secure area.
const DialogHooks kAreas = {
    {"plain",
     [](CTavikAppDlg& dialog) {
         EditAreas(dialog, {100, 200});
     }},
    {"secure",
     [](CTavikAppDlg& dialog) {
         // Rows count from 0, so 1 makes the second area, of 200 MB, the secure one.
         EditAreas(dialog, {100, 200}, 1);
     }},
};

// The order matters: on a new drive Password Settings is disabled until an area is secure. The
// text ends back in the main dialog and with a line break, so a case can append its own lines.
const std::string kPassword =
    "#! secure\nclick IDC_PASSWORD_SETTINGS\ntype IDC_1ST_PASSWORD \"pw\"\ntype "
    "IDC_1ST_PASSWORD_AGAIN \"pw\"\nkey enter\n";

// The word in ok goes into the expected dump line as it stands, so it must be enabled or disabled.
struct OkCase {
    std::string script;
    const char* ok;
};

}  // namespace

class OkRule : public MainDialogTest {
  protected:
    // Appends the dump and the closing Escape, so a script must end with the main dialog in front
    // and must not dump itself: a second IDOK line would break the comparison. The script goes
    // into the failure text to tell which case failed.
    void Check(const OkCase& c) {
        const MainRun run = Run(c.script + "dump\nkey escape\n", kAreas);
        const std::string ok = Controls(run.out, {IDOK});
        EXPECT_EQ(ok, std::string(Ids("IDOK button ")) + c.ok + " \"OK\"\n") << c.script;
    }
};

// The drive is new here, so OK wants a complete setup: divided areas, a password if one of them is
// secure, and a number above 0 for each box that is checked.
TEST_F(OkRule, FirstSetup) {
    // Leading digits are enough for a number: 12a passes, x does not. With Minutes chosen the edit
    // takes three characters, so 1000 arrives as 100 and is valid. Unchecking a box drops its
    // demand, as the last case shows with 0 still typed.
    const OkCase cases[] = {
        {"", "disabled"},  // the areas are not divided yet
        {"#! plain\n", "enabled"},
        {"#! secure\n", "disabled"},  // a secure area wants a password
        {kPassword, "enabled"},
        {kPassword + "click IDC_PASSWORD_SETTINGS\nkey escape\n",
         "enabled"},                                         // a cancel keeps the earlier OK
        {kPassword + "click IDC_MANUAL_KEY\n", "enabled"},   // the key is checked on OK
        {kPassword + "click IDC_AUTO_CLEAR\n", "disabled"},  // checked with no period yet
        {kPassword + "click IDC_AUTO_CLEAR\ntype IDC_ERASE_PERIOD \"0\"\n", "disabled"},
        {kPassword + "click IDC_AUTO_CLEAR\ntype IDC_ERASE_PERIOD \"1\"\n", "enabled"},
        {kPassword + "click IDC_AUTO_CLEAR\ntype IDC_ERASE_PERIOD \"9999\"\n", "enabled"},
        {kPassword + "click IDC_AUTO_CLEAR\ntype IDC_ERASE_PERIOD \"-1\"\n", "disabled"},
        {kPassword + "click IDC_AUTO_CLEAR\ntype IDC_ERASE_PERIOD \"x\"\n", "disabled"},
        {kPassword + "click IDC_AUTO_CLEAR\nclick IDC_MINUTES\ntype IDC_ERASE_PERIOD \"999\"\n",
         "enabled"},
        {kPassword + "click IDC_AUTO_CLEAR\nclick IDC_MINUTES\ntype IDC_ERASE_PERIOD \"0\"\n",
         "disabled"},
        {kPassword + "click IDC_AUTO_CLEAR\nclick IDC_MINUTES\ntype IDC_ERASE_PERIOD \"1000\"\n",
         "enabled"},  // cut: 100
        {kPassword + "click IDC_AUTO_LOG_OFF\n", "disabled"},
        {kPassword + "click IDC_AUTO_LOG_OFF\ntype IDC_IDLE_MINUTES \"0\"\n", "disabled"},
        {kPassword + "click IDC_AUTO_LOG_OFF\ntype IDC_IDLE_MINUTES \"999\"\n", "enabled"},
        {kPassword + "click IDC_AUTO_LOG_OFF\ntype IDC_IDLE_MINUTES \"-5\"\n", "disabled"},
        {kPassword + "click IDC_AUTO_LOG_OFF\ntype IDC_IDLE_MINUTES \"12a\"\n", "enabled"},
        {kPassword +
             "click IDC_AUTO_LOG_OFF\ntype IDC_IDLE_MINUTES \"0\"\nclick IDC_AUTO_LOG_OFF\n",
         "enabled"},
    };
    // Each case opens a new dialog and leaves it by Escape, so the order of the cases does not
    // matter.
    for (const OkCase& c : cases) {
        Check(c);
    }
}

// On a drive already set up, OK needs at least one change, and the changed values must be valid.
TEST_F(OkRule, Change) {
    SetUpDrive({.secure = true, .eraseSeconds = 7 * 86400, .idleSeconds = 600});
    // Stops with the password dialog still open, so that a case can end it either way: Enter
    // counts as a change, Escape does not.
    const std::string change =
        "click IDC_PASSWORD_SETTINGS\ntype IDC_CURRENT_1ST_PASSWORD \"first\"\ntype "
        "IDC_NEW_1ST_PASSWORD \"new\"\ntype IDC_NEW_1ST_PASSWORD_AGAIN \"new\"\n";
    // A period of 0 blocks OK even beside a valid change. Unchecking automatic clear is a change
    // that needs no number, but checking it again leaves the edit empty, so the second click
    // disables OK.
    const OkCase cases[] = {
        {"", "disabled"},  // nothing changed yet
        {"click IDC_SHOW_REMAINING\n", "enabled"},
        {"type IDC_ERASE_PERIOD \"30\"\n", "enabled"},
        {"type IDC_ERASE_PERIOD \"0\"\n", "disabled"},
        {"type IDC_ERASE_PERIOD \"0\"\nclick IDC_SHOW_REMAINING\n",
         "disabled"},                           // a changed period must be valid
        {"click IDC_AUTO_CLEAR\n", "enabled"},  // unchecked: no period needed
        {"click IDC_AUTO_CLEAR\nclick IDC_AUTO_CLEAR\n", "disabled"},
        {"click IDC_MINUTES\n", "disabled"},  // the unit's change clears the number
        {"click IDC_MINUTES\ntype IDC_ERASE_PERIOD \"5\"\n", "enabled"},
        {"type IDC_IDLE_MINUTES \"0\"\n", "disabled"},
        {"type IDC_IDLE_MINUTES \"-1\"\n", "disabled"},
        {"click IDC_AUTO_LOG_OFF\n", "enabled"},
        {change + "key enter\n", "enabled"},
        {change + "key escape\n", "disabled"},
    };
    for (const OkCase& c : cases) {
        Check(c);
    }
}

TEST_F(OptionRules, AutomaticClearAndItsUnits) {
    SetUpDrive({.secure = true, .eraseSeconds = 600, .idleSeconds = 600});
    // The 600 seconds open as ten minutes, so 1234 is cut to 123; with days chosen all four
    // characters fit. Going back to minutes empties the edit, and unchecking the box leaves
    // neither unit checked.
    const MainRun run = Run(
        "type IDC_ERASE_PERIOD \"1234\"\ndump\n"  // the refresh picked minutes: three characters
        "click IDC_DAYS\ntype IDC_ERASE_PERIOD \"1234\"\ndump\n"
        "click IDC_MINUTES\ndump\n"
        "click IDC_AUTO_CLEAR\ndump\n"
        "click IDC_AUTO_CLEAR\ntype IDC_ERASE_PERIOD \"3\"\nkey escape\n");
    EXPECT_EQ(Controls(run.out, {IDC_AUTO_CLEAR, IDC_ERASE_PERIOD, IDC_DAYS, IDC_MINUTES}),
              Ids("IDC_AUTO_CLEAR check enabled checked \"Enabled\"\n"
                  "IDC_ERASE_PERIOD edit enabled \"123\"\n"
                  "IDC_DAYS radio enabled \"Days\"\n"
                  "IDC_MINUTES radio enabled checked \"Minutes for test purpose\"\n"
                  "IDC_AUTO_CLEAR check enabled checked \"Enabled\"\n"
                  "IDC_ERASE_PERIOD edit enabled \"1234\"\n"
                  "IDC_DAYS radio enabled checked \"Days\"\n"
                  "IDC_MINUTES radio enabled \"Minutes for test purpose\"\n"
                  "IDC_AUTO_CLEAR check enabled checked \"Enabled\"\n"
                  "IDC_ERASE_PERIOD edit enabled \"\"\n"
                  "IDC_DAYS radio enabled \"Days\"\n"
                  "IDC_MINUTES radio enabled checked \"Minutes for test purpose\"\n"
                  "IDC_AUTO_CLEAR check enabled \"Enabled\"\n"
                  "IDC_ERASE_PERIOD edit disabled \"\"\n"
                  "IDC_DAYS radio disabled \"Days\"\n"
                  "IDC_MINUTES radio disabled \"Minutes for test purpose\"\n"));
    // Checking the box again starts from days.
    EXPECT_EQ(run.dialog->m_nEraseDays, 3);
    // The period is held in the member of the chosen unit, and the other one is 0.
    EXPECT_EQ(run.dialog->m_nEraseMinutes, 0);
}

TEST_F(OptionRules, AutomaticLogOff) {
    SetUpDrive({.secure = true, .idleSeconds = 600});
    // The first click unchecks the box that the drive's ten minutes had checked. The second
    // enables the edit again but does not bring back the 10, so a number has to be typed.
    const MainRun run =
        Run("click IDC_AUTO_LOG_OFF\ndump\nclick IDC_AUTO_LOG_OFF\ndump\ntype IDC_IDLE_MINUTES "
            "\"999\"\nkey escape\n");
    EXPECT_EQ(Controls(run.out, {IDC_AUTO_LOG_OFF, IDC_IDLE_MINUTES}),
              Ids("IDC_AUTO_LOG_OFF check enabled \"Enabled\"\n"
                  "IDC_IDLE_MINUTES edit disabled \"\"\n"
                  "IDC_AUTO_LOG_OFF check enabled checked \"Enabled\"\n"
                  "IDC_IDLE_MINUTES edit enabled \"\"\n"));
    // The edit is in minutes and the member in seconds: 999 * 60 is 59940.
    EXPECT_EQ(run.dialog->m_nIdleLockSeconds, 59940);
}

TEST_F(OptionRules, KeyModeAndManualKey) {
    // Manual has to be clicked first, as the Encryption Key button is disabled under AUTO. The key
    // dialog is then opened twice: once to accept a key, and once to show that it comes back as
    // typed, upper and lower case included.
    const MainRun run =
        Run("#! secure\ndump\n"
            "click IDC_MANUAL_KEY\nclick IDC_ENCRYPTION_KEY\ntype IDC_KEY \"0a1B\"\nkey enter\n"
            "click IDC_ENCRYPTION_KEY\ndump\nkey escape\n"
            "#! secure\ndump\n"  // the areas edited again: the Manual choice stays
            "click IDC_AUTO_KEY\ndump\nkey escape\n",
            kAreas);
    EXPECT_EQ(Only(run.out, {IDC_AUTO_KEY, IDC_MANUAL_KEY, IDC_ENCRYPTION_KEY, IDC_KEY,
                             IDC_PASSWORD_SETTINGS, IDC_SHOW_REMAINING}),
              Ids("dialog open IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
                  "window IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
                  "IDC_PASSWORD_SETTINGS button enabled \"Password Settings\"\n"
                  "IDC_AUTO_KEY radio enabled checked \"AUTO\"\n"
                  "IDC_MANUAL_KEY radio enabled \"Manual\"\n"
                  "IDC_ENCRYPTION_KEY button disabled \"Encryption Key\"\n"
                  "IDC_SHOW_REMAINING check enabled checked \"Enabled\"\n"
                  "dialog open IDD_SET_ENCRYPTION_KEY \"Encryption Key\"\n"
                  "dialog end IDD_SET_ENCRYPTION_KEY IDOK\n"
                  "dialog open IDD_SET_ENCRYPTION_KEY \"Encryption Key\"\n"
                  "window IDD_SET_ENCRYPTION_KEY \"Encryption Key\"\n"
                  "IDC_KEY edit enabled \"0a1B\"\n"
                  "dialog end IDD_SET_ENCRYPTION_KEY IDCANCEL\n"
                  "window IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
                  "IDC_PASSWORD_SETTINGS button enabled \"Password Settings\"\n"
                  "IDC_AUTO_KEY radio enabled \"AUTO\"\n"
                  "IDC_MANUAL_KEY radio enabled checked \"Manual\"\n"
                  "IDC_ENCRYPTION_KEY button enabled \"Encryption Key\"\n"
                  "IDC_SHOW_REMAINING check enabled checked \"Enabled\"\n"
                  "window IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
                  "IDC_PASSWORD_SETTINGS button enabled \"Password Settings\"\n"
                  "IDC_AUTO_KEY radio enabled checked \"AUTO\"\n"
                  "IDC_MANUAL_KEY radio enabled \"Manual\"\n"
                  "IDC_ENCRYPTION_KEY button disabled \"Encryption Key\"\n"
                  "IDC_SHOW_REMAINING check enabled checked \"Enabled\"\n"
                  "dialog end IDD_TAVIKAPP_DIALOG IDCANCEL\n"));
    // Going back to AUTO disables the button but does not drop the key.
    EXPECT_EQ(run.dialog->m_strManualKey, u"0a1B");
}

// The dialogs start from the values of their last OK; a cancel changes nothing.
TEST_F(OptionRules, PasswordSettingsOfAFirstSetup) {
    // Three passes through the password dialog: kPassword sets pw, the next adds a second password
    // and four trials, and the last types over the first password but ends with Escape.
    const MainRun run =
        Run(kPassword +
                "click IDC_PASSWORD_SETTINGS\nclick IDC_FIRST_AND_SECOND\ntype IDC_2ND_PASSWORD "
                "\"two\"\ntype IDC_2ND_PASSWORD_AGAIN \"two\"\n"
                "type IDC_TRIALS \"4\"\nkey enter\n"
                "click IDC_PASSWORD_SETTINGS\ndump\ntype IDC_1ST_PASSWORD \"changed\"\nkey escape\n"
                "key escape\n",
            kAreas);
    // The dump is taken while the password dialog is open, so this IDOK line is that dialog's
    // button. The two stars are the two characters of pw.
    EXPECT_EQ(Controls(run.out, {IDC_FIRST_AND_SECOND, IDC_1ST_PASSWORD, IDC_TRIALS, IDOK}),
              Ids("IDC_FIRST_AND_SECOND radio enabled checked \"Use 1st and 2nd Password\"\n"
                  "IDC_1ST_PASSWORD edit enabled \"**\"\n"
                  "IDC_TRIALS edit enabled \"4\"\n"
                  "IDOK button enabled \"OK\"\n"));
    const CTavikAppDlg& dialog = *run.dialog;
    EXPECT_TRUE(dialog.m_bPasswordEntered);
    // 1 means both passwords, 0 the first alone.
    EXPECT_EQ(dialog.m_nPasswordMode, 1);
    EXPECT_EQ(dialog.m_str1stPassword, u"pw");
    EXPECT_EQ(dialog.m_str2ndPassword, u"two");
    EXPECT_EQ(dialog.m_n2ndPasswordTrials, 4);
}

TEST_F(OptionRules, PasswordChangeOfATwoPasswordDrive) {
    SetUpDrive({.secure = true, .twoPasswords = true});
    // A drive that has its passwords opens Password Change, where the choice between one and two
    // passwords is disabled. Both pairs therefore have to be filled in before Enter.
    const MainRun run =
        Run("click IDC_PASSWORD_SETTINGS\ndump\n"
            "type IDC_CURRENT_1ST_PASSWORD \"first\"\ntype IDC_NEW_1ST_PASSWORD \"new1\"\ntype "
            "IDC_NEW_1ST_PASSWORD_AGAIN \"new1\"\n"
            "type IDC_CURRENT_2ND_PASSWORD \"second\"\ntype IDC_NEW_2ND_PASSWORD \"new2\"\ntype "
            "IDC_NEW_2ND_PASSWORD_AGAIN \"new2\"\ntype IDC_TRIALS \"9\"\n"
            "key enter\nkey escape\n");
    EXPECT_EQ(Only(run.out, {IDC_FIRST_ONLY, IDC_FIRST_AND_SECOND}),
              Ids("dialog open IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
                  "dialog open IDD_CHANGE_PASSWORD \"Password Change\"\n"
                  "window IDD_CHANGE_PASSWORD \"Password Change\"\n"
                  "IDC_FIRST_ONLY radio disabled \"Use 1st Password Only\"\n"
                  "IDC_FIRST_AND_SECOND radio disabled checked \"Use 1st and 2nd Password\"\n"
                  "dialog end IDD_CHANGE_PASSWORD IDOK\n"
                  "dialog end IDD_TAVIKAPP_DIALOG IDCANCEL\n"));
    // The members hold the typed values although the main dialog was cancelled. The new passwords
    // land in the same members as those of a first setup, and the current ones are kept apart.
    const CTavikAppDlg& dialog = *run.dialog;
    EXPECT_TRUE(dialog.m_bPasswordEntered);
    EXPECT_EQ(dialog.m_nPasswordMode, 1);
    EXPECT_EQ(dialog.m_strCurrent1stPassword, u"first");
    EXPECT_EQ(dialog.m_str1stPassword, u"new1");
    EXPECT_EQ(dialog.m_strCurrent2ndPassword, u"second");
    EXPECT_EQ(dialog.m_str2ndPassword, u"new2");
    EXPECT_EQ(dialog.m_n2ndPasswordTrials, 9);
}
