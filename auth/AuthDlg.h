#pragma once

#include <cstdint>
#include <string>

#include "device/TAVIKctrl.h"
#include "framework/Dialog.h"

// The password of one unlock step, with the drive's clock and the time left before the
// drive clears its key. Ends with IDOK when the drive took the password, IDCANCEL when the
// user gave up, the drive is lost, or another error was reported.
class CAuthDlg : public CDialog {
  public:
    static constexpr UINT IDD = IDD_AUTH;

    // firstStage: the 1st password of a two-password drive (level 1); else the final step.
    CAuthDlg(bool firstStage, DeviceHandle hDevice, std::u16string caption, std::u16string prompt);
    // Wipes the password typed.
    ~CAuthDlg() override;

    DeviceHandle m_hDevice;
    std::u16string m_strCaption;
    std::u16string m_strPrompt;
    std::u16string m_strPassword;
    CEdit m_edtPassword;
    CButton m_btnSubmit;
    std::uint8_t m_nAuthLevel;
    bool m_bShowRemaining = false;
    CStatic m_stcDeviceTime;
    CStatic m_stcRemaining;
    CStatic m_stcRemainingLabel;
    CButton m_btnCancel;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    const MessageMap& GetMessageMap() const override;

  private:
    void OnEnChangePassword();
    void OnBnClickedSubmit();
    void OnTimer(UINT_PTR id);
    bool ShowsRemainingTime();
};
