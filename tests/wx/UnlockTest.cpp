// An emulated drive unlocked through the real windows of TavikApp: once by a person at the
// keyboard, once by the script commands, which must give what the script backend gives.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "AppTestSupport.h"
#include "Ids.h"
#include "Probe.h"
#include "WxSession.h"

namespace {

namespace probe = tavik::wx::probe;
using Env = std::vector<std::pair<std::string, std::string>>;

const std::filesystem::path kPictures = std::filesystem::path(TAVIK_GALLERY_DIR) / "unlock";

class Unlock : public testing::Test {
  protected:
    int LockedDrive() {
        const int drive = bay_.NewDrive(512);
        // SetUpDrive takes a number one lower than NewDrive returned: drive 1 is set up as 0.
        SetUpDrive(static_cast<std::uint32_t>(drive - 1), {});
        return drive;
    }
    ProgramResult Run(const std::string& script, const std::string& backend) const {
        // The language is fixed to English, because the tests compare the texts of the transcript.
        return bay_.Run(program_.App(), script, {}, "en_US.UTF-8", {{"TAVIK_UI", backend}});
    }

    TempBay bay_;
    ProgramCopy program_;
};

TEST_F(Unlock, APersonTypesThePasswordAndPressesEnter) {
    // Called for its effect: the toolkit has to be started in this process before the probe can
    // send keys, and a failure shows before the program is launched.
    Backend();  // the keyboard of this test process
    const int drive = LockedDrive();
    std::filesystem::create_directories(kPictures);
    const auto asked = kPictures / "1-password.png";
    const auto unlocked = kPictures / "2-unlocked.png";
    // The first picture is the signal that the password dialog is up. One left from an earlier run
    // would start the typing too soon.
    std::filesystem::remove(asked);
    std::filesystem::remove(unlocked);

    // The script only watches and takes pictures; the person types.
    auto run = std::async(std::launch::async, [&] {
        // Runs on another thread because Run returns only when the program has ended, while this
        // thread has to type in the meantime.
        return Run("shot " + asked.string() + "\nexpect dialog IDD_UNLOCKED 30\nshot " +
                       unlocked.string() + "\ndump\nkey enter\n",
                   "wx");
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(asked) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // If this fails, leaving the test still waits for the program: the future of std::async blocks
    // in its destructor until the task is done.
    ASSERT_TRUE(std::filesystem::exists(asked)) << "the password dialog did not come";
    probe::PointAtScreenCentre();
    // The dialog belongs to another process, so there is no Window here to focus; the keys go
    // through the X server to whatever has the keyboard.
    probe::TypeText("secret");
    probe::Press(probe::Key::Enter);

    // Waits for the program to end, so the transcript, the drive's state and the second picture
    // are final when they are checked.
    const ProgramResult result = run.get();
    EXPECT_NE(
        result.out.find(Ids("dialog open IDD_AUTH \"Tavik Drive E:\"\ndialog end IDD_AUTH IDOK\n"
                            "dialog open IDD_UNLOCKED \"Tavik Drive E:\"\n")),
        std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find(Ids("IDC_MESSAGE static enabled \"Drive E: is now Unlocked\"\n"
                                  "dialog end IDD_UNLOCKED IDOK\n")),
              std::string::npos)
        << result.out;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(bay_.Show(drive, "state"), "4");
    EXPECT_TRUE(std::filesystem::exists(unlocked));
}

TEST_F(Unlock, ScriptCommandsOnRealWidgetsAsOnTheScriptBackend) {
    // The last click locks the drive again, which lets the second run start from the same state as
    // the first on the same drive.
    const std::string script =
        "dump\ntype IDC_PASSWORD \"wrong\"\nkey enter\nexpect msgbox\ndump\nanswer ok\n"
        "type IDC_PASSWORD \"secret\"\nkey enter\ndump\nclick IDC_LOCK\n";
    const int drive = LockedDrive();
    const ProgramResult onScript = Run(script, "script");
    // Without this and the next check, two runs that failed in the same way would compare equal
    // and pass.
    ASSERT_EQ(onScript.status, 0) << onScript.err;
    ASSERT_NE(onScript.out.find("msgbox error ok"), std::string::npos) << onScript.out;
    // Has to be read before the second run, which works on the same drive.
    const std::string stateAfterScript = bay_.Show(drive, "state");
    const ProgramResult onWx = Run(script, "wx");
    EXPECT_EQ(onWx.out, onScript.out);
    EXPECT_EQ(onWx.err, onScript.err);
    EXPECT_EQ(onWx.status, onScript.status);
    EXPECT_EQ(bay_.Show(drive, "state"), stateAfterScript);
    EXPECT_NE(onWx.out.find(Ids("IDC_LOCK button enabled \"Lock\"")), std::string::npos)
        << onWx.out;
}

}  // namespace
