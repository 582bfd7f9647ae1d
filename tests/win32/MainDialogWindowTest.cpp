// TavikApp.exe's main settings dialog as a person sees it on a new drive: on screen before
// its first refresh's box, and its about box with the program's icon.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>

#include "AppTestSupport.h"
#include "Ids.h"
#include "Probe.h"

namespace {

namespace probe = tavik::win32::probe;

TEST(MainDialog, IsOnScreenWhenItsFirstBoxComes) {
    TempBay bay;
    ProgramCopy program;
    bay.NewDrive(512);

    // The person answers the box; the script waits for the dialog behind it and closes it.
    auto run = std::async(std::launch::async, [&] {
        return bay.Run(program.App(), "expect dialog IDD_TAVIKAPP_DIALOG 120\nkey escape\n", {},
                       "C.UTF-8", {{"TAVIK_UI", "win32"}});
    });
    const std::optional<probe::Handle> box =
        probe::FindCaptioned(0, u"TavikApp", std::chrono::seconds(60));
    ASSERT_TRUE(box) << "no box came";
    const std::optional<probe::Handle> main = probe::FindCaptioned(0, u"Main Settings", {});
    ASSERT_TRUE(main) << "the box came without the main dialog";
    EXPECT_TRUE(probe::Visible(*main)) << "the main dialog is not on screen behind its first box";
    EXPECT_TRUE(probe::Visible(*box));

    probe::Activate(*box);
    probe::Press(probe::Key::Enter);
    for (int i = 0; i < 30 && probe::Exists(*box); ++i) {
        probe::Settle(*main);
    }
    EXPECT_FALSE(probe::Exists(*box));

    const ProgramResult result = run.get();
    EXPECT_NE(result.out.find(Ids("dialog open IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
                                  "msgbox exclamation ok \"Inaccurate time \"\n")),
              std::string::npos)
        << result.out;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
}

// The about box, chosen from the system menu, shows the program's icon beside its lines.
TEST(MainDialog, TheAboutBoxShowsTheProgramIcon) {
    TempBay bay;
    ProgramCopy program;
    bay.NewDrive(512);

    auto run = std::async(std::launch::async, [&] {
        return bay.Run(program.App(),
                       "expect msgbox 120\nanswer ok\nsysmenu IDM_ABOUTBOX\n"
                       "expect dialog IDD_TAVIKAPP_DIALOG 120\nkey escape\n",
                       {}, "C.UTF-8", {{"TAVIK_UI", "win32"}});
    });
    const std::optional<probe::Handle> about =
        probe::FindCaptioned(0, u"Version Information TavikApp", std::chrono::seconds(120));
    ASSERT_TRUE(about) << "no about box came";
    for (int i = 0; i < 30 && !probe::Visible(*about); ++i) {
        probe::Settle(*about);
    }
    const probe::Dialog shown = probe::Inspect(*about);
    int icons = 0;
    for (const probe::Control& control : shown.controls) {
        if (control.icon) {
            ++icons;
            EXPECT_TRUE(control.visible);
            EXPECT_GT(control.pixels.cx, 0);
            EXPECT_GT(control.pixels.cy, 0);
        }
    }
    EXPECT_EQ(icons, 1) << "the about box shows no icon";

    probe::Activate(*about);
    probe::Press(probe::Key::Enter);
    const ProgramResult result = run.get();
    EXPECT_NE(result.out.find(Ids("dialog open IDD_ABOUTBOX \"Version Information TavikApp\"\n"
                                  "dialog end IDD_ABOUTBOX IDOK\n")),
              std::string::npos)
        << result.out;
    EXPECT_EQ(result.status, 0);
}

}  // namespace
