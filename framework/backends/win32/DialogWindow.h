#pragma once

#include <string>
#include <vector>

#include "framework/UserActions.h"
#include "framework/Window.h"
#include "framework/backends/win32/Native.h"

namespace tavik::ui::win32 {

class Win32Backend;

// A dialog on screen: the system's dialog made from the template, its controls kept like
// the framework's state. What a person does to it becomes the framework's user actions.
class DialogWindow : public native::DialogEvents {
  public:
    DialogWindow(Win32Backend& backend, framework::DialogState& state);
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;
    virtual ~DialogWindow() = default;

    framework::DialogState& State() const { return state_; }
    // Null until the system has made it, and again once it has gone.
    native::Handle Handle() const { return window_; }
    bool Painted() const { return painted_; }

    // The system's modal loop, until the dialog ends.
    void Run(native::Handle owner);

    // The program changed a control, the caption or a timer.
    void Refresh(int index);
    void RefreshCaption();
    void RefreshTimer(UINT_PTR id);
    // After every event: what the program changed without telling (the focus, the menu).
    void CatchUp();
    // The framework's dialog is gone; what still arrives is dropped.
    void Detach();

    // What the script commands do, through the real controls.
    framework::ActionRefused Click(int id);
    framework::ActionRefused Type(int id, const std::u16string& text);
    framework::ActionRefused Select(int id, int row);
    framework::ActionRefused ChooseSystemCommand(UINT id);
    framework::ActionRefused PressKey(bool enter);
    framework::ActionRefused CloseBox();

    // The controls as the screen shows them, in template order.
    std::vector<framework::ControlState> ReadControls() const;
    std::u16string Caption() const;

    // native::DialogEvents
    void Created(native::Handle dialog, const std::vector<native::Handle>& controls) override;
    void Command(int id, unsigned code, native::Handle control) override;
    void Timer(std::uintptr_t id) override;
    bool SystemCommand(unsigned id) override;
    void Painted() override;

  private:
    void Show(std::size_t index);
    void ShowMenu();
    void FocusFromScreen();
    int IndexOf(native::Handle control) const;
    framework::ActionRefused Usable(int id, std::size_t& index) const;
    void OnCommand(int id, unsigned code, native::Handle control);

    Win32Backend& backend_;
    framework::DialogState& state_;
    native::Handle window_ = nullptr;
    std::vector<native::Handle> controls_;  // template order
    int shownFocus_ = -1;
    std::vector<native::MenuEntry> shownMenu_;
    bool shownCloseCommand_ = true;
    // What each combo box and list was last given: they are refilled only when it changes.
    struct Shown {
        bool filled = false;
        std::vector<framework::ComboItem> items;
        std::vector<framework::ListColumn> columns;
        std::vector<std::vector<std::u16string>> rows;
        DWORD extendedStyle = 0;
    };
    std::vector<Shown> shown_;  // template order
    bool painted_ = false;
    bool detached_ = false;
};

}  // namespace tavik::ui::win32
