/*
 * Presses the erase-key button and checks that the drive loses its key, or keeps it when the
 * sequence stops early. The button doesn't clear the key itself: it sets the erase period to one
 * second and logs out, and the drive does the rest. The first test therefore has to wait for the
 * drive, while the second compares it at once.
 */
#include <chrono>
#include <thread>

#include "ApplyFixture.h"
#include "Ids.h"

using EraseKey = ApplyTest;

namespace {

const std::string kQuestion = "msgbox information yesno \"Do you really erase encryption key?\"\n";

}  // namespace

// Left alone for a second after the logout, the drive clears its key by itself.
TEST_F(EraseKey, TheDriveIsLostWithinSeconds) {
    // A week-long period can't run out during the test, so a lost key can only come from the new
    // one-second period.
    SetUpDrive({.secure = true, .eraseSeconds = 7 * 86400});
    const MainRun run = Run("click IDC_ERASE_KEY\nanswer yes\n");
    EXPECT_EQ(Seen(run.out), kQuestion + Ids("dialog end IDD_TAVIKAPP_DIALOG IDOK\n"));
    EXPECT_EQ(bay_.Show(drive_, "erase_period"), "1");
    std::string state;
    // Polls every 100 ms, at least 5 seconds of waiting in all, and stops as soon as the state is
    // 5. If time runs out, the comparison below fails.
    for (int i = 0; i < 50 && state != "5"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        state = bay_.Show(drive_, "state");
    }
    EXPECT_EQ(Drive({"state", "key"}), "state=5\nkey=none\n");
}

// Each way the erase can stop keeps the dialog open and the drive as it was.
TEST_F(EraseKey, StopsWithTheDialogOpen) {
    struct Case {
        std::string hook;
        std::string script;
        std::string seen;
    };
    const Case cases[] = {
        {"", "click IDC_ERASE_KEY\nanswer no\n", kQuestion},
        {"lock", "click IDC_ERASE_KEY\nanswer yes\nanswer ok\n",
         kQuestion + "msgbox exclamation ok \"Tavik is not in an unlocking state.\"\n"},
        {"fail GetDeviceStatus", "click IDC_ERASE_KEY\nanswer yes\nanswer ok\n",
         kQuestion + ErrorBox(5)},
        {"fail SetErasePeriod", "click IDC_ERASE_KEY\nanswer yes\nanswer ok\n",
         kQuestion + ErrorBox(5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hook);
        FreshDrive();
        SetUpDrive({.secure = true, .eraseSeconds = 600});
        // All hooks are registered for each case, but only the one named on the script's "#!" line
        // acts.
        DialogHooks hooks = {
            {"lock", [](CTavikAppDlg& dialog) { TAVIK_Logout(dialog.m_hDevice); }}};
        FailHook(hooks, "GetDeviceStatus");
        FailHook(hooks, "SetErasePeriod");
        const std::string hook = c.hook.empty() ? "" : "#! " + c.hook + "\n";
        const MainRun run = Run(hook + c.script + "key escape\n", hooks);
        EXPECT_EQ(Seen(run.out), c.seen + Ids("dialog end IDD_TAVIKAPP_DIALOG IDCANCEL\n"));
        // The state is left out because the lock case logs the drive out itself.
        EXPECT_EQ(Drive({"key", "erase_period"}), "key=auto\nerase_period=600\n");
    }
}
