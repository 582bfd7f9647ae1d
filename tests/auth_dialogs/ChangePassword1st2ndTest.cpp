/*
 * Drives the password change dialog with typed scripts and checks what it shows, when OK is
 * enabled and what it hands back. A script runs against DoModal, and the test then reads the
 * dumped window text, the dialog result or the public members. Mode 0 works with the first
 * password alone, mode 1 with both passwords and a trial count. The fixture sets the language to
 * English before each test, which the expected captions rely on.
 */
#include <string>

#include "DialogRun.h"
#include "Ids.h"
#include "auth/ChangePassword1st2nd.h"

namespace {

using ChangePassword = AuthDialogTest;

// Fills the three first-password fields so that the new password and its repetition agree. Each
// command ends in a newline, so more commands can be appended directly.
const std::string kOne =
    "type IDC_CURRENT_1ST_PASSWORD \"old1\"\ntype IDC_NEW_1ST_PASSWORD \"new1\"\ntype "
    "IDC_NEW_1ST_PASSWORD_AGAIN \"new1\"\n";
// Built from kOne, which must stay above it: objects in one source file are initialised from top
// to bottom. It leaves the trials empty, so cases in mode 1 add their own.
const std::string kTwo = kOne +
                         "type IDC_CURRENT_2ND_PASSWORD \"old2\"\ntype IDC_NEW_2ND_PASSWORD "
                         "\"new2\"\ntype IDC_NEW_2ND_PASSWORD_AGAIN \"new2\"\n";

}  // namespace

TEST_F(ChangePassword, OnePasswordDriveShowsItsModeAndWantsNoSecondPassword) {
    CChangePassword1st2nd dialog(0, u"", u"", u"", u"", 0);
    // The dump has to come before escape, while the window is still open.
    const ScriptRun run = RunScript("dump\nkey escape\n", [&] { return dialog.DoModal(); });
    // The expected text uses the names of the controls, while the run prints numbers, such as 1
    // for IDOK; Ids bridges the two.
    EXPECT_EQ(
        Only(run.out, {IDC_FIRST_ONLY, IDC_FIRST_AND_SECOND, IDC_CURRENT_1ST_PASSWORD,
                       IDC_NEW_1ST_PASSWORD, IDC_NEW_1ST_PASSWORD_AGAIN, IDC_CURRENT_2ND_PASSWORD,
                       IDC_NEW_2ND_PASSWORD, IDC_NEW_2ND_PASSWORD_AGAIN, IDC_TRIALS, IDOK}),
        Ids("dialog open IDD_CHANGE_PASSWORD \"Password Change\"\n"
            "window IDD_CHANGE_PASSWORD \"Password Change\"\n"
            "IDOK button disabled \"OK\"\n"
            "IDC_FIRST_ONLY radio disabled checked \"Use 1st Password Only\"\n"
            "IDC_FIRST_AND_SECOND radio disabled \"Use 1st and 2nd Password\"\n"
            "IDC_CURRENT_1ST_PASSWORD edit enabled \"\"\n"
            "IDC_NEW_1ST_PASSWORD edit enabled \"\"\n"
            "IDC_NEW_1ST_PASSWORD_AGAIN edit enabled \"\"\n"
            "IDC_CURRENT_2ND_PASSWORD edit disabled \"\"\n"
            "IDC_NEW_2ND_PASSWORD edit disabled \"\"\n"
            "IDC_NEW_2ND_PASSWORD_AGAIN edit disabled \"\"\n"
            "IDC_TRIALS edit disabled \"\"\n"
            "dialog end IDD_CHANGE_PASSWORD IDCANCEL\n"));
    // The mode is fixed by the constructor: a click on the disabled radio button makes the script
    // fail instead of switching the mode.
    EXPECT_THROW(RunScript("click IDC_FIRST_AND_SECOND\n", [&] { return dialog.DoModal(); }),
                 tavik::ui::ScriptFailure);
}

TEST_F(ChangePassword, OkRule) {
    struct Case {
        int mode;
        std::string script;
        const char* ok;
    };
    // OK needs every field of the mode filled and each new password equal to its repetition,
    // compared with case: "new1" and "New1" differ. A new password may equal the current one.
    // Trials count by their leading digits, so "7x" passes and "ab" does not.
    const Case cases[] = {
        {0, "", "disabled"},
        {0, kOne, "enabled"},
        {0, "type IDC_NEW_1ST_PASSWORD \"new1\"\ntype IDC_NEW_1ST_PASSWORD_AGAIN \"new1\"\n",
         "disabled"},  // no current password
        {0,
         "type IDC_CURRENT_1ST_PASSWORD \"old1\"\ntype IDC_NEW_1ST_PASSWORD \"new1\"\ntype "
         "IDC_NEW_1ST_PASSWORD_AGAIN \"New1\"\n",
         "disabled"},
        {0,
         "type IDC_CURRENT_1ST_PASSWORD \"same\"\ntype IDC_NEW_1ST_PASSWORD \"same\"\ntype "
         "IDC_NEW_1ST_PASSWORD_AGAIN \"same\"\n",
         "enabled"},
        {1, kOne, "disabled"},
        {1, kTwo, "disabled"},  // no trials
        {1, kTwo + "type IDC_TRIALS \"0\"\n", "disabled"},
        {1, kTwo + "type IDC_TRIALS \"-1\"\n", "disabled"},  // its low byte: 255
        {1, kTwo + "type IDC_TRIALS \"ab\"\n", "disabled"},
        {1, kTwo + "type IDC_TRIALS \"7x\"\n", "enabled"},
        {1, kTwo + "type IDC_TRIALS \"1\"\n", "enabled"},
        {1, kTwo + "type IDC_TRIALS \"05\"\n", "enabled"},
        {1, kTwo + "type IDC_TRIALS \"99\"\n", "enabled"},
        {1, kTwo + "type IDC_TRIALS \"100\"\n", "enabled"},  // cut at two characters: 10
        {1, kTwo + "type IDC_TRIALS \"3\"\ntype IDC_CURRENT_2ND_PASSWORD \"\"\n", "disabled"},
        {1, kTwo + "type IDC_TRIALS \"3\"\ntype IDC_NEW_2ND_PASSWORD_AGAIN \"NEW2\"\n", "disabled"},
        // Both new passwords are needed even when one of them stays.
        {1, kOne + "type IDC_CURRENT_2ND_PASSWORD \"old2\"\ntype IDC_TRIALS \"3\"\n", "disabled"},
    };
    for (const Case& c : cases) {
        // A fresh dialog for each case, so that nothing typed in one carries over to the next.
        CChangePassword1st2nd dialog(c.mode, u"", u"", u"", u"", 0);
        // OkAfter appends its own dump and escape, so a script must be empty or end in a newline.
        // If the dump has no OK line, it returns the whole output, which then appears in the
        // failure message.
        EXPECT_EQ(OkAfter(dialog, c.script), c.ok) << "mode " << c.mode << ":\n" << c.script;
    }
}

TEST_F(ChangePassword, OkHandsBackWhatWasTypedAndReopensComplete) {
    CChangePassword1st2nd first(1, u"", u"", u"", u"", 0);
    EXPECT_EQ(
        RunScript(kTwo + "type IDC_TRIALS \"7\"\nkey enter\n", [&] { return first.DoModal(); })
            .result,
        IDOK);
    // The members are read after DoModal has returned with IDOK. The repetitions have no
    // counterpart here, as they serve the comparison alone.
    EXPECT_EQ(first.m_strCurrent1stPassword, u"old1");
    EXPECT_EQ(first.m_strNew1stPassword, u"new1");
    EXPECT_EQ(first.m_strCurrent2ndPassword, u"old2");
    EXPECT_EQ(first.m_strNew2ndPassword, u"new2");
    EXPECT_EQ(first.m_n2ndPasswordTrials, 7);

    // The constructor takes the values in the order current first, new first, current second, new
    // second, then trials.
    CChangePassword1st2nd again(1, first.m_strCurrent1stPassword, first.m_strNew1stPassword,
                                first.m_strCurrent2ndPassword, first.m_strNew2ndPassword,
                                first.m_n2ndPasswordTrials);
    const ScriptRun run = RunScript("dump\nkey escape\n", [&] { return again.DoModal(); });
    // The repetitions were not passed in, yet they show four masked characters, as "new1" and
    // "new2" would: the dialog fills them from the new passwords. OK is therefore enabled before
    // anything is typed.
    EXPECT_EQ(Only(run.out, {IDC_CURRENT_1ST_PASSWORD, IDC_NEW_1ST_PASSWORD_AGAIN,
                             IDC_NEW_2ND_PASSWORD_AGAIN, IDC_TRIALS, IDOK}),
              Ids("dialog open IDD_CHANGE_PASSWORD \"Password Change\"\n"
                  "window IDD_CHANGE_PASSWORD \"Password Change\"\n"
                  "IDOK button enabled \"OK\"\n"
                  "IDC_CURRENT_1ST_PASSWORD edit enabled \"****\"\n"
                  "IDC_NEW_1ST_PASSWORD_AGAIN edit enabled \"****\"\n"
                  "IDC_NEW_2ND_PASSWORD_AGAIN edit enabled \"****\"\n"
                  "IDC_TRIALS edit enabled \"7\"\n"
                  "dialog end IDD_CHANGE_PASSWORD IDCANCEL\n"));
}

TEST_F(ChangePassword, PastedPasswordsAreCutAtThirtyTwoCharacters) {
    const std::string forty(40, 'p');
    std::string script;
    for (const char* id :
         {"IDC_CURRENT_1ST_PASSWORD", "IDC_NEW_1ST_PASSWORD", "IDC_NEW_1ST_PASSWORD_AGAIN",
          "IDC_CURRENT_2ND_PASSWORD", "IDC_NEW_2ND_PASSWORD", "IDC_NEW_2ND_PASSWORD_AGAIN"}) {
        // The repetitions get the same 40 characters; both sides are cut alike, so they still
        // match and enter is accepted.
        script += std::string("type ") + id + " \"" + forty + "\"\n";
    }
    CChangePassword1st2nd dialog(1, u"", u"", u"", u"", 0);
    EXPECT_EQ(
        RunScript(script + "type IDC_TRIALS \"3\"\nkey enter\n", [&] { return dialog.DoModal(); })
            .result,
        IDOK);
    // Of the 40 characters typed, the first 32 remain and 8 are dropped.
    const std::u16string cut(32, u'p');
    EXPECT_EQ(dialog.m_strCurrent1stPassword, cut);
    EXPECT_EQ(dialog.m_strNew1stPassword, cut);
    EXPECT_EQ(dialog.m_strCurrent2ndPassword, cut);
    EXPECT_EQ(dialog.m_strNew2ndPassword, cut);
}
