#include "framework/backends/win32/ScriptDriver.h"

#include <utility>

#include "framework/Ui.h"
#include "framework/UserActions.h"
#include "framework/backends/script/Transcript.h"
#include "framework/backends/win32/DialogWindow.h"
#include "framework/backends/win32/Native.h"
#include "framework/backends/win32/Win32Backend.h"

namespace tavik::ui {

using framework::DialogState;
using framework::MessageBoxWindow;
using framework::Ui;
using framework::Window;

ScriptDriver::ScriptDriver(Win32Backend& backend, std::unique_ptr<std::istream> input,
                           std::ostream& out, std::ostream& err)
    : backend_(backend), input_(std::move(input)), out_(out), err_(err) {
    // Waits for time to pass and for windows to be shown are looked at this often.
    native::SetHeartbeat(20, [this] { Poke(); });
}

ScriptDriver::~ScriptDriver() {
    native::SetHeartbeat(0, {});
}

void ScriptDriver::WindowOpened(Window& window) {
    if (window.GetKind() == Window::Kind::MessageBox) {
        Print(MessageBoxLine(static_cast<MessageBoxWindow&>(window)));
    } else {
        Print(DialogOpenLine(static_cast<DialogState&>(window)));
    }
    Poke();
}

void ScriptDriver::WindowClosed(Window& window) {
    if (window.GetKind() == Window::Kind::Dialog && window.Ended()) {
        Print(DialogEndLine(static_cast<DialogState&>(window)));
    }
    Poke();
}

void ScriptDriver::Poke() {
    if (stepPosted_) {
        return;
    }
    stepPosted_ = true;
    native::Post([this] { backend_.Dispatch([this] { Step(); }); });
}

void ScriptDriver::Step() {
    stepPosted_ = false;
    Ui& ui = Ui::Current();
    Window* top = ui.Top();
    if (top == nullptr || top->Ended()) {
        return;
    }
    // A person acts on what is on screen.
    const native::Handle shown = backend_.HandleOf(*top);
    if (!native::Visible(shown)) {
        return;
    }
    if (const DialogWindow* dialog = backend_.FindDialog(*top);
        dialog != nullptr && !dialog->Painted()) {
        return;
    }
    // As a message loop would before a person's next action.
    ui.DeliverPending();
    if (ui.Top() != top || top->Ended()) {
        return;
    }
    const auto now = Clock::now();
    if (sleepUntil_) {
        if (now < *sleepUntil_) {
            return;
        }
        sleepUntil_.reset();
    }
    if (goal_) {
        if (!ExpectationMet(goal_->command)) {
            if (now < goal_->deadline) {
                return;
            }
            const Command& command = goal_->command;
            const std::string within = " within " + Seconds(command.seconds) + " s";
            std::string why = command.verb == Verb::ExpectMessageBox ? "no message box came"
                              : command.verb == Verb::ExpectDialog
                                  ? "dialog " + std::to_string(command.id) + " did not come"
                                  : "dialog " + std::to_string(command.id) + " did not end";
            Fail("line " + std::to_string(goal_->line) + ": " + command.source + ": " + why +
                 within);
        }
        goal_.reset();
    }
    const std::optional<Command> command = NextCommand();
    if (!command) {
        Fail("the script ended while " + Describe(*top) + " is open");
    }
    Execute(*command, *top);
    Poke();  // the next command, unless this one started a wait
}

std::optional<Command> ScriptDriver::NextCommand() {
    try {
        return script_.Next();
    } catch (const ScriptSyntaxError& error) {
        Fail(error.what());
    }
}

void ScriptDriver::Execute(const Command& command, Window& top) {
    DialogWindow* dialog = backend_.FindDialog(top);
    auto* box =
        top.GetKind() == Window::Kind::MessageBox ? static_cast<MessageBoxWindow*>(&top) : nullptr;
    const auto needDialog = [&]() -> DialogWindow& {
        if (dialog == nullptr) {
            Refuse(command, "a message box is on top");
        }
        return *dialog;
    };
    framework::ActionRefused refused;
    switch (command.verb) {
        case Verb::Click:
            refused = needDialog().Click(command.id);
            break;
        case Verb::Type:
            refused = needDialog().Type(command.id, command.text);
            break;
        case Verb::Select:
            refused = needDialog().Select(command.id, command.number);
            break;
        case Verb::SystemMenu:
            refused = needDialog().ChooseSystemCommand(static_cast<UINT>(command.id));
            break;
        case Verb::KeyEnter:
            refused = dialog != nullptr ? dialog->PressKey(true) : framework::PressEnter(top);
            break;
        case Verb::KeyEscape:
            refused = dialog != nullptr ? dialog->PressKey(false) : framework::PressEscape(top);
            break;
        case Verb::Close:
            refused = dialog != nullptr ? dialog->CloseBox() : framework::Close(top);
            break;
        case Verb::Answer:
            if (box == nullptr) {
                Refuse(command, "no message box to answer");
            }
            if (box->HasButton(command.number)) {
                // The box's own button, clicked.
                native::Press(native::Item(backend_.HandleOf(top), command.number));
            } else {
                refused = framework::Answer(*box, command.number);
            }
            break;
        case Verb::Tick:
            sleepUntil_ = Clock::now() + std::chrono::seconds(command.number);
            break;
        case Verb::Dump:
            Dump(top);
            break;
        case Verb::Shot:
            refused = native::SavePicture(backend_.HandleOf(top), command.text);
            break;
        case Verb::ExpectMessageBox:
        case Verb::ExpectDialog:
        case Verb::ExpectEnd:
            goal_ = Goal{command, script_.Line(),
                         Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(command.seconds))};
            break;
    }
    if (refused) {
        Refuse(command, *refused);
    }
}

// What the screen shows, in the script backend's words.
void ScriptDriver::Dump(Window& top) {
    if (top.GetKind() == Window::Kind::MessageBox) {
        const auto& box = static_cast<const MessageBoxWindow&>(top);
        const MessageBoxWindow shown(native::BoxText(backend_.HandleOf(top)), box.Icon(),
                                     box.Buttons());
        Print(MessageBoxLine(shown));
        return;
    }
    const DialogWindow& dialog = *backend_.FindDialog(top);
    Print("window " + std::to_string(dialog.State().TemplateId()) + ' ' + Quote(dialog.Caption()));
    for (const framework::ControlState& control : dialog.ReadControls()) {
        Print(ControlLine(control));
    }
}

void ScriptDriver::Print(const std::string& line) {
    out_ << line << '\n' << std::flush;
}

void ScriptDriver::Fail(const std::string& message) {
    EndWithError(out_, err_, message);
}

void ScriptDriver::Refuse(const Command& command, const std::string& why) {
    Fail(RefusalLine(script_.Line(), command, why));
}

}  // namespace tavik::ui
