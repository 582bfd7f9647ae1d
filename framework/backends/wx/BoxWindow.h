#pragma once

#include <wx/button.h>

#include <map>

#include "framework/backends/wx/ShownWindow.h"

namespace tavik::ui::wx {

// A message box: icon, text and buttons in the user's language, the program's name as
// caption.
class BoxWindow : public ShownWindow {
  public:
    BoxWindow(WindowHost& backend, framework::MessageBoxWindow& box, wxWindow* parent,
              const wxString& caption);

    framework::MessageBoxWindow& Box() const;
    // The text as the box shows it.
    wxString Text() const;

    // What a person does; the script commands call these too.
    framework::ActionRefused Answer(int button);
    framework::ActionRefused PressKey(int key) override;
    framework::ActionRefused CloseBox() override;

  private:
    std::map<int, wxButton*> buttons_;  // by IDOK, IDCANCEL, IDYES, IDNO
    wxWindow* text_ = nullptr;
};

}  // namespace tavik::ui::wx
