#pragma once

#include <wx/timer.h>

#include <istream>
#include <memory>
#include <optional>
#include <ostream>

#include "framework/backends/script/LiveScript.h"

namespace tavik::ui::wx {

class WindowHost;

// The script commands acting on the real widgets. `shot FILE.png` saves a picture of the
// window on top.
class ScriptDriver : public LiveScript {
  public:
    ScriptDriver(WindowHost& backend, std::unique_ptr<std::istream> input, std::ostream& out,
                 std::ostream& err);
    ~ScriptDriver() override;

  private:
    class Heartbeat : public wxTimer {
      public:
        explicit Heartbeat(ScriptDriver& driver) : driver_(driver) {}
        void Notify() override { driver_.Poke(); }

      private:
        ScriptDriver& driver_;
    };
    struct Shot {
        Command command;
        unsigned paints = 0;  // the window's paints when it was asked for
    };

    void Schedule(std::function<void()> step) override;
    bool Ready(framework::Window& top) override;
    framework::ActionRefused Act(const Command& command, framework::Window& top) override;
    void Dump(framework::Window& top) override;

    WindowHost& backend_;
    std::optional<Shot> shot_;  // waits for the next frame, which shows every change so far
    Heartbeat heartbeat_{*this};
};

}  // namespace tavik::ui::wx
