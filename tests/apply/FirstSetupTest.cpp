#include "ApplyFixture.h"
#include "Ids.h"

using FirstSetup = ApplyTest;

namespace {

const std::string kFullKey =
    "00112233445566778899aabbccddeeff0123456789ABCDEFfedcba9876543210"
    "0f1e2d3c4b5a69788796a5b4c3d2e1f0ffeeddccbbaa99887766554433221100";

// Disk2 secure, two passwords, the manual key, erase after 1 day, log off after 999
// minutes: every call of a first setup.
const std::string kEverything = script::Areas(100, 200, 1) + script::TwoPasswords("one", "two", 3) +
                                "click IDC_MANUAL_KEY\nclick IDC_ENCRYPTION_KEY\ntype IDC_KEY \"" +
                                kFullKey +
                                "\"\nkey enter\n"
                                "click IDC_AUTO_CLEAR\ntype IDC_ERASE_PERIOD \"1\"\n"
                                "click IDC_AUTO_LOG_OFF\ntype IDC_IDLE_MINUTES \"999\"\n";

const std::string kInstalledBox =
    "msgbox information ok \"Re-connect USB cable after once unplug for more than 10 "
    "seconds.\"\n";
const std::string kSettingDone =
    Ids("dialog open IDD_SETTING \"Setting\"\n") + kInstalledBox +
    Ids("dialog end IDD_SETTING IDOK\ndialog end IDD_TAVIKAPP_DIALOG IDOK\n");
// As Seen() keeps it.
const std::string kInstalledSeen = kInstalledBox + Ids("dialog end IDD_TAVIKAPP_DIALOG IDOK\n");

const std::string kTool = EveryToolFileSame();

}  // namespace

// The reserved area goes behind the user's areas, at sector 300 x 2048, as entry 2.
TEST_F(FirstSetup, WithoutSecureAreaSendsTheTableAndThePeriodsOnly) {
    const MainRun run = Run(script::Areas(100, 200) + "click IDOK\n" + script::kInstalled);
    EXPECT_EQ(run.out, Ids("dialog open IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
                           "dialog open IDD_SET_AREA_INFOS \"Area Settings\"\n"
                           "dialog end IDD_SET_AREA_INFOS IDOK\n") +
                           kSettingDone);
    EXPECT_EQ(Drive({"state", "areas", "key", "two_passwords", "erase_period", "idle_lock",
                     "formatted", "hint"}),
              "state=4\n"
              "areas=00:41:0:204800 00:41:204800:409600 00:41:614400:40960\n"
              "key=none\ntwo_passwords=no\nerase_period=0\nidle_lock=0\n"
              "formatted=2:TAVIK TOOL\n"
              "hint=1\n");
    EXPECT_EQ(ToolFiles(), kTool);
}

TEST_F(FirstSetup, SecureAreaTwoPasswordsManualKeyAndBothPeriods) {
    const MainRun run = Run(kEverything + "click IDOK\n" + script::kInstalled);
    EXPECT_EQ(Seen(run.out), kInstalledSeen);
    EXPECT_EQ(Drive({"state", "areas", "key", "two_passwords", "trials_left", "erase_period",
                     "idle_lock", "formatted", "hint"}),
              "state=2\n"
              "areas=00:41:0:204800 40:c1:204800:409600 00:41:614400:40960\n"
              "key=manual\ntwo_passwords=yes\ntrials_left=3\n"
              "erase_period=86400\nidle_lock=59940\n"
              "formatted=2:TAVIK TOOL\n"
              "hint=1\n");
    EXPECT_EQ(ToolFiles(), kTool);

    // The 1st password opens the first stage, the 2nd the final one.
    const DeviceHandle h = Handle();
    EXPECT_FALSE(Unlock(h, u"two", u"one"));
    EXPECT_TRUE(Unlock(h, u"one", u"two"));
}

TEST_F(FirstSetup, OnePasswordAndTheDrivesOwnKey) {
    const MainRun run = Run(script::Areas(100, 0, 0) + script::OnePassword("pw") +
                            "click IDC_AUTO_CLEAR\nclick IDC_MINUTES\ntype IDC_ERASE_PERIOD \"5\"\n"
                            "click IDOK\n" +
                            script::kInstalled);
    EXPECT_EQ(Seen(run.out), kInstalledSeen);
    EXPECT_EQ(Drive({"state", "areas", "key", "two_passwords", "erase_period", "idle_lock"}),
              "state=3\n"
              "areas=40:c1:0:204800 00:41:204800:40960\n"
              "key=auto\ntwo_passwords=no\nerase_period=300\nidle_lock=0\n");
    EXPECT_TRUE(Unlock(Handle(), u"", u"pw"));
}

// OK is the last guard: what the dialogs should have refused is caught before anything
// is sent.
TEST_F(FirstSetup, IncompleteSettingsSendNothing) {
    struct Case {
        std::string script;
        std::string box;
    };
    const std::string secure = script::Areas(100, 200, 1);
    const Case cases[] = {
        {secure + script::OnePassword("pw") + "#! no 1st password\n",
         "1st Password is not set up."},
        {secure + script::TwoPasswords("one", "two", 3) + "#! no 2nd password\n",
         "2nd Password is not set up."},
        {secure + script::TwoPasswords("one", "two", 3) + "#! no trials\n",
         "2nd Password is not set up."},
        {secure + script::OnePassword("pw") + "click IDC_MANUAL_KEY\n",
         "Encryption Manual Key is not set up."},
    };
    const DialogHooks hooks = {
        {"no 1st password", [](CTavikAppDlg& dialog) { dialog.m_str1stPassword.clear(); }},
        {"no 2nd password", [](CTavikAppDlg& dialog) { dialog.m_str2ndPassword.clear(); }},
        {"no trials", [](CTavikAppDlg& dialog) { dialog.m_n2ndPasswordTrials = 0; }},
    };
    for (const Case& c : cases) {
        const MainRun run = Run(c.script + "click IDOK\nanswer ok\nkey escape\n", hooks);
        EXPECT_EQ(Seen(run.out), "msgbox exclamation ok \"" + c.box +
                                     Ids("\"\ndialog end IDD_TAVIKAPP_DIALOG IDCANCEL\n"))
            << c.script;
        EXPECT_EQ(Drive({"areas", "key"}), "areas=00:01:0:rest\nkey=none\n") << c.script;
    }
}

// Each failed call shows its error box, leaves the dialog open and takes back what the calls
// before it sent: the drive is as it was found, and OK pressed again sets it up.
TEST_F(FirstSetup, FailedCallUndoesTheSetupAndOkAgainCompletesIt) {
    const std::initializer_list<std::string> found = {
        "state", "areas", "key", "two_passwords", "erase_period", "idle_lock", "formatted"};
    const std::string fresh =
        "state=0\nareas=00:01:0:rest\nkey=none\ntwo_passwords=no\nerase_period=0\n"
        "idle_lock=0\nformatted=\n";
    for (const char* function :
         {"SetAreaInfos", "SetEncryptionInfo", "SetAuthInfo_L1", "SetAuthInfo_L2", "SetErasePeriod",
          "SetIdleLockPeriod", "FormatArea"}) {
        SCOPED_TRACE(function);
        FreshDrive();
        DialogHooks hooks;
        FailHook(hooks, function);
        std::string afterFailure;
        hooks["look"] = [&](CTavikAppDlg&) { afterFailure = Drive(found); };
        const MainRun run =
            Run(kEverything + "#! fail " + function +
                    "\nclick IDOK\nanswer ok\n#! look\nclick IDOK\n" + script::kInstalled,
                hooks);
        EXPECT_EQ(Seen(run.out), ErrorBox(5) + kInstalledSeen);
        EXPECT_EQ(afterFailure, fresh);
        EXPECT_EQ(Drive({"state", "areas", "key", "two_passwords", "trials_left", "erase_period",
                         "idle_lock", "formatted"}),
                  "state=2\n"
                  "areas=00:41:0:204800 40:c1:204800:409600 00:41:614400:40960\n"
                  "key=manual\ntwo_passwords=yes\ntrials_left=3\n"
                  "erase_period=86400\nidle_lock=59940\n"
                  "formatted=2:TAVIK TOOL\n");
        EXPECT_EQ(ToolFiles(), kTool);
        EXPECT_TRUE(Unlock(Handle(), u"one", u"two"));
    }
}

// A drive that refuses to be taken back is left to ClearAll, and the user is told so.
TEST_F(FirstSetup, UndoRefusedPointsToClearAll) {
    DialogHooks hooks;
    FailHook(hooks, "FormatArea");
    FailHook(hooks, "ResetAreaInfos");
    const MainRun run =
        Run(kEverything +
                "#! fail FormatArea\n#! fail ResetAreaInfos\nclick IDOK\nanswer ok\n"
                "answer ok\nclick IDC_CLEAR_ALL\nanswer yes\n",
            hooks);
    EXPECT_EQ(Seen(run.out),
              ErrorBox(5) +
                  "msgbox exclamation ok \"The setting could not be undone.\\nClearAll restores "
                  "the Tavik Drive.\"\n"
                  "msgbox information yesno \"Do you want to initialize the Area Settings?\"\n" +
                  Ids("dialog end IDD_TAVIKAPP_DIALOG IDOK\n"));
    EXPECT_EQ(Drive({"state", "areas", "key"}), "state=0\nareas=00:01:0:rest\nkey=none\n");
}

// The count byte may come from the drive: the reserved area still goes inside the table.
TEST_F(FirstSetup, ReservedAreaStaysInsideTheTable) {
    const DialogHooks hooks = {
        {"count", [](CTavikAppDlg& dialog) { dialog.m_areaInfos.SetCountByte(255); }}};
    const MainRun run =
        Run(script::Areas(100, 200) + "#! count\nclick IDOK\nanswer ok\nkey escape\n", hooks);
    // 24 entries and the reserved one behind them: the drive refuses the gaps.
    EXPECT_EQ(Seen(run.out),
              SenseBox("05-26-00") + Ids("dialog end IDD_TAVIKAPP_DIALOG IDCANCEL\n"));
    EXPECT_EQ(Drive({"state", "areas"}), "state=0\nareas=00:01:0:rest\n");
}

// The user's table stays as the user made it: OK again after a failure sends it with one
// reserved area, never with a second behind the first.
TEST_F(FirstSetup, RetryAfterAFailureSendsOneReservedArea) {
    DialogHooks hooks;
    FailHook(hooks, "FormatArea");
    const MainRun run =
        Run(script::Areas(100, 200) + "#! fail FormatArea\nclick IDOK\nanswer ok\n" +
                "click IDOK\n" + script::kInstalled,
            hooks);
    EXPECT_EQ(Seen(run.out), ErrorBox(5) + kInstalledSeen);
    EXPECT_EQ(Drive({"areas", "formatted"}),
              "areas=00:41:0:204800 00:41:204800:409600 00:41:614400:40960\n"
              "formatted=2:TAVIK TOOL\n");
    EXPECT_EQ(ToolFiles(), kTool);
}

// The areas become the dialog's only through the area dialog's OK.
TEST_F(FirstSetup, AreaDialogCancelledChangesNothing) {
    const MainRun run =
        Run("click IDC_AREA_SETTINGS\ntype IDC_DISK1_SIZE \"100\"\nclick IDC_DISK1_SECURE\nkey "
            "escape\ndump\n" +
            script::Areas(100, 0) + "dump\nkey escape\n");
    EXPECT_EQ(Controls(run.out, {IDOK, IDC_AREAS, IDC_PASSWORD_SETTINGS}),
              Ids("IDOK button disabled \"OK\"\n"
                  "IDC_AREAS list enabled rows=1 \"Disk1|Free area|All sectors\"\n"
                  "IDC_PASSWORD_SETTINGS button disabled \"Password Settings\"\n"
                  "IDOK button enabled \"OK\"\n"
                  "IDC_AREAS list enabled rows=1 \"Disk1|Normal area|100MB\"\n"
                  "IDC_PASSWORD_SETTINGS button disabled \"Password Settings\"\n"));
}
