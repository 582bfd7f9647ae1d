/*
 * Keeps framework windows and the system's windows in step. WindowOpened makes the system-side
 * object of a dialog, RunModalLoop runs the dialog or message box, and WindowClosed drops what was
 * kept for it. Results travel both ways: WindowEnded closes the system's window with the
 * framework's result, and the button returned by a message box becomes a framework answer. The
 * stack of modal windows supplies owners and tells which window is innermost; a script driver, if
 * there is one, is told as windows open, paint and close.
 */
#include "framework/backends/win32/Win32Backend.h"

#include <iostream>
#include <stdexcept>
#include <utility>

#include "framework/Ui.h"
#include "framework/UserActions.h"
#include "framework/backends/win32/DialogWindow.h"
#include "framework/backends/win32/ScriptDriver.h"

namespace tavik::ui::win32 {
namespace {

using framework::BoxButtons;
using framework::BoxIcon;
using framework::DialogState;
using framework::MessageBoxWindow;
using framework::Window;

// The button set and the icon occupy separate bits, so they combine with OR: YesNo with Error
// gives 0x04 | 0x10 = 0x14.
unsigned BoxType(const MessageBoxWindow& box) {
    unsigned type = 0;
    switch (box.Buttons()) {
        case BoxButtons::Ok:
            type = MB_OK;
            break;
        case BoxButtons::OkCancel:
            type = MB_OKCANCEL;
            break;
        case BoxButtons::YesNo:
            type = MB_YESNO;
            break;
    }
    switch (box.Icon()) {
        case BoxIcon::None:
            break;
        case BoxIcon::Error:
            type |= MB_ICONERROR;
            break;
        case BoxIcon::Exclamation:
            type |= MB_ICONEXCLAMATION;
            break;
        case BoxIcon::Information:
            type |= MB_ICONINFORMATION;
            break;
    }
    return type;
}

}  // namespace

Win32Backend::Win32Backend() = default;

// Start must come first: it makes the wake-up window, on which the ScriptDriver constructor sets
// its heartbeat timer.
std::unique_ptr<Win32Backend> Win32Backend::Create(std::string& whyNot) {
    if (!native::Start(whyNot)) {
        return nullptr;
    }
    std::unique_ptr<Win32Backend> backend(new Win32Backend);
    if (auto script = OpenNamedScript()) {
        backend->script_ =
            std::make_unique<ScriptDriver>(*backend, std::move(script), std::cout, std::cerr);
    }
    return backend;
}

Win32Backend::~Win32Backend() {
    // The driver refers to this backend, so it goes while the window maps still exist.
    script_.reset();
}

DialogWindow* Win32Backend::FindDialog(const Window& window) const {
    const auto found = dialogs_.find(&window);
    return found != dialogs_.end() ? found->second.get() : nullptr;
}

// A message box has a handle only between its activation being reported and its end, so callers
// must expect null for a box that is already running.
native::Handle Win32Backend::HandleOf(const Window& window) const {
    if (const DialogWindow* dialog = FindDialog(window)) {
        return dialog->Handle();
    }
    const auto box = boxes_.find(&window);
    return box != boxes_.end() ? box->second : nullptr;
}

// The DialogWindow is stored before the script hears of the window, so the driver can already find
// it.
void Win32Backend::WindowOpened(Window& window) {
    if (window.GetKind() == Window::Kind::Dialog) {
        dialogs_[&window] =
            std::make_unique<DialogWindow>(*this, static_cast<DialogState&>(window));
    }
    if (script_) {
        script_->WindowOpened(window);
    }
}

std::uintptr_t Win32Backend::NativeHandle(const Window& window) const {
    return reinterpret_cast<std::uintptr_t>(HandleOf(window));
}

void Win32Backend::RunModalLoop(Window& window) {
    modal_.push_back(&window);
    // Pops the window on every way out, exceptions included, so that the last entry stays the
    // innermost running window.
    struct Leave {
        std::vector<Window*>& modal;
        ~Leave() { modal.pop_back(); }
    } leave{modal_};
    RunLoop([this, &window] {
        if (window.GetKind() == Window::Kind::Dialog) {
            RunDialog(window);
        } else {
            RunMessageBox(window);
        }
    });
}

void Win32Backend::RunDialog(Window& window) {
    DialogWindow* dialog = FindDialog(window);
    if (dialog == nullptr) {
        throw std::logic_error("a window runs that was never opened");
    }
    // The window itself is already on the stack, so its owner is the entry before it: with A and B
    // running, size is 2 and index 0 gives A. A lone window has no owner.
    const native::Handle owner = modal_.size() > 1 ? HandleOf(*modal_[modal_.size() - 2]) : nullptr;
    dialog->Run(owner);
}

void Win32Backend::RunMessageBox(Window& window) {
    auto& box = static_cast<MessageBoxWindow&>(window);
    const native::Handle owner = modal_.size() > 1 ? HandleOf(*modal_[modal_.size() - 2]) : nullptr;
    // The callback below is posted and may run after this window is gone. It therefore looks the
    // window up by serial instead of using the reference.
    const std::uint64_t serial = window.Serial();
    int result = native::ShowMessageBox(
        owner, box.Text(), BoxCaption(), BoxType(box), [this, serial](native::Handle handle) {
            framework::Ui* ui = framework::Ui::Running();
            Window* shown = ui != nullptr ? ui->FindWindow(serial) : nullptr;
            if (shown != nullptr && !shown->Ended()) {
                // From here on HandleOf finds the box, so the script is poked to look again.
                boxes_[shown] = handle;
                WindowPainted();
            }
        });
    // The system's box no longer exists once the call returns, so its handle must not be found any
    // more.
    boxes_.erase(&window);
    // MessageBoxW returns 0 when it could not show the box. After a recorded failure, no second
    // error is raised.
    if (result == 0 && !Failed()) {
        throw std::runtime_error("cannot show a message box");
    }
    // If the framework ended the box itself, or a failure closed it, the result is not a person's
    // answer and is dropped.
    if (box.Ended() || Failed()) {
        return;
    }
    if (!box.HasButton(result)) {
        // The close box of a box without Cancel.
        result = box.Buttons() == BoxButtons::YesNo ? IDNO : IDOK;
    }
    framework::Answer(box, result);
}

// Ending the system's window makes its modal loop return; without a handle there is nothing to
// end.
void Win32Backend::WindowEnded(Window& window) {
    if (const native::Handle handle = HandleOf(window)) {
        native::EndDialog(handle, window.Result());
    }
}

// The script is told first, while the window's handle can still be found. Erasing a window that
// has no entry in the box map does nothing.
void Win32Backend::WindowClosed(Window& window) {
    if (script_) {
        script_->WindowClosed(window);
    }
    const auto found = dialogs_.find(&window);
    if (found != dialogs_.end()) {
        found->second->Detach();
        dialogs_.erase(found);
    }
    boxes_.erase(&window);
}

// Like the two methods after it, does nothing for a dialog without a DialogWindow.
void Win32Backend::ControlChanged(DialogState& dialog, int index) {
    if (DialogWindow* shown = FindDialog(dialog)) {
        shown->Refresh(index);
    }
}

void Win32Backend::CaptionChanged(DialogState& dialog) {
    if (DialogWindow* shown = FindDialog(dialog)) {
        shown->RefreshCaption();
    }
}

void Win32Backend::TimerChanged(DialogState& dialog, UINT_PTR id) {
    if (DialogWindow* shown = FindDialog(dialog)) {
        shown->RefreshTimer(id);
    }
}

void Win32Backend::WaitCursorChanged(bool busy) {
    native::SetWaitCursor(busy);
}

void Win32Backend::Post(std::function<void()> call) {
    native::Post(std::move(call));
}

void Win32Backend::WindowPainted() {
    if (script_) {
        script_->Poke();
    }
}

// Acts only after a failure, and closes only the innermost window. If that has no handle yet, the
// call posts itself again; each retry repeats the first test, so it stops once no modal loop is
// left.
void Win32Backend::EndInnermost() {
    if (!Failed() || modal_.empty()) {
        return;
    }
    if (const native::Handle handle = HandleOf(*modal_.back())) {
        native::EndDialog(handle, IDCANCEL);
    } else {
        // A message box not yet on screen: once it is.
        native::Post([this] { EndInnermost(); });
    }
}

// Only the innermost dialog catches up; with a message box on top, FindDialog gives null and
// nothing happens.
void Win32Backend::AfterDispatch() {
    if (!modal_.empty()) {
        if (DialogWindow* dialog = FindDialog(*modal_.back())) {
            dialog->CatchUp();
        }
    }
}

}  // namespace tavik::ui::win32
