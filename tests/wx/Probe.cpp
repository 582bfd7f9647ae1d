/*
 * Looks at the backend's real windows through wx and the GTK widgets beneath them, and drives them
 * with simulated mouse and keyboard input. Calls that take a window look it up again in the
 * backend and give an empty result, or do nothing, when it is not there. The inspecting calls copy
 * what they find into plain structs, so a result stays usable after its window closes. The input
 * calls end in Settle, which runs the event loop, so a test can send input and then inspect its
 * effect. All of this needs a running wxApp on GTK.
 */
#include "Probe.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/image.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>

#include "framework/backends/wx/BoxWindow.h"
#include "framework/backends/wx/DialogWindow.h"
#include "framework/backends/wx/Look.h"
#include "framework/backends/wx/Picture.h"

namespace tavik::wx::probe {
namespace {

using namespace ui::wx;  // the backend's windows, read as they stand

// A dynamic_cast of null stays null, so a window that is not found, one that is no DialogWindow
// and an id without a control all end in the same null. Callers need only one test.
wxWindow* WidgetOf(const WxBackend& backend, const framework::Window& window, int id) {
    auto* dialog = dynamic_cast<DialogWindow*>(backend.Find(window));
    const ControlWidget* control = dialog != nullptr ? dialog->Find(id) : nullptr;
    return control != nullptr ? &control->Widget() : nullptr;
}

// Motif's window manager hints, which GDK sets and window managers read: flags, functions,
// decorations. Without them every function is offered.
bool CloseBoxHinted(wxTopLevelWindow& window) {
    GdkWindow* gdk = gtk_widget_get_window(window.GetHandle());
    // A GtkWidget has no GdkWindow until it is realized, so there is no property to read yet and
    // the default holds: close is offered.
    if (gdk == nullptr) {
        return true;
    }
    GdkAtom type = GDK_NONE;
    gint format = 0;
    gint length = 0;
    guchar* data = nullptr;
    const GdkAtom hints = gdk_atom_intern_static_string("_MOTIF_WM_HINTS");
    if (gdk_property_get(gdk, hints, GDK_NONE, 0, 5, FALSE, &type, &format, &length, &data) ==
            FALSE ||
        data == nullptr) {
        return true;
    }
    const auto* values = reinterpret_cast<const unsigned long*>(data);  // format 32: longs
    constexpr unsigned long kFunctionsGiven = 1;
    constexpr unsigned long kAll = 1;
    constexpr unsigned long kClose = 1 << 5;
    bool close = true;
    // For format 32 GDK hands over each item as a C long and gives the length in bytes. Both flags
    // and functions must have arrived before values[1] may be read.
    if (length >= static_cast<gint>(2 * sizeof(long)) && (values[0] & kFunctionsGiven) != 0) {
        const bool all = (values[1] & kAll) != 0;  // then the others are taken away
        // The all bit turns the meaning of the other bits round. Functions 32 (close alone) gives
        // false != true, so close is offered; 33 (all and close) gives true != true, so it is
        // taken away; 1 (all alone) offers it.
        close = all != ((values[1] & kClose) != 0);
    }
    g_free(data);
    return close;
}

std::vector<GtkWindow*> VisiblePopups() {
    std::vector<GtkWindow*> popups;
    GList* windows = gtk_window_list_toplevels();
    for (GList* it = windows; it != nullptr; it = it->next) {
        auto* window = GTK_WINDOW(it->data);
        if (gtk_widget_get_visible(GTK_WIDGET(window)) &&
            gtk_window_get_window_type(window) == GTK_WINDOW_POPUP) {
            popups.push_back(window);
        }
    }
    // GTK allocates the list for the caller but adds no references to the windows in it. Only the
    // list is freed, and the returned pointers are good only while the popups live.
    g_list_free(windows);
    return popups;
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
    // A dialog unit is a quarter of the base unit across and an eighth down, so (4, 8) gives the
    // base units themselves.
    const wxPoint units = dialog->ConvertDialogToPixels(wxPoint(4, 8));
    shown.unitX = units.x;
    shown.unitY = units.y;
    shown.fontFace = dialog->GetFont().GetFaceName().utf8_string();
    shown.fontPoints = dialog->GetFont().GetPointSize();
    shown.hasIcon = !dialog->GetIcons().IsEmpty();
    const wxPoint origin = dialog->ClientToScreen(wxPoint(0, 0));
    shown.screenX = origin.x;
    shown.screenY = origin.y;
    shown.closeBox = CloseBoxHinted(*dialog);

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
        const wxRect screen = widget.GetScreenRect();
        item.screenX = screen.x;
        item.screenY = screen.y;
        item.visible = widget.IsShown();
        if (auto* edit = dynamic_cast<wxTextCtrl*>(&widget)) {
            item.masked = gtk_entry_get_visibility(GTK_ENTRY(edit->GetHandle())) == FALSE;
        }
        item.tabStop = widget.AcceptsFocusFromKeyboard();
        item.defaultButton = dialog->GetDefaultItem() == &widget;
        // The text's own widget: the label inside a button or check box.
        GtkWidget* text = widget.GetHandle();
        if (GTK_IS_BIN(text) && gtk_bin_get_child(GTK_BIN(text)) != nullptr &&
            GTK_IS_LABEL(gtk_bin_get_child(GTK_BIN(text)))) {
            text = gtk_bin_get_child(GTK_BIN(text));
        }
        // Widgets that draw no label, such as text fields, skip this and keep textCut false.
        if (GTK_IS_LABEL(text)) {
            PangoLayout* layout = gtk_label_get_layout(GTK_LABEL(text));
            int width = 0;
            int height = 0;
            pango_layout_get_pixel_size(layout, &width, &height);
            GtkAllocation room;
            gtk_widget_get_allocation(text, &room);
            // An ellipsized layout has already been shortened to fit, so its size alone would not
            // show the cut. Otherwise sizes decide: a text 80 pixels wide in a room of 72 is cut.
            item.textCut =
                pango_layout_is_ellipsized(layout) || width > room.width || height > room.height;
        }
        PangoFontDescription* font = nullptr;
        GtkStyleContext* style = gtk_widget_get_style_context(text);
        // The style gives the font for the widget's present state as a description that the caller
        // owns. The family name points into it, so it is copied into the string before the
        // description is freed.
        gtk_style_context_get(style, gtk_style_context_get_state(style), "font", &font, nullptr);
        if (font != nullptr) {
            item.fontFace = pango_font_description_get_family(font);
            // Pango counts 1024 to the point, and the division drops fractions: 11264 gives 11,
            // and 10752, which is 10.5 points, gives 10.
            item.fontPoints = pango_font_description_get_size(font) / PANGO_SCALE;
            pango_font_description_free(font);
        }
        shown.controls.push_back(std::move(item));
    }
    // Children that are not template controls are left out. With controls A, B, C and children in
    // the order C, A, B, the result is 2, 0, 1.
    for (const wxWindow* child : dialog->GetChildren()) {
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
    // The order of the children need not be the order on screen, so the position decides what left
    // to right means.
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
    return ui::wx::SavePicture(*shown, path);
}

std::vector<int> WorkArea() {
    const wxRect area = wxGetClientDisplayRect();
    return {area.x, area.y, area.width, area.height};
}

std::optional<std::pair<int, int>> PictureAgainstScreen(const WxBackend& backend,
                                                        const framework::Window& window, int id,
                                                        const std::string& path) {
    ShownWindow* shown = backend.Find(window);
    wxWindow* widget = WidgetOf(backend, window, id);
    if (shown == nullptr || widget == nullptr) {
        return std::nullopt;
    }
    wxImage picture;
    // wxImage reads a PNG only if its handler has been registered. Without it the load fails and
    // the result is nothing, as for a missing file.
    if (!picture.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) {
        return std::nullopt;
    }
    const wxRect rect = widget->GetScreenRect();
    const wxPoint origin = shown->ClientToScreen(wxPoint(0, 0));
    const int left = rect.x - origin.x;
    // The picture has a title strip above the client area, so only the top is shifted. A control
    // at screen (130, 250), with the client origin at (100, 200) and a strip of 24, starts at (30,
    // 74) in the picture.
    const int top = rect.y - origin.y + PictureTitleHeight(*shown);
    GdkPixbuf* screen = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), rect.x, rect.y,
                                                   rect.width, rect.height);
    // The control must end inside the picture, since the loop below reads a picture pixel for each
    // screen pixel.
    if (screen == nullptr || left + rect.width > picture.GetWidth() ||
        top + rect.height > picture.GetHeight()) {
        if (screen != nullptr) {
            g_object_unref(screen);
        }
        return std::nullopt;
    }
    const int stride = gdk_pixbuf_get_rowstride(screen);
    const int channels = gdk_pixbuf_get_n_channels(screen);
    const guchar* pixels = gdk_pixbuf_get_pixels(screen);
    int differing = 0;
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            // Rows may be padded, so the step from row to row is the stride and not width times
            // channels.
            const guchar* on = pixels + y * stride + x * channels;
            const int distance = std::abs(on[0] - picture.GetRed(left + x, top + y)) +
                                 std::abs(on[1] - picture.GetGreen(left + x, top + y)) +
                                 std::abs(on[2] - picture.GetBlue(left + x, top + y));
            // The three channel differences are added up, which lets slight shifts of colour pass.
            // 16 in each channel makes 48 and still counts as equal; 17, 16 and 16 make 49 and
            // count as differing.
            differing += distance > 48 ? 1 : 0;
        }
    }
    g_object_unref(screen);
    return std::make_pair(differing, rect.width * rect.height);
}

void ScaleText(double factor) {
    GtkSettings* settings = gtk_settings_get_default();
    // Read once, on the first call, before the setting is changed, so factors do not pile up: 1.5
    // and then 1 ends at the normal size. The unit is 1/1024 dpi. Where GTK has no value, 96 dpi
    // stands in, 98304, and a factor of 1.5 sets 147456.
    static const gint normal = [&] {
        gint dpi = 0;
        g_object_get(settings, "gtk-xft-dpi", &dpi, nullptr);
        return dpi > 0 ? dpi : 96 * 1024;
    }();
    g_object_set(settings, "gtk-xft-dpi", static_cast<gint>(normal * factor), nullptr);
    Settle();
}

bool PopupShown() {
    return !VisiblePopups().empty();
}

ShownMenu ContextMenu(const WxBackend& backend, const framework::Window& window, int id) {
    ShownMenu shown;
    wxWindow* widget = WidgetOf(backend, window, id);
    if (widget == nullptr) {
        return shown;
    }
    const wxRect rect = widget->GetScreenRect();
    wxUIActionSimulator simulator;
    simulator.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
    simulator.MouseClick(wxMOUSE_BTN_RIGHT);
    // The click arrives as an X event, so the menu can only open while the event loop runs.
    Settle(std::chrono::milliseconds(400));
    for (GtkWindow* popup : VisiblePopups()) {
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(popup));
        if (child == nullptr || !GTK_IS_MENU(child)) {
            continue;
        }
        GList* items = gtk_container_get_children(GTK_CONTAINER(child));
        for (GList* it = items; it != nullptr; it = it->next) {
            // A separator is a menu item too by type, so it needs its own test to be kept out of
            // the labels.
            if (!GTK_IS_MENU_ITEM(it->data) || GTK_IS_SEPARATOR_MENU_ITEM(it->data)) {
                continue;
            }
            const gchar* label = gtk_menu_item_get_label(GTK_MENU_ITEM(it->data));
            shown.items.push_back(FromWx(wxString::FromUTF8(label != nullptr ? label : "")));
            GtkWidget* text = gtk_bin_get_child(GTK_BIN(it->data));
            if (shown.fontFace.empty() && text != nullptr) {
                PangoFontDescription* font = nullptr;
                GtkStyleContext* style = gtk_widget_get_style_context(text);
                gtk_style_context_get(style, gtk_style_context_get_state(style), "font", &font,
                                      nullptr);
                if (font != nullptr) {
                    shown.fontFace = pango_font_description_get_family(font);
                    pango_font_description_free(font);
                }
            }
        }
        g_list_free(items);
        // An open menu holds the pointer and keyboard grab, which would swallow the input a test
        // sends next. The Settle after the loop lets the closing take effect.
        gtk_menu_shell_deactivate(GTK_MENU_SHELL(child));
    }
    Settle();
    return shown;
}

void Activate(const WxBackend& backend, const framework::Window& window) {
    ShownWindow* shown = backend.Find(window);
    if (shown == nullptr) {
        return;
    }
    // Without a window manager, presenting a window gives it the X input focus.
    gtk_window_present(GTK_WINDOW(shown->GetHandle()));
    const wxRect rect = shown->GetScreenRect();
    // The pointer goes just inside the top edge, so that the keyboard also reaches this window
    // where focus follows the pointer.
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
    const int index = dialog != nullptr ? dialog->FocusedIndex() : -1;
    return index >= 0 ? dialog->Controls()[static_cast<std::size_t>(index)]->Id() : -1;
}

void TypeText(std::string_view ascii) {
    // A string_view need not end in a null, so the text is copied by its length first. The
    // simulator takes a C string and turns each character into key strokes.
    wxUIActionSimulator().Text(wxString::FromUTF8(ascii.data(), ascii.size()).c_str());
    Settle();
}

void Press(Key key) {
    // Any key other than Tab and Enter is sent as Escape, so a new Key value needs its own case
    // here.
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
        // MouseClick acts where the pointer is, so the move must come first. The click goes to
        // whatever lies topmost at that point, even if that is another window covering the
        // control.
        simulator.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
        simulator.MouseClick();
        Settle();
    }
}

bool Busy() {
    return wxIsBusy();
}

// Timers and other handlers run inside this call and may close windows, so look a window up again
// afterwards instead of keeping its pointer. The true lets a Yield within a Yield return quietly
// instead of asserting. A time of zero handles no events, and a slow handler can make the call
// last longer than asked.
void Settle(std::chrono::milliseconds time) {
    const auto until = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < until) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

}  // namespace tavik::wx::probe
