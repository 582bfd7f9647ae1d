#pragma once

#include <chrono>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "framework/UserActions.h"
#include "framework/Window.h"
#include "framework/backends/script/Goal.h"
#include "framework/backends/script/ScriptCommand.h"

namespace tavik::ui {

// The script commands acted out on real windows, the part that is the same whichever
// backend shows them: each command waits until the window on top is on screen, then does
// what a person would. Timers run in real time: `tick N` waits N seconds. Prints the same
// transcript as the script backend; a command a person could not carry out ends the program
// with "error: ..." and status 2.
class LiveScript {
  public:
    LiveScript(std::unique_ptr<std::istream> input, std::ostream& out, std::ostream& err);
    virtual ~LiveScript();
    LiveScript(const LiveScript&) = delete;
    LiveScript& operator=(const LiveScript&) = delete;

    void WindowOpened(framework::Window& window);
    void WindowClosed(framework::Window& window);
    // Something changed: the next command may be due.
    void Poke();

  protected:
    // Has the next step run later from the backend's loop, as its own handlers are run.
    virtual void Schedule(std::function<void()> step) = 0;
    // Whether a person could act on the window on top now: it is shown and painted.
    virtual bool Ready(framework::Window& top) = 0;
    // The commands that act on the window: click, type, select, the system menu, the keys,
    // close, answer and shot.
    virtual framework::ActionRefused Act(const Command& command, framework::Window& top) = 0;
    // The `dump` lines of what the window shows.
    virtual void Dump(framework::Window& top) = 0;

    void Print(const std::string& line);
    [[noreturn]] void Fail(const std::string& message);
    [[noreturn]] void Refuse(const Command& command, const std::string& why);

  private:
    using Clock = Goal::Clock;

    void Step();
    std::optional<Command> NextCommand();
    void Execute(const Command& command, framework::Window& top);

    std::unique_ptr<std::istream> input_;
    ScriptReader script_{*input_};
    std::ostream& out_;
    std::ostream& err_;
    bool stepPosted_ = false;
    std::optional<Goal> goal_;
    std::optional<Clock::time_point> sleepUntil_;  // tick: real time passing
};

}  // namespace tavik::ui
