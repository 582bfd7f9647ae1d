#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "resources/DialogTemplate.h"

// The system's windows, in plain types. Only the files behind this header include the
// windowing headers: their names clash with the framework's own spelling of the same
// messages and types, so the two never meet in one file.
namespace tavik::ui::win32::native {

using Handle = void*;  // a window; null for none

inline constexpr int kProgramIcon = 128;  // the icon resource the programs compile in

// What a dialog's own window procedure reports; each call comes on the user-interface
// thread from inside whatever modal loop runs.
class DialogEvents {
  public:
    // The dialog and its controls exist, in template order; it is not shown yet.
    virtual void Created(Handle dialog, const std::vector<Handle>& controls) = 0;
    virtual void Command(int id, unsigned code, Handle control) = 0;
    virtual void Timer(std::uintptr_t id) = 0;
    // True when the command was the program's to handle.
    virtual bool SystemCommand(unsigned id) = 0;
    virtual void Painted() = 0;

  protected:
    ~DialogEvents() = default;
};

// The common controls and the wake-up window; null when no window can be made, with why.
bool Start(std::string& whyNot);

// Runs the dialog of the template, in the language's font and sizes, through the system's
// modal loop until EndDialog; returns its result, or -1 when it could not be made.
int RunDialog(const resources::DialogTemplate& source, resources::Language language, Handle owner,
              DialogEvents& events);
void EndDialog(Handle dialog, int result);

// Controls and windows.
std::u16string Text(Handle window);
// Sets a text without letting an edit's change notification reach the program.
void SetText(Handle window, std::u16string_view text);
bool Enabled(Handle window);
void Enable(Handle window, bool enable);
bool Visible(Handle window);
bool Checked(Handle button);
void SetCheck(Handle button, bool checked);
void SetShield(Handle button, bool shield);
void SetLimit(Handle edit, int limit);
bool ReadOnly(Handle edit);
std::vector<std::u16string> ComboRows(Handle combo);
// The rows from keep on are replaced by those of rows (and their data) from keep on.
void SetComboRows(Handle combo, std::size_t keep, const std::vector<std::u16string>& rows,
                  const std::vector<std::uintptr_t>& data);
int ComboSelection(Handle combo);
void SetComboSelection(Handle combo, int row);
struct Column {
    std::u16string heading;
    int format = 0;  // 0 left, 1 right, 2 centred
    int width = -1;  // pixels at 96 DPI; -1 fits the heading and the rows
};
std::vector<std::u16string> ListHeadings(Handle list);
std::vector<std::vector<std::u16string>> ListRows(Handle list);
void SetList(Handle list, const std::vector<Column>& columns,
             const std::vector<std::vector<std::u16string>>& rows, std::uint32_t extendedStyle);
// A list set with columns and the rows shown brought to rows: only the cells that differ are
// set, and rows deleted or added at the end.
void SetListRows(Handle list, const std::vector<Column>& columns,
                 const std::vector<std::vector<std::u16string>>& shown,
                 const std::vector<std::vector<std::u16string>>& rows);
Handle Focused();
void Focus(Handle window);
// Presses a button as a mouse click does.
void Press(Handle button);
// Enter or Escape, as the keyboard gives them to the dialog's focused control.
void PressKey(Handle dialog, bool enter);
// A one-line static, check box or radio button whose text does not fit widens into the free
// room to its right, never below the template's width; again whenever its text changes.
void FitLabel(Handle control);
// Runs the program's setting up of a new dialog, then fits every label of it once; texts
// set meanwhile are not fitted one by one.
void SetUpThenFit(Handle dialog, const std::function<void()>& setUp);

// The dialog's caption, icon, timers and system menu.
void SetIcons(Handle dialog);
void StartTimer(Handle dialog, std::uintptr_t id, unsigned milliseconds);
void StopTimer(Handle dialog, std::uintptr_t id);
struct MenuEntry {
    unsigned id = 0;
    std::u16string text;
    bool separator = false;
    bool operator==(const MenuEntry&) const = default;
};
// The entries the program appended after the system's own, and whether Close stays.
void SetSystemMenu(Handle dialog, const std::vector<MenuEntry>& added, bool closeCommand);
// Chooses an entry of the system menu, as a person does.
void ChooseSystemCommand(Handle dialog, unsigned id);
void SetWaitCursor(bool busy);
bool WaitCursorShown();

// A message box: type as MessageBoxW takes it. opened gets the box once it is shown.
int ShowMessageBox(Handle owner, std::u16string_view text, std::u16string_view caption,
                   unsigned type, const std::function<void(Handle)>& opened);
// The text of a message box and its button of id (null when it has none).
std::u16string BoxText(Handle box);
Handle Item(Handle dialog, int id);

// Runs f on the user-interface thread from inside whatever loop runs, called from any
// thread; and every `milliseconds` while the program runs (0 stops it).
void Post(std::function<void()> f);
void SetHeartbeat(unsigned milliseconds, std::function<void()> f);

// The dialog's client area as shown, as a PNG file; the reason when it could not be saved.
std::optional<std::string> SavePicture(Handle window, const std::u16string& path);

}  // namespace tavik::ui::win32::native
