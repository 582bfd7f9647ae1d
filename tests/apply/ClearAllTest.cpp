/*
 * Presses the main dialog's clear-all button by script and checks what the user sees and what the
 * drive holds afterwards. Each test sets up a drive, passes a script to Run, then compares the
 * transcript as Seen keeps it and the fields read back through Drive. The calls come in a fixed
 * order: status, erase period, idle lock, area reset, then, if the drive refuses that reset
 * because of its key, logout, key clearing and a second reset, and last the hint byte. FailedCalls
 * breaks that chain one link at a time.
 */
#include "ApplyFixture.h"
#include "Ids.h"

using ClearAll = ApplyTest;

namespace {

// The fields come back in the order asked for, so this order has to match the lines of kCleared
// and of each expected drive in FailedCalls.
const std::initializer_list<std::string> kDrive = {"state",        "key",       "areas",
                                                   "erase_period", "idle_lock", "hint"};
const std::string kClearAll = "click IDC_CLEAR_ALL\nanswer yes\n";
const std::string kQuestion =
    "msgbox information yesno \"Do you want to initialize the Area Settings?\"\n";
// An area reads type:flags:start:size, so a cleared drive has one entry that begins at sector 0
// and takes the rest.
const std::string kCleared =
    "state=0\nkey=none\nareas=00:01:0:rest\nerase_period=0\nidle_lock=0\nhint=1\n";

// The password dialog's remaining time turned off, so that a cleared drive shows the
// hint byte written again.
void HintOff(DeviceHandle h) {
    // A failed ASSERT leaves only this helper, not the test that called it; the test would then
    // run on with the hint byte unchanged.
    tavik::HintData hint;
    ASSERT_NE(TAVIK_WriteHintData(h, tavik::HintData::kAddress, hint.data(), 1, 1), 0u);
}

}  // namespace

// The drive refuses the first reset while it holds its key: the key goes (after a
// logout), the reset is repeated, and the drive starts over as new.
TEST_F(ClearAll, UnlockedDriveWithItsKey) {
    SetUpDrive({.secure = true, .eraseSeconds = 600, .idleSeconds = 600});
    HintOff(Handle());
    const MainRun run = Run(kClearAll);
    EXPECT_EQ(Seen(run.out), kQuestion + Ids("dialog end IDD_TAVIKAPP_DIALOG IDOK\n"));
    EXPECT_EQ(Drive(kDrive), kCleared);
}

TEST_F(ClearAll, DriveWithoutSecureArea) {
    SetUpDrive({.secure = false, .eraseSeconds = 600});
    const MainRun run = Run(kClearAll);
    EXPECT_EQ(Seen(run.out), kQuestion + Ids("dialog end IDD_TAVIKAPP_DIALOG IDOK\n"));
    EXPECT_EQ(Drive(kDrive), kCleared);
}

// A lost drive takes no periods; its table is reset all the same.
TEST_F(ClearAll, LostDrive) {
    // The age of 61 seconds is one past the 60-second erase period, and the logout comes first
    // because the period runs while the drive is logged out. The state check below makes sure the
    // drive really is lost before the button is pressed.
    SetUpDrive({.secure = true, .eraseSeconds = 60});
    TAVIK_Logout(Handle());
    Bay({"age", std::to_string(drive_), "61"});
    ASSERT_EQ(bay_.Show(drive_, "state"), "5");
    const MainRun run = Run(kClearAll);
    EXPECT_EQ(Seen(run.out), kQuestion + Ids("dialog end IDD_TAVIKAPP_DIALOG IDOK\n"));
    EXPECT_EQ(Drive(kDrive), kCleared);
}

// Answering no leaves the dialog open, so the script needs the escape key to end it, and the
// result is IDCANCEL instead of IDOK.
TEST_F(ClearAll, NoAnswersNothing) {
    SetUpDrive({.secure = true, .eraseSeconds = 600});
    const MainRun run = Run("click IDC_CLEAR_ALL\nanswer no\nkey escape\n");
    EXPECT_EQ(Seen(run.out),
              Ids("msgbox information yesno \"Do you want to initialize the Area Settings?\"\n"
                  "dialog end IDD_TAVIKAPP_DIALOG IDCANCEL\n"));
    EXPECT_EQ(Drive({"state", "key", "erase_period"}), "state=4\nkey=auto\nerase_period=600\n");
}

TEST_F(ClearAll, LockedDriveWithSecureArea) {
    SetUpDrive({.secure = true, .eraseSeconds = 600});
    // Logs out through the dialog's own handle once the dialog is open, so the drive locks behind
    // its back.
    const DialogHooks hooks = {
        {"lock", [](CTavikAppDlg& dialog) { TAVIK_Logout(dialog.m_hDevice); }}};
    // There is no escape key here: after the warning box the dialog ends by itself with IDOK,
    // although the drive keeps its key and periods.
    const MainRun run = Run("#! lock\n" + kClearAll + "answer ok\n", hooks);
    EXPECT_EQ(Seen(run.out),
              kQuestion + Ids("msgbox exclamation ok \"Tavik is not in an unlocking state.\"\n"
                              "dialog end IDD_TAVIKAPP_DIALOG IDOK\n"));
    EXPECT_EQ(Drive({"state", "key", "erase_period"}), "state=3\nkey=auto\nerase_period=600\n");
}

// Every failed call stops the sequence there with the dialog open; what came before
// stays on the drive.
TEST_F(ClearAll, FailedCalls) {
    // An empty fault makes the call fail plainly with error 5; otherwise its words go to FailHook
    // as options, the sense code second.
    struct Case {
        std::string function;
        std::vector<std::string> fault;
        std::string box;
        std::string drive;
    };
    // With 2048 sectors to the MB this is a secure area of 1000 MB, a normal one of 2000 MB, and
    // 20 MB starting at 2048000 + 4096000 = 6144000.
    const std::string table = "areas=40:c1:0:2048000 00:41:2048000:4096000 00:41:6144000:40960\n";
    // The rows follow the order of the calls, so each expected drive shows the work done so far: a
    // failing SetIdleLockPeriod finds the erase period already 0 but the idle lock still 600.
    // Sense 05-74-00 on the first reset means the key is in the way and leads on to the logout,
    // while 05-74-01 stops at once. Refusing twice with 05-74-00 therefore reaches the second
    // reset, with the key already gone.
    const Case cases[] = {
        {"GetDeviceStatus",
         {},
         ErrorBox(5),
         "state=4\nkey=auto\n" + table + "erase_period=600\nidle_lock=600\nhint=0\n"},
        {"SetErasePeriod",
         {},
         ErrorBox(5),
         "state=4\nkey=auto\n" + table + "erase_period=600\nidle_lock=600\nhint=0\n"},
        {"SetIdleLockPeriod",
         {},
         ErrorBox(5),
         "state=4\nkey=auto\n" + table + "erase_period=0\nidle_lock=600\nhint=0\n"},
        {"ResetAreaInfos",
         {},
         ErrorBox(5),
         "state=4\nkey=auto\n" + table + "erase_period=0\nidle_lock=0\nhint=0\n"},
        {"ResetAreaInfos",
         {"--sense", "05-74-01"},
         SenseBox("05-74-01"),
         "state=4\nkey=auto\n" + table + "erase_period=0\nidle_lock=0\nhint=0\n"},
        {"Logout",
         {},
         ErrorBox(5),
         "state=4\nkey=auto\n" + table + "erase_period=0\nidle_lock=0\nhint=0\n"},
        {"ClearEncryptionInfo",
         {},
         ErrorBox(5),
         "state=3\nkey=auto\n" + table + "erase_period=0\nidle_lock=0\nhint=0\n"},
        {"ResetAreaInfos",
         {"--sense", "05-74-00", "--times", "2"},
         SenseBox("05-74-00"),
         "state=5\nkey=none\n" + table + "erase_period=0\nidle_lock=0\nhint=0\n"},
        {"WriteHintData",
         {},
         ErrorBox(5),
         "state=0\nkey=none\nareas=00:01:0:rest\n"
         "erase_period=0\nidle_lock=0\nhint=0\n"},
    };
    for (const Case& c : cases) {
        // The sense code is added to the name because ResetAreaInfos has three rows.
        SCOPED_TRACE(c.function + (c.fault.empty() ? "" : " " + c.fault[1]));
        // The case before may have left its drive half cleared, so each one starts on a new drive.
        FreshDrive();
        SetUpDrive({.secure = true, .eraseSeconds = 600, .idleSeconds = 600});
        HintOff(Handle());
        DialogHooks hooks;
        FailHook(hooks, c.function, c.fault);
        const MainRun run =
            Run("#! fail " + c.function + "\n" + kClearAll + "answer ok\nkey escape\n", hooks);
        EXPECT_EQ(Seen(run.out),
                  kQuestion + c.box + Ids("dialog end IDD_TAVIKAPP_DIALOG IDCANCEL\n"));
        EXPECT_EQ(Drive(kDrive), c.drive);
    }
}
