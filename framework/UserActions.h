#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "framework/Types.h"
#include "framework/Window.h"

// What a person can do to the window on top, the same for every backend. Each action
// returns why a person could not do it (a disabled or unknown control, a button the box
// does not have), or nothing when it was done.
namespace tavik::framework {

using ActionRefused = std::optional<std::string>;

// A button, check box or radio button: check boxes toggle, a radio button checks itself
// and unchecks the others of its group; then the click notification.
ActionRefused Click(DialogState& dialog, int id);
// Replaces an edit's text as a paste does: cut at its limit, one change notification.
ActionRefused Type(DialogState& dialog, int id, std::u16string_view text);
// Chooses a row of a combo box, with the selection-change notification.
ActionRefused Select(DialogState& dialog, int id, int row);
// Enter presses the focused push button, else the default button (nothing when it is
// disabled), else sends IDOK. Escape sends IDCANCEL. On a message box: its default button;
// Escape is Cancel, or OK on an OK box.
ActionRefused PressEnter(Window& window);
ActionRefused PressEscape(Window& window);
// The close box: on a dialog the close command of its system menu; on a message box
// Cancel, or OK on an OK box.
ActionRefused Close(Window& window);
// An entry of the dialog's system menu.
ActionRefused ChooseSystemCommand(DialogState& dialog, UINT id);
ActionRefused Answer(MessageBoxWindow& box, int button);

// How many UTF-16 units of text fit an edit's limit (0: none), never half of a surrogate
// pair.
std::size_t CutAt(std::u16string_view text, int limit);

// Every running timer of every open dialog fires once, lower windows first.
void FireTimerRound();

}  // namespace tavik::framework
