/*
 * Plays a script against the dialogs without showing them, printing what opens, closes or is
 * dumped. RunModalLoop drives everything: each pass delivers pending work, then fires one owed
 * timer round, serves the current goal, or reads and executes the next command, in that order.
 * Execute starts ticks and goals by setting members that later passes work off. Errors and
 * refusals all end in Fail, which does not return.
 */
#include "framework/backends/script/ScriptBackend.h"

#include <chrono>
#include <istream>
#include <ostream>
#include <utility>

#include "framework/Ui.h"
#include "framework/UserActions.h"
#include "framework/backends/script/Transcript.h"

namespace tavik::ui {

using framework::DialogState;
using framework::MessageBoxWindow;
using framework::Ui;
using framework::Window;

ScriptBackend::ScriptBackend(std::istream& input, std::ostream& out, std::ostream& err,
                             OnError onError, std::string windowed)
    : script_(input), out_(out), err_(err), onError_(onError), windowed_(std::move(windowed)) {}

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

// The owed rounds and the goal belong to the backend, not to one call, so a loop started inside
// another carries on with the same tick or goal.
void ScriptBackend::RunModalLoop(Window& window) {
    Ui& ui = Ui::Current();
    while (!window.Ended()) {
        // As a message loop would before a person's next action.
        ui.DeliverPending();
        // Delivery may have ended the window; without this check the loop would read a command
        // meant for whatever comes next.
        if (window.Ended()) {
            break;
        }
        if (pendingRounds_ > 0) {
            // Counted down before firing, so a loop started by a timer handler sees only the
            // rounds still owed. After "tick 3" the first round runs with 2 left.
            --pendingRounds_;
            framework::FireTimerRound();
            continue;
        }
        if (goal_) {
            ServeGoal();
            continue;
        }
        const std::optional<Command> command = NextCommand();
        // Running out of commands is an error only here, where a window still waits to be ended.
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
    // Refuse does not return, so the cast below is reached only for a dialog.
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
    // Stays empty for commands that cannot be refused, so the single check after the switch covers
    // every verb.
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
            refused = windowed_.empty()
                          ? "a picture needs real windows"
                          : "a picture needs real windows (TAVIK_UI=" + windowed_ + ")";
            break;
        case Verb::Tick:
            // Only sets the count; the loop fires the rounds one by one, delivering pending work
            // between them. "tick 0" fires none.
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
            const auto now = Goal::Clock::now();
            goal_.emplace(command, script_.Line(), now);
            // The first round is due a full second after the command, not at once.
            nextRound_ = now + std::chrono::seconds(1);
            break;
        }
    }
    if (refused) {
        Refuse(command, *refused);
    }
}

// Does one piece of waiting and returns, so the loop can deliver pending work and look at its
// window before the next. The expectation is tested before the deadline, so with 0 seconds it
// still gets one chance.
void ScriptBackend::ServeGoal() {
    Goal& goal = *goal_;
    if (ExpectationMet(goal.command)) {
        goal_.reset();
        return;
    }
    const auto now = Goal::Clock::now();
    if (now >= goal.deadline) {
        Fail(goal.TimeOutMessage());
    }
    // Only a wait for a dialog's end makes timers run. "expect end 7 2.5" fires rounds at about 1
    // and 2 seconds, then fails at 2.5 if dialog 7 is still there.
    if (goal.command.verb == Verb::ExpectEnd && now >= nextRound_) {
        // Advances from the time the round was due, not from now, so late rounds do not shift the
        // later ones.
        nextRound_ += std::chrono::seconds(1);
        framework::FireTimerRound();
        return;
    }
    // Waits for whichever comes first, the deadline or the next round, so neither is slept
    // through.
    auto until = goal.deadline;
    if (goal.command.verb == Verb::ExpectEnd && nextRound_ < until) {
        until = nextRound_;
    }
    Ui::Current().Queue().WaitUntil(until);
}

void ScriptBackend::Print(const std::string& line) {
    out_ << line << '\n' << std::flush;
}

void ScriptBackend::Fail(const std::string& message) {
    // The exception leaves through RunModalLoop and whatever called it, so the process goes on.
    if (onError_ == OnError::Throw) {
        throw ScriptFailure(message);
    }
    EndWithError(out_, err_, message);
}

void ScriptBackend::Refuse(const Command& command, const std::string& why) {
    Fail(RefusalLine(script_.Line(), command, why));
}

}  // namespace tavik::ui
