#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/Dialog.h"

// Control ids of the test template (9000): every kind of control.
enum TestControl : int {
    kName = 1001,            // edit, limit 8; its changes are echoed in kEcho
    kSecret = 1002,          // password edit
    kDigits = 1003,          // digits-only edit
    kFixed = 1004,           // read-only edit
    kEcho = 1005,            // static: what the last handler saw
    kCheck = 1006,           // check box: disables OK while checked
    kOne = 1007,             // radio, starts a group
    kTwo = 1008,             // radio
    kThree = 1009,           // radio alone in the next group
    kCombo = 1010,           // sorted drop-down list
    kList = 1011,            // report list
    kNested = 1012,          // opens another test dialog on top
    kBox = 1013,             // asks a Yes/No question
    kWorker = 1014,          // a worker thread shows boxes and sets kEcho
    kDisabledButton = 1015,  // starts disabled
    kTicks = 1016,           // static: timer ticks seen
    kPosted = 1017,          // static: posted messages seen
};

inline constexpr UINT kTestTemplate = 9000;
inline constexpr UINT kAboutCommand = 16;
inline constexpr UINT WM_TEST_POSTED = WM_APP + 1;

void RegisterTestTemplate();

class CTestDlg : public CDialog {
  public:
    explicit CTestDlg(int level = 1);

    std::u16string m_strName;  // exchanged with kName
    // Runs at the end of OnInitDialog, for tests that use the controls directly.
    std::function<void(CTestDlg&)> m_onInit;
    int m_nEndAfterTicks = 0;  // the timer ends the dialog with IDOK after so many ticks
    // Each choice in the combo box then changes the list and the combo box as a program
    // fills them: rows put in front, cells set, all emptied, rows added.
    bool m_bReshapeOnSelect = false;
    // Every test dialog's ticks, by nesting level, in the order they fired.
    static std::vector<int>* s_pTickLog;

    CEdit m_edtName;
    CStatic m_stcEcho;
    CButton m_btnOK;
    CButton m_chkCheck;
    CButton m_rdoThree;
    CComboBox m_cmbItems;
    CListCtrl m_lstAreas;
    CStatic m_stcTicks;
    CStatic m_stcPosted;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    const MessageMap& GetMessageMap() const override;

  private:
    void OnNameChange();
    void OnCheck();
    void OnComboChange();
    void Reshape(int row);
    void OnNested();
    void OnBox();
    void OnWorker();
    void OnTimer(UINT_PTR id);
    void OnSysCommand(UINT id, LPARAM lParam);
    LRESULT OnPosted(WPARAM wParam, LPARAM lParam);

    int m_nLevel;
    int m_nTicks = 0;
    int m_nPosted = 0;
    int m_nChoices = 0;
};
