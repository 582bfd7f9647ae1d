#pragma once

#include <string>

#include "framework/Dialog.h"

// "Encryption Key": the manual key as hexadecimal text, 1 to 64 bytes (2 to 128 digits, an
// even number). OK is enabled only while the text is such a key; after IDOK the caller
// reads m_strKey back.
class CSetEncryptionKey : public CDialog {
  public:
    static constexpr UINT IDD = IDD_SET_ENCRYPTION_KEY;

    explicit CSetEncryptionKey(std::u16string strKey, CWnd* pParent = nullptr);
    // The texts are wiped: the caller has taken what it keeps.
    ~CSetEncryptionKey() override;

    CEdit m_edtKey;
    CButton m_btnOK;
    std::u16string m_strKey;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    const MessageMap& GetMessageMap() const override;

  private:
    void OnEnChangeKey();
};
