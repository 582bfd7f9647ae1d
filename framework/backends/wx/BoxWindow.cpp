/*
 * Puts a MessageBoxWindow model on screen as a native box and passes the user's answer back to it.
 * The constructor turns the model's button set into ids and labels, lays out icon, text and
 * buttons with sizers, and files each button under its id in buttons_. A real click and a scripted
 * Answer both end in the same button handler, while PressKey and CloseBox call the framework's
 * functions on the model directly. The window itself stores no result.
 */
#include "framework/backends/wx/BoxWindow.h"

#include <gtk/gtk.h>
#include <wx/artprov.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <utility>
#include <vector>

#include "framework/backends/wx/Look.h"
#include "resources/Language.h"

namespace tavik::ui::wx {
namespace {

using framework::ActionRefused;
using framework::BoxButtons;
using framework::BoxIcon;
using framework::MessageBoxWindow;

// The order of the pairs is the order on screen, and the constructor gives the first one the
// default and the focus. Ok leaves the switch and shares the final return, so the list has at
// least one entry whatever the value.
std::vector<std::pair<int, const char16_t*>> ButtonsOf(BoxButtons buttons,
                                                       resources::Language language) {
    const bool ja = language == resources::Language::Japanese;
    const char16_t* ok = u"OK";
    const char16_t* cancel = ja ? u"キャンセル" : u"Cancel";
    const char16_t* yes = ja ? u"はい(&Y)" : u"&Yes";
    const char16_t* no = ja ? u"いいえ(&N)" : u"&No";
    switch (buttons) {
        case BoxButtons::OkCancel:
            return {{IDOK, ok}, {IDCANCEL, cancel}};
        case BoxButtons::YesNo:
            return {{IDYES, yes}, {IDNO, no}};
        case BoxButtons::Ok:
            break;
    }
    return {{IDOK, ok}};
}

// An empty id stands for no icon; the constructor tests for it and leaves the picture out.
wxArtID ArtOf(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::Error:
            return wxART_ERROR;
        case BoxIcon::Exclamation:
            return wxART_WARNING;
        case BoxIcon::Information:
            return wxART_INFORMATION;
        case BoxIcon::None:
            break;
    }
    return {};
}

long WindowStyle(BoxButtons buttons) {
    // A Yes/No box has no close box: it must be answered.
    return buttons == BoxButtons::YesNo ? wxCAPTION : wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
}

// A label that wraps its text between words (and kana) within width pixels and is as large as
// the wrapped text.
wxStaticText* WrappedLabel(wxWindow& parent, const wxString& text, int width) {
    // Created empty and filled by SetLabelText, which takes the text literally: given to the
    // constructor, an & in a message would be read as a mnemonic mark.
    auto* label = new wxStaticText(&parent, wxID_ANY, wxEmptyString);
    label->SetLabelText(text);
    GtkLabel* native = GTK_LABEL(label->GetHandle());
    gtk_label_set_line_wrap(native, TRUE);
    gtk_label_set_line_wrap_mode(native, PANGO_WRAP_WORD);
    gtk_label_set_xalign(native, 0.0f);
    // The size is measured on a separate layout with the same font and wrapping, since the label
    // has not been given a width yet. Pango counts in units of 1/1024 pixel, so 420 pixels become
    // 430080.
    PangoLayout* layout = gtk_widget_create_pango_layout(GTK_WIDGET(native), text.utf8_str());
    pango_layout_set_width(layout, width * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    int w = 0;
    int h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    g_object_unref(layout);
    // One pixel of slack, so that rounding cannot push the last word of a line onto a new line
    // that h has no room for.
    label->SetMinSize(wxSize(w + 1, h));
    return label;
}

}  // namespace

BoxWindow::BoxWindow(WindowHost& backend, MessageBoxWindow& box, wxWindow* parent,
                     const wxString& caption)
    : ShownWindow(backend, box, parent, caption, WindowStyle(box.Buttons())) {
    const resources::Language language = resources::CurrentLanguage();
    // The font comes first: the children inherit it, and GetCharWidth() below measures it for the
    // gaps and the wrap width.
    SetFont(TemplateFont({u"", 9}, language));

    auto* message = new wxBoxSizer(wxHORIZONTAL);
    const wxArtID art = ArtOf(box.Icon());
    if (!art.empty()) {
        const wxBitmapBundle icon = wxArtProvider::GetBitmapBundle(art, wxART_MESSAGE_BOX);
        if (icon.IsOk()) {
            message->Add(new wxStaticBitmap(this, wxID_ANY, icon), 0, wxRIGHT | wxALIGN_TOP,
                         GetCharWidth() * 2);
        }
    }
    auto* text = WrappedLabel(*this, ToWx(box.Text()), GetCharWidth() * 60);
    text_ = text;
    message->Add(text, 1, wxALIGN_CENTRE_VERTICAL);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (const auto& [id, label] : ButtonsOf(box.Buttons(), language)) {
        auto* button = new wxButton(this, id, ToWx(label));
        // The pointers are borrowed, as the window owns its child buttons. The map sorts by id,
        // not by place on screen, which is why the first button is found through ButtonsOf below.
        buttons_[id] = button;
        row->Add(button, 0, wxLEFT | wxRIGHT, GetCharWidth() / 2);
        button->Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) {
            Act([this, id] { framework::Answer(Box(), id); });
        });
    }
    // Enter and the focus start on the first button, as on Windows.
    wxButton* first = buttons_.at(ButtonsOf(box.Buttons(), language).front().first);
    first->SetDefault();
    first->SetFocus();

    auto* all = new wxBoxSizer(wxVERTICAL);
    const int margin = GetCharWidth() * 2;
    all->Add(message, 0, wxALL | wxEXPAND, margin);
    all->Add(row, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTRE_HORIZONTAL, margin);
    // Fitting sets the final size, so it has to come before the centring.
    SetSizerAndFit(all);
    if (parent != nullptr) {
        CentreOnParent();
    } else {
        CentreOnScreen();
    }
}

MessageBoxWindow& BoxWindow::Box() const {
    // The unchecked cast relies on the constructor having handed ShownWindow a MessageBoxWindow.
    return static_cast<MessageBoxWindow&>(Model());
}

wxString BoxWindow::Text() const {
    // GetLabelText removes the escaping that SetLabelText added, so the result matches the message
    // as it is read on screen.
    return static_cast<wxStaticText*>(text_)->GetLabelText();
}

ActionRefused BoxWindow::Answer(int button) {
    const auto found = buttons_.find(button);
    if (found == buttons_.end()) {
        return "the message box has no such button";
    }
    // The event is handled before HandleWindowEvent returns, by the handler bound in the
    // constructor. An empty result means that the button exists and was sent its event.
    wxCommandEvent event(wxEVT_BUTTON, button);
    event.SetEventObject(found->second);
    found->second->HandleWindowEvent(event);
    return std::nullopt;
}

ActionRefused BoxWindow::PressKey(int key) {
    if (key == WXK_ESCAPE) {
        return framework::PressEscape(Box());
    }
    // Enter presses the button that has the focus.
    for (const auto& [id, button] : buttons_) {
        if (button == FindFocus()) {
            return framework::Answer(Box(), id);
        }
    }
    // Reached when none of the buttons has the focus; the model then decides what Enter does.
    return framework::PressEnter(Box());
}

ActionRefused BoxWindow::CloseBox() {
    return framework::Close(Box());
}

}  // namespace tavik::ui::wx
