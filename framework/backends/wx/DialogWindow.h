#pragma once

#include <wx/timer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/backends/wx/ShownWindow.h"
#include "framework/backends/wx/Widgets.h"

namespace tavik::ui::wx {

// A dialog on screen, its controls placed from the template's dialog units in the
// template's font.
class DialogWindow : public ShownWindow {
  public:
    DialogWindow(WindowHost& backend, framework::DialogState& state, wxWindow* parent);
    ~DialogWindow() override;

    framework::DialogState& State() const;

    // The program changed a control, the caption or a timer.
    void Refresh(int index);
    void RefreshCaption();
    void RefreshTimer(UINT_PTR id);

    // What a person does; the script commands call these too.
    framework::ActionRefused Click(int id);
    framework::ActionRefused Type(int id, const std::u16string& text);
    framework::ActionRefused Select(int id, int row);
    framework::ActionRefused ChooseSystemCommand(UINT id);
    framework::ActionRefused PressKey(int key) override;
    framework::ActionRefused CloseBox() override;
    void CatchUp() override;
    void Detach() override;

    // The control whose widget, or a part of it, has the keyboard focus; -1 when none.
    int FocusedIndex() const;
    // The template places every control. (wx would stretch a lone control over the
    // whole dialog.)
    bool Layout() override { return false; }

    // The controls as the widgets show them, in template order.
    std::vector<framework::ControlState> ReadControls() const;
    // The widget of control id, null when there is none.
    const ControlWidget* Find(int id) const;
    const std::vector<std::unique_ptr<ControlWidget>>& Controls() const { return controls_; }

  private:
    class Timer;

    // The window the controls are placed on: the dialog itself, or a scrolled window in
    // it when the whole dialog does not fit the screen.
    wxWindow& Host(const wxSize& whole);
    // Scrolls the control with the focus into view.
    void ShowFocused();
    ControlWidget* Widget(int id) const;
    framework::ActionRefused Usable(int id, ControlWidget*& widget) const;
    void BindControl(std::size_t index);
    void OnClicked(std::size_t index);
    void OnTextChanged(std::size_t index);
    void OnSelected(std::size_t index);
    void OnSystemMenu();
    void TimerFired(UINT_PTR id);

    std::vector<std::unique_ptr<ControlWidget>> controls_;  // template order
    std::map<UINT_PTR, std::unique_ptr<Timer>> timers_;
    wxWindow* scroller_ = nullptr;  // owned by wx; null when the dialog fits the screen
    int shownFocus_ = -1;
    bool shownCloseBox_ = true;
};

}  // namespace tavik::ui::wx
