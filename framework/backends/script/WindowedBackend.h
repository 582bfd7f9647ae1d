#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <istream>
#include <memory>
#include <string>

#include "framework/Backend.h"

namespace tavik::ui {

// What the backends of real windows share, whatever toolkit shows the windows: the toolkit's
// loop woken for queued work, and the program's handlers run so that a failure ends the
// modal loops one by one and reaches RunApp, as it does with the script backend.
class WindowedBackend : public framework::Backend {
  public:
    // From any thread. One call at a time waits in the toolkit's queue: wakes that come
    // before it has run are served by it.
    void Wake() final;
    // Runs what a widget, timer or posted message asks of the program. A failure is kept
    // and the innermost modal loop ends.
    void Dispatch(const std::function<void()>& handler);

  protected:
    // Has the call run later from the toolkit's loop; from any thread.
    virtual void Post(std::function<void()> call) = 0;
    // Ends the innermost modal loop, a failure being kept.
    virtual void EndInnermost() = 0;
    // After each handler: what the handler changed is brought to the screen.
    virtual void AfterDispatch() {}

    // Runs one modal loop of the toolkit. A failure that ended it goes on to the loop
    // below, and from the outermost one to RunApp.
    void RunLoop(const std::function<void()>& loop);
    bool Failed() const { return failure_ != nullptr; }

  private:
    std::exception_ptr failure_;
    int loops_ = 0;  // modal loops running
    std::atomic<bool> wakePending_{false};
};

// The caption of a message box: the running program's name.
std::u16string BoxCaption();

// The script TAVIK_UI_SCRIPT names, open; null when it names none. A script that cannot be
// read ends the program: "error: cannot read the script PATH", status 2.
std::unique_ptr<std::istream> OpenNamedScript();

}  // namespace tavik::ui
