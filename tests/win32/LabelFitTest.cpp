// A label the program gives a new text while its dialog is open: it takes the room the text
// needs, up to the control beside it, and gives that room back when the text is short again.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "GalleryDialog.h"
#include "Probe.h"
#include "Win32Session.h"
#include "framework/Ui.h"
#include "resources/TemplateRegistry.h"

namespace {

using tavik::resources::ControlKind;
using tavik::resources::DialogTemplate;
namespace probe = tavik::win32::probe;

constexpr int kLabel = 1001;
constexpr int kLabelLeft = 7;
constexpr int kLabelWidth = 40;
constexpr int kButtonLeft = 120;

const DialogTemplate kLabelTemplate{
    .id = 9100,
    .caption = u"Label",
    .captionJa = u"Label",
    .size = {180, 30},
    .font = {u"MS Shell Dlg", 8},
    .controls =
        {
            {kLabel, ControlKind::Static, u"Short", u"Short", {kLabelLeft, 9, kLabelWidth, 8}},
            {IDOK, ControlKind::DefaultButton, u"OK", u"OK", {kButtonLeft, 7, 50, 14}},
        },
};

// Shows the dialog and gives the label each text in turn, reading it as the system shows it
// once the program has handled the change.
std::vector<probe::Control> LabelAfterEach(const std::vector<std::u16string>& texts) {
    static std::once_flag registered;
    std::call_once(registered, [] { tavik::resources::RegisterTemplate(kLabelTemplate); });
    tavik::framework::Ui ui(Backend());
    GalleryDialog dialog(kLabelTemplate);
    std::vector<probe::Control> seen;
    std::function<void(std::size_t)> step = [&](std::size_t next) {
        const auto handle = reinterpret_cast<probe::Handle>(
            Backend().HandleOf(*tavik::framework::Ui::Current().Top()));
        seen.push_back(probe::Inspect(handle).controls.at(0));
        if (next == texts.size()) {
            dialog.EndDialog(IDCANCEL);
            return;
        }
        dialog.GetDlgItem(kLabel)->SetWindowText(texts[next]);
        tavik::framework::Ui::Current().Queue().Post([&, next] { step(next + 1); });
    };
    tavik::framework::Ui::Current().Queue().Post([&] { step(0); });
    dialog.DoModal();
    return seen;
}

TEST(LabelFit, ALabelGivenANewTextTakesTheRoomBesideItAndGivesItBack) {
    const std::vector<probe::Control> seen = LabelAfterEach({
        u"A longer label, still short",
        u"A text far too long for the room the label has before the button",
        u"Short",
    });
    ASSERT_EQ(seen.size(), 4u);
    for (const probe::Control& label : seen) {
        ASSERT_TRUE(label.units && label.textWhole);
        EXPECT_EQ(label.units->x, kLabelLeft);
    }
    EXPECT_EQ(seen[0].units->cx, kLabelWidth);
    EXPECT_TRUE(*seen[0].textWhole);

    EXPECT_GT(seen[1].units->cx, kLabelWidth) << "grew to its text";
    EXPECT_LT(seen[1].units->x + seen[1].units->cx, kButtonLeft);
    EXPECT_TRUE(*seen[1].textWhole);

    EXPECT_LE(seen[2].units->x + seen[2].units->cx, kButtonLeft) << "stops short of the button";
    EXPECT_GT(seen[2].units->cx, seen[1].units->cx);
    EXPECT_FALSE(*seen[2].textWhole);

    EXPECT_EQ(seen[3].units->cx, kLabelWidth) << "back to the template's width";
    EXPECT_TRUE(*seen[3].textWhole);
}

}  // namespace
