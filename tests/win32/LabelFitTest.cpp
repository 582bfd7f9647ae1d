// A label the program gives a new text while its dialog is open: it takes the room the text
// needs, up to the control beside it, and gives that room back when the text is short again.
// A label of the template short of room when the dialog is set up moves the controls beside
// it along, as far as the dialog's edge.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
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

// The templates of the cases below: a label, and a button beside it that the label may push
// as far as 4 units short of the dialog's edge.
constexpr int kDialogWidth = 180;
constexpr int kPushedLeft = 60;

DialogTemplate LabelBesideButton(int id, std::u16string_view label) {
    return {
        .id = id,
        .caption = u"Label",
        .captionJa = u"Label",
        .size = {kDialogWidth, 30},
        .font = {u"MS Shell Dlg", 8},
        .controls =
            {
                {kLabel, ControlKind::Static, label, label, {kLabelLeft, 9, kLabelWidth, 8}},
                {IDOK, ControlKind::DefaultButton, u"OK", u"OK", {kPushedLeft, 7, 50, 14}},
            },
    };
}
const DialogTemplate kNeedsMoreRoom = LabelBesideButton(9101, u"A label needing room");
const DialogTemplate kNeedsTooMuch = LabelBesideButton(
    9102, u"A label whose text needs more room than the whole dialog can give it");

probe::Dialog ShownAtStart(const DialogTemplate& source) {
    tavik::resources::RegisterTemplate(source);
    tavik::framework::Ui ui(Backend());
    GalleryDialog dialog(source);
    probe::Dialog shown;
    tavik::framework::Ui::Current().Queue().Post([&] {
        shown = probe::Inspect(reinterpret_cast<probe::Handle>(
            Backend().HandleOf(*tavik::framework::Ui::Current().Top())));
        dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    return shown;
}

TEST(LabelFit, ALabelShortOfRoomAtTheStartMovesTheButtonBesideItAlong) {
    const probe::Dialog shown = ShownAtStart(kNeedsMoreRoom);
    ASSERT_EQ(shown.controls.size(), 2u);
    const probe::Control& label = shown.controls[0];
    const probe::Control& button = shown.controls[1];
    ASSERT_TRUE(label.units && button.units && label.textWhole);
    EXPECT_TRUE(*label.textWhole);
    EXPECT_GT(label.units->cx, kPushedLeft - kLabelLeft) << "more than the room to the button";
    EXPECT_LT(label.pixels.x + label.pixels.cx, button.pixels.x) << "short of the button";
    EXPECT_GT(button.units->x, kPushedLeft);
    EXPECT_EQ(button.units->y, 7);
    EXPECT_EQ(button.units->cx, 50) << "moved, not resized";
}

TEST(LabelFit, ALabelNeedingMoreThanTheDialogHasPushesTheButtonToItsEdgeOnly) {
    const probe::Dialog shown = ShownAtStart(kNeedsTooMuch);
    ASSERT_EQ(shown.controls.size(), 2u);
    const probe::Control& label = shown.controls[0];
    const probe::Control& button = shown.controls[1];
    ASSERT_TRUE(label.units && button.units && label.textWhole);
    EXPECT_FALSE(*label.textWhole);
    EXPECT_LT(label.pixels.x + label.pixels.cx, button.pixels.x) << "short of the button";
    // At the edge, to the pixel: in units, rounded either way.
    EXPECT_LE(button.units->x + button.units->cx, kDialogWidth - 4) << "inside the margin";
    EXPECT_GE(button.units->x + button.units->cx, kDialogWidth - 5) << "at the edge";
}

}  // namespace
