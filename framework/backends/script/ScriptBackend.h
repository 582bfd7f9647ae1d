#pragma once

#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>

#include "framework/Backend.h"
#include "framework/backends/script/Goal.h"
#include "framework/backends/script/ScriptCommand.h"

namespace tavik::ui {

class ScriptFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// No windows at all: commands come from a script, one per line, and what a person would see
// goes to `out`, one event per line. A command a person could not carry out ends the program
// with "error: ..." on `err` and exit status 2 (or throws ScriptFailure, for tests that run
// dialogs in their own process).
class ScriptBackend : public framework::Backend {
  public:
    enum class OnError { ExitWithStatus2, Throw };

    // `windowed` names the backend of real windows that a `shot` needs, for its refusal.
    ScriptBackend(std::istream& input, std::ostream& out, std::ostream& err,
                  OnError onError = OnError::ExitWithStatus2, std::string windowed = {});

    void WindowOpened(framework::Window& window) override;
    void RunModalLoop(framework::Window& window) override;
    void WindowClosed(framework::Window& window) override;

  private:
    std::optional<Command> NextCommand();
    void Execute(const Command& command);
    framework::DialogState& DialogOnTop(const Command& command);
    framework::MessageBoxWindow& BoxOnTop(const Command& command);
    void ServeGoal();
    void Print(const std::string& line);
    [[noreturn]] void Fail(const std::string& message);
    [[noreturn]] void Refuse(const Command& command, const std::string& why);

    ScriptReader script_;
    std::ostream& out_;
    std::ostream& err_;
    OnError onError_;
    std::string windowed_;
    int pendingRounds_ = 0;  // timer rounds of a tick not yet fired
    std::optional<Goal> goal_;
    Goal::Clock::time_point nextRound_;  // expect end: one timer round per second
};

}  // namespace tavik::ui
