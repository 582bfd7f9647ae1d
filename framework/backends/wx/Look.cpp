#include "framework/backends/wx/Look.h"

#include <gtk/gtk.h>
#include <wx/bmpbndl.h>

#include "resources/icons/ProgramIcon.h"
#include "text/Utf.h"

namespace tavik::ui {

wxString ToWx(std::u16string_view text) {
    return wxString::FromUTF8(text::ToUtf8(text));
}

std::u16string FromWx(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return text::FromUtf8(std::string_view(utf8.data(), utf8.length()));
}

wxFont TemplateFont(const resources::Font& font, resources::Language language) {
    // The Windows faces of the templates are not installed here; fontconfig would pick a
    // Latin face and borrow the kana from another, with uneven metrics.
    const wxString face =
        language == resources::Language::Japanese ? wxString("VL PGothic") : wxString("Sans");
    return wxFont(wxFontInfo(font.points).FaceName(face));
}

namespace {

const wxBitmapBundle& ProgramIconBundle() {
    static const wxBitmapBundle bundle = [] {
        const std::string_view svg = resources::ProgramIconSvg();
        return wxBitmapBundle::FromSVG(reinterpret_cast<const wxByte*>(svg.data()), svg.size(),
                                       wxSize(64, 64));
    }();
    return bundle;
}

}  // namespace

const wxIconBundle& ProgramIcons() {
    static const wxIconBundle icons = [] {
        wxIconBundle result;
        for (const int size : {16, 24, 32, 48, 64, 128}) {
            result.AddIcon(ProgramIconBundle().GetIcon(wxSize(size, size)));
        }
        return result;
    }();
    return icons;
}

wxBitmap ProgramIcon(int size) {
    // The bundle's bitmaps are scaled to its default size; this one is meant pixel for pixel.
    return wxBitmap(ProgramIconBundle().GetBitmap(wxSize(size, size)).ConvertToImage());
}

void InstallCompactStyle() {
    static const char kStyle[] =
        "button { min-height: 0; min-width: 0; padding: 0 4px; }\n"
        "entry { min-height: 0; padding-top: 0; padding-bottom: 0; }\n"
        "combobox button { min-height: 0; padding-top: 0; padding-bottom: 0; }\n"
        "checkbutton, radiobutton { min-height: 0; padding: 0; }\n"
        "checkbutton check, radiobutton radio { min-width: 13px; min-height: 13px; "
        "margin: 0 3px 0 0; }\n";
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, kStyle, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(),
                                              GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

}  // namespace tavik::ui
