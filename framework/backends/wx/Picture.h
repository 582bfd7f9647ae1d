#pragma once

#include <wx/toplevel.h>

#include <optional>
#include <string>

namespace tavik::ui {

// Saves a PNG picture of the window: a title bar with its caption and icon, as a desktop
// would draw it, over the client area as GTK draws it. Why it could not, or nothing.
// The height of the drawn title bar above the client area in such a picture.
int PictureTitleHeight(wxTopLevelWindow& window);

std::optional<std::string> SavePicture(wxTopLevelWindow& window, const std::string& path);

}  // namespace tavik::ui
