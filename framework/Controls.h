#pragma once

#include <string>
#include <string_view>

#include "framework/Types.h"
#include "framework/Wnd.h"

// Push buttons, check boxes and radio buttons. Setting a check raises no notification.
class CButton : public CWnd {
  public:
    int GetCheck() const;
    void SetCheck(int check);
    // Marks a push button as starting something that asks for administrator rights.
    void SetShield(bool shield);
    bool Accepts(tavik::resources::ControlKind kind) const override;
};

class CEdit : public CWnd {
  public:
    // The most characters a person can type or paste; 0 = no limit.
    void SetLimitText(UINT max);
    UINT GetLimitText() const;
    bool Accepts(tavik::resources::ControlKind kind) const override;
};

class CStatic : public CWnd {
  public:
    bool Accepts(tavik::resources::ControlKind kind) const override;
};

// A drop-down list. Setting the selection from the program raises no notification.
class CComboBox : public CWnd {
  public:
    int AddString(std::u16string_view text);  // the row's index; sorted combos keep order
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int row);  // CB_ERR when row is not a row (the selection is then cleared)
    DWORD_PTR GetItemData(int row) const;
    int SetItemData(int row, DWORD_PTR data);
    std::u16string GetLBText(int row) const;
    bool Accepts(tavik::resources::ControlKind kind) const override;
};

// A list view in report view.
class CListCtrl : public CWnd {
  public:
    int InsertColumn(int column, std::u16string_view heading, int format = LVCFMT_LEFT,
                     int width = -1);
    int GetColumnCount() const;
    int InsertItem(int row, std::u16string_view text);
    bool SetItemText(int row, int column, std::u16string_view text);
    std::u16string GetItemText(int row, int column) const;
    int GetItemCount() const;
    bool DeleteAllItems();
    DWORD GetExtendedStyle() const;
    DWORD SetExtendedStyle(DWORD style);  // returns the previous style
    bool Accepts(tavik::resources::ControlKind kind) const override;
};
