// The owner of what the system shows for a dialog (the shell's prompts when the drive
// selection restarts the program) is the dialog's own window: CDialog::GetSafeHwnd is the
// window a person sees, and 0 while the dialog is not on screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <thread>

#include "GalleryDialog.h"
#include "Probe.h"
#include "Win32Session.h"
#include "framework/Ui.h"
#include "resources/ResourceIds.h"
#include "resources/TemplateRegistry.h"

namespace {

namespace probe = tavik::win32::probe;

TEST(NativeHandle, GetSafeHwndIsTheDialogOnScreen) {
    tavik::framework::Ui ui(Backend());
    GalleryDialog dialog(*tavik::resources::FindTemplate(GalleryTemplateIds().front()));
    EXPECT_EQ(dialog.GetSafeHwnd(), 0u);

    std::optional<probe::Handle> shown;
    std::uintptr_t handed = 0;
    std::thread person([&] {
        shown = probe::FindDialog(probe::ThisProcess());
        handed = dialog.GetSafeHwnd();  // carried to the dialog's thread, as a worker's call
        tavik::framework::Ui::Current().Queue().Post([&] { dialog.EndDialog(IDOK); });
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    person.join();
    ASSERT_TRUE(shown) << "the dialog never came on screen";
    EXPECT_EQ(handed, *shown);
    EXPECT_EQ(dialog.GetSafeHwnd(), 0u);
}

}  // namespace
