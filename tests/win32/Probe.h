#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// For tests of the real Win32 dialogs: a running process's dialog and its controls as the
// system holds them, and keys and clicks that go through the system as a person's do. No
// windowing type shows here, so the tests need no system headers.
namespace tavik::win32::probe {

using Handle = std::uintptr_t;  // a window

// A place and size: pixels of the dialog's client area, or dialog units.
struct Rect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    bool operator==(const Rect&) const = default;
};

struct Control {
    Handle window = 0;
    std::string className;  // "Button", "Edit", "Static", "ComboBox", "SysListView32", ...
    int id = 0;
    std::u16string text;
    bool visible = false;
    bool enabled = false;
    bool checked = false;
    bool password = false;
    bool number = false;
    bool defaultButton = false;
    bool tabStop = false;
    bool group = false;
    bool icon = false;  // a static that shows an icon
    Rect pixels;
    // Only for a dialog of this process: the system converts units with the dialog's own
    // font, which another process cannot reach.
    std::optional<Rect> units;
    // Whether the text shows whole in the room the control gives it (wrapped where the
    // control wraps), measured in the control's font; only in this process.
    std::optional<bool> textWhole;
};

struct Dialog {
    Handle window = 0;
    std::u16string caption;
    int clientWidth = 0;  // pixels
    int clientHeight = 0;
    std::optional<Rect> units;  // the client area in dialog units (this process only)
    std::u16string fontFace;    // this process only
    // The face the system draws that font in, once it has replaced the face asked for, and
    // the dialog's base units in pixels (this process only).
    std::u16string drawnFace;
    int baseUnitX = 0;
    int baseUnitY = 0;
    std::vector<Control> controls;  // in the order of the child windows: the tab order
};

unsigned long ThisProcess();
// The visible top-level dialog of process pid (any when there are several; pid 0: of any
// process but this one), waiting until it comes; nothing when none came in the time given.
std::optional<Handle> FindDialog(unsigned long pid,
                                 std::chrono::milliseconds wait = std::chrono::seconds(20));
// A dialog of that process other than `except` (a message box over it, a dialog opened
// from it), waiting until it comes.
std::optional<Handle> FindOtherDialog(unsigned long pid, Handle except,
                                      std::chrono::milliseconds wait = std::chrono::seconds(20));
// The top-level dialog of process pid (0: of any process but this one) with this caption,
// on screen or not, waiting until it exists; nothing when none came in the time given.
std::optional<Handle> FindCaptioned(unsigned long pid, std::u16string_view caption,
                                    std::chrono::milliseconds wait = std::chrono::seconds(20));
bool Exists(Handle window);
// Whether the window is on screen (it and every window it lies in are shown).
bool Visible(Handle window);

Dialog Inspect(Handle dialog);
// The control with this id; nothing when the dialog has none.
std::optional<Control> Find(const Dialog& dialog, int id);
// The family of the font the system draws a face asked for by that name in.
std::u16string FaceDrawnFor(std::u16string_view face);
// The widths in pixels of a report list view's columns.
std::vector<int> ColumnWidths(Handle list);
// The id of the control with the keyboard focus in the dialog's thread; -1 when none.
int FocusedId(Handle dialog);

// The dialog comes to the front and takes the keyboard, as a click on its caption gives.
void Activate(Handle dialog);
// Keys through the system's input, to the window in front.
enum class Key { Tab, ShiftTab, Enter, Escape, Space, Backspace };
void Press(Key key);
void Type(std::u16string_view text);
// A left click at the middle of the control, through the system's input.
void Click(Handle control);
// Lets what was sent so far be handled: waits until the dialog's thread is idle.
void Settle(Handle dialog);

}  // namespace tavik::win32::probe
