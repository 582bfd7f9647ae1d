#include "framework/backends/script/ScriptBackend.h"

#include <istream>
#include <ostream>

#include "framework/Ui.h"
#include "framework/UserActions.h"
#include "framework/backends/script/Transcript.h"

namespace tavik::ui {

using framework::DialogState;
using framework::MessageBoxWindow;
using framework::Ui;
using framework::Window;

ScriptBackend::ScriptBackend(std::istream& input, std::ostream& out, std::ostream& err,
                             OnError onError)
    : script_(input), out_(out), err_(err), onError_(onError) {}

void ScriptBackend::WindowOpened(Window& window) {
    if (window.GetKind() == Window::Kind::MessageBox) {
        Print(MessageBoxLine(static_cast<MessageBoxWindow&>(window)));
    } else {
        Print(DialogOpenLine(static_cast<DialogState&>(window)));
    }
}

void ScriptBackend::WindowClosed(Window& window) {
    if (window.GetKind() == Window::Kind::Dialog && window.Ended()) {
        Print(DialogEndLine(static_cast<DialogState&>(window)));
    }
}

void ScriptBackend::RunModalLoop(Window& window) {
    Ui& ui = Ui::Current();
    while (!window.Ended()) {
        // As a message loop would before a person's next action.
        ui.DeliverPending();
        if (window.Ended()) {
            break;
        }
        if (pendingRounds_ > 0) {
            --pendingRounds_;
            framework::FireTimerRound();
            continue;
        }
        if (goal_) {
            ServeGoal();
            continue;
        }
        const std::optional<Command> command = NextCommand();
        if (!command) {
            Fail("the script ended while " + Describe(*ui.Top()) + " is open");
        }
        Execute(*command);
    }
}

std::optional<Command> ScriptBackend::NextCommand() {
    try {
        return script_.Next();
    } catch (const ScriptSyntaxError& error) {
        Fail(error.what());
    }
}

DialogState& ScriptBackend::DialogOnTop(const Command& command) {
    Window* top = Ui::Current().Top();
    if (top->GetKind() != Window::Kind::Dialog) {
        Refuse(command, "a message box is on top");
    }
    return static_cast<DialogState&>(*top);
}

MessageBoxWindow& ScriptBackend::BoxOnTop(const Command& command) {
    Window* top = Ui::Current().Top();
    if (top->GetKind() != Window::Kind::MessageBox) {
        Refuse(command, "no message box to answer");
    }
    return static_cast<MessageBoxWindow&>(*top);
}

void ScriptBackend::Execute(const Command& command) {
    Ui& ui = Ui::Current();
    framework::ActionRefused refused;
    switch (command.verb) {
        case Verb::Click:
            refused = framework::Click(DialogOnTop(command), command.id);
            break;
        case Verb::Type:
            refused = framework::Type(DialogOnTop(command), command.id, command.text);
            break;
        case Verb::Select:
            refused = framework::Select(DialogOnTop(command), command.id, command.number);
            break;
        case Verb::KeyEnter:
            refused = framework::PressEnter(*ui.Top());
            break;
        case Verb::KeyEscape:
            refused = framework::PressEscape(*ui.Top());
            break;
        case Verb::Close:
            refused = framework::Close(*ui.Top());
            break;
        case Verb::Answer:
            refused = framework::Answer(BoxOnTop(command), command.number);
            break;
        case Verb::SystemMenu:
            refused =
                framework::ChooseSystemCommand(DialogOnTop(command), static_cast<UINT>(command.id));
            break;
        case Verb::Shot:
#ifdef _WIN32
            refused = "a picture needs real windows (TAVIK_UI=win32)";
#else
            refused = "a picture needs real windows (TAVIK_UI=wx)";
#endif
            break;
        case Verb::Tick:
            pendingRounds_ = command.number;
            break;
        case Verb::Dump:
            if (ui.Top()->GetKind() == Window::Kind::MessageBox) {
                Print(MessageBoxLine(static_cast<MessageBoxWindow&>(*ui.Top())));
            } else {
                for (const std::string& text : DumpLines(static_cast<DialogState&>(*ui.Top()))) {
                    Print(text);
                }
            }
            break;
        case Verb::ExpectMessageBox:
        case Verb::ExpectDialog:
        case Verb::ExpectEnd: {
            const auto now = Clock::now();
            goal_ = Goal{command, script_.Line(),
                         now + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(command.seconds)),
                         now + std::chrono::seconds(1)};
            break;
        }
    }
    if (refused) {
        Refuse(command, *refused);
    }
}

void ScriptBackend::ServeGoal() {
    Goal& goal = *goal_;
    if (ExpectationMet(goal.command)) {
        goal_.reset();
        return;
    }
    const auto now = Clock::now();
    if (now >= goal.deadline) {
        const std::string within = " within " + Seconds(goal.command.seconds) + " s";
        std::string why;
        switch (goal.command.verb) {
            case Verb::ExpectMessageBox:
                why = "no message box came" + within;
                break;
            case Verb::ExpectDialog:
                why = "dialog " + std::to_string(goal.command.id) + " did not come" + within;
                break;
            default:
                why = "dialog " + std::to_string(goal.command.id) + " did not end" + within;
                break;
        }
        Fail("line " + std::to_string(goal.line) + ": " + Excerpt(goal.command.source) + ": " +
             why);
    }
    if (goal.command.verb == Verb::ExpectEnd && now >= goal.nextRound) {
        goal.nextRound += std::chrono::seconds(1);
        framework::FireTimerRound();
        return;
    }
    auto until = goal.deadline;
    if (goal.command.verb == Verb::ExpectEnd && goal.nextRound < until) {
        until = goal.nextRound;
    }
    Ui::Current().Queue().WaitUntil(until);
}

void ScriptBackend::Print(const std::string& line) {
    out_ << line << '\n' << std::flush;
}

void ScriptBackend::Fail(const std::string& message) {
    if (onError_ == OnError::Throw) {
        throw ScriptFailure(message);
    }
    EndWithError(out_, err_, message);
}

void ScriptBackend::Refuse(const Command& command, const std::string& why) {
    Fail(RefusalLine(script_.Line(), command, why));
}

}  // namespace tavik::ui
