#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/backends/script/WindowedBackend.h"
#include "framework/backends/win32/Native.h"

namespace tavik::ui::win32 {

class DialogWindow;
class ScriptDriver;

// Real windows on Windows: every framework dialog becomes a system dialog made from its
// template and run by the system's modal loop; message boxes are the system's. What a
// person does becomes the framework's user actions. With TAVIK_UI_SCRIPT set, the script
// commands act on the controls instead of a person.
class Win32Backend : public WindowedBackend {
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
    std::uintptr_t NativeHandle(const framework::Window& window) const override;

    // The dialog on screen for a framework window; null when it has none.
    DialogWindow* FindDialog(const framework::Window& window) const;
    // The system's window of a dialog or message box; null while there is none.
    native::Handle HandleOf(const framework::Window& window) const;
    // A window has been painted for the first time: a script may go on.
    void WindowPainted();

  private:
    Win32Backend();
    void RunDialog(framework::Window& window);
    void RunMessageBox(framework::Window& window);
    void Post(std::function<void()> call) override;
    void EndInnermost() override;
    void AfterDispatch() override;

    std::map<const framework::Window*, std::unique_ptr<DialogWindow>> dialogs_;
    std::map<const framework::Window*, native::Handle> boxes_;
    std::vector<framework::Window*> modal_;  // running modal loops, innermost last
    std::unique_ptr<ScriptDriver> script_;
};

}  // namespace tavik::ui::win32
