#pragma once

#include <cstdint>
#include <string>

#include "framework/Dialog.h"

// "Password Settings": the passwords of a drive being set up for the first time, one
// password or two with the failed attempts the 2nd allows. OK is enabled only while the
// entries are complete and each is typed twice alike; after IDOK the caller reads back
// m_nPasswordMode, m_str1stPassword, m_str2ndPassword and m_n2ndPasswordTrials.
class CSetPassword1st2nd : public CDialog {
  public:
    static constexpr UINT IDD = IDD_SET_PASSWORD;

    CSetPassword1st2nd(int nPasswordMode, std::u16string str1stPassword,
                       std::u16string str2ndPassword, std::uint8_t n2ndPasswordTrials,
                       CWnd* pParent = nullptr);
    // The texts are wiped: the caller has taken what it keeps.
    ~CSetPassword1st2nd() override;

    int m_nPasswordMode;
    CButton m_rdoFirstOnly;
    CButton m_rdoFirstAndSecond;
    CEdit m_edt1stPassword;
    CEdit m_edt1stPasswordAgain;
    CEdit m_edt2ndPassword;
    CEdit m_edt2ndPasswordAgain;
    CEdit m_edtTrials;
    CButton m_btnOK;
    std::u16string m_str1stPassword;
    std::u16string m_str1stPasswordAgain;
    std::u16string m_str2ndPassword;
    std::u16string m_str2ndPasswordAgain;
    std::uint8_t m_n2ndPasswordTrials;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    const MessageMap& GetMessageMap() const override;

  private:
    void OnBnClickedFirstOnly();
    void OnBnClickedFirstAndSecond();
    void OnEnChange1stPassword();
    void OnEnChange1stPasswordAgain();
    void OnEnChange2ndPassword();
    void OnEnChange2ndPasswordAgain();
    void OnEnChangeTrials();
    void UpdateControls();
};
