// The dialogs on a screen of 144 DPI: everything grows with the dialog's font, the main
// dialog's area list and its columns too. Wine reads the screen's DPI when a program
// starts: the case sets it and looks at the dialog in a copy of this program started then.
#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "Dpi.h"
#include "GalleryDialog.h"
#include "Probe.h"
#include "RunProgram.h"
#include "Win32Session.h"
#include "framework/Ui.h"
#include "resources/ResourceIds.h"
#include "resources/TemplateRegistry.h"

namespace {

namespace dpi = tavik::win32::dpi;
namespace probe = tavik::win32::probe;

constexpr const char* kScreenDpi = "TAVIK_TEST_SCREEN_DPI";  // set in the copy

struct ShownList {
    probe::Control list;
    std::vector<int> columnWidths;
};

// The area list of the main dialog as the system shows it.
ShownList AreaList() {
    const auto& source = *tavik::resources::FindTemplate(IDD_TAVIKAPP_DIALOG);
    tavik::framework::Ui ui(Backend());
    GalleryDialog dialog(source);
    ShownList shown;
    tavik::framework::Ui::Current().Queue().Post([&] {
        const auto handle = reinterpret_cast<probe::Handle>(
            Backend().HandleOf(*tavik::framework::Ui::Current().Top()));
        for (const probe::Control& control : probe::Inspect(handle).controls) {
            if (control.className == "SysListView32") {
                shown = {control, probe::ColumnWidths(control.window)};
            }
        }
        dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    return shown;
}

TEST(HighDpi, TheAreaListsColumnsGrowWithTheDialog) {
    if (std::getenv(kScreenDpi) != nullptr) {
        GTEST_SKIP() << "in the copy this case started";
    }
    const dpi::ScreenDpi screen(144);
    ASSERT_TRUE(screen.Set());
    const ProgramResult copy = RunProgram(
        dpi::ThisProgram(), {"--gtest_filter=HighDpi.AtTheScreensDpi"}, {{kScreenDpi, "144"}});
    EXPECT_EQ(copy.status, 0) << copy.out << copy.err;
    EXPECT_NE(copy.out.find("[  PASSED  ] 1 test."), std::string::npos) << copy.out;
}

// Run by the case above in a copy of this program.
TEST(HighDpi, AtTheScreensDpi) {
    const char* screen = std::getenv(kScreenDpi);
    if (screen == nullptr) {
        GTEST_SKIP() << "runs in the copy HighDpi.TheAreaListsColumnsGrowWithTheDialog starts";
    }
    const int shown = dpi::AwareDpi();
    ASSERT_EQ(shown, std::atoi(screen)) << "the screen's DPI the copy started with";
    const auto [list, widths] = AreaList();
    ASSERT_EQ(list.className, "SysListView32");
    // The program's widths, for a screen of 96 DPI, grown as the dialog's units are.
    const std::vector<int> wanted{70 * shown / 96, 100 * shown / 96, 100 * shown / 96};
    EXPECT_EQ(widths, wanted);
    EXPECT_LE(std::accumulate(widths.begin(), widths.end(), 0), list.pixels.cx)
        << "the columns stay inside the list";
}

}  // namespace
