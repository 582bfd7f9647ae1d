#pragma once

#include <cstdint>

#include "framework/Types.h"
#include "framework/Window.h"

namespace tavik::framework {

// What shows the windows to a person: real widgets, or the script backend's transcript.
// The framework keeps every window's state; a backend shows it, runs the modal loops and
// turns what a person does into the user actions (framework/UserActions.h). Dialog code
// never sees a backend, so another one is added without touching it.
class Backend {
  public:
    virtual ~Backend() = default;

    // A dialog after its initialisation, or a message box, is now on top.
    virtual void WindowOpened(Window& window) = 0;
    // Runs until window.Ended(): delivers what is queued (Ui::DeliverPending), fires
    // timers and carries out what a person does.
    virtual void RunModalLoop(Window& window) = 0;
    // The window has ended (window.Ended()), or is torn down by a failure of the program.
    virtual void WindowClosed(Window& window) = 0;

    // The program ended a window; a loop waiting for events should look again.
    virtual void WindowEnded(Window& /*window*/) {}
    // The program changed something a person sees.
    virtual void ControlChanged(DialogState& /*dialog*/, int /*index*/) {}
    virtual void CaptionChanged(DialogState& /*dialog*/) {}
    virtual void TimerChanged(DialogState& /*dialog*/, UINT_PTR /*id*/) {}
    virtual void WaitCursorChanged(bool /*busy*/) {}
    // From any thread: work has been queued for the user-interface thread.
    virtual void Wake() {}
    // The window system's own handle of the window on screen, as a number that only the
    // system's services read; 0 while it has none, or where there is no such thing.
    virtual std::uintptr_t NativeHandle(const Window& /*window*/) const { return 0; }
};

}  // namespace tavik::framework
