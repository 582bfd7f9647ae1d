#pragma once

#include <chrono>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "framework/Window.h"
#include "framework/backends/script/ScriptCommand.h"

namespace tavik::ui {

class Win32Backend;

// The script commands, acting on the system's windows: each command waits until the window
// on top is on screen, then does what a person would. Timers run in real time: `tick N`
// waits N seconds. `shot FILE.png` saves a picture of the window on top. Prints the same
// transcript as the script backend; a command a person could not carry out ends the
// program with "error: ..." and status 2.
class ScriptDriver {
  public:
    ScriptDriver(Win32Backend& backend, std::unique_ptr<std::istream> input, std::ostream& out,
                 std::ostream& err);
    ~ScriptDriver();

    void WindowOpened(framework::Window& window);
    void WindowClosed(framework::Window& window);
    // Something changed: the next command may be due.
    void Poke();

  private:
    using Clock = std::chrono::steady_clock;
    struct Goal {
        Command command;
        int line = 0;
        Clock::time_point deadline;
    };

    void Step();
    std::optional<Command> NextCommand();
    void Execute(const Command& command, framework::Window& top);
    void Dump(framework::Window& top);
    void Print(const std::string& line);
    [[noreturn]] void Fail(const std::string& message);
    [[noreturn]] void Refuse(const Command& command, const std::string& why);

    Win32Backend& backend_;
    std::unique_ptr<std::istream> input_;
    ScriptReader script_{*input_};
    std::ostream& out_;
    std::ostream& err_;
    bool stepPosted_ = false;
    std::optional<Goal> goal_;
    std::optional<Clock::time_point> sleepUntil_;  // tick: real time passing
};

}  // namespace tavik::ui
