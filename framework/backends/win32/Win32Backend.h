#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/Backend.h"
#include "framework/backends/win32/Native.h"

namespace tavik::ui {

class DialogWindow;
class ScriptDriver;

// Real windows on Windows: every framework dialog becomes a system dialog made from its
// template and run by the system's modal loop; message boxes are the system's. What a
// person does becomes the framework's user actions. With TAVIK_UI_SCRIPT set, the script
// commands act on the controls instead of a person.
class Win32Backend : public framework::Backend {
  public:
    // Null, with the reason, when no window can be shown.
    static std::unique_ptr<Win32Backend> Create(std::string& whyNot);
    ~Win32Backend() override;

    void WindowOpened(framework::Window& window) override;
    void RunModalLoop(framework::Window& window) override;
    void WindowClosed(framework::Window& window) override;
    void WindowEnded(framework::Window& window) override;
    void ControlChanged(framework::DialogState& dialog, int index) override;
    void CaptionChanged(framework::DialogState& dialog) override;
    void TimerChanged(framework::DialogState& dialog, UINT_PTR id) override;
    void WaitCursorChanged(bool busy) override;
    void Wake() override;
    std::uintptr_t NativeHandle(const framework::Window& window) const override;

    // The dialog on screen for a framework window; null when it has none.
    DialogWindow* FindDialog(const framework::Window& window) const;
    // The system's window of a dialog or message box; null while there is none.
    native::Handle HandleOf(const framework::Window& window) const;
    // A window has been painted for the first time: a script may go on.
    void WindowPainted();
    // Runs what a control, timer or posted message asks of the program. A failure of the
    // program ends the modal loops one by one and reaches RunApp.
    void Dispatch(const std::function<void()>& handler);

  private:
    Win32Backend();
    void RunDialog(framework::Window& window);
    void RunMessageBox(framework::Window& window);
    void Fail(std::exception_ptr failure);
    // Ends the innermost modal loop after a failure.
    void EndInnermost();
    void AfterDispatch();

    std::map<const framework::Window*, std::unique_ptr<DialogWindow>> dialogs_;
    std::map<const framework::Window*, native::Handle> boxes_;
    std::vector<framework::Window*> modal_;  // running modal loops, innermost last
    std::exception_ptr failure_;
    std::atomic<bool> wakePending_{false};
    std::unique_ptr<ScriptDriver> script_;
};

}  // namespace tavik::ui
