// The controls of a dialog: what the program sets is pushed into them, and read back.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "framework/backends/win32/Native.h"

#ifndef BCM_SETSHIELD
#define BCM_SETSHIELD 0x160C
#endif

namespace tavik::ui::win32::native {
namespace {

HWND Hwnd(Handle window) {
    return static_cast<HWND>(window);
}

// The cast holds because wchar_t on Windows is a 16-bit UTF-16 unit, the same size as char16_t.
// The pointer looks into the string, so it is good only while the string lives and is not changed.
const wchar_t* Wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

// The writable form, for messages that fill a buffer: size the string first, pass its size as the
// capacity, and cut it to the real length afterwards.
wchar_t* Wide(std::u16string& text) {
    return reinterpret_cast<wchar_t*>(text.data());
}

// A column's width as the program gives it is pixels of a screen of 96 DPI; the dialog's
// font, and so its dialog units, grow with the screen's DPI, and the columns with them.
int ScreenPixels(HWND list, int pixelsAt96) {
    // Without a device context the screen is taken as 96 DPI and the width stays as given. At 144
    // DPI a width of 100 becomes 100 * 144 / 96 = 150.
    const HDC dc = GetDC(list);
    const int dpi = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSX) : 96;
    ReleaseDC(list, dc);
    return MulDiv(pixelsAt96, dpi > 0 ? dpi : 96, 96);
}

// The count comes from the list's header control; a list without a header counts as having no
// columns.
int ColumnCount(HWND list) {
    const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    return header != nullptr ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

// The message cuts a long text silently and returns only the length it copied, so a full buffer
// may mean a cut text. The buffer doubles until there is room to spare: 254 characters are
// accepted at 256, while 255 cause another try at 512.
std::u16string ItemText(HWND list, int row, int column) {
    std::u16string text(256, u'\0');
    for (;;) {
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = Wide(text);
        item.cchTextMax = static_cast<int>(text.size());
        const auto length = static_cast<std::size_t>(SendMessageW(
            list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)));
        if (length + 1 < text.size()) {
            text.resize(length);
            return text;
        }
        text.resize(text.size() * 2);
    }
}

// A row may have fewer cells than the list has columns; the missing ones read as empty. The empty
// string is static because a reference to it is returned.
const std::u16string& Cell(const std::vector<std::u16string>& cells, std::size_t column) {
    static const std::u16string empty;
    return column < cells.size() ? cells[column] : empty;
}

// The text is taken by value because the item structure wants a writable pointer. Inserting
// creates a whole row and works only for column 0; other columns can be set only once the row
// exists.
void SetCell(HWND list, std::size_t row, std::size_t column, std::u16string text, bool insert) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(row);
    item.iSubItem = static_cast<int>(column);
    item.pszText = Wide(text);
    if (insert) {
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    } else {
        SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    }
}

// Column 0 goes first, as it creates the row that the later cells are set in.
void InsertRow(HWND list, std::size_t row, std::size_t width,
               const std::vector<std::u16string>& cells) {
    for (std::size_t c = 0; c < width; ++c) {
        SetCell(list, row, c, Cell(cells, c), c == 0);
    }
}

// Columns of width -1 fit their heading and the rows they now hold.
void FitColumns(HWND list, const std::vector<Column>& columns) {
    // This goes by the program's columns, so the single column SetList makes when there are none
    // keeps its width. It must run after the rows are in, or their texts would not count.
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].width < 0) {
            SendMessageW(list, LVM_SETCOLUMNWIDTH, c, LVSCW_AUTOSIZE_USEHEADER);
        }
    }
}

}  // namespace

// The length asked for beforehand can be larger than the real one, so the text is cut to the count
// actually copied; a failure gives an empty text.
std::u16string Text(Handle window) {
    const int length = GetWindowTextLengthW(Hwnd(window));
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    const int got = GetWindowTextW(Hwnd(window), Wide(text), length + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return text;
}

void SetText(Handle window, std::u16string_view text) {
    // The copy provides the terminating null that a string view need not have.
    const std::u16string wanted(text);
    // Setting the same text again would redraw the control and put an edit's caret back at the
    // start.
    if (Text(window) == wanted) {
        return;
    }
    SetWindowTextW(Hwnd(window), Wide(wanted));
    // Comes after the new text is set, because the fitting measures what the control holds. It
    // does nothing for controls that are not labels, or while SetUpThenFit is still setting up the
    // dialog.
    FitLabel(window);
}

bool Enabled(Handle window) {
    return IsWindowEnabled(Hwnd(window)) != FALSE;
}

void Enable(Handle window, bool enable) {
    if (Enabled(window) != enable) {
        EnableWindow(Hwnd(window), enable ? TRUE : FALSE);
    }
}

// A control also counts as hidden while its dialog is, whatever its own style says.
bool Visible(Handle window) {
    return window != nullptr && IsWindowVisible(Hwnd(window)) != FALSE;
}

// The third, indeterminate state of a check box reads as not checked.
bool Checked(Handle button) {
    return SendMessageW(Hwnd(button), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetCheck(Handle button, bool checked) {
    if (Checked(button) != checked) {
        SendMessageW(Hwnd(button), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

void SetShield(Handle button, bool shield) {
    SendMessageW(Hwnd(button), BCM_SETSHIELD, 0, shield ? TRUE : FALSE);
}

// The limit holds for what a person types or pastes; a text set by the program may be longer.
void SetLimit(Handle edit, int limit) {
    // 0 is the system's own largest limit, as an edit without one has.
    SendMessageW(Hwnd(edit), EM_LIMITTEXT, static_cast<WPARAM>(std::max(limit, 0)), 0);
}

// The style bit follows EM_SETREADONLY, so this is the present state and not just the template's.
bool ReadOnly(Handle edit) {
    return (GetWindowLongW(Hwnd(edit), GWL_STYLE) & ES_READONLY) != 0;
}

std::vector<std::u16string> ComboRows(Handle combo) {
    std::vector<std::u16string> rows;
    const auto count = SendMessageW(Hwnd(combo), CB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
        const auto length = SendMessageW(Hwnd(combo), CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0);
        std::u16string text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, u'\0');
        const auto got = SendMessageW(Hwnd(combo), CB_GETLBTEXT, static_cast<WPARAM>(row),
                                      reinterpret_cast<LPARAM>(Wide(text)));
        text.resize(static_cast<std::size_t>(std::max<LRESULT>(got, 0)));
        rows.push_back(std::move(text));
    }
    return rows;
}

// The first keep rows must already be in the box as they are in rows. With keep 2, a box of five
// rows and four new ones, rows 4, 3 and 2 are deleted, then rows[2] and rows[3] added.
void SetComboRows(Handle combo, std::size_t keep, const std::vector<std::u16string>& rows,
                  const std::vector<std::uintptr_t>& data) {
    if (keep == 0) {
        SendMessageW(Hwnd(combo), CB_RESETCONTENT, 0, 0);
    }
    // Deleting from the end leaves the indexes of the remaining rows alone.
    for (auto count = SendMessageW(Hwnd(combo), CB_GETCOUNT, 0, 0);
         count > static_cast<LRESULT>(keep); --count) {
        SendMessageW(Hwnd(combo), CB_DELETESTRING, static_cast<WPARAM>(count - 1), 0);
    }
    for (std::size_t i = keep; i < rows.size(); ++i) {
        const auto at =
            SendMessageW(Hwnd(combo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(rows[i])));
        // A sorted box may put the row elsewhere than at the end, so its data goes to the index
        // returned. A negative index means the row was not added.
        if (at >= 0 && i < data.size()) {
            SendMessageW(Hwnd(combo), CB_SETITEMDATA, static_cast<WPARAM>(at),
                         static_cast<LPARAM>(data[i]));
        }
    }
}

int ComboSelection(Handle combo) {
    return static_cast<int>(SendMessageW(Hwnd(combo), CB_GETCURSEL, 0, 0));
}

// Row -1 clears the selection. The message sends no selection change to the dialog, so the program
// does not hear its own change as a person's.
void SetComboSelection(Handle combo, int row) {
    if (ComboSelection(combo) != row) {
        SendMessageW(Hwnd(combo), CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    }
}

std::vector<std::u16string> ListHeadings(Handle list) {
    std::vector<std::u16string> headings;
    const int count = ColumnCount(Hwnd(list));
    for (int c = 0; c < count; ++c) {
        std::u16string text(256, u'\0');
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = Wide(text);
        column.cchTextMax = static_cast<int>(text.size());
        SendMessageW(Hwnd(list), LVM_GETCOLUMNW, static_cast<WPARAM>(c),
                     reinterpret_cast<LPARAM>(&column));
        // The message returns only success or failure, so the length is found from the terminator.
        // Headings beyond 255 characters are cut.
        text.resize(std::char_traits<char16_t>::length(text.c_str()));
        headings.push_back(std::move(text));
    }
    return headings;
}

std::vector<std::vector<std::u16string>> ListRows(Handle list) {
    std::vector<std::vector<std::u16string>> rows;
    // At least one column is read, so items still give their first text when there is no header.
    const int columns = std::max(ColumnCount(Hwnd(list)), 1);
    const auto count = SendMessageW(Hwnd(list), LVM_GETITEMCOUNT, 0, 0);
    for (int r = 0; r < count; ++r) {
        std::vector<std::u16string> cells;
        for (int c = 0; c < columns; ++c) {
            cells.push_back(ItemText(Hwnd(list), r, c));
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

// Rebuilds the list from nothing, which loses its selection and scroll position; SetListRows
// serves when only the rows change.
void SetList(Handle list, const std::vector<Column>& columns,
             const std::vector<std::vector<std::u16string>>& rows, std::uint32_t extendedStyle) {
    const HWND hwnd = Hwnd(list);
    SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
    // A mask of 0 replaces the whole set of extended styles, so those not passed are turned off.
    SendMessageW(hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(extendedStyle));
    SendMessageW(hwnd, LVM_DELETEALLITEMS, 0, 0);
    while (ColumnCount(hwnd) > 0) {
        // The remaining columns move down by one, so index 0 is the next to go.
        SendMessageW(hwnd, LVM_DELETECOLUMN, 0, 0);
    }
    std::vector<Column> shown = columns;
    if (shown.empty()) {
        // Rows without columns show their first texts in one column as wide as the list.
        RECT client{};
        GetClientRect(hwnd, &client);
        shown.push_back({u"", 0, static_cast<int>(client.right)});
    }
    for (std::size_t c = 0; c < shown.size(); ++c) {
        std::u16string heading = shown[c].heading;
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM;
        column.fmt = shown[c].format == 1   ? LVCFMT_RIGHT
                     : shown[c].format == 2 ? LVCFMT_CENTER
                                            : LVCFMT_LEFT;
        // 50 is only a starting width, replaced by FitColumns once the rows are in.
        column.cx = shown[c].width < 0 ? 50
                    : columns.empty()  ? shown[c].width  // the list's own width
                                       : ScreenPixels(hwnd, shown[c].width);
        column.pszText = Wide(heading);
        column.iSubItem = static_cast<int>(c);
        SendMessageW(hwnd, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        InsertRow(hwnd, r, shown.size(), rows[r]);
    }
    FitColumns(hwnd, columns);
    SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
    // Turning redrawing on again does not paint what changed meanwhile, so the whole list is
    // marked for painting.
    InvalidateRect(hwnd, nullptr, TRUE);
}

// The cells are compared with shown, not with the control, so shown must be exactly what the list
// holds.
void SetListRows(Handle list, const std::vector<Column>& columns,
                 const std::vector<std::vector<std::u16string>>& shown,
                 const std::vector<std::vector<std::u16string>>& rows) {
    const HWND hwnd = Hwnd(list);
    // Rows without columns show in the one column SetList made for them.
    const std::size_t width = std::max<std::size_t>(columns.size(), 1);
    SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
    const std::size_t kept = std::min(shown.size(), rows.size());
    for (std::size_t r = 0; r < kept; ++r) {
        for (std::size_t c = 0; c < width; ++c) {
            const std::u16string& was = Cell(shown[r], c);
            const std::u16string& now = Cell(rows[r], c);
            if (was != now) {
                SetCell(hwnd, r, c, now, false);
            }
        }
    }
    // With five rows shown and three wanted, row 4 goes and then row 3. When the list grows
    // instead, this loop does nothing and the next one appends.
    for (std::size_t r = shown.size(); r > rows.size(); --r) {
        SendMessageW(hwnd, LVM_DELETEITEM, r - 1, 0);
    }
    for (std::size_t r = kept; r < rows.size(); ++r) {
        InsertRow(hwnd, r, width, rows[r]);
    }
    FitColumns(hwnd, columns);
    SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Null when the focus is in a window of another thread or program.
Handle Focused() {
    return GetFocus();
}

void Focus(Handle window) {
    // As Tab does: the dialog moves its default button along and selects an edit's text.
    SendMessageW(GetParent(Hwnd(window)), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(window), TRUE);
}

// Returns only after the dialog has handled the click, which includes any modal dialog the click
// opens.
void Press(Handle button) {
    SendMessageW(Hwnd(button), BM_CLICK, 0, 0);
}

void PressKey(Handle dialog, bool enter) {
    HWND target = GetFocus();
    // With the focus outside this dialog, the key goes to the dialog itself.
    if (target == nullptr || (target != Hwnd(dialog) && IsChild(Hwnd(dialog), target) == FALSE)) {
        target = Hwnd(dialog);
    }
    const WPARAM key = enter ? VK_RETURN : VK_ESCAPE;
    // The scan code belongs in bits 16 to 23 of the message's parameter. Enter, with scan code
    // 0x1C, gives 0x001C0001 for the press, whose low 1 is the repeat count.
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC))
                        << 16;
    // Posted, as the keyboard's are: the dialog's loop hands them to the dialog manager.
    PostMessageW(target, WM_KEYDOWN, key, scan | 1);
    // The two top bits say that the key was down and is now released: 0xC01C0001 for Enter.
    PostMessageW(target, WM_KEYUP, key, scan | 0xC0000001);
}

// Null when no control has the id; when several share it, the first is returned.
Handle Item(Handle dialog, int id) {
    return GetDlgItem(Hwnd(dialog), id);
}

}  // namespace tavik::ui::win32::native
