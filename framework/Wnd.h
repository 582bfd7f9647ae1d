#pragma once

#include <string>
#include <string_view>

#include "framework/Types.h"
#include "resources/DialogTemplate.h"

class CDialog;

namespace tavik::framework {
struct ControlState;
}

// A window: a control of a dialog, bound by its id, or the dialog itself. Every call may come
// from any thread; a worker's call is carried to the user-interface thread and waits there.
// Using a control that is not bound, or whose dialog is not open, throws std::logic_error.
class CWnd {
  public:
    CWnd() = default;
    virtual ~CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Returns true when the window was disabled before. Disabling the control with the focus
    // moves the focus on to the next enabled tab stop, as Tab would.
    bool EnableWindow(bool enable = true);
    bool IsWindowEnabled() const;
    // The caption of a dialog, the text of a control. Setting an edit's text raises its
    // change notification, as a person's typing does; the limit applies to typing only.
    void SetWindowText(std::u16string_view text);
    std::u16string GetWindowText() const;
    int GetWindowTextLength() const;
    void SetFocus();

    // Binds the wrapper to control id of the dialog; DDX_Control and GetDlgItem call it.
    void Attach(CDialog& dialog, int id);
    // Whether this wrapper can stand for a control of that kind.
    virtual bool Accepts(tavik::resources::ControlKind kind) const;

  protected:
    // The control's state; only on the user-interface thread.
    tavik::framework::ControlState& Control() const;
    // Tells the backend that the control changed.
    void Changed(tavik::framework::ControlState& control) const;
    bool IsDialogItself() const;

    CDialog* dialog_ = nullptr;
    int id_ = 0;
};
