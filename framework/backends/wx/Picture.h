#pragma once

#include <wx/toplevel.h>

#include <optional>
#include <string>

namespace tavik::ui::wx {

// The height of the drawn title bar above the client area in a picture.
int PictureTitleHeight(wxTopLevelWindow& window);

// Saves a PNG picture of the window: a title bar with its caption and icon, as a desktop
// would draw it, over the client area as the screen shows it. Why it could not, or nothing.
std::optional<std::string> SavePicture(wxTopLevelWindow& window, const std::string& path);

}  // namespace tavik::ui::wx
