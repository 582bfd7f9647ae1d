#include "framework/backends/wx/Look.h"

#include <gtk/gtk.h>
#include <wx/bmpbndl.h>

#include <clocale>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "resources/icons/ProgramIcon.h"
#include "text/Utf.h"

namespace tavik::ui::wx {

wxString ToWx(std::u16string_view text) {
    return wxString::FromUTF8(text::ToUtf8(text));
}

std::u16string FromWx(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return text::FromUtf8(std::string_view(utf8.data(), utf8.length()));
}

namespace {

const char* Face(resources::Language language) {
    return language == resources::Language::Japanese ? "IPAPGothic" : "Liberation Sans";
}

// The toolkit's own texts follow LC_MESSAGES, and Pango picks its faces for LC_CTYPE's
// language. Japanese: the user's own locale, else one installed; English is the toolkit's
// untranslated text, whatever else the user's locale is.
void SetToolkitLocale(resources::Language language) {
    const char* own = nullptr;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            own = value;
            break;
        }
    }
    if (own != nullptr && !std::string_view(own).starts_with("ja")) {
        own = nullptr;
    }
    const std::vector<const char*> names = language == resources::Language::Japanese
                                               ? std::vector{own, "ja_JP.UTF-8", "ja_JP.utf8"}
                                               : std::vector{"C.UTF-8", "C"};
    for (const char* name : names) {
        if (name != nullptr && std::setlocale(LC_MESSAGES, name) != nullptr) {
            std::setlocale(LC_CTYPE, name);
            return;
        }
    }
}

}  // namespace

void UseToolkitLanguage(resources::Language language) {
    static std::optional<resources::Language> current;
    if (current == language) {
        return;
    }
    current = language;
    SetToolkitLocale(language);
    // The toolkit's own windows (an edit's menu, tooltips) in the language's face: the
    // default Japanese face draws Latin letters monospaced.
    GtkSettings* settings = gtk_settings_get_default();
    gchar* name = nullptr;
    g_object_get(settings, "gtk-font-name", &name, nullptr);
    PangoFontDescription* font = pango_font_description_from_string(name != nullptr ? name : "");
    g_free(name);
    pango_font_description_set_family(font, Face(language));
    gchar* text = pango_font_description_to_string(font);
    g_object_set(settings, "gtk-font-name", text, nullptr);
    g_free(text);
    pango_font_description_free(font);
}

wxFont TemplateFont(const resources::Font& font, resources::Language language) {
    // The Windows faces of the templates are not installed here. These have about their
    // widths, so the texts fit the rectangles drawn for them: Liberation Sans has Arial's,
    // IPAPGothic MS PGothic's. One Japanese face for Latin letters and kana alike, or
    // fontconfig would borrow the kana from another with uneven metrics.
    return wxFont(wxFontInfo(font.points).FaceName(Face(language)));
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

}  // namespace tavik::ui::wx
