// A person at the real windows: keys and clicks go through the X server to the widgets
// and from there to the dialog's code, which is the framework's test dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Probe.h"
#include "TestDialog.h"
#include "WxSession.h"
#include "framework/MessageBox.h"
#include "framework/Ui.h"
#include "framework/WaitCursor.h"
#include "text/Utf.h"

namespace {

using tavik::framework::DialogState;
using tavik::framework::Window;
namespace probe = tavik::wx::probe;
using probe::Key;

// SetUp puts the locale back to English before each test, so a test that switches to Japanese need
// not restore it. The Ui is a member and so is made anew for each test, before SetUp runs.
class Person : public testing::Test {
  protected:
    void SetUp() override { setenv("LC_ALL", "en_US.UTF-8", 1); }
    tavik::framework::Ui ui_{Backend()};
};

// The text as the dialog's own code reads it, so a match shows that typed keys got past the widget
// and into the program.
std::u16string Text(CDialog& dialog, int id) {
    return dialog.GetDlgItem(id)->GetWindowText();
}

// The check of a radio button or check box, as its widget shows it and as the program has it.
std::pair<bool, bool> Checked(Window& window, int id) {
    // One index serves both lists, as the shown controls and the program's stand in the same
    // order. The widget's check comes first in the pair, the program's second; comparing with
    // {true, true} or {false, false} also proves that they agree.
    auto& state = static_cast<DialogState&>(window);
    const auto shown = probe::InspectDialog(Backend(), window);
    const int index = state.IndexOf(id);
    return {shown->controls[static_cast<std::size_t>(index)].shown.checked,
            state.controls[static_cast<std::size_t>(index)].checked};
}

// The digits field keeps "12" of "a1b2", and the name field stops at eight of eleven letters. The
// echo label follows the name as it is typed. Enter is pressed while the secret field has the
// focus, so it has to find the default button from inside an edit.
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
    // Read after the dialog has closed: OK must have carried the edit's text into the member.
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

// The focus is put on the name field and is read after each Tab. The visited ids live outside the
// callback because they are compared once DoModal has returned.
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
    // Twelve Tabs pass eleven other controls and come round to the name field, so the list ends
    // where the walk began; this also covers the wrap from the last stop to the first.
    const std::vector<int> expected{kSecret, kDigits, kFixed,  kCheck, kCombo,   kList,
                                    kNested, kBox,    kWorker, IDOK,   IDCANCEL, kName};
    EXPECT_EQ(visited, expected);
}

// Choosing kTwo must clear kOne, while kThree, which is not clicked, stays checked because it
// belongs to another group.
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
        // Still open after Enter, so the IDCANCEL that DoModal returns comes from the EndDialog
        // call below and not from the key.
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
        // Set up before AfxMessageBox, which returns only when the box has been answered. The
        // callback does the answering from inside that call.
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
            // Tab moves the focus from Yes to No, so Enter must give IDNO. If Enter went to the
            // first button regardless of the focus, the result would be IDYES.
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
            // The cursor lasts as long as this object. The inner block ends its life before the
            // second check, which would otherwise still find the program busy.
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
        // Registered from inside the outer callback, so that it is already waiting when the click
        // on kNested opens the second dialog.
        WhenShown([&](Window&) {
            // Set before the throw, so the test can tell a failure raised in the inner dialog from
            // one raised earlier.
            nestedShown = true;
            throw std::runtime_error("the program failed");
        });
        probe::Activate(Backend(), window);
        probe::Click(Backend(), window, kNested);
    });
    EXPECT_THROW(dialog.DoModal(), std::runtime_error);
    EXPECT_TRUE(nestedShown);
    // No window may stay registered once the exception has passed through both dialogs.
    EXPECT_EQ(tavik::framework::Ui::Current().Windows().size(), 0u);
}

// A one-line label the program gives a longer text grows into the free room to its right,
// and no further than 4 units from the dialog's edge.
TEST_F(Person, ALabelGivenALongerTextGrowsUpToTheDialogsEdge) {
    CTestDlg dialog;
    WhenShown([&](Window& window) {
        // Sets the text, lets the layout settle, then inspects the dialog anew. It returns copies,
        // because the inspected result goes away when the lambda ends.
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

        // Two hundred letters cannot fit, so the label must stop with its right edge at 300 - 4 =
        // 296 units and report its text as cut.
        const auto [again, full] = label(std::u16string(200, u'x'));
        EXPECT_TRUE(full.textCut);
        EXPECT_EQ(full.x + full.width, across(296, again.unitX));
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

// The program disables the button that has the focus: the focus moves on to the next tab
// stop, as Tab would, and the keys still reach the dialog.
TEST_F(Person, TheFocusMovesOnFromAControlTheProgramDisables) {
    // Both keys lead to IDCANCEL: Escape cancels, and Enter presses the focused button, which is
    // Cancel once OK is disabled.
    const struct {
        probe::Key key;
        int result;
    } cases[] = {{Key::Escape, IDCANCEL}, {Key::Enter, IDCANCEL}};
    for (const auto& c : cases) {
        CTestDlg dialog;
        WhenShown([&](Window& window) {
            probe::Activate(Backend(), window);
            probe::Focus(Backend(), window, IDOK);
            dialog.GetDlgItem(IDOK)->EnableWindow(false);
            probe::Settle();
            EXPECT_EQ(probe::FocusedControl(Backend(), window), IDCANCEL);
            probe::Press(c.key);
            // If the key did nothing, the dialog is ended here with 0, so the test fails with a
            // message instead of waiting in DoModal for good.
            if (!window.Ended()) {
                ADD_FAILURE() << "still open after the key";
                dialog.EndDialog(0);
            }
        });
        EXPECT_EQ(dialog.DoModal(), c.result);
    }
}

TEST_F(Person, AWindowWithoutACloseBoxShowsNone) {
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "Close removed" : "with its Close");
        CTestDlg dialog;
        // Put in place before DoModal, so that the menu has lost its Close by the time the
        // callback below looks at the window.
        dialog.m_onInit = [&](CTestDlg& self) {
            if (removed) {
                self.GetSystemMenu(false)->DeleteMenu(SC_CLOSE, MF_BYCOMMAND);
            }
        };
        WhenShown([&](Window& window) {
            probe::Settle();
            EXPECT_EQ(probe::InspectDialog(Backend(), window)->closeBox, !removed);
            dialog.EndDialog(IDOK);
        });
        dialog.DoModal();
    }
}

// The toolkit's own texts (an edit's menu) and the system menu in the user's language, the
// menu's Latin letters in the language's proportional face.
TEST_F(Person, ToolkitTextsInTheUsersLanguage) {
    // The underscore marks the access key in the toolkit's menu texts, the ampersand in the
    // program's own, so the two columns are written differently.
    const struct {
        const char* locale;
        std::u16string cut;
        std::u16string close;
        std::string face;
    } cases[] = {
        {"en_US.UTF-8", u"Cu_t", u"&Close", "Liberation Sans"},
        {"ja_JP.UTF-8", u"切り取り(_T)", u"閉じる(&C)", "IPAPGothic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        setenv("LC_ALL", c.locale, 1);
        CTestDlg dialog;
        WhenShown([&](Window& window) {
            probe::Activate(Backend(), window);
            const probe::ShownMenu menu = probe::ContextMenu(Backend(), window, kName);
            // Only the Cut entry is looked for; the menu may hold others in any order.
            EXPECT_NE(std::find(menu.items.begin(), menu.items.end(), c.cut), menu.items.end())
                << "no " << tavik::text::ToUtf8(c.cut) << " among " << menu.items.size();
            EXPECT_EQ(menu.fontFace, c.face);
            EXPECT_EQ(static_cast<DialogState&>(window).systemMenu.front().text, c.close);
            dialog.EndDialog(IDOK);
        });
        dialog.DoModal();
    }
}

// GTK's tree view can open a small search window when letters are typed into it. The click gives
// the list the focus, so that the letters really go there.
TEST_F(Person, TypingInAReportListOpensNoSearchBox) {
    CTestDlg dialog;
    WhenShown([&](Window& window) {
        probe::Activate(Backend(), window);
        probe::Click(Backend(), window, kList);
        probe::TypeText("di");
        EXPECT_FALSE(probe::PopupShown());
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
}

// With the desktop's text scaled up, the main settings are larger than the screen: the
// dialog stays within the work area, and Tab brings every control into view.
TEST_F(Person, ADialogLargerThanTheScreenReachesEveryControl) {
    // Scaled before the dialog is made, so that it is laid out with the large text from the start.
    probe::ScaleText(2.0);
    CDialog dialog(102);
    std::set<int> expected;
    std::set<int> seen;
    WhenShown([&](Window& window) {
        probe::Activate(Backend(), window);
        // Used as left, top, width and height: the right edge is area[0] + area[2], the bottom
        // area[1] + area[3].
        const std::vector<int> area = probe::WorkArea();
        const auto& state = static_cast<DialogState&>(window);
        for (const auto& control : state.controls) {
            // The drop-down list has no rows here, and an empty one takes no focus.
            if (control.id != -1 && control.enabled && control.source->HasTabStop() &&
                control.kind != tavik::resources::ControlKind::Combo) {
                expected.insert(control.id);
            }
        }
        // One Tab for each control is enough to go round, as there cannot be more tab stops than
        // controls.
        for (std::size_t step = 0; step < state.controls.size(); ++step) {
            probe::Press(Key::Tab);
            const int id = probe::FocusedControl(Backend(), window);
            // The focus is on none of the dialog's controls at this step, so there is no place to
            // check.
            if (id == -1) {
                continue;
            }
            SCOPED_TRACE("control " + std::to_string(id));
            seen.insert(id);
            const auto shown = probe::InspectDialog(Backend(), window);
            EXPECT_GE(shown->screenX, area[0]);
            EXPECT_GE(shown->screenY, area[1]);
            EXPECT_LE(shown->screenX + shown->clientWidth, area[0] + area[2]);
            EXPECT_LE(shown->screenY + shown->clientHeight, area[1] + area[3]);
            // The focused control must lie wholly inside the client area, which itself lies inside
            // the work area; so a control beyond the visible part has to be brought into view when
            // Tab reaches it.
            const auto& at = shown->controls[static_cast<std::size_t>(state.IndexOf(id))];
            EXPECT_GE(at.screenX, shown->screenX);
            EXPECT_GE(at.screenY, shown->screenY);
            EXPECT_LE(at.screenX + at.width, shown->screenX + shown->clientWidth);
            EXPECT_LE(at.screenY + at.height, shown->screenY + shown->clientHeight);
        }
        dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    // Back to normal size once the dialog is gone, so that the tests that follow do not run with
    // doubled text.
    probe::ScaleText(1.0);
    // Equal sets work both ways: a tab stop that was not reached fails the test, and so does a
    // focus on a control that should have been passed over.
    EXPECT_EQ(seen, expected);
}

}  // namespace
