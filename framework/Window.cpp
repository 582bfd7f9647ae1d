/*
 * Holds the state behind modal windows: identity and result for each window, buttons for a message
 * box, and a live copy of the template's controls for a dialog. A control's index in that copy
 * equals its index in the template, and the focus and the backend calls refer to controls by it.
 * The copies point back into the template, which therefore has to outlive the dialog. Nothing here
 * draws or sends messages.
 */
#include "framework/Window.h"

#include <atomic>

#include "resources/StringTable.h"
#include "text/Wipe.h"

namespace tavik::framework {
namespace {

// Counts from 1, so 0 is never handed out. The atomic increment gives windows created on different
// threads different numbers.
std::uint64_t NextSerial() {
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

}  // namespace

MenuItem CloseCommand(resources::Language language) {
    // The system's own menu text, under the id of its command.
    return {SC_CLOSE, resources::LoadString(IDS_SC_CLOSE, language), false};
}

Window::Window(Kind kind) : kind_(kind), serial_(NextSerial()) {}

// Only records the answer; the window stays on the stack. A second call replaces the first result.
void Window::End(int result) {
    ended_ = true;
    result_ = result;
}

MessageBoxWindow::MessageBoxWindow(std::u16string text, BoxIcon icon, BoxButtons buttons)
    : Window(Kind::MessageBox), text_(std::move(text)), icon_(icon), buttons_(buttons) {}

bool MessageBoxWindow::HasButton(int id) const {
    switch (buttons_) {
        case BoxButtons::Ok:
            return id == IDOK;
        case BoxButtons::OkCancel:
            return id == IDOK || id == IDCANCEL;
        case BoxButtons::YesNo:
            return id == IDYES || id == IDNO;
    }
    return false;
}

bool ControlState::IsButtonLike() const {
    using resources::ControlKind;
    return kind == ControlKind::Button || kind == ControlKind::DefaultButton ||
           kind == ControlKind::Check || kind == ControlKind::Radio;
}

DialogState::DialogState(CDialog& owner, const resources::DialogTemplate& source,
                         resources::Language language)
    : Window(Kind::Dialog), owner_(owner), source_(source), language_(language) {
    caption = std::u16string(source.Caption(language));
    controls.reserve(source.controls.size());
    for (const resources::ControlTemplate& c : source.controls) {
        ControlState state;
        // Kept as a pointer into the template, for what is not copied, such as the tab-stop test
        // in NextTabStop.
        state.source = &c;
        state.id = c.id;
        state.kind = c.kind;
        state.style = c.style;
        state.text = std::u16string(c.Text(language));
        state.enabled = (c.style & resources::kDisabled) == 0;
        state.limit = c.limit;
        controls.push_back(std::move(state));
    }
    if ((source.style & resources::kSystemMenu) != 0) {
        // Without the system-menu style the menu stays empty, and HasCloseBox then answers false.
        systemMenu.push_back(CloseCommand(language));
    }
}

DialogState::~DialogState() {
    for (ControlState& control : controls) {
        if (control.kind == resources::ControlKind::Edit) {
            text::Wipe(control.text);
        }
    }
}

ControlState* DialogState::Find(int id) {
    const int index = IndexOf(id);
    return index >= 0 ? &controls[static_cast<std::size_t>(index)] : nullptr;
}

int DialogState::IndexOf(int id) const {
    if (id == -1) {
        return -1;  // controls without an id cannot be told apart
    }
    // When an id occurs twice, the first control in template order wins.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Computes the index from the address, so the argument must be an element of this dialog's
// controls and not a copy.
int DialogState::IndexOf(const ControlState& control) const {
    return static_cast<int>(&control - controls.data());
}

// With five controls and index 3 it tries 4, 0, 1 and 2. The starting control is not tried itself,
// so a dialog whose only tab stop is that one gives -1. With one control or none the loop does not
// run, which also avoids a division by zero.
int DialogState::NextTabStop(int index) const {
    const int count = static_cast<int>(controls.size());
    for (int step = 1; step < count; ++step) {
        const int next = (index + step) % count;
        const ControlState& control = controls[static_cast<std::size_t>(next)];
        if (control.enabled && control.source != nullptr && control.source->HasTabStop()) {
            return next;
        }
    }
    return -1;
}

bool DialogState::HasCloseBox() const {
    for (const MenuItem& item : systemMenu) {
        if (!item.separator && item.id == SC_CLOSE) {
            return true;
        }
    }
    return false;
}

}  // namespace tavik::framework
