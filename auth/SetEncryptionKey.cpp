#include "auth/SetEncryptionKey.h"

#include <string_view>
#include <utility>

#include "text/Wipe.h"

namespace {

constexpr UINT kKeyLimit = 128;
constexpr std::u16string_view kHexDigits = u"0123456789ABCDEFabcdef";

}  // namespace

CSetEncryptionKey::CSetEncryptionKey(std::u16string strKey, CWnd* pParent)
    : CDialog(IDD, pParent), m_strKey(std::move(strKey)) {}

CSetEncryptionKey::~CSetEncryptionKey() {
    tavik::text::Wipe(m_strKey);
}

void CSetEncryptionKey::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KEY, m_edtKey);
    DDX_Control(pDX, IDOK, m_btnOK);
}

const MessageMap& CSetEncryptionKey::GetMessageMap() const {
    static const MessageMap map = MessageMapBuilder<CSetEncryptionKey>()
                                      .OnChange(IDC_KEY, &CSetEncryptionKey::OnEnChangeKey)
                                      .Build();
    return map;
}

bool CSetEncryptionKey::OnInitDialog() {
    CDialog::OnInitDialog();
    m_edtKey.SetLimitText(kKeyLimit);
    // Filling the edit runs the key check, so a key passed in valid starts with OK enabled.
    std::u16string key = m_strKey;  // the handler replaces m_strKey while the edit is filled
    m_edtKey.SetWindowText(key);
    tavik::text::Wipe(key);
    return true;
}

void CSetEncryptionKey::OnEnChangeKey() {
    m_btnOK.EnableWindow(false);
    tavik::text::Replace(m_strKey, m_edtKey.GetWindowText());
    if (m_strKey.empty() || m_strKey.size() > kKeyLimit || m_strKey.size() % 2 != 0) {
        return;
    }
    for (const char16_t c : m_strKey) {
        if (kHexDigits.find(c) == std::u16string_view::npos) {
            return;
        }
    }
    m_btnOK.EnableWindow(true);
}
