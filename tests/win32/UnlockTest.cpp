// An emulated drive unlocked through TavikApp.exe's real dialogs by a person at the
// keyboard: a wrong password first, whose error box Enter closes, then the right one. The
// script only watches and closes the last dialog.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>

#include "AppTestSupport.h"
#include "Ids.h"
#include "Probe.h"
#include "resources/ResourceIds.h"

namespace {

namespace probe = tavik::win32::probe;

// The dialog's control once it has the focus, or where the focus stayed.
int FocusOn(probe::Handle dialog, int id) {
    for (int i = 0; i < 30 && probe::FocusedId(dialog) != id; ++i) {
        probe::Settle(dialog);
    }
    return probe::FocusedId(dialog);
}

std::u16string PasswordText(probe::Handle dialog) {
    const auto edit = probe::Find(probe::Inspect(dialog), IDC_PASSWORD);
    return edit ? edit->text : u"(none)";
}

TEST(Unlock, APersonTypesAWrongPasswordThenTheRightOne) {
    TempBay bay;
    ProgramCopy program;
    const int drive = bay.NewDrive(512);
    SetUpDrive(static_cast<std::uint32_t>(drive - 1), {});

    auto run = std::async(std::launch::async, [&] {
        return bay.Run(program.App(), "expect dialog IDD_UNLOCKED 60\ndump\nkey enter\n", {},
                       "C.UTF-8", {{"TAVIK_UI", "win32"}});
    });
    const std::optional<probe::Handle> asked = probe::FindDialog(0, std::chrono::seconds(60));
    ASSERT_TRUE(asked) << "the password dialog did not come";
    probe::Activate(*asked);
    ASSERT_EQ(FocusOn(*asked, IDC_PASSWORD), IDC_PASSWORD);
    const auto edit = probe::Find(probe::Inspect(*asked), IDC_PASSWORD);
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->password);

    probe::Type(u"wrong");
    for (int i = 0; i < 30 && PasswordText(*asked).size() < 5; ++i) {
        probe::Settle(*asked);
    }
    probe::Press(probe::Key::Enter);
    const auto box = probe::FindOtherDialog(0, *asked);
    ASSERT_TRUE(box) << "no error box for the wrong password";
    probe::Activate(*box);
    probe::Press(probe::Key::Enter);
    for (int i = 0; i < 30 && probe::Exists(*box); ++i) {
        probe::Settle(*asked);
    }
    EXPECT_FALSE(probe::Exists(*box));

    probe::Activate(*asked);
    ASSERT_EQ(FocusOn(*asked, IDC_PASSWORD), IDC_PASSWORD);
    // What the program left of the wrong password, the person takes away.
    for (std::size_t left = PasswordText(*asked).size(); left > 0; --left) {
        probe::Press(probe::Key::Backspace);
    }
    probe::Type(u"secret");
    for (int i = 0; i < 30 && PasswordText(*asked) != u"secret"; ++i) {
        probe::Settle(*asked);
    }
    EXPECT_EQ(PasswordText(*asked), u"secret");
    probe::Press(probe::Key::Enter);

    const ProgramResult result = run.get();
    EXPECT_NE(result.out.find(Ids("msgbox error ok")), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(
                  Ids("dialog end IDD_AUTH IDOK\ndialog open IDD_UNLOCKED \"Tavik Drive E:\"\n")),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find(Ids("IDC_MESSAGE static enabled \"Drive E: is now Unlocked\"\n")),
              std::string::npos)
        << result.out;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(bay.Show(drive, "state"), "4");
}

}  // namespace
