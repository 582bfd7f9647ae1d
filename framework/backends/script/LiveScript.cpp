/*
 * Prints windows as they open and close, and plays the script one command per step. Openings,
 * closings and Poke only schedule a step; Step then checks that the top window is ready, serves a
 * running wait, and otherwise reads and executes one command. A step that finds a wait unfinished
 * returns without scheduling another, so progress then depends on a later Poke.
 */
#include "framework/backends/script/LiveScript.h"

#include <utility>

#include "framework/Ui.h"
#include "framework/backends/script/Transcript.h"

namespace tavik::ui {

using framework::DialogState;
using framework::MessageBoxWindow;
using framework::Ui;
using framework::Window;

LiveScript::LiveScript(std::unique_ptr<std::istream> input, std::ostream& out, std::ostream& err)
    : input_(std::move(input)), out_(out), err_(err) {}

LiveScript::~LiveScript() = default;

void LiveScript::WindowOpened(Window& window) {
    if (window.GetKind() == Window::Kind::MessageBox) {
        Print(MessageBoxLine(static_cast<MessageBoxWindow&>(window)));
    } else {
        Print(DialogOpenLine(static_cast<DialogState&>(window)));
    }
    Poke();
}

void LiveScript::WindowClosed(Window& window) {
    if (window.GetKind() == Window::Kind::Dialog && window.Ended()) {
        Print(DialogEndLine(static_cast<DialogState&>(window)));
    }
    Poke();
}

// The flag keeps at most one step scheduled, however many changes arrive before it runs.
void LiveScript::Poke() {
    if (stepPosted_) {
        return;
    }
    stepPosted_ = true;
    Schedule([this] { Step(); });
}

void LiveScript::Step() {
    // Cleared before any work, so that a Poke made while this step runs can schedule the next one.
    stepPosted_ = false;
    Ui& ui = Ui::Current();
    Window* top = ui.Top();
    if (top == nullptr || top->Ended() || !Ready(*top)) {
        return;  // a person acts on what is on screen
    }
    // As a message loop would before a person's next action.
    ui.DeliverPending();
    // The delivered work may have closed the window or put another on top, and the readiness check
    // above was made for the old one.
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
        // Tested before the deadline, so an expectation met late still passes if no earlier step
        // saw the time run out.
        if (!ExpectationMet(goal_->command)) {
            if (now < goal_->deadline) {
                return;
            }
            Fail(goal_->TimeOutMessage());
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

std::optional<Command> LiveScript::NextCommand() {
    try {
        return script_.Next();
    } catch (const ScriptSyntaxError& error) {
        Fail(error.what());
    }
}

void LiveScript::Execute(const Command& command, Window& top) {
    // Tick and the expect verbs only record a wait and return at once; the steps that follow serve
    // it.
    switch (command.verb) {
        case Verb::Tick:
            sleepUntil_ = Clock::now() + std::chrono::seconds(command.number);
            return;
        case Verb::Dump:
            Dump(top);
            return;
        case Verb::ExpectMessageBox:
        case Verb::ExpectDialog:
        case Verb::ExpectEnd:
            goal_.emplace(command, script_.Line(), Clock::now());
            return;
        default:
            if (const framework::ActionRefused refused = Act(command, top)) {
                Refuse(command, *refused);
            }
    }
}

void LiveScript::Print(const std::string& line) {
    out_ << line << '\n' << std::flush;
}

void LiveScript::Fail(const std::string& message) {
    EndWithError(out_, err_, message);
}

void LiveScript::Refuse(const Command& command, const std::string& why) {
    Fail(RefusalLine(script_.Line(), command, why));
}

}  // namespace tavik::ui
