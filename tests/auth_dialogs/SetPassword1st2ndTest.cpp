#include <string>

#include "DialogRun.h"
#include "auth/ChangePassword1st2nd.h"
#include "auth/SetEncryptionKey.h"
#include "auth/SetPassword1st2nd.h"

namespace {

using SetPassword = AuthDialogTest;

// Both 1st-password entries alike, then the 2nd-password mode with both 2nd entries alike.
const std::string kFirst = "type 1060 \"secret\"\ntype 1061 \"secret\"\n";
const std::string kTwo = kFirst + "click 1063\ntype 1064 \"other\"\ntype 1065 \"other\"\n";

}  // namespace

TEST_F(SetPassword, FirstOpeningWantsTheFirstPasswordOnly) {
    CSetPassword1st2nd dialog(0, u"", u"", 0);
    const ScriptRun run = RunScript("dump\nkey escape\n", [&] { return dialog.DoModal(); });
    EXPECT_EQ(Only(run.out, {1062, 1063, 1060, 1061, 1064, 1065, 1016, 1}),
              "dialog open 138 \"Password Settings\"\n"
              "window 138 \"Password Settings\"\n"
              "1062 radio enabled checked \"Use 1st Password Only\"\n"
              "1063 radio enabled \"Use 1st and 2nd Password\"\n"
              "1060 edit enabled \"\"\n"
              "1061 edit enabled \"\"\n"
              "1064 edit disabled \"\"\n"
              "1065 edit disabled \"\"\n"
              "1016 edit disabled \"\"\n"
              "1 button disabled \"OK\"\n"
              "dialog end 138 2\n");
    EXPECT_EQ(run.result, IDCANCEL);
}

TEST_F(SetPassword, OkOnlyForCompleteAndConfirmedEntries) {
    struct Case {
        std::string script;
        const char* ok;
    };
    const Case cases[] = {
        {"", "disabled"},
        {"type 1060 \"secret\"\n", "disabled"},
        {kFirst, "enabled"},
        {"type 1060 \"secret\"\ntype 1061 \"Secret\"\n", "disabled"},
        {"type 1060 \"secret\"\ntype 1061 \"secret \"\n", "disabled"},
        // What stands in the 2nd-password entries does not matter with one password.
        {"click 1063\ntype 1064 \"x\"\ntype 1016 \"0\"\nclick 1062\n" + kFirst, "enabled"},
        {kTwo, "disabled"},
        {kTwo + "type 1016 \"0\"\n", "disabled"},
        {kTwo + "type 1016 \"-1\"\n", "disabled"},  // its low byte: 255
        {kTwo + "type 1016 \"ab\"\n", "disabled"},
        {kTwo + "type 1016 \"1\"\n", "enabled"},
        {kTwo + "type 1016 \"05\"\n", "enabled"},
        {kTwo + "type 1016 \"99\"\n", "enabled"},
        {kTwo + "type 1016 \"100\"\n", "enabled"},  // cut at two characters: 10
        {kTwo + "type 1016 \"7x\"\n", "enabled"},
        {kTwo + "type 1016 \"5\"\ntype 1065 \"Other\"\n", "disabled"},
        {kTwo + "type 1016 \"5\"\ntype 1064 \"\"\ntype 1065 \"\"\n", "disabled"},
        // The 2nd password may be the 1st.
        {kFirst + "click 1063\ntype 1064 \"secret\"\ntype 1065 \"secret\"\ntype 1016 \"3\"\n",
         "enabled"},
    };
    for (const Case& c : cases) {
        CSetPassword1st2nd dialog(0, u"", u"", 0);
        EXPECT_EQ(OkAfter(dialog, c.script), c.ok) << c.script;
    }
}

TEST_F(SetPassword, SwitchingModesKeepsTheSecondPasswordTexts) {
    CSetPassword1st2nd dialog(0, u"", u"", 0);
    const ScriptRun run =
        RunScript(kTwo + "type 1016 \"5\"\nclick 1062\ndump\nclick 1063\ndump\nkey enter\n",
                  [&] { return dialog.DoModal(); });
    EXPECT_EQ(Only(run.out, {1064, 1065, 1016, 1}),
              "dialog open 138 \"Password Settings\"\n"
              "window 138 \"Password Settings\"\n"
              "1064 edit disabled \"*****\"\n"
              "1065 edit disabled \"*****\"\n"
              "1016 edit disabled \"5\"\n"
              "1 button enabled \"OK\"\n"
              "window 138 \"Password Settings\"\n"
              "1064 edit enabled \"*****\"\n"
              "1065 edit enabled \"*****\"\n"
              "1016 edit enabled \"5\"\n"
              "1 button enabled \"OK\"\n"
              "dialog end 138 1\n");
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(dialog.m_nPasswordMode, 1);
    EXPECT_EQ(dialog.m_str1stPassword, u"secret");
    EXPECT_EQ(dialog.m_str2ndPassword, u"other");
    EXPECT_EQ(dialog.m_n2ndPasswordTrials, 5);
}

TEST_F(SetPassword, ReopenedWithEarlierValuesIsCompleteAtOnce) {
    CSetPassword1st2nd dialog(1, u"secret", u"other", 12);
    const ScriptRun run = RunScript("dump\nkey enter\n", [&] { return dialog.DoModal(); });
    EXPECT_EQ(Only(run.out, {1063, 1060, 1061, 1016, 1}),
              "dialog open 138 \"Password Settings\"\n"
              "window 138 \"Password Settings\"\n"
              "1063 radio enabled checked \"Use 1st and 2nd Password\"\n"
              "1060 edit enabled \"******\"\n"
              "1061 edit enabled \"******\"\n"
              "1016 edit enabled \"12\"\n"
              "1 button enabled \"OK\"\n"
              "dialog end 138 1\n");
}

TEST_F(SetPassword, PastedPasswordIsCutAtThirtyTwoCharacters) {
    const std::string forty(40, 'p');
    CSetPassword1st2nd dialog(0, u"", u"", 0);
    EXPECT_EQ(
        OkAfter(dialog, "type 1060 \"" + forty + "\"\ntype 1061 \"" + forty.substr(0, 32) + "\"\n"),
        "enabled");
    EXPECT_EQ(dialog.m_str1stPassword, std::u16string(32, u'p'));
}

// The three dialogs open with their Japanese templates on a Japanese user interface.
TEST_F(SetPassword, JapaneseTemplates) {
    ::setenv("LANG", "ja_JP.UTF-8", 1);
    CSetPassword1st2nd settings(0, u"", u"", 0);
    CChangePassword1st2nd change(0, u"", u"", u"", u"", 0);
    CSetEncryptionKey key(u"");
    const auto open = [](CDialog& dialog) {
        return Only(RunScript("dump\nkey escape\n", [&] { return dialog.DoModal(); }).out,
                    {1063, 1064, 1051, 2});
    };
    EXPECT_EQ(open(settings),
              "dialog open 138 \"パスワード設定\"\n"
              "window 138 \"パスワード設定\"\n"
              "1063 radio enabled \"1st と 2ndパスワードを使用する\"\n"
              "1064 edit disabled \"\"\n"
              "2 button enabled \"キャンセル\"\n"
              "dialog end 138 2\n");
    EXPECT_EQ(open(change),
              "dialog open 139 \"パスワード変更\"\n"
              "window 139 \"パスワード変更\"\n"
              "2 button enabled \"キャンセル\"\n"
              "1063 radio disabled \"1st と 2ndパスワードを使用する\"\n"
              "1064 edit enabled \"\"\n"
              "dialog end 139 2\n");
    EXPECT_EQ(open(key),
              "dialog open 132 \"手動暗号化キー設定\"\n"
              "window 132 \"手動暗号化キー設定\"\n"
              "2 button enabled \"キャンセル\"\n"
              "1051 edit enabled \"\"\n"
              "dialog end 132 2\n");
}
