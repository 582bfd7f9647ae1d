#include "framework/backends/wx/Look.h"

#include <gtk/gtk.h>
#include <wx/bmpbndl.h>

#include <map>
#include <utility>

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
    // The Windows faces of the templates are not installed here. These have about their
    // widths, so the texts fit the rectangles drawn for them: Liberation Sans has Arial's,
    // IPAPGothic MS PGothic's. One Japanese face for Latin letters and kana alike, or
    // fontconfig would borrow the kana from another with uneven metrics.
    const wxString face = language == resources::Language::Japanese ? wxString("IPAPGothic")
                                                                    : wxString("Liberation Sans");
    return wxFont(wxFontInfo(font.points).FaceName(face));
}

namespace {

void AddStyle(const std::string& css, unsigned priority) {
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(),
                                              GTK_STYLE_PROVIDER(provider), priority);
    g_object_unref(provider);
}

const wxBitmapBundle& ProgramIconBundle() {
    static const wxBitmapBundle bundle = [] {
        const std::string_view svg = resources::ProgramIconSvg();
        return wxBitmapBundle::FromSVG(reinterpret_cast<const wxByte*>(svg.data()), svg.size(),
                                       wxSize(64, 64));
    }();
    return bundle;
}

}  // namespace

void SetChildrenFont(wxWindow& window, const wxFont& font) {
    // One style class for each font the windows use, made the first time it is needed.
    static std::map<std::pair<std::string, int>, std::string> classes;
    const auto key = std::make_pair(font.GetFaceName().utf8_string(), font.GetPointSize());
    auto found = classes.find(key);
    if (found == classes.end()) {
        const std::string name = "tavik-font-" + std::to_string(classes.size());
        AddStyle("." + name + " * { font-family: \"" + key.first +
                     "\"; font-size: " + std::to_string(key.second) + "pt; }\n",
                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        found = classes.emplace(key, name).first;
    }
    gtk_style_context_add_class(gtk_widget_get_style_context(window.GetHandle()),
                                found->second.c_str());
}

const wxIconBundle& ProgramIcons() {
    static const wxIconBundle icons = [] {
        wxIconBundle result;
        // The sizes of captions and task switchers; menus take the installed theme icon.
        for (const int size : {16, 32, 48}) {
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
    AddStyle(
        "button { min-height: 0; min-width: 0; padding: 0 4px; }\n"
        "entry { min-height: 0; padding-top: 0; padding-bottom: 0; }\n"
        "combobox button { min-height: 0; padding-top: 0; padding-bottom: 0; }\n"
        "checkbutton, radiobutton { min-height: 0; padding: 0; }\n"
        "checkbutton check, radiobutton radio { min-width: 13px; min-height: 13px; "
        "margin: 0 3px 0 0; }\n",
        GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace tavik::ui
