#include "framework/backends/wx/ScriptDriver.h"

#include <gtk/gtk.h>
#include <wx/app.h>

#include <utility>

#include "framework/Ui.h"
#include "framework/backends/script/Transcript.h"
#include "framework/backends/wx/BoxWindow.h"
#include "framework/backends/wx/DialogWindow.h"
#include "framework/backends/wx/Look.h"
#include "framework/backends/wx/Picture.h"
#include "framework/backends/wx/WindowHost.h"
#include "text/Utf.h"

namespace tavik::ui {

using framework::DialogState;
using framework::MessageBoxWindow;
using framework::Ui;
using framework::Window;

ScriptDriver::ScriptDriver(WindowHost& backend, std::unique_ptr<std::istream> input,
                           std::ostream& out, std::ostream& err)
    : backend_(backend), input_(std::move(input)), out_(out), err_(err) {
    // Waits for time to pass and for windows to be painted are looked at this often.
    heartbeat_.Start(20);
    // A picture shows a change at once, not part way through a transition.
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
}

ScriptDriver::~ScriptDriver() {
    heartbeat_.Stop();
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
    wxTheApp->CallAfter([this] { backend_.Dispatch([this] { Step(); }); });
}

void ScriptDriver::Step() {
    stepPosted_ = false;
    Ui& ui = Ui::Current();
    Window* top = ui.Top();
    ShownWindow* shown = top != nullptr ? backend_.Find(*top) : nullptr;
    if (shown == nullptr || top->Ended() || !shown->IsShown() || !shown->Painted()) {
        return;  // a person acts on what is on screen
    }
    if (shot_) {
        if (shown->Paints() <= shot_->paints) {
            return;
        }
        const Command command = std::exchange(shot_, std::nullopt)->command;
        if (auto refused = SavePicture(*shown, text::ToUtf8(command.text))) {
            Refuse(command, *refused);
        }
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
        if (!ExpectationMet((*goal_).command)) {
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
    Execute(*command, *shown);
    Poke();  // the next command, unless this one started a wait
}

std::optional<Command> ScriptDriver::NextCommand() {
    try {
        return script_.Next();
    } catch (const ScriptSyntaxError& error) {
        Fail(error.what());
    }
}

void ScriptDriver::Execute(const Command& command, ShownWindow& top) {
    auto* dialog = dynamic_cast<DialogWindow*>(&top);
    auto* box = dynamic_cast<BoxWindow*>(&top);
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
            refused = top.PressKey(WXK_RETURN);
            break;
        case Verb::KeyEscape:
            refused = top.PressKey(WXK_ESCAPE);
            break;
        case Verb::Close:
            refused = top.CloseBox();
            break;
        case Verb::Answer:
            if (box == nullptr) {
                Refuse(command, "no message box to answer");
            }
            refused = box->Answer(command.number);
            break;
        case Verb::Tick:
            sleepUntil_ = Clock::now() + std::chrono::seconds(command.number);
            break;
        case Verb::Dump:
            Dump(top);
            break;
        case Verb::Shot:
            // GTK brings styles up to date when it lays out a frame: the picture is taken
            // once the next frame is drawn.
            shot_ = Shot{command, top.Paints()};
            top.Refresh();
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

// What the widgets show, in the script backend's words.
void ScriptDriver::Dump(ShownWindow& top) {
    if (auto* box = dynamic_cast<BoxWindow*>(&top)) {
        const MessageBoxWindow shown(FromWx(box->Text()), box->Box().Icon(), box->Box().Buttons());
        Print(MessageBoxLine(shown));
        return;
    }
    auto& dialog = static_cast<DialogWindow&>(top);
    Print("window " + std::to_string(dialog.State().TemplateId()) + ' ' +
          Quote(FromWx(dialog.GetTitle())));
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
