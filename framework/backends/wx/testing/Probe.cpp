/*
 * Reads what wx and GTK really show for a framework window, and acts on it with simulated mouse
 * and keys. The Inspect functions copy the state of the live widgets into plain records. The
 * functions that send input then call Settle, which gives the event loop time to handle it before
 * they return. Typed text and keys go to whatever holds the focus, so Activate and Focus belong
 * before them. A window is looked up through the backend each time, and one that is not on screen
 * gives an empty result, an error text or no action.
 */
#include "framework/backends/wx/testing/Probe.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>

#include "framework/backends/wx/BoxWindow.h"
#include "framework/backends/wx/DialogWindow.h"
#include "framework/backends/wx/Look.h"
#include "framework/backends/wx/Picture.h"

namespace tavik::ui::probe {
namespace {

// Null for a window not on screen, for a message box, which is no DialogWindow, and for an unknown
// id.
wxWindow* WidgetOf(const WxBackend& backend, const framework::Window& window, int id) {
    auto* dialog = dynamic_cast<DialogWindow*>(backend.Find(window));
    const ControlWidget* control = dialog != nullptr ? dialog->Find(id) : nullptr;
    return control != nullptr ? &control->Widget() : nullptr;
}

}  // namespace

std::optional<ShownDialog> InspectDialog(const WxBackend& backend,
                                         const framework::Window& window) {
    auto* dialog = dynamic_cast<DialogWindow*>(backend.Find(window));
    if (dialog == nullptr) {
        return std::nullopt;
    }
    ShownDialog shown;
    shown.caption = FromWx(dialog->GetTitle());
    const wxSize client = dialog->GetClientSize();
    shown.clientWidth = client.x;
    shown.clientHeight = client.y;
    // A dialog unit is a quarter of the average character width and an eighth of the character
    // height, so 4 by 8 units make one whole character in pixels.
    const wxPoint units = dialog->ConvertDialogToPixels(wxPoint(4, 8));
    shown.unitX = units.x;
    shown.unitY = units.y;
    shown.fontFace = dialog->GetFont().GetFaceName().utf8_string();
    shown.fontPoints = dialog->GetFont().GetPointSize();
    shown.hasIcon = !dialog->GetIcons().IsEmpty();

    const auto& controls = dialog->Controls();
    for (const auto& control : controls) {
        wxWindow& widget = control->Widget();
        ShownControl item;
        item.shown = control->Read();
        item.widgetClass = wxString(widget.GetClassInfo()->GetClassName()).utf8_string();
        const wxRect rect = widget.GetRect();
        item.x = rect.x;
        item.y = rect.y;
        item.width = rect.width;
        item.height = rect.height;
        item.visible = widget.IsShown();
        if (auto* edit = dynamic_cast<wxTextCtrl*>(&widget)) {
            item.masked = gtk_entry_get_visibility(GTK_ENTRY(edit->GetHandle())) == FALSE;
        }
        item.tabStop = widget.AcceptsFocusFromKeyboard();
        item.defaultButton = dialog->GetDefaultItem() == &widget;
        // The text's own widget: the label inside a button or check box.
        GtkWidget* text = widget.GetHandle();
        // A GtkBin has one child at most. If that is not a label, text stays the widget itself,
        // and the cut is not measured.
        if (GTK_IS_BIN(text) && gtk_bin_get_child(GTK_BIN(text)) != nullptr &&
            GTK_IS_LABEL(gtk_bin_get_child(GTK_BIN(text)))) {
            text = gtk_bin_get_child(GTK_BIN(text));
        }
        if (GTK_IS_LABEL(text)) {
            PangoLayout* layout = gtk_label_get_layout(GTK_LABEL(text));
            int width = 0;
            int height = 0;
            pango_layout_get_pixel_size(layout, &width, &height);
            GtkAllocation room;
            gtk_widget_get_allocation(text, &room);
            // Text counts as cut when Pango shortened it with dots or when it needs more than its
            // room: 120 pixels of text in a label 100 wide are cut even without dots.
            item.textCut =
                pango_layout_is_ellipsized(layout) || width > room.width || height > room.height;
        }
        PangoFontDescription* font = nullptr;
        GtkStyleContext* style = gtk_widget_get_style_context(text);
        // This returns a copy of the font that has to be freed. The family name belongs to the
        // copy, so it is read before the free.
        gtk_style_context_get(style, gtk_style_context_get_state(style), "font", &font, nullptr);
        if (font != nullptr) {
            item.fontFace = pango_font_description_get_family(font);
            // Pango counts 1024 units to the point: 10.5 points are 10752, and the whole-number
            // division gives 10.
            item.fontPoints = pango_font_description_get_size(font) / PANGO_SCALE;
            pango_font_description_free(font);
        }
        shown.controls.push_back(std::move(item));
    }
    for (const wxWindow* child : dialog->GetChildren()) {
        // Turns wx's order of children into indexes of controls: the widgets of controls 2, 0 and
        // 1 in that order give 2, 0, 1. A child that is no control's widget is left out.
        const auto found = std::find_if(controls.begin(), controls.end(),
                                        [&](const auto& c) { return &c->Widget() == child; });
        if (found != controls.end()) {
            shown.widgetOrder.push_back(static_cast<int>(found - controls.begin()));
        }
    }
    return shown;
}

std::optional<ShownBox> InspectBox(const WxBackend& backend, const framework::Window& window) {
    auto* box = dynamic_cast<BoxWindow*>(backend.Find(window));
    if (box == nullptr) {
        return std::nullopt;
    }
    ShownBox shown;
    shown.caption = FromWx(box->GetTitle());
    shown.text = FromWx(box->Text());
    shown.hasProgramIcon = !box->GetIcons().IsEmpty();
    std::vector<wxButton*> buttons;
    for (wxWindow* child : box->GetChildren()) {
        if (auto* button = dynamic_cast<wxButton*>(child)) {
            buttons.push_back(button);
        }
        if (dynamic_cast<wxStaticBitmap*>(child) != nullptr) {
            shown.hasIcon = true;
        }
    }
    // The children come in wx's own order; sorting by x lists the buttons as a person sees them,
    // from left to right.
    std::sort(buttons.begin(), buttons.end(),
              [](wxButton* a, wxButton* b) { return a->GetPosition().x < b->GetPosition().x; });
    for (wxButton* button : buttons) {
        shown.buttons.push_back(FromWx(button->GetLabel()));
    }
    return shown;
}

std::optional<std::string> SavePicture(const WxBackend& backend, const framework::Window& window,
                                       const std::string& path) {
    ShownWindow* shown = backend.Find(window);
    if (shown == nullptr) {
        return "the window is not on screen";
    }
    return tavik::ui::SavePicture(*shown, path);
}

void Activate(const WxBackend& backend, const framework::Window& window) {
    ShownWindow* shown = backend.Find(window);
    if (shown == nullptr) {
        return;
    }
    // Without a window manager, presenting a window gives it the X input focus.
    gtk_window_present(GTK_WINDOW(shown->GetHandle()));
    const wxRect rect = shown->GetScreenRect();
    // Halfway across and just inside the top edge: a window at 100, 50 that is 300 wide gets the
    // pointer at 250, 52.
    wxUIActionSimulator().MouseMove(rect.x + rect.width / 2, rect.y + 2);
    Settle();
}

void Focus(const WxBackend& backend, const framework::Window& window, int id) {
    if (wxWindow* widget = WidgetOf(backend, window, id)) {
        widget->SetFocus();
        Settle();
    }
}

int FocusedControl(const WxBackend& backend, const framework::Window& window) {
    auto* dialog = dynamic_cast<DialogWindow*>(backend.Find(window));
    // -1 covers both a window that is no dialog and a negative focus index; it is ruled out before
    // the cast to an unsigned index.
    const int index = dialog != nullptr ? dialog->FocusedIndex() : -1;
    return index >= 0 ? dialog->Controls()[static_cast<std::size_t>(index)]->Id() : -1;
}

void TypeText(std::string_view ascii) {
    wxUIActionSimulator().Text(wxString::FromUTF8(ascii.data(), ascii.size()).c_str());
    Settle();
}

void Press(Key key) {
    // A key other than Tab and Enter is sent as Escape, so a new Key needs its own case here.
    const int code = key == Key::Tab ? WXK_TAB : key == Key::Enter ? WXK_RETURN : WXK_ESCAPE;
    wxUIActionSimulator().Char(code);
    Settle();
}

void PointAtScreenCentre() {
    const wxSize screen = wxGetDisplaySize();
    wxUIActionSimulator().MouseMove(screen.x / 2, screen.y / 2);
    Settle();
}

void Click(const WxBackend& backend, const framework::Window& window, int id) {
    if (wxWindow* widget = WidgetOf(backend, window, id)) {
        const wxRect rect = widget->GetScreenRect();
        wxUIActionSimulator simulator;
        simulator.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
        simulator.MouseClick();
        Settle();
    }
}

bool Busy() {
    return wxIsBusy();
}

void Settle(std::chrono::milliseconds time) {
    const auto until = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < until) {
        // The full time is spent even when no events are left, and a time of zero handles none.
        // With true, a Yield inside another one returns quietly instead of raising an assertion.
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

}  // namespace tavik::ui::probe
