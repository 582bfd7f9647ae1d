#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Window.h"
#include "framework/backends/wx/WxBackend.h"

// For tests of the real windows: the widgets as they stand on screen, and a keyboard and a
// mouse that act through the X server as a person's do. No toolkit type shows here, so the
// tests need no toolkit headers.
namespace tavik::wx::probe {

using WxBackend = ui::wx::WxBackend;

struct ShownControl {
    framework::ControlState shown;  // read from the widget
    std::string widgetClass;        // "wxButton", "wxTextCtrl", ...
    int x = 0;                      // pixels in the client area
    int y = 0;
    int width = 0;
    int height = 0;
    int screenX = 0;  // where it stands on the screen
    int screenY = 0;
    bool visible = false;
    bool masked = false;         // one mask for each character
    bool tabStop = false;        // Tab reaches it
    bool defaultButton = false;  // Enter's button, drawn so
    std::string fontFace;        // the font GTK draws it in
    int fontPoints = 0;
    bool textCut = false;  // its text does not all show in the room it has
};

struct ShownDialog {
    std::u16string caption;
    int clientWidth = 0;
    int clientHeight = 0;
    int unitX = 0;  // pixels of 4 dialog units across and 8 down: the font's base units
    int unitY = 0;
    std::string fontFace;
    int fontPoints = 0;
    bool hasIcon = false;
    int screenX = 0;  // the client area on the screen
    int screenY = 0;
    bool closeBox = false;               // the window manager is asked for a close box
    std::vector<ShownControl> controls;  // template order
    std::vector<int> widgetOrder;        // template indices in the order of the widgets
};

struct ShownBox {
    std::u16string caption;
    std::u16string text;
    std::vector<std::u16string> buttons;  // left to right
    bool hasIcon = false;                 // the box's icon (error, exclamation, information)
    bool hasProgramIcon = false;
};

std::optional<ShownDialog> InspectDialog(const WxBackend& backend, const framework::Window& window);
std::optional<ShownBox> InspectBox(const WxBackend& backend, const framework::Window& window);
// Saves a picture of the window as `shot` does; why it could not, or nothing.
std::optional<std::string> SavePicture(const WxBackend& backend, const framework::Window& window,
                                       const std::string& path);

// The screen's work area: x, y, width, height.
std::vector<int> WorkArea();
// Pixels of control id where the picture `shot` saved at path and the screen differ, and
// all the pixels of the control; nothing when the control is not on screen.
std::optional<std::pair<int, int>> PictureAgainstScreen(const WxBackend& backend,
                                                        const framework::Window& window, int id,
                                                        const std::string& path);
// The toolkit's text scale, as the desktop's large-text setting gives it (1 = normal).
void ScaleText(double factor);
// A popup of the toolkit (a menu, a search box) is on screen.
bool PopupShown();
struct ShownMenu {
    std::vector<std::u16string> items;  // labels, mnemonics marked with _
    std::string fontFace;
};
// The context menu of control id as a right click opens it; closed again before returning.
ShownMenu ContextMenu(const WxBackend& backend, const framework::Window& window, int id);

// The window gets the keyboard, as a click on its caption gives it.
void Activate(const WxBackend& backend, const framework::Window& window);
void Focus(const WxBackend& backend, const framework::Window& window, int id);
// The id of the control of the dialog that has the keyboard focus; -1 when none (or one
// without an id).
int FocusedControl(const WxBackend& backend, const framework::Window& window);
// Keys pressed and released through the X server.
void TypeText(std::string_view ascii);
enum class Key { Tab, Enter, Escape };
void Press(Key key);
// The pointer to the middle of the screen, where a window without a parent opens: without
// a window manager, the keyboard goes to the window under the pointer.
void PointAtScreenCentre();
// A left click at the middle of control id.
void Click(const WxBackend& backend, const framework::Window& window, int id);
// The wait cursor is on.
bool Busy();
// Lets the events that came so far be handled, for at least that long.
void Settle(std::chrono::milliseconds time = std::chrono::milliseconds(150));

}  // namespace tavik::wx::probe
