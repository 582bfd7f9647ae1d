/*
 * Runs the password settings dialog with scripts and checks which entries each mode enables, when
 * OK is enabled and what the members hold afterwards. Unlike the change dialog, this one lets its
 * radio buttons switch the mode while it is open, so scripts move between modes and a test watches
 * what becomes of the 2nd-password entries. The constructor takes the mode, the two passwords and
 * the trials, and a confirmation entry is filled from the same value as its password. The last
 * test opens all three dialogs in Japanese.
 */
#include <string>

#include "DialogRun.h"
#include "Ids.h"
#include "auth/ChangePassword1st2nd.h"
#include "auth/SetEncryptionKey.h"
#include "auth/SetPassword1st2nd.h"
#include "tests/support/Portable.h"

namespace {

using SetPassword = AuthDialogTest;

// Both 1st-password entries alike, then the 2nd-password mode with both 2nd entries alike.
const std::string kFirst =
    "type IDC_1ST_PASSWORD \"secret\"\ntype IDC_1ST_PASSWORD_AGAIN \"secret\"\n";
// The click comes before the typing because the 2nd-password entries are disabled in mode 0.
// Trials are left out, so OK stays disabled until a case adds them.
const std::string kTwo = kFirst +
                         "click IDC_FIRST_AND_SECOND\ntype IDC_2ND_PASSWORD \"other\"\ntype "
                         "IDC_2ND_PASSWORD_AGAIN \"other\"\n";

}  // namespace

TEST_F(SetPassword, FirstOpeningWantsTheFirstPasswordOnly) {
    // Mode 0 with empty values: the 2nd-password entries and the trials are disabled, and OK waits
    // for the 1st password.
    CSetPassword1st2nd dialog(0, u"", u"", 0);
    const ScriptRun run = RunScript("dump\nkey escape\n", [&] { return dialog.DoModal(); });
    EXPECT_EQ(Only(run.out,
                   {IDC_FIRST_ONLY, IDC_FIRST_AND_SECOND, IDC_1ST_PASSWORD, IDC_1ST_PASSWORD_AGAIN,
                    IDC_2ND_PASSWORD, IDC_2ND_PASSWORD_AGAIN, IDC_TRIALS, IDOK}),
              Ids("dialog open IDD_SET_PASSWORD \"Password Settings\"\n"
                  "window IDD_SET_PASSWORD \"Password Settings\"\n"
                  "IDC_FIRST_ONLY radio enabled checked \"Use 1st Password Only\"\n"
                  "IDC_FIRST_AND_SECOND radio enabled \"Use 1st and 2nd Password\"\n"
                  "IDC_1ST_PASSWORD edit enabled \"\"\n"
                  "IDC_1ST_PASSWORD_AGAIN edit enabled \"\"\n"
                  "IDC_2ND_PASSWORD edit disabled \"\"\n"
                  "IDC_2ND_PASSWORD_AGAIN edit disabled \"\"\n"
                  "IDC_TRIALS edit disabled \"\"\n"
                  "IDOK button disabled \"OK\"\n"
                  "dialog end IDD_SET_PASSWORD IDCANCEL\n"));
    EXPECT_EQ(run.result, IDCANCEL);
}

TEST_F(SetPassword, OkOnlyForCompleteAndConfirmedEntries) {
    struct Case {
        std::string script;
        const char* ok;
    };
    // A confirmation must match exactly: "Secret" fails on its letter case and "secret " on its
    // trailing blank. For the trials a leading number is enough, so "7x" passes and "ab" does not;
    // 1 and 99 are accepted, 0 and 255 refused.
    const Case cases[] = {
        {"", "disabled"},
        {"type IDC_1ST_PASSWORD \"secret\"\n", "disabled"},
        {kFirst, "enabled"},
        {"type IDC_1ST_PASSWORD \"secret\"\ntype IDC_1ST_PASSWORD_AGAIN \"Secret\"\n", "disabled"},
        {"type IDC_1ST_PASSWORD \"secret\"\ntype IDC_1ST_PASSWORD_AGAIN \"secret \"\n", "disabled"},
        // What stands in the 2nd-password entries does not matter with one password.
        {"click IDC_FIRST_AND_SECOND\ntype IDC_2ND_PASSWORD \"x\"\ntype IDC_TRIALS \"0\"\nclick "
         "IDC_FIRST_ONLY\n" +
             kFirst,
         "enabled"},
        {kTwo, "disabled"},
        {kTwo + "type IDC_TRIALS \"0\"\n", "disabled"},
        {kTwo + "type IDC_TRIALS \"-1\"\n", "disabled"},  // its low byte: 255
        {kTwo + "type IDC_TRIALS \"ab\"\n", "disabled"},
        {kTwo + "type IDC_TRIALS \"1\"\n", "enabled"},
        {kTwo + "type IDC_TRIALS \"05\"\n", "enabled"},
        {kTwo + "type IDC_TRIALS \"99\"\n", "enabled"},
        {kTwo + "type IDC_TRIALS \"100\"\n", "enabled"},  // cut at two characters: 10
        {kTwo + "type IDC_TRIALS \"7x\"\n", "enabled"},
        {kTwo + "type IDC_TRIALS \"5\"\ntype IDC_2ND_PASSWORD_AGAIN \"Other\"\n", "disabled"},
        {kTwo + "type IDC_TRIALS \"5\"\ntype IDC_2ND_PASSWORD \"\"\ntype IDC_2ND_PASSWORD_AGAIN "
                "\"\"\n",
         "disabled"},
        // The 2nd password may be the 1st.
        {kFirst + "click IDC_FIRST_AND_SECOND\ntype IDC_2ND_PASSWORD \"secret\"\ntype "
                  "IDC_2ND_PASSWORD_AGAIN \"secret\"\ntype IDC_TRIALS \"3\"\n",
         "enabled"},
    };
    for (const Case& c : cases) {
        // The members take up typed text even when the dialog is cancelled, so a dialog shared by
        // two cases could carry the texts of the first into the second.
        CSetPassword1st2nd dialog(0, u"", u"", 0);
        EXPECT_EQ(OkAfter(dialog, c.script), c.ok) << c.script;
    }
}

TEST_F(SetPassword, SwitchingModesKeepsTheSecondPasswordTexts) {
    CSetPassword1st2nd dialog(0, u"", u"", 0);
    // Both dumps come from one opening: the first after going back to one password, the second
    // after choosing two again. Nothing is retyped between them.
    const ScriptRun run = RunScript(kTwo +
                                        "type IDC_TRIALS \"5\"\nclick IDC_FIRST_ONLY\ndump\nclick "
                                        "IDC_FIRST_AND_SECOND\ndump\nkey enter\n",
                                    [&] { return dialog.DoModal(); });
    // Switching disables the entries but leaves the five stars for "other" and the trials in
    // place. OK is enabled in both dumps, first because the 2nd password does not count, then
    // because its texts are complete again.
    EXPECT_EQ(Only(run.out, {IDC_2ND_PASSWORD, IDC_2ND_PASSWORD_AGAIN, IDC_TRIALS, IDOK}),
              Ids("dialog open IDD_SET_PASSWORD \"Password Settings\"\n"
                  "window IDD_SET_PASSWORD \"Password Settings\"\n"
                  "IDC_2ND_PASSWORD edit disabled \"*****\"\n"
                  "IDC_2ND_PASSWORD_AGAIN edit disabled \"*****\"\n"
                  "IDC_TRIALS edit disabled \"5\"\n"
                  "IDOK button enabled \"OK\"\n"
                  "window IDD_SET_PASSWORD \"Password Settings\"\n"
                  "IDC_2ND_PASSWORD edit enabled \"*****\"\n"
                  "IDC_2ND_PASSWORD_AGAIN edit enabled \"*****\"\n"
                  "IDC_TRIALS edit enabled \"5\"\n"
                  "IDOK button enabled \"OK\"\n"
                  "dialog end IDD_SET_PASSWORD IDOK\n"));
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(dialog.m_nPasswordMode, 1);
    EXPECT_EQ(dialog.m_str1stPassword, u"secret");
    EXPECT_EQ(dialog.m_str2ndPassword, u"other");
    EXPECT_EQ(dialog.m_n2ndPasswordTrials, 5);
}

TEST_F(SetPassword, ReopenedWithEarlierValuesIsCompleteAtOnce) {
    // Nothing is typed, so Enter can give IDOK only if the constructor's values fill both
    // confirmation entries as well.
    CSetPassword1st2nd dialog(1, u"secret", u"other", 12);
    const ScriptRun run = RunScript("dump\nkey enter\n", [&] { return dialog.DoModal(); });
    EXPECT_EQ(Only(run.out, {IDC_FIRST_AND_SECOND, IDC_1ST_PASSWORD, IDC_1ST_PASSWORD_AGAIN,
                             IDC_TRIALS, IDOK}),
              Ids("dialog open IDD_SET_PASSWORD \"Password Settings\"\n"
                  "window IDD_SET_PASSWORD \"Password Settings\"\n"
                  "IDC_FIRST_AND_SECOND radio enabled checked \"Use 1st and 2nd Password\"\n"
                  "IDC_1ST_PASSWORD edit enabled \"******\"\n"
                  "IDC_1ST_PASSWORD_AGAIN edit enabled \"******\"\n"
                  "IDC_TRIALS edit enabled \"12\"\n"
                  "IDOK button enabled \"OK\"\n"
                  "dialog end IDD_SET_PASSWORD IDOK\n"));
}

TEST_F(SetPassword, PastedPasswordIsCutAtThirtyTwoCharacters) {
    const std::string forty(40, 'p');
    CSetPassword1st2nd dialog(0, u"", u"", 0);
    // The confirmation is typed with 32 characters, so the two match only if the first entry was
    // cut from 40 to 32.
    EXPECT_EQ(
        OkAfter(dialog, "type IDC_1ST_PASSWORD \"" + forty + "\"\ntype IDC_1ST_PASSWORD_AGAIN \"" +
                            forty.substr(0, 32) + "\"\n"),
        "enabled");
    // OkAfter leaves with Escape, yet the member holds the cut text: it does not depend on OK
    // being pressed.
    EXPECT_EQ(dialog.m_str1stPassword, std::u16string(32, u'p'));
}

// The three dialogs open with their Japanese templates on a Japanese user interface.
TEST_F(SetPassword, JapaneseTemplates) {
    // Set after SetUp has chosen English and before the dialogs open. TearDown unsets LANG, so the
    // choice ends with this test.
    tavik::test::SetEnv("LANG", "ja_JP.UTF-8");
    CSetPassword1st2nd settings(0, u"", u"", 0);
    CChangePassword1st2nd change(0, u"", u"", u"", u"", 0);
    CSetEncryptionKey key(u"");
    // One id list serves the three dialogs; an id that a dialog does not have adds no line.
    const auto open = [](CDialog& dialog) {
        return Only(RunScript("dump\nkey escape\n", [&] { return dialog.DoModal(); }).out,
                    {IDC_FIRST_AND_SECOND, IDC_2ND_PASSWORD, IDC_KEY, IDCANCEL});
    };
    EXPECT_EQ(open(settings),
              Ids("dialog open IDD_SET_PASSWORD \"パスワード設定\"\n"
                  "window IDD_SET_PASSWORD \"パスワード設定\"\n"
                  "IDC_FIRST_AND_SECOND radio enabled \"1st と 2ndパスワードを使用する\"\n"
                  "IDC_2ND_PASSWORD edit disabled \"\"\n"
                  "IDCANCEL button enabled \"キャンセル\"\n"
                  "dialog end IDD_SET_PASSWORD IDCANCEL\n"));
    // IDC_CURRENT_1ST_PASSWORD is not in the list given by open. Only filters by number, and this
    // entry shares its number with an id that is listed.
    EXPECT_EQ(open(change),
              Ids("dialog open IDD_CHANGE_PASSWORD \"パスワード変更\"\n"
                  "window IDD_CHANGE_PASSWORD \"パスワード変更\"\n"
                  "IDCANCEL button enabled \"キャンセル\"\n"
                  "IDC_FIRST_AND_SECOND radio disabled \"1st と 2ndパスワードを使用する\"\n"
                  "IDC_CURRENT_1ST_PASSWORD edit enabled \"\"\n"
                  "dialog end IDD_CHANGE_PASSWORD IDCANCEL\n"));
    EXPECT_EQ(open(key), Ids("dialog open IDD_SET_ENCRYPTION_KEY \"手動暗号化キー設定\"\n"
                             "window IDD_SET_ENCRYPTION_KEY \"手動暗号化キー設定\"\n"
                             "IDCANCEL button enabled \"キャンセル\"\n"
                             "IDC_KEY edit enabled \"\"\n"
                             "dialog end IDD_SET_ENCRYPTION_KEY IDCANCEL\n"));
}
