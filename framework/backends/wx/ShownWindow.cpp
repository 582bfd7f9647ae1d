/*
 * Turns the paints, keys and close requests of a native window into calls on the framework's side.
 * The constructor wires the handlers: Enter and Escape come through wx's character hook, or
 * through a GTK signal when no widget has the focus, and both ways end in PressKey. Handlers pass
 * their action to Act, which gives it to the host's Dispatch, or drops it once the window is
 * detached.
 */
#include "framework/backends/wx/ShownWindow.h"

#include <gtk/gtk.h>
#include <wx/dcclient.h>

#include "framework/backends/wx/Look.h"
#include "framework/backends/wx/WindowHost.h"

namespace tavik::ui::wx {

ShownWindow::ShownWindow(WindowHost& backend, framework::Window& model, wxWindow* parent,
                         const wxString& caption, long style)
    : wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, style),
      backend_(backend),
      model_(&model) {
    SetIcons(ProgramIcons());
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        // The old count is tested, so the host hears of the first paint only while the counting
        // goes on.
        if (paints_++ == 0) {
            backend_.WindowPainted();
        }
    });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if (event.HasAnyModifiers() ||
            (key != WXK_RETURN && key != WXK_NUMPAD_ENTER && key != WXK_ESCAPE)) {
            // Other keys, and Enter or Escape with a modifier, go on to the focused widget.
            event.Skip();
            return;
        }
        Act([this, key] { PressKey(key == WXK_ESCAPE ? WXK_ESCAPE : WXK_RETURN); });
    });
    // With no widget focused (one was disabled or hidden under it), GTK hands the keys to
    // nobody; the dialog's own keys still work.
    g_signal_connect(GetHandle(), "key-press-event",
                     G_CALLBACK(+[](GtkWidget* widget, GdkEventKey* event, gpointer self) {
                         return static_cast<ShownWindow*>(self)->KeyWithoutFocus(widget, event);
                     }),
                     this);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        // The window goes only when the program ends it.
        if (event.CanVeto()) {
            event.Veto();
        }
        Act([this] { CloseBox(); });
    });
}

int ShownWindow::KeyWithoutFocus(GtkWidget* widget, GdkEventKey* event) {
    constexpr guint modifiers = GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK;
    // FALSE lets GTK handle the key as usual; with a widget focused, the hook above deals with it.
    if (gtk_window_get_focus(GTK_WINDOW(widget)) != nullptr || (event->state & modifiers) != 0) {
        return FALSE;
    }
    const guint key = event->keyval;
    if (key == GDK_KEY_Escape) {
        Act([this] { PressKey(WXK_ESCAPE); });
        return TRUE;
    }
    if (key == GDK_KEY_Return || key == GDK_KEY_KP_Enter || key == GDK_KEY_ISO_Enter) {
        Act([this] { PressKey(WXK_RETURN); });
        return TRUE;
    }
    return FALSE;
}

void ShownWindow::Act(const std::function<void()>& action) {
    if (!detached_) {
        backend_.Dispatch(action);
    }
}

}  // namespace tavik::ui::wx
