/*
 * Reads and changes a dialog's controls through thin wrappers for buttons, edits, statics, combos
 * and lists. An operation on a control enters OnUiThread, fetches the ControlState through
 * Control() and works on it there, so no wrapper method here keeps a copy. Setters that alter what
 * a person sees call Changed last, once the state is consistent. Row and column arguments are
 * checked or clamped before they index anything: a bad one gives CB_ERR, false or an empty text,
 * or lands at the nearest end.
 */
#include "framework/Controls.h"

#include <algorithm>

#include "framework/Ui.h"
#include "framework/Window.h"

using tavik::framework::ControlState;
using tavik::framework::OnUiThread;
using tavik::resources::ControlKind;

namespace {

// The sign test comes first because the cast would turn -1 into a huge unsigned value. An empty
// list has no valid row, and CB_ERR (-1) fails too, so the result of GetCurSel can be passed on
// unchecked.
bool InRange(int row, std::size_t count) {
    return row >= 0 && static_cast<std::size_t>(row) < count;
}

// Only a to z change: 'b' (98) becomes 'B' (66). Accented letters keep their code and therefore
// sort after Z, whatever the language.
char16_t Fold(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
}

// Texts that differ only in ASCII case sort before neither, and a text that begins another one
// sorts before it.
bool SortsBefore(std::u16string_view a, std::u16string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return Fold(x) < Fold(y); });
}

}  // namespace

int CButton::GetCheck() const {
    return OnUiThread([&] { return Control().checked ? BST_CHECKED : BST_UNCHECKED; });
}

void CButton::SetCheck(int check) {
    OnUiThread([&] {
        ControlState& control = Control();
        // BST_CHECKED alone sets the mark; another value, BST_INDETERMINATE included, clears it.
        control.checked = check == BST_CHECKED;
        Changed(control);
    });
}

void CButton::SetShield(bool shield) {
    OnUiThread([&] {
        ControlState& control = Control();
        control.shield = shield;
        Changed(control);
    });
}

bool CButton::Accepts(ControlKind kind) const {
    return kind == ControlKind::Button || kind == ControlKind::DefaultButton ||
           kind == ControlKind::Check || kind == ControlKind::Radio;
}

void CEdit::SetLimitText(UINT max) {
    OnUiThread([&] {
        ControlState& control = Control();
        control.limit = static_cast<int>(max);
        Changed(control);
    });
}

UINT CEdit::GetLimitText() const {
    return OnUiThread([&] { return static_cast<UINT>(Control().limit); });
}

bool CEdit::Accepts(ControlKind kind) const {
    return kind == ControlKind::Edit;
}

bool CStatic::Accepts(ControlKind kind) const {
    return kind == ControlKind::Static;
}

int CComboBox::AddString(std::u16string_view text) {
    return OnUiThread([&] {
        ControlState& control = Control();
        auto& items = control.items;
        std::size_t at = items.size();
        if ((control.style & tavik::resources::kSorted) != 0) {
            at = 0;
            // Walks past rows that sort before the text or equal to it, so an equal text lands
            // after those already there. With Alpha, Beta and Gamma, adding BETA stops at Gamma
            // and gives index 2.
            while (at < items.size() && !SortsBefore(text, items[at].text)) {
                ++at;
            }
        }
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), {std::u16string(text), 0});
        // The selection is an index, so it must move with its row: after an insert at 2, a
        // selection of 2 becomes 3 and one of 1 stays. CB_ERR is below 0 and stays as it is.
        if (control.selection >= static_cast<int>(at)) {
            ++control.selection;
        }
        Changed(control);
        return static_cast<int>(at);
    });
}

void CComboBox::ResetContent() {
    OnUiThread([&] {
        ControlState& control = Control();
        control.items.clear();
        // Cleared with the rows, or the index would point into an empty list.
        control.selection = CB_ERR;
        Changed(control);
    });
}

int CComboBox::GetCount() const {
    return OnUiThread([&] { return static_cast<int>(Control().items.size()); });
}

int CComboBox::GetCurSel() const {
    return OnUiThread([&] { return Control().selection; });
}

int CComboBox::SetCurSel(int row) {
    return OnUiThread([&] {
        ControlState& control = Control();
        const bool valid = InRange(row, control.items.size());
        // A bad row drops the earlier selection instead of keeping it. Passing -1 therefore
        // selects nothing, and also returns CB_ERR.
        control.selection = valid ? row : CB_ERR;
        Changed(control);
        return valid ? row : CB_ERR;
    });
}

DWORD_PTR CComboBox::GetItemData(int row) const {
    return OnUiThread([&] {
        const ControlState& control = Control();
        return InRange(row, control.items.size())
                   ? control.items[static_cast<std::size_t>(row)].data
                   : static_cast<DWORD_PTR>(CB_ERR);
    });
}

int CComboBox::SetItemData(int row, DWORD_PTR data) {
    return OnUiThread([&] {
        ControlState& control = Control();
        if (!InRange(row, control.items.size())) {
            return CB_ERR;
        }
        // No Changed here: the data is the program's own value for the row, not something a person
        // sees.
        control.items[static_cast<std::size_t>(row)].data = data;
        return 0;
    });
}

std::u16string CComboBox::GetLBText(int row) const {
    return OnUiThread([&] {
        const ControlState& control = Control();
        return InRange(row, control.items.size())
                   ? control.items[static_cast<std::size_t>(row)].text
                   : std::u16string();
    });
}

bool CComboBox::Accepts(ControlKind kind) const {
    return kind == ControlKind::Combo;
}

int CListCtrl::InsertColumn(int column, std::u16string_view heading, int format, int width) {
    return OnUiThread([&] {
        ControlState& control = Control();
        // A negative column becomes 0 before the cast, then the clamp holds it to the column
        // count. With two columns, -1 inserts at 0 and 9 appends at 2, so the returned index can
        // differ from the one asked for.
        const auto at = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(column, 0)), 0,
                                                control.columns.size());
        control.columns.insert(control.columns.begin() + static_cast<std::ptrdiff_t>(at),
                               {std::u16string(heading), format, width});
        Changed(control);
        return static_cast<int>(at);
    });
}

int CListCtrl::GetColumnCount() const {
    return OnUiThread([&] { return static_cast<int>(Control().columns.size()); });
}

int CListCtrl::InsertItem(int row, std::u16string_view text) {
    return OnUiThread([&] {
        ControlState& control = Control();
        const auto at = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(row, 0)), 0,
                                                control.rows.size());
        // A new row holds one cell, the text of column 0; SetItemText adds the others. Later rows
        // move down by one, so row indexes kept from before may no longer fit.
        control.rows.insert(control.rows.begin() + static_cast<std::ptrdiff_t>(at),
                            {std::u16string(text)});
        Changed(control);
        return static_cast<int>(at);
    });
}

bool CListCtrl::SetItemText(int row, int column, std::u16string_view text) {
    return OnUiThread([&] {
        ControlState& control = Control();
        // Counts at least one column, so the text InsertItem put in column 0 can be replaced
        // before InsertColumn is called.
        const int columns = std::max<int>(1, static_cast<int>(control.columns.size()));
        if (!InRange(row, control.rows.size()) || column < 0 || column >= columns) {
            return false;
        }
        auto& cells = control.rows[static_cast<std::size_t>(row)];
        // Rows grow on demand. Writing column 2 of a row with one cell makes it three cells long
        // and leaves column 1 empty.
        if (cells.size() <= static_cast<std::size_t>(column)) {
            cells.resize(static_cast<std::size_t>(column) + 1);
        }
        cells[static_cast<std::size_t>(column)] = std::u16string(text);
        Changed(control);
        return true;
    });
}

std::u16string CListCtrl::GetItemText(int row, int column) const {
    return OnUiThread([&] {
        const ControlState& control = Control();
        if (!InRange(row, control.rows.size()) || column < 0) {
            return std::u16string();
        }
        const auto& cells = control.rows[static_cast<std::size_t>(row)];
        // A cell not yet written reads as empty, just like a row or column out of range.
        return static_cast<std::size_t>(column) < cells.size()
                   ? cells[static_cast<std::size_t>(column)]
                   : std::u16string();
    });
}

int CListCtrl::GetItemCount() const {
    return OnUiThread([&] { return static_cast<int>(Control().rows.size()); });
}

bool CListCtrl::DeleteAllItems() {
    return OnUiThread([&] {
        ControlState& control = Control();
        // The columns stay, so the list can be refilled without inserting headings again.
        control.rows.clear();
        Changed(control);
        return true;
    });
}

DWORD CListCtrl::GetExtendedStyle() const {
    return OnUiThread([&] { return Control().extendedStyle; });
}

DWORD CListCtrl::SetExtendedStyle(DWORD style) {
    return OnUiThread([&] {
        ControlState& control = Control();
        const DWORD previous = control.extendedStyle;
        // Replaces the whole style; to add a flag, combine it with GetExtendedStyle first.
        control.extendedStyle = style;
        Changed(control);
        return previous;
    });
}

bool CListCtrl::Accepts(ControlKind kind) const {
    return kind == ControlKind::List;
}
