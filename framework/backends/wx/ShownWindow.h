#pragma once

#include <wx/dialog.h>

#include <functional>

#include "framework/UserActions.h"
#include "framework/Window.h"

typedef struct _GdkEventKey GdkEventKey;  // NOLINT(modernize-use-using): GDK's own spelling

namespace tavik::ui::wx {

class WindowHost;

// A framework window on screen: a dialog or a message box. What a person does to it goes
// through the methods below, which the script commands call as well, so a script takes
// the same roads as a person's keys and clicks.
class ShownWindow : public wxDialog {
  public:
    ShownWindow(WindowHost& backend, framework::Window& model, wxWindow* parent,
                const wxString& caption, long style);

    framework::Window& Model() const { return *model_; }
    // Painted at least once since it was shown.
    bool Painted() const { return paints_ > 0; }
    // How often it has been painted: a frame drawn after a change shows the change.
    unsigned Paints() const { return paints_; }
    // The framework window is gone; events that still arrive are dropped.
    virtual void Detach() { detached_ = true; }
    bool Detached() const { return detached_; }

    // Enter or Escape, as the keyboard gives them.
    virtual framework::ActionRefused PressKey(int key) = 0;
    // The close box of the caption.
    virtual framework::ActionRefused CloseBox() = 0;
    // After every event: the widgets catch up with what the program changed without
    // telling (the focus, the close box).
    virtual void CatchUp() {}

  protected:
    // Runs a person's action unless the window is gone.
    void Act(const std::function<void()>& action);

    WindowHost& backend_;

  private:
    int KeyWithoutFocus(GtkWidget* widget, GdkEventKey* event);

    framework::Window* model_;
    unsigned paints_ = 0;
    bool detached_ = false;
};

}  // namespace tavik::ui::wx
