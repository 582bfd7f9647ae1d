#include <string>

#include "DialogRun.h"
#include "auth/ChangePassword1st2nd.h"

namespace {

using ChangePassword = AuthDialogTest;

const std::string kOne = "type 1064 \"old1\"\ntype 1065 \"new1\"\ntype 1066 \"new1\"\n";
const std::string kTwo = kOne + "type 1067 \"old2\"\ntype 1068 \"new2\"\ntype 1069 \"new2\"\n";

}  // namespace

TEST_F(ChangePassword, OnePasswordDriveShowsItsModeAndWantsNoSecondPassword) {
    CChangePassword1st2nd dialog(0, u"", u"", u"", u"", 0);
    const ScriptRun run = RunScript("dump\nkey escape\n", [&] { return dialog.DoModal(); });
    EXPECT_EQ(Only(run.out, {1062, 1063, 1064, 1065, 1066, 1067, 1068, 1069, 1016, 1}),
              "dialog open 139 \"Password Change\"\n"
              "window 139 \"Password Change\"\n"
              "1 button disabled \"OK\"\n"
              "1062 radio disabled checked \"Use 1st Password Only\"\n"
              "1063 radio disabled \"Use 1st and 2nd Password\"\n"
              "1064 edit enabled \"\"\n"
              "1065 edit enabled \"\"\n"
              "1066 edit enabled \"\"\n"
              "1067 edit disabled \"\"\n"
              "1068 edit disabled \"\"\n"
              "1069 edit disabled \"\"\n"
              "1016 edit disabled \"\"\n"
              "dialog end 139 2\n");
    EXPECT_THROW(RunScript("click 1063\n", [&] { return dialog.DoModal(); }),
                 tavik::ui::ScriptFailure);
}

TEST_F(ChangePassword, OkRule) {
    struct Case {
        int mode;
        std::string script;
        const char* ok;
    };
    const Case cases[] = {
        {0, "", "disabled"},
        {0, kOne, "enabled"},
        {0, "type 1065 \"new1\"\ntype 1066 \"new1\"\n", "disabled"},  // no current password
        {0, "type 1064 \"old1\"\ntype 1065 \"new1\"\ntype 1066 \"New1\"\n", "disabled"},
        {0, "type 1064 \"same\"\ntype 1065 \"same\"\ntype 1066 \"same\"\n", "enabled"},
        {1, kOne, "disabled"},
        {1, kTwo, "disabled"},  // no trials
        {1, kTwo + "type 1016 \"0\"\n", "disabled"},
        {1, kTwo + "type 1016 \"-1\"\n", "disabled"},  // its low byte: 255
        {1, kTwo + "type 1016 \"1\"\n", "enabled"},
        {1, kTwo + "type 1016 \"05\"\n", "enabled"},
        {1, kTwo + "type 1016 \"99\"\n", "enabled"},
        {1, kTwo + "type 1016 \"100\"\n", "enabled"},  // cut at two characters: 10
        {1, kTwo + "type 1016 \"3\"\ntype 1067 \"\"\n", "disabled"},
        {1, kTwo + "type 1016 \"3\"\ntype 1069 \"NEW2\"\n", "disabled"},
        // Both new passwords are needed even when one of them stays.
        {1, kOne + "type 1067 \"old2\"\ntype 1016 \"3\"\n", "disabled"},
    };
    for (const Case& c : cases) {
        CChangePassword1st2nd dialog(c.mode, u"", u"", u"", u"", 0);
        EXPECT_EQ(OkAfter(dialog, c.script), c.ok) << "mode " << c.mode << ":\n" << c.script;
    }
}

TEST_F(ChangePassword, OkHandsBackWhatWasTypedAndReopensComplete) {
    CChangePassword1st2nd first(1, u"", u"", u"", u"", 0);
    EXPECT_EQ(
        RunScript(kTwo + "type 1016 \"7\"\nkey enter\n", [&] { return first.DoModal(); }).result,
        IDOK);
    EXPECT_EQ(first.m_strCurrent1stPassword, u"old1");
    EXPECT_EQ(first.m_strNew1stPassword, u"new1");
    EXPECT_EQ(first.m_strCurrent2ndPassword, u"old2");
    EXPECT_EQ(first.m_strNew2ndPassword, u"new2");
    EXPECT_EQ(first.m_n2ndPasswordTrials, 7);

    CChangePassword1st2nd again(1, first.m_strCurrent1stPassword, first.m_strNew1stPassword,
                                first.m_strCurrent2ndPassword, first.m_strNew2ndPassword,
                                first.m_n2ndPasswordTrials);
    const ScriptRun run = RunScript("dump\nkey escape\n", [&] { return again.DoModal(); });
    EXPECT_EQ(Only(run.out, {1064, 1066, 1069, 1016, 1}),
              "dialog open 139 \"Password Change\"\n"
              "window 139 \"Password Change\"\n"
              "1 button enabled \"OK\"\n"
              "1064 edit enabled \"****\"\n"
              "1066 edit enabled \"****\"\n"
              "1069 edit enabled \"****\"\n"
              "1016 edit enabled \"7\"\n"
              "dialog end 139 2\n");
}
