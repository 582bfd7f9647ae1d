#include "framework/backends/win32/DialogWindow.h"

#include <algorithm>
#include <stdexcept>

#include "framework/Dialog.h"
#include "framework/backends/win32/Win32Backend.h"

namespace tavik::ui::win32 {
namespace {

using framework::ActionRefused;
using framework::ControlState;
using resources::ControlKind;

std::string Name(int id) {
    return "control " + std::to_string(id);
}

// The close command is left out because ShowMenu hands it to native::SetSystemMenu as a flag of
// its own. Separators are kept whatever their id.
std::vector<native::MenuEntry> AddedEntries(const framework::DialogState& state) {
    std::vector<native::MenuEntry> added;
    for (const framework::MenuItem& item : state.systemMenu) {
        if (item.separator || item.id != SC_CLOSE) {
            added.push_back({item.id, item.text, item.separator});
        }
    }
    return added;
}

// How many rows from the first the two have alike.
std::size_t SamePrefix(const std::vector<framework::ComboItem>& a,
                       const std::vector<framework::ComboItem>& b) {
    return static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first -
                                    a.begin());
}

}  // namespace

DialogWindow::DialogWindow(Win32Backend& backend, framework::DialogState& state)
    : backend_(backend), state_(state) {}

void DialogWindow::Run(native::Handle owner) {
    const int result = native::RunDialog(state_.Template(), state_.Language(), owner, *this);
    const bool made = window_ != nullptr;
    window_ = nullptr;
    controls_.clear();
    shown_.clear();
    if (result == -1 && !made) {
        throw std::runtime_error("cannot create the window of dialog " +
                                 std::to_string(state_.TemplateId()));
    }
}

void DialogWindow::Created(native::Handle dialog, const std::vector<native::Handle>& controls) {
    window_ = dialog;
    controls_ = controls;
    shown_.assign(controls.size(), Shown{});
    backend_.Dispatch([this] {
        if (controls_.size() != state_.controls.size()) {
            throw std::logic_error("dialog " + std::to_string(state_.TemplateId()) +
                                   " was made with another number of controls");
        }
        native::SetIcons(window_);
        RefreshCaption();
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            Show(i);
        }
        for (const auto& timer : state_.timers) {
            RefreshTimer(timer.first);
        }
        shownMenu_.clear();
        shownCloseCommand_ = true;
        ShowMenu();
    });
}

void DialogWindow::Show(std::size_t index) {
    const ControlState& control = state_.controls[index];
    const native::Handle handle = controls_[index];
    native::Enable(handle, control.enabled);
    switch (control.kind) {
        case ControlKind::Button:
        case ControlKind::DefaultButton:
            native::SetText(handle, control.text);
            native::SetShield(handle, control.shield);
            break;
        case ControlKind::Check:
        case ControlKind::Radio:
            native::SetText(handle, control.text);
            native::SetCheck(handle, control.checked);
            break;
        case ControlKind::Static:
            // An icon's text would name another icon to show.
            if ((control.style & resources::kIcon) == 0) {
                native::SetText(handle, control.text);
            }
            break;
        case ControlKind::Edit:
            native::SetLimit(handle, control.limit);
            native::SetText(handle, control.text);
            break;
        case ControlKind::Combo: {
            Shown& shown = shown_[index];
            // The user's own choice comes back here too: a combo box whose rows stay the same
            // is left alone, and one that gains rows keeps those it had.
            if (!shown.filled || shown.items != control.items) {
                const std::size_t keep = shown.filled && (control.style & resources::kSorted) == 0
                                             ? SamePrefix(shown.items, control.items)
                                             : 0;
                std::vector<std::u16string> rows;
                std::vector<std::uintptr_t> data;
                for (const framework::ComboItem& item : control.items) {
                    rows.push_back(item.text);
                    data.push_back(item.data);
                }
                native::SetComboRows(handle, keep, rows, data);
                shown.filled = true;
                shown.items = control.items;
            }
            native::SetComboSelection(handle, control.selection);
            break;
        }
        case ControlKind::List: {
            Shown& shown = shown_[index];
            const bool sameColumns = shown.filled && shown.columns == control.columns &&
                                     shown.extendedStyle == control.extendedStyle;
            if (sameColumns && shown.rows == control.rows) {
                break;
            }
            std::vector<native::Column> columns;
            for (const framework::ListColumn& column : control.columns) {
                columns.push_back({column.heading, column.format, column.width});
            }
            // A row added or a cell set, as dialogs fill a list, sets only that.
            if (sameColumns) {
                native::SetListRows(handle, columns, shown.rows, control.rows);
            } else {
                native::SetList(handle, columns, control.rows, control.extendedStyle);
            }
            shown.filled = true;
            shown.columns = control.columns;
            shown.rows = control.rows;
            shown.extendedStyle = control.extendedStyle;
            break;
        }
    }
}

void DialogWindow::ShowMenu() {
    std::vector<native::MenuEntry> added = AddedEntries(state_);
    const bool closeCommand = state_.HasCloseBox();
    if (added == shownMenu_ && closeCommand == shownCloseCommand_) {
        return;
    }
    native::SetSystemMenu(window_, added, closeCommand);
    shownMenu_ = std::move(added);
    shownCloseCommand_ = closeCommand;
}

// A negative index, one past the controls or a missing window is ignored; the state keeps the
// change, and Created shows it if the window is still to be made.
void DialogWindow::Refresh(int index) {
    if (window_ != nullptr && index >= 0 && static_cast<std::size_t>(index) < controls_.size()) {
        Show(static_cast<std::size_t>(index));
    }
}

void DialogWindow::RefreshCaption() {
    if (window_ != nullptr) {
        native::SetText(window_, state_.caption);
    }
}

void DialogWindow::RefreshTimer(UINT_PTR id) {
    if (window_ == nullptr) {
        return;  // started when the window is made
    }
    const auto timer = state_.timers.find(id);
    // The state is changed first and this call follows it: an id no longer in the map is stopped,
    // one still there is started with its current value.
    if (timer == state_.timers.end()) {
        native::StopTimer(window_, id);
    } else {
        native::StartTimer(window_, id, timer->second);
    }
}

void DialogWindow::CatchUp() {
    if (window_ == nullptr || detached_) {
        return;
    }
    // Moves the focus only when the program has changed it since the last time. If state and
    // shownFocus_ are both 2 and the user tabs to 3, they still agree here, so the user's focus
    // stays.
    if (state_.focus != shownFocus_) {
        shownFocus_ = state_.focus;
        if (state_.focus >= 0 && static_cast<std::size_t>(state_.focus) < controls_.size()) {
            native::Focus(controls_[static_cast<std::size_t>(state_.focus)]);
        }
    }
    ShowMenu();
}

// From here on Command, Timer, SystemCommand and CatchUp do nothing, so the window no longer
// reaches the program. The Refresh methods do not look at the flag.
void DialogWindow::Detach() {
    detached_ = true;
}

int DialogWindow::IndexOf(native::Handle control) const {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (controls_[i] == control) {
            return static_cast<int>(i);
        }
    }
    // -1 stands for a handle that is not one of the template's controls, such as the dialog
    // itself.
    return -1;
}

// Tab and clicks move the focus without telling the program; Enter needs to know it.
void DialogWindow::FocusFromScreen() {
    const int focused = IndexOf(native::Focused());
    if (focused >= 0 && focused != shownFocus_) {
        state_.focus = focused;
        // Both are set together, or CatchUp would take the user's move for one by the program and
        // set the focus again.
        shownFocus_ = focused;
    }
}

void DialogWindow::Command(int id, unsigned code, native::Handle control) {
    // With no window yet, or none any more, notifications are dropped. The arguments are captured
    // by value, so the work does not depend on this call's frame.
    if (!detached_ && window_ != nullptr) {
        backend_.Dispatch([=, this] { OnCommand(id, code, control); });
    }
}

void DialogWindow::OnCommand(int id, unsigned code, native::Handle control) {
    if (state_.Ended()) {
        return;
    }
    FocusFromScreen();
    const int index = control != nullptr ? IndexOf(control) : -1;
    if (index < 0) {
        // Enter or Escape with no such button: the dialog's own command.
        if (code == BN_CLICKED) {
            state_.Owner().SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(id), code), 0);
        }
        return;
    }
    ControlState& shown = state_.controls[static_cast<std::size_t>(index)];
    switch (code) {
        case BN_CLICKED:
            if (!shown.IsButtonLike()) {
                return;
            }
            if (shown.kind == ControlKind::Button || shown.kind == ControlKind::DefaultButton ||
                (shown.kind == ControlKind::Check && native::Checked(control) == shown.checked)) {
                // A push button only notifies (Enter and Escape too, and Escape also while
                // Cancel is disabled); a check box already checked by the program likewise.
                state_.Owner().SendMessage(WM_COMMAND, MAKEWPARAM(shown.id, code), 0);
                return;
            }
            framework::Click(state_, shown.id);
            return;
        case EN_CHANGE: {
            // The program's own text comes back here too, equal to what the dialog holds.
            const std::u16string text = native::Text(control);
            if (text != shown.text) {
                framework::Type(state_, shown.id, text);
            }
            return;
        }
        case CBN_SELCHANGE:
            framework::Select(state_, shown.id, native::ComboSelection(control));
            return;
        default:
            return;
    }
}

void DialogWindow::Timer(std::uintptr_t id) {
    if (detached_) {
        return;
    }
    backend_.Dispatch([this, id] {
        // The program may have stopped the timer or ended the dialog before this runs, so both are
        // checked again here.
        if (!state_.Ended() && state_.timers.contains(id)) {
            state_.Owner().SendMessage(WM_TIMER, id, 0);
        }
    });
}

// True means the command was dealt with here; false leaves it to the system.
bool DialogWindow::SystemCommand(unsigned id) {
    if (detached_) {
        return false;
    }
    // Windows uses the low four bits of a system command for itself, so they are masked off:
    // 0xF063 still matches SC_CLOSE, 0xF060.
    if ((id & 0xFFF0) == SC_CLOSE) {
        backend_.Dispatch([this] {
            if (!state_.Ended()) {
                framework::Close(state_);
            }
        });
        return true;
    }
    for (const framework::MenuItem& item : state_.systemMenu) {
        if (!item.separator && item.id == id) {
            // The program's handler may change systemMenu, so the loop must not go on after this
            // call; the id is captured rather than the item for the same reason.
            backend_.Dispatch([this, id] {
                if (!state_.Ended()) {
                    framework::ChooseSystemCommand(state_, id);
                }
            });
            return true;
        }
    }
    return false;  // moving the window and the like are the system's
}

void DialogWindow::Painted() {
    // Reports the first painting only; later ones are not passed to the backend.
    if (!painted_) {
        painted_ = true;
        backend_.WindowPainted();
    }
}

// Finds the control an action is meant for. No value returned means it can be used, and only then
// may the caller rely on index. Whether it is enabled is read from the screen, not from the state.
ActionRefused DialogWindow::Usable(int id, std::size_t& index) const {
    // -1 is the id templates customarily give to static controls, often to several at once, so it
    // does not single one out.
    const int found = id == -1 ? -1 : state_.IndexOf(id);
    if (found < 0 || static_cast<std::size_t>(found) >= controls_.size()) {
        return "dialog " + std::to_string(state_.TemplateId()) + " has no control " +
               std::to_string(id);
    }
    index = static_cast<std::size_t>(found);
    if (!native::Enabled(controls_[index])) {
        return Name(id) + " is disabled";
    }
    return std::nullopt;
}

ActionRefused DialogWindow::Click(int id) {
    std::size_t index = 0;
    if (auto refused = Usable(id, index)) {
        return refused;
    }
    if (!state_.controls[index].IsButtonLike()) {
        return Name(id) + " is not a button";
    }
    native::Press(controls_[index]);
    return std::nullopt;
}

ActionRefused DialogWindow::Type(int id, const std::u16string& text) {
    std::size_t index = 0;
    if (auto refused = Usable(id, index)) {
        return refused;
    }
    if (state_.controls[index].kind != ControlKind::Edit) {
        return Name(id) + " is not an edit";
    }
    if (native::ReadOnly(controls_[index])) {
        return Name(id) + " is read-only";
    }
    // A paste: the framework cuts it at the limit and raises the one notification; the
    // edit then shows what it holds.
    return framework::Type(state_, id, text);
}

ActionRefused DialogWindow::Select(int id, int row) {
    std::size_t index = 0;
    if (auto refused = Usable(id, index)) {
        return refused;
    }
    if (state_.controls[index].kind != ControlKind::Combo) {
        return Name(id) + " is not a combo box";
    }
    // Checked against the rows on screen, counted from 0: with three rows, 2 is the last and 3 is
    // refused.
    if (row < 0 || static_cast<std::size_t>(row) >= native::ComboRows(controls_[index]).size()) {
        return Name(id) + " has no row " + std::to_string(row);
    }
    // Windows sends CBN_SELCHANGE for a choice by the user, not for one set by code, so the
    // framework is told in a separate call.
    native::SetComboSelection(controls_[index], row);
    return framework::Select(state_, id, row);
}

// Items the program added go through the window's own menu handling. Any other id is left to the
// framework, whose answer is returned.
ActionRefused DialogWindow::ChooseSystemCommand(UINT id) {
    for (const framework::MenuItem& item : state_.systemMenu) {
        if (!item.separator && item.id == id) {
            native::ChooseSystemCommand(window_, id);
            return std::nullopt;
        }
    }
    return framework::ChooseSystemCommand(state_, id);
}

ActionRefused DialogWindow::PressKey(bool enter) {
    // The key goes to the window as a whole and is never refused here.
    native::PressKey(window_, enter);
    return std::nullopt;
}

ActionRefused DialogWindow::CloseBox() {
    return framework::Close(state_);
}

// Reads the controls back from the screen, so the result can be held against the state. Source,
// id, kind and style come from the state; texts, checks, rows, selection and enabled come from the
// window. Without a window controls_ is empty, and so is the result.
std::vector<ControlState> DialogWindow::ReadControls() const {
    std::vector<ControlState> read;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const ControlState& model = state_.controls[i];
        const native::Handle handle = controls_[i];
        ControlState control;
        control.source = model.source;
        control.id = model.id;
        control.kind = model.kind;
        control.style = model.style;
        control.enabled = native::Enabled(handle);
        switch (model.kind) {
            case ControlKind::Combo:
                for (std::u16string& row : native::ComboRows(handle)) {
                    // Only the row's text is read back; the item's data is set to 0 and must not
                    // be compared with the state.
                    control.items.push_back({std::move(row), 0});
                }
                control.selection = native::ComboSelection(handle);
                break;
            case ControlKind::List:
                for (std::u16string& heading : native::ListHeadings(handle)) {
                    control.columns.push_back({std::move(heading)});
                }
                control.rows = native::ListRows(handle);
                break;
            case ControlKind::Check:
            case ControlKind::Radio:
                control.checked = native::Checked(handle);
                control.text = native::Text(handle);
                break;
            default:
                control.text = native::Text(handle);
                break;
        }
        read.push_back(std::move(control));
    }
    return read;
}

std::u16string DialogWindow::Caption() const {
    // Before the window is made and after Run has cleared it, the state's caption stands in.
    return window_ != nullptr ? native::Text(window_) : state_.caption;
}

}  // namespace tavik::ui::win32
