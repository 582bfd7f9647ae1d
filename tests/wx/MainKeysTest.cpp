// Enter and Escape through the X server on TavikApp's main settings, whose program disables
// the button with the first focus once the dialog is on screen: the focus moves on and the
// keys still reach the dialog.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AppTestSupport.h"
#include "Ids.h"
#include "Probe.h"
#include "WxSession.h"

namespace {

namespace probe = tavik::wx::probe;

const std::filesystem::path kPictures = std::filesystem::path(TAVIK_GALLERY_DIR) / "keys";

struct KeyCase {
    const char* name;
    std::optional<DriveSetup> setup;  // none: a new drive
    std::vector<std::string> bay;     // tavik-bay commands before the start
    const char* toTheDialog;          // script lines that bring the main settings up
    probe::Key key;
};

const KeyCase kCases[] = {
    {"new drive, Escape", std::nullopt, {}, "expect msgbox 20\nanswer ok\n", probe::Key::Escape},
    {"new drive, Enter", std::nullopt, {}, "expect msgbox 20\nanswer ok\n", probe::Key::Enter},
    {"lost drive, Escape",
     DriveSetup{.erasePeriod = 60},
     {"age", "1", "61"},
     "expect msgbox 20\nanswer ok\nexpect dialog IDD_TAVIKAPP_DIALOG 20\n",
     probe::Key::Escape},
    {"change mode, Enter",
     DriveSetup{},
     {},
     "type IDC_PASSWORD \"secret\"\nkey enter\nexpect dialog IDD_UNLOCKED 20\nclick "
     "IDC_SETUP\nexpect dialog "
     "IDD_TAVIKAPP_DIALOG 20\n",
     probe::Key::Enter},
};

TEST(MainKeys, EnterAndEscapeWorkFromTheStart) {
    Backend();  // the keyboard of this test process
    ProgramCopy program;
    std::filesystem::create_directories(kPictures);
    int number = 0;
    for (const KeyCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TempBay bay;
        bay.NewDrive(512);
        if (c.setup) {
            SetUpDrive(0, *c.setup);
        }
        if (!c.bay.empty()) {
            ASSERT_EQ(bay.Bay(c.bay).status, 0);
        }
        const auto ready = kPictures / ("main-" + std::to_string(++number) + ".png");
        std::filesystem::remove(ready);
        // The script brings the dialog up and watches; the person presses the key.
        auto run = std::async(std::launch::async, [&] {
            return bay.Run(program.App(),
                           std::string(c.toTheDialog) + "shot " + ready.string() +
                               "\nexpect end IDD_TAVIKAPP_DIALOG 30\n",
                           {}, "en_US.UTF-8", {{"TAVIK_UI", "wx"}});
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
        while (!std::filesystem::exists(ready) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(std::filesystem::exists(ready)) << "the main settings did not come";
        probe::PointAtScreenCentre();
        probe::Press(c.key);
        const ProgramResult result = run.get();
        EXPECT_NE(result.out.find(Ids("dialog end IDD_TAVIKAPP_DIALOG IDCANCEL\n")),
                  std::string::npos)
            << result.out;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
    }
}

}  // namespace
