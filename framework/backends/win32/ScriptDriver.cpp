/*
 * Carries out script commands on the system's windows and prints what those windows show. Steps
 * are posted to the wake-up window and run through the backend's Dispatch, so they also run while
 * a system modal loop is pumping messages. Ready tells whether the top window can be acted on, Act
 * performs a command and Dump reads the window back. Throughout, a window for which FindDialog
 * gives null is handled as a message box.
 */
#include "framework/backends/win32/ScriptDriver.h"

#include <utility>

#include "framework/backends/script/Transcript.h"
#include "framework/backends/win32/DialogWindow.h"
#include "framework/backends/win32/Native.h"
#include "framework/backends/win32/Win32Backend.h"

namespace tavik::ui::win32 {

using framework::MessageBoxWindow;
using framework::Window;

ScriptDriver::ScriptDriver(Win32Backend& backend, std::unique_ptr<std::istream> input,
                           std::ostream& out, std::ostream& err)
    : LiveScript(std::move(input), out, err), backend_(backend) {
    // Waits for time to pass and for windows to be shown are looked at this often.
    native::SetHeartbeat(20, [this] { Poke(); });
}

// The heartbeat's callback holds this object, so it is cleared and its timer stopped before the
// object goes.
ScriptDriver::~ScriptDriver() {
    native::SetHeartbeat(0, {});
}

void ScriptDriver::Schedule(std::function<void()> step) {
    native::Post([this, step = std::move(step)] { backend_.Dispatch(step); });
}

// A visible dialog must also have painted; a message box has no DialogWindow to ask, so being
// visible is enough.
bool ScriptDriver::Ready(Window& top) {
    if (!native::Visible(backend_.HandleOf(top))) {
        return false;
    }
    const DialogWindow* dialog = backend_.FindDialog(top);
    return dialog == nullptr || dialog->Painted();
}

// An empty result means the command was carried out; otherwise the text says why it was refused.
// Commands that name a control need a dialog, while keys and Close also work on a message box,
// through the framework's own actions.
framework::ActionRefused ScriptDriver::Act(const Command& command, Window& top) {
    DialogWindow* dialog = backend_.FindDialog(top);
    const auto needDialog = [&]() -> DialogWindow& {
        if (dialog == nullptr) {
            // Refuse must not return, because the line after this block dereferences the dialog.
            Refuse(command, "a message box is on top");
        }
        return *dialog;
    };
    switch (command.verb) {
        case Verb::Click:
            return needDialog().Click(command.id);
        case Verb::Type:
            return needDialog().Type(command.id, command.text);
        case Verb::Select:
            return needDialog().Select(command.id, command.number);
        case Verb::SystemMenu:
            return needDialog().ChooseSystemCommand(static_cast<UINT>(command.id));
        case Verb::KeyEnter:
            return dialog != nullptr ? dialog->PressKey(true) : framework::PressEnter(top);
        case Verb::KeyEscape:
            return dialog != nullptr ? dialog->PressKey(false) : framework::PressEscape(top);
        case Verb::Close:
            return dialog != nullptr ? dialog->CloseBox() : framework::Close(top);
        case Verb::Answer: {
            if (top.GetKind() != Window::Kind::MessageBox) {
                Refuse(command, "no message box to answer");
            }
            auto& box = static_cast<MessageBoxWindow&>(top);
            if (!box.HasButton(command.number)) {
                // With no such button to press on screen, the framework's Answer decides the
                // reply. For a button the box does have, the press ends the system's box, and
                // RunMessageBox passes the result on to the framework.
                return framework::Answer(box, command.number);
            }
            // The box's own button, clicked.
            native::Press(native::Item(backend_.HandleOf(top), command.number));
            return std::nullopt;
        }
        case Verb::Shot:
            return native::SavePicture(backend_.HandleOf(top), command.text);
        default:
            return "not a command on windows";
    }
}

// What the screen shows, in the script backend's words.
void ScriptDriver::Dump(Window& top) {
    if (top.GetKind() == Window::Kind::MessageBox) {
        const auto& box = static_cast<const MessageBoxWindow&>(top);
        // The text is read back from the screen, but icon and buttons come from the framework's
        // box. The temporary box lets both be printed by the same MessageBoxLine.
        const MessageBoxWindow shown(native::BoxText(backend_.HandleOf(top)), box.Icon(),
                                     box.Buttons());
        Print(MessageBoxLine(shown));
        return;
    }
    const DialogWindow& dialog = *backend_.FindDialog(top);
    for (const std::string& line :
         DumpLines(dialog.State().TemplateId(), dialog.Caption(), dialog.ReadControls())) {
        Print(line);
    }
}

}  // namespace tavik::ui::win32
