#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "framework/Controls.h"
#include "framework/Menu.h"
#include "framework/MessageMap.h"
#include "framework/Types.h"
#include "framework/Wnd.h"

namespace tavik::framework {
class DialogState;
}

class CDialog;

class CDataExchange {
  public:
    CDataExchange(CDialog& dialog, bool saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(&dialog) {}

    bool m_bSaveAndValidate;  // true: controls to members; false: members to controls
    CDialog* m_pDlgWnd;
};

// Binds a control member to control id of the dialog (a mistake in id or kind throws).
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
// Moves a text between a member and control id.
void DDX_Text(CDataExchange* pDX, int id, std::u16string& value);

// A modal dialog run from its template. Derive from it, bind controls in DoDataExchange,
// bind handlers in GetMessageMap, and run it with DoModal.
class CDialog : public CWnd {
  public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Shows the dialog and returns the result given to EndDialog once it has ended.
    virtual int DoModal();
    void EndDialog(int result);

    // Runs DoDataExchange: true moves control texts into members, false the other way.
    bool UpdateData(bool saveAndValidate = true);
    // The control with that id, or null when the dialog is not open or has no such control.
    CWnd* GetDlgItem(int id);

    // The timer fires WM_TIMER with its id until killed or until the dialog ends.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse);
    bool KillTimer(UINT_PTR id);
    // Queues a message; it is delivered before the next thing a person does, while the
    // dialog is still open.
    bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Delivers a message now, as the window framework does.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Null when the template gives no system menu. true reverts it to the close command.
    CMenu* GetSystemMenu(bool revert);
    HICON SetIcon(HICON icon, bool bigIcon);

    // The system's handle of the dialog on screen, for the system's services (the owner of
    // a program's prompts); 0 while it is not on screen.
    std::uintptr_t GetSafeHwnd() const;

    UINT GetTemplateId() const { return templateId_; }
    bool IsOpen() const;
    // The state the backends show; null when the dialog is not open.
    tavik::framework::DialogState* State() const { return state_.get(); }

  protected:
    // Binds the controls (DoDataExchange) and returns true to let the framework put the
    // focus on the first control that takes it.
    virtual bool OnInitDialog();
    // Moves control texts into members, then ends with IDOK.
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual const MessageMap& GetMessageMap() const;

    // Default handling, for handlers that pass a message on.
    void OnTimer(UINT_PTR id);
    void OnSysCommand(UINT id, LPARAM lParam);

  private:
    int RunModal();
    tavik::framework::DialogState& OpenState() const;

    UINT templateId_;
    std::unique_ptr<tavik::framework::DialogState> state_;
    std::atomic<std::uint64_t> serial_{0};
    std::map<int, std::unique_ptr<CWnd>> items_;
    CMenu systemMenu_{*this};
};
