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
         EditAreas(dialog, {100, 200}, 1);
     }},
};

const std::string kPassword =
    "#! secure\nclick 1009\ntype 1060 \"pw\"\ntype 1061 \"pw\"\nkey enter\n";

struct OkCase {
    std::string script;
    const char* ok;
};

}  // namespace

class OkRule : public MainDialogTest {
  protected:
    void Check(const OkCase& c) {
        const MainRun run = Run(c.script + "dump\nkey escape\n", kAreas);
        const std::string ok = Controls(run.out, {1});
        EXPECT_EQ(ok, std::string("1 button ") + c.ok + " \"OK\"\n") << c.script;
    }
};

TEST_F(OkRule, FirstSetup) {
    const OkCase cases[] = {
        {"", "disabled"},  // the areas are not divided yet
        {"#! plain\n", "enabled"},
        {"#! secure\n", "disabled"},  // a secure area wants a password
        {kPassword, "enabled"},
        {kPassword + "click 1009\nkey escape\n", "enabled"},  // a cancel keeps the earlier OK
        {kPassword + "click 1019\n", "enabled"},              // the key is checked on OK
        {kPassword + "click 1022\n", "disabled"},             // checked with no period yet
        {kPassword + "click 1022\ntype 1047 \"0\"\n", "disabled"},
        {kPassword + "click 1022\ntype 1047 \"1\"\n", "enabled"},
        {kPassword + "click 1022\ntype 1047 \"9999\"\n", "enabled"},
        {kPassword + "click 1022\ntype 1047 \"-1\"\n", "disabled"},
        {kPassword + "click 1022\ntype 1047 \"x\"\n", "disabled"},
        {kPassword + "click 1022\nclick 1050\ntype 1047 \"999\"\n", "enabled"},
        {kPassword + "click 1022\nclick 1050\ntype 1047 \"0\"\n", "disabled"},
        {kPassword + "click 1022\nclick 1050\ntype 1047 \"1000\"\n", "enabled"},  // cut: 100
        {kPassword + "click 1024\n", "disabled"},
        {kPassword + "click 1024\ntype 1025 \"0\"\n", "disabled"},
        {kPassword + "click 1024\ntype 1025 \"999\"\n", "enabled"},
        {kPassword + "click 1024\ntype 1025 \"-5\"\n", "disabled"},
        {kPassword + "click 1024\ntype 1025 \"12a\"\n", "enabled"},
        {kPassword + "click 1024\ntype 1025 \"0\"\nclick 1024\n", "enabled"},
    };
    for (const OkCase& c : cases) {
        Check(c);
    }
}

TEST_F(OkRule, Change) {
    SetUpDrive({.secure = true, .eraseSeconds = 7 * 86400, .idleSeconds = 600});
    const std::string change =
        "click 1009\ntype 1064 \"first\"\ntype 1065 \"new\"\ntype 1066 \"new\"\n";
    const OkCase cases[] = {
        {"", "disabled"},  // nothing changed yet
        {"click 1058\n", "enabled"},
        {"type 1047 \"30\"\n", "enabled"},
        {"type 1047 \"0\"\n", "disabled"},
        {"type 1047 \"0\"\nclick 1058\n", "disabled"},  // a changed period must be valid
        {"click 1022\n", "enabled"},                    // unchecked: no period needed
        {"click 1022\nclick 1022\n", "disabled"},
        {"click 1050\n", "disabled"},  // the unit's change clears the number
        {"click 1050\ntype 1047 \"5\"\n", "enabled"},
        {"type 1025 \"0\"\n", "disabled"},
        {"type 1025 \"-1\"\n", "disabled"},
        {"click 1024\n", "enabled"},
        {change + "key enter\n", "enabled"},
        {change + "key escape\n", "disabled"},
    };
    for (const OkCase& c : cases) {
        Check(c);
    }
}

TEST_F(OptionRules, AutomaticClearAndItsUnits) {
    SetUpDrive({.secure = true, .eraseSeconds = 600, .idleSeconds = 600});
    const MainRun run =
        Run("type 1047 \"1234\"\ndump\n"  // the refresh picked minutes: three characters
            "click 1049\ntype 1047 \"1234\"\ndump\n"
            "click 1050\ndump\n"
            "click 1022\ndump\n"
            "click 1022\ntype 1047 \"3\"\nkey escape\n");
    EXPECT_EQ(Controls(run.out, {1022, 1047, 1049, 1050}),
              "1022 check enabled checked \"Enabled\"\n"
              "1047 edit enabled \"123\"\n"
              "1049 radio enabled \"Days\"\n"
              "1050 radio enabled checked \"Minutes for test purpose\"\n"
              "1022 check enabled checked \"Enabled\"\n"
              "1047 edit enabled \"1234\"\n"
              "1049 radio enabled checked \"Days\"\n"
              "1050 radio enabled \"Minutes for test purpose\"\n"
              "1022 check enabled checked \"Enabled\"\n"
              "1047 edit enabled \"\"\n"
              "1049 radio enabled \"Days\"\n"
              "1050 radio enabled checked \"Minutes for test purpose\"\n"
              "1022 check enabled \"Enabled\"\n"
              "1047 edit disabled \"\"\n"
              "1049 radio disabled \"Days\"\n"
              "1050 radio disabled \"Minutes for test purpose\"\n");
    // Checking the box again starts from days.
    EXPECT_EQ(run.dialog->m_nEraseDays, 3);
    EXPECT_EQ(run.dialog->m_nEraseMinutes, 0);
}

TEST_F(OptionRules, AutomaticLogOff) {
    SetUpDrive({.secure = true, .idleSeconds = 600});
    const MainRun run = Run("click 1024\ndump\nclick 1024\ndump\ntype 1025 \"999\"\nkey escape\n");
    EXPECT_EQ(Controls(run.out, {1024, 1025}),
              "1024 check enabled \"Enabled\"\n"
              "1025 edit disabled \"\"\n"
              "1024 check enabled checked \"Enabled\"\n"
              "1025 edit enabled \"\"\n");
    EXPECT_EQ(run.dialog->m_nIdleLockSeconds, 59940);
}

TEST_F(OptionRules, KeyModeAndManualKey) {
    const MainRun run =
        Run("#! secure\ndump\n"
            "click 1019\nclick 1021\ntype 1051 \"0a1B\"\nkey enter\n"
            "click 1021\ndump\nkey escape\n"
            "#! secure\ndump\n"  // the areas edited again: the Manual choice stays
            "click 1018\ndump\nkey escape\n",
            kAreas);
    EXPECT_EQ(Only(run.out, {1018, 1019, 1021, 1051, 1009, 1058}),
              "dialog open 102 \"Main Settings\"\n"
              "window 102 \"Main Settings\"\n"
              "1009 button enabled \"Password Settings\"\n"
              "1018 radio enabled checked \"AUTO\"\n"
              "1019 radio enabled \"Manual\"\n"
              "1021 button disabled \"Encryption Key\"\n"
              "1058 check enabled checked \"Enabled\"\n"
              "dialog open 132 \"Encryption Key\"\n"
              "dialog end 132 1\n"
              "dialog open 132 \"Encryption Key\"\n"
              "window 132 \"Encryption Key\"\n"
              "1051 edit enabled \"0a1B\"\n"
              "dialog end 132 2\n"
              "window 102 \"Main Settings\"\n"
              "1009 button enabled \"Password Settings\"\n"
              "1018 radio enabled \"AUTO\"\n"
              "1019 radio enabled checked \"Manual\"\n"
              "1021 button enabled \"Encryption Key\"\n"
              "1058 check enabled checked \"Enabled\"\n"
              "window 102 \"Main Settings\"\n"
              "1009 button enabled \"Password Settings\"\n"
              "1018 radio enabled checked \"AUTO\"\n"
              "1019 radio enabled \"Manual\"\n"
              "1021 button disabled \"Encryption Key\"\n"
              "1058 check enabled checked \"Enabled\"\n"
              "dialog end 102 2\n");
    EXPECT_EQ(run.dialog->m_strManualKey, u"0a1B");
}

// The dialogs start from the values of their last OK; a cancel changes nothing.
TEST_F(OptionRules, PasswordSettingsOfAFirstSetup) {
    const MainRun run = Run(kPassword +
                                "click 1009\nclick 1063\ntype 1064 \"two\"\ntype 1065 \"two\"\n"
                                "type 1016 \"4\"\nkey enter\n"
                                "click 1009\ndump\ntype 1060 \"changed\"\nkey escape\n"
                                "key escape\n",
                            kAreas);
    EXPECT_EQ(Controls(run.out, {1063, 1060, 1016, 1}),
              "1063 radio enabled checked \"Use 1st and 2nd Password\"\n"
              "1060 edit enabled \"**\"\n"
              "1016 edit enabled \"4\"\n"
              "1 button enabled \"OK\"\n");
    const CTavikAppDlg& dialog = *run.dialog;
    EXPECT_TRUE(dialog.m_bPasswordEntered);
    EXPECT_EQ(dialog.m_nPasswordMode, 1);
    EXPECT_EQ(dialog.m_str1stPassword, u"pw");
    EXPECT_EQ(dialog.m_str2ndPassword, u"two");
    EXPECT_EQ(dialog.m_n2ndPasswordTrials, 4);
}

TEST_F(OptionRules, PasswordChangeOfATwoPasswordDrive) {
    SetUpDrive({.secure = true, .twoPasswords = true});
    const MainRun run =
        Run("click 1009\ndump\n"
            "type 1064 \"first\"\ntype 1065 \"new1\"\ntype 1066 \"new1\"\n"
            "type 1067 \"second\"\ntype 1068 \"new2\"\ntype 1069 \"new2\"\ntype 1016 \"9\"\n"
            "key enter\nkey escape\n");
    EXPECT_EQ(Only(run.out, {1062, 1063}),
              "dialog open 102 \"Main Settings\"\n"
              "dialog open 139 \"Password Change\"\n"
              "window 139 \"Password Change\"\n"
              "1062 radio disabled \"Use 1st Password Only\"\n"
              "1063 radio disabled checked \"Use 1st and 2nd Password\"\n"
              "dialog end 139 1\n"
              "dialog end 102 2\n");
    const CTavikAppDlg& dialog = *run.dialog;
    EXPECT_TRUE(dialog.m_bPasswordEntered);
    EXPECT_EQ(dialog.m_nPasswordMode, 1);
    EXPECT_EQ(dialog.m_strCurrent1stPassword, u"first");
    EXPECT_EQ(dialog.m_str1stPassword, u"new1");
    EXPECT_EQ(dialog.m_strCurrent2ndPassword, u"second");
    EXPECT_EQ(dialog.m_str2ndPassword, u"new2");
    EXPECT_EQ(dialog.m_n2ndPasswordTrials, 9);
}
