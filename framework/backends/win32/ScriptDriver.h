#pragma once

#include <istream>
#include <memory>
#include <ostream>

#include "framework/backends/script/LiveScript.h"

namespace tavik::ui::win32 {

class Win32Backend;

// The script commands acting on the system's windows. `shot FILE.png` saves a picture of
// the window on top.
class ScriptDriver : public LiveScript {
  public:
    ScriptDriver(Win32Backend& backend, std::unique_ptr<std::istream> input, std::ostream& out,
                 std::ostream& err);
    ~ScriptDriver() override;

  private:
    void Schedule(std::function<void()> step) override;
    bool Ready(framework::Window& top) override;
    framework::ActionRefused Act(const Command& command, framework::Window& top) override;
    void Dump(framework::Window& top) override;

    Win32Backend& backend_;
};

}  // namespace tavik::ui::win32
