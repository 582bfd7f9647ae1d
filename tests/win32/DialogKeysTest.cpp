// Tab, Enter and Escape through the system on every template: Tab visits the controls in
// the template's order and comes round, Enter presses the focused push button or else the
// default one, Escape cancels. A person's thread presses the keys while the dialog's modal
// loop runs on this one.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "GalleryDialog.h"
#include "Probe.h"
#include "Win32Session.h"
#include "framework/Ui.h"
#include "resources/ResourceIds.h"
#include "resources/TemplateRegistry.h"

namespace {

using tavik::resources::ControlKind;
using tavik::resources::DialogTemplate;
namespace probe = tavik::win32::probe;

constexpr int kStillOpen = -100;  // the person closed the dialog by force: a key did nothing

// The controls Tab stops at, in template order.
std::vector<int> TabStops(const DialogTemplate& source) {
    std::vector<int> stops;
    for (const auto& control : source.controls) {
        if (control.HasTabStop() && (control.style & tavik::resources::kDisabled) == 0) {
            stops.push_back(control.id);
        }
    }
    return stops;
}

// What Enter gives with the focus on the first stop: the button it presses, if that ends
// the dialog (Gallery dialogs handle only OK and Cancel); 0 when the dialog stays.
int EnterResult(const DialogTemplate& source, int focused) {
    int pressed = IDOK;  // a dialog without a default button gets OK
    for (const auto& control : source.controls) {
        if (control.id == focused && control.kind == ControlKind::Button) {
            pressed = control.id;
            break;
        }
        if (control.kind == ControlKind::DefaultButton) {
            pressed = (control.style & tavik::resources::kDisabled) != 0 ? 0 : control.id;
        }
    }
    return pressed == IDOK || pressed == IDCANCEL ? pressed : 0;
}

// The focus once it has left `from`, or where it stayed.
int FocusAfter(probe::Handle dialog, int from) {
    for (int i = 0; i < 30 && probe::FocusedId(dialog) == from; ++i) {
        probe::Settle(dialog);
    }
    return probe::FocusedId(dialog);
}

// Runs the dialog of the template while `person` acts on it from another thread; the
// dialog's result, or kStillOpen when the person had to close it.
template <class Person>
int ShowTo(const DialogTemplate& source, Person person) {
    tavik::framework::Ui ui(Backend());
    GalleryDialog dialog(source);
    std::thread thread([&] {
        const auto found = probe::FindDialog(probe::ThisProcess());
        if (found) {
            probe::Activate(*found);
            person(*found);
        }
        for (int i = 0; i < 30 && found && probe::Exists(*found); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!found || probe::Exists(*found)) {
            tavik::framework::Ui::Current().Queue().Post([&] { dialog.EndDialog(kStillOpen); });
        }
    });
    const int result = static_cast<int>(dialog.DoModal());
    thread.join();
    return result;
}

class DialogKeys : public testing::TestWithParam<int> {};

TEST_P(DialogKeys, TabComesRoundInTemplateOrderAndEscapeCancels) {
    const DialogTemplate& source = *tavik::resources::FindTemplate(GetParam());
    const std::vector<int> stops = TabStops(source);
    std::vector<int> visited;
    const int result = ShowTo(source, [&](probe::Handle dialog) {
        if (stops.empty()) {  // a progress dialog: nothing to reach
            probe::Press(probe::Key::Escape);
            return;
        }
        visited.push_back(probe::FocusedId(dialog));
        for (std::size_t i = 0; i < stops.size(); ++i) {
            probe::Press(probe::Key::Tab);
            visited.push_back(FocusAfter(dialog, visited.back()));
        }
        probe::Press(probe::Key::Escape);
    });
    std::vector<int> expected = stops;
    if (!stops.empty()) {
        expected.push_back(stops.front());
    }
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(result, IDCANCEL);
}

TEST_P(DialogKeys, EnterPressesTheFocusedOrDefaultButton) {
    const DialogTemplate& source = *tavik::resources::FindTemplate(GetParam());
    const std::vector<int> stops = TabStops(source);
    const int expected = EnterResult(source, stops.empty() ? -1 : stops.front());
    const int result = ShowTo(source, [&](probe::Handle dialog) {
        probe::Press(probe::Key::Enter);
        probe::Settle(dialog);
        if (expected == 0 && probe::Exists(dialog)) {
            probe::Press(probe::Key::Escape);
        }
    });
    EXPECT_EQ(result, expected == 0 ? IDCANCEL : expected);
}

std::string CaseName(const testing::TestParamInfo<int>& info) {
    return "Template" + std::to_string(info.param);
}

INSTANTIATE_TEST_SUITE_P(Templates, DialogKeys, testing::ValuesIn(GalleryTemplateIds()), CaseName);

}  // namespace
