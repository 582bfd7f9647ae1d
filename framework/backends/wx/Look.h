#pragma once

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/iconbndl.h>
#include <wx/string.h>
#include <wx/window.h>

#include <string>
#include <string_view>

#include "resources/DialogTemplate.h"
#include "resources/Language.h"

// How the windows look on this desktop: fonts for the templates' fonts, the program icon,
// widgets compact enough for the templates' sizes.
namespace tavik::ui::wx {

wxString ToWx(std::u16string_view text);
std::u16string FromWx(const wxString& text);

// The template's font, at its size, from a face that is installed: a Japanese face for a
// Japanese template, so its Latin letters and its kana come from one font.
wxFont TemplateFont(const resources::Font& font, resources::Language language);

// The font of the window's children, given by one style rule for the whole window: wx
// would give every child a style provider of its own, which costs more at start-up than
// all the rest of a large dialog.
void SetChildrenFont(wxWindow& window, const wxFont& font);

// The toolkit's own texts and default face in the language of the window that opens.
void UseToolkitLanguage(resources::Language language);

const wxIconBundle& ProgramIcons();
wxBitmap ProgramIcon(int size);

// Once, before the first window: GTK's default padding is made for sizers, not for
// controls placed by dialog units.
void InstallCompactStyle();

}  // namespace tavik::ui::wx
