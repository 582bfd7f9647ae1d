// A person at the real windows: keys and clicks go through the X server to the widgets
// and from there to the dialog's code, which is the framework's test dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestDialog.h"
#include "WxSession.h"
#include "framework/MessageBox.h"
#include "framework/Ui.h"
#include "framework/WaitCursor.h"
#include "framework/backends/wx/testing/Probe.h"

namespace {

using tavik::framework::DialogState;
using tavik::framework::Window;
namespace probe = tavik::ui::probe;
using probe::Key;

class Person : public testing::Test {
  protected:
    void SetUp() override { setenv("LC_ALL", "en_US.UTF-8", 1); }
    tavik::framework::Ui ui_{Backend()};
};

std::u16string Text(CDialog& dialog, int id) {
    return dialog.GetDlgItem(id)->GetWindowText();
}

// The check of a radio button or check box, as its widget shows it and as the program has it.
std::pair<bool, bool> Checked(Window& window, int id) {
    auto& state = static_cast<DialogState&>(window);
    const auto shown = probe::InspectDialog(Backend(), window);
    const int index = state.IndexOf(id);
    return {shown->controls[static_cast<std::size_t>(index)].shown.checked,
            state.controls[static_cast<std::size_t>(index)].checked};
}

TEST_F(Person, TypesDigitsOnlyWithinTheLimitAndEnterPressesTheDefaultButton) {
    CTestDlg dialog;
    WhenShown([&](Window& window) {
        probe::Activate(Backend(), window);
        probe::Focus(Backend(), window, kDigits);
        probe::TypeText("a1b2");
        probe::Focus(Backend(), window, kName);
        probe::TypeText("abcdefghijk");
        probe::Focus(Backend(), window, kSecret);
        probe::TypeText("pw");
        EXPECT_EQ(Text(dialog, kDigits), u"12");
        EXPECT_EQ(Text(dialog, kName), u"abcdefgh");
        EXPECT_EQ(Text(dialog, kEcho), u"changed: abcdefgh");
        EXPECT_EQ(Text(dialog, kSecret), u"pw");
        probe::Press(Key::Enter);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_strName, u"abcdefgh");
}

TEST_F(Person, EscapeCancels) {
    CTestDlg dialog;
    WhenShown([&](Window& window) {
        probe::Activate(Backend(), window);
        probe::Press(Key::Escape);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(Person, TabFollowsTheTemplateSkippingDisabledAndUnstoppedControls) {
    CTestDlg dialog;
    std::vector<int> visited;
    WhenShown([&](Window& window) {
        probe::Activate(Backend(), window);
        probe::Focus(Backend(), window, kName);
        for (int i = 0; i < 12; ++i) {
            probe::Press(Key::Tab);
            visited.push_back(probe::FocusedControl(Backend(), window));
        }
        dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    const std::vector<int> expected{kSecret, kDigits, kFixed,  kCheck, kCombo,   kList,
                                    kNested, kBox,    kWorker, IDOK,   IDCANCEL, kName};
    EXPECT_EQ(visited, expected);
}

TEST_F(Person, ClicksRadioGroupsAndACheckBoxThatDisablesTheDefaultButton) {
    CTestDlg dialog;
    WhenShown([&](Window& window) {
        probe::Activate(Backend(), window);
        probe::Click(Backend(), window, kOne);
        EXPECT_EQ(Checked(window, kOne), std::make_pair(true, true));
        EXPECT_EQ(Checked(window, kThree), std::make_pair(true, true)) << "another group";
        probe::Click(Backend(), window, kTwo);
        EXPECT_EQ(Checked(window, kOne), std::make_pair(false, false));
        EXPECT_EQ(Checked(window, kTwo), std::make_pair(true, true));

        probe::Click(Backend(), window, kCheck);
        EXPECT_EQ(Checked(window, kCheck), std::make_pair(true, true));
        const auto shown = probe::InspectDialog(Backend(), window);
        const auto ok = static_cast<DialogState&>(window).IndexOf(IDOK);
        EXPECT_FALSE(shown->controls[static_cast<std::size_t>(ok)].shown.enabled);
        probe::Focus(Backend(), window, kName);
        probe::Press(Key::Enter);  // the default button is disabled: nothing
        EXPECT_FALSE(window.Ended());
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(Person, MessageBoxInBothLanguages) {
    const struct {
        const char* locale;
        std::vector<std::u16string> buttons;
    } cases[] = {
        {"en_US.UTF-8", {u"&Yes", u"&No"}},
        {"ja_JP.UTF-8", {u"はい(&Y)", u"いいえ(&N)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        setenv("LC_ALL", c.locale, 1);
        WhenShown([&](Window& window) {
            const auto box = probe::InspectBox(Backend(), window);
            ASSERT_TRUE(box);
            EXPECT_EQ(box->caption, u"TavikApp");
            EXPECT_EQ(box->text, u"Erase the key?\nIt cannot be undone.");
            EXPECT_EQ(box->buttons, c.buttons);
            EXPECT_TRUE(box->hasIcon);
            EXPECT_TRUE(box->hasProgramIcon);
            probe::Activate(Backend(), window);
            probe::Press(Key::Escape);  // a Yes/No box must be answered
            EXPECT_FALSE(window.Ended());
            probe::Press(Key::Tab);
            probe::Press(Key::Enter);  // the focused button
        });
        EXPECT_EQ(
            AfxMessageBox(u"Erase the key?\nIt cannot be undone.", MB_YESNO | MB_ICONEXCLAMATION),
            IDNO);
    }
}

TEST_F(Person, WaitCursorWhileBusy) {
    CTestDlg dialog;
    WhenShown([&](Window&) {
        {
            CWaitCursor wait;
            EXPECT_TRUE(probe::Busy());
        }
        EXPECT_FALSE(probe::Busy());
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

// A failure of the program inside the innermost of two dialogs ends both and reaches the
// caller of the outer one, as it does with the script backend.
TEST_F(Person, AFailureEndsEveryWindowAndReachesTheCaller) {
    CTestDlg dialog;
    bool nestedShown = false;
    WhenShown([&](Window& window) {
        WhenShown([&](Window&) {
            nestedShown = true;
            throw std::runtime_error("the program failed");
        });
        probe::Activate(Backend(), window);
        probe::Click(Backend(), window, kNested);
    });
    EXPECT_THROW(dialog.DoModal(), std::runtime_error);
    EXPECT_TRUE(nestedShown);
    EXPECT_EQ(tavik::framework::Ui::Current().Windows().size(), 0u);
}

// A one-line label the program gives a longer text grows into the free room to its right,
// and no further than 4 units from the dialog's edge.
TEST_F(Person, ALabelGivenALongerTextGrowsUpToTheDialogsEdge) {
    CTestDlg dialog;
    WhenShown([&](Window& window) {
        const auto label = [&](const std::u16string& text) {
            dialog.GetDlgItem(kPosted)->SetWindowText(text);
            probe::Settle();
            const auto shown = probe::InspectDialog(Backend(), window);
            const int index = static_cast<DialogState&>(window).IndexOf(kPosted);
            return std::make_pair(*shown, shown->controls[static_cast<std::size_t>(index)]);
        };
        // The template gives it 60 units from x 150; the dialog is 300 wide.
        const auto across = [](int units, int base) { return (units * base + 2) / 4; };

        const auto [dialogShown, grown] = label(u"posted twice, and then a third time");
        EXPECT_FALSE(grown.textCut);
        EXPECT_GT(grown.width, across(60, dialogShown.unitX));
        EXPECT_EQ(grown.shown.text, u"posted twice, and then a third time");

        const auto [again, full] = label(std::u16string(200, u'x'));
        EXPECT_TRUE(full.textCut);
        EXPECT_EQ(full.x + full.width, across(296, again.unitX));
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

}  // namespace
