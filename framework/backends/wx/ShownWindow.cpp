#include "framework/backends/wx/ShownWindow.h"

#include <wx/dcclient.h>

#include "framework/backends/wx/Look.h"
#include "framework/backends/wx/WxBackend.h"

namespace tavik::ui {

ShownWindow::ShownWindow(WxBackend& backend, framework::Window& model, wxWindow* parent,
                         const wxString& caption, long style)
    : wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, style),
      backend_(backend),
      model_(&model) {
    SetIcons(ProgramIcons());
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        if (!painted_) {
            painted_ = true;
            backend_.WindowPainted();
        }
    });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if (event.HasAnyModifiers() ||
            (key != WXK_RETURN && key != WXK_NUMPAD_ENTER && key != WXK_ESCAPE)) {
            event.Skip();
            return;
        }
        Act([this, key] { PressKey(key == WXK_ESCAPE ? WXK_ESCAPE : WXK_RETURN); });
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        // The window goes only when the program ends it.
        if (event.CanVeto()) {
            event.Veto();
        }
        Act([this] { CloseBox(); });
    });
}

void ShownWindow::Act(const std::function<void()>& action) {
    if (!detached_) {
        backend_.Dispatch(action);
    }
}

}  // namespace tavik::ui
