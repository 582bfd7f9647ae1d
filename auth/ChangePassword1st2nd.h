#pragma once

#include <cstdint>
#include <string>

#include "framework/Dialog.h"

// "Password Change": the current and the new passwords of a drive that is set up; the mode
// (one or two passwords) is the drive's and is only shown. The drive checks the current
// passwords when the settings are applied. After IDOK the caller reads back the current and
// new passwords and m_n2ndPasswordTrials.
class CChangePassword1st2nd : public CDialog {
  public:
    static constexpr UINT IDD = IDD_CHANGE_PASSWORD;

    CChangePassword1st2nd(int nPasswordMode, std::u16string strCurrent1stPassword,
                          std::u16string strNew1stPassword, std::u16string strCurrent2ndPassword,
                          std::u16string strNew2ndPassword, std::uint8_t n2ndPasswordTrials,
                          CWnd* pParent = nullptr);
    // The texts are wiped: the caller has taken what it keeps.
    ~CChangePassword1st2nd() override;

    int m_nPasswordMode;
    CButton m_rdoFirstOnly;
    CButton m_rdoFirstAndSecond;
    std::u16string m_strCurrent1stPassword;
    std::u16string m_strNew1stPassword;
    std::u16string m_strNew1stPasswordAgain;
    std::u16string m_strCurrent2ndPassword;
    std::u16string m_strNew2ndPassword;
    std::u16string m_strNew2ndPasswordAgain;
    std::uint8_t m_n2ndPasswordTrials;
    CEdit m_edtCurrent1stPassword;
    CEdit m_edtNew1stPassword;
    CEdit m_edtNew1stPasswordAgain;
    CEdit m_edtCurrent2ndPassword;
    CEdit m_edtNew2ndPassword;
    CEdit m_edtNew2ndPasswordAgain;
    CEdit m_edtTrials;
    CButton m_btnOK;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    const MessageMap& GetMessageMap() const override;

  private:
    void OnEnChangeCurrent1stPassword();
    void OnEnChangeNew1stPassword();
    void OnEnChangeNew1stPasswordAgain();
    void OnEnChangeCurrent2ndPassword();
    void OnEnChangeNew2ndPassword();
    void OnEnChangeNew2ndPasswordAgain();
    void OnEnChangeTrials();
    void UpdateOkButton();
};
