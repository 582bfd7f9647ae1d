#include "auth/SetPassword1st2nd.h"

#include <utility>

#include "auth/PasswordRules.h"
#include "text/Format.h"
#include "text/Wipe.h"

using tavik::auth::kPasswordLimit;
using tavik::auth::kTrialsLimit;

// Each password is copied into its first member and then moved into the second. Members are
// initialized in the order the class declares them, so m_str1stPassword must stay declared before
// m_str1stPasswordAgain, and likewise for the 2nd pair; otherwise the copy would read a string
// already moved from.
CSetPassword1st2nd::CSetPassword1st2nd(int nPasswordMode, std::u16string str1stPassword,
                                       std::u16string str2ndPassword,
                                       std::uint8_t n2ndPasswordTrials, CWnd* pParent)
    : CDialog(IDD, pParent),
      m_nPasswordMode(nPasswordMode),
      m_str1stPassword(str1stPassword),
      m_str1stPasswordAgain(std::move(str1stPassword)),
      m_str2ndPassword(str2ndPassword),
      m_str2ndPasswordAgain(std::move(str2ndPassword)),
      m_n2ndPasswordTrials(n2ndPasswordTrials) {}

CSetPassword1st2nd::~CSetPassword1st2nd() {
    tavik::text::Wipe(m_str1stPassword);
    tavik::text::Wipe(m_str1stPasswordAgain);
    tavik::text::Wipe(m_str2ndPassword);
    tavik::text::Wipe(m_str2ndPasswordAgain);
}

void CSetPassword1st2nd::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FIRST_ONLY, m_rdoFirstOnly);
    DDX_Control(pDX, IDC_FIRST_AND_SECOND, m_rdoFirstAndSecond);
    DDX_Control(pDX, IDC_1ST_PASSWORD, m_edt1stPassword);
    DDX_Control(pDX, IDC_1ST_PASSWORD_AGAIN, m_edt1stPasswordAgain);
    DDX_Control(pDX, IDC_2ND_PASSWORD, m_edt2ndPassword);
    DDX_Control(pDX, IDC_2ND_PASSWORD_AGAIN, m_edt2ndPasswordAgain);
    DDX_Control(pDX, IDC_TRIALS, m_edtTrials);
    DDX_Control(pDX, IDOK, m_btnOK);
}

const MessageMap& CSetPassword1st2nd::GetMessageMap() const {
    static const MessageMap map =
        MessageMapBuilder<CSetPassword1st2nd>()
            .OnClicked(IDC_FIRST_ONLY, &CSetPassword1st2nd::OnBnClickedFirstOnly)
            .OnClicked(IDC_FIRST_AND_SECOND, &CSetPassword1st2nd::OnBnClickedFirstAndSecond)
            .OnChange(IDC_1ST_PASSWORD, &CSetPassword1st2nd::OnEnChange1stPassword)
            .OnChange(IDC_1ST_PASSWORD_AGAIN, &CSetPassword1st2nd::OnEnChange1stPasswordAgain)
            .OnChange(IDC_2ND_PASSWORD, &CSetPassword1st2nd::OnEnChange2ndPassword)
            .OnChange(IDC_2ND_PASSWORD_AGAIN, &CSetPassword1st2nd::OnEnChange2ndPasswordAgain)
            .OnChange(IDC_TRIALS, &CSetPassword1st2nd::OnEnChangeTrials)
            .Build();
    return map;
}

bool CSetPassword1st2nd::OnInitDialog() {
    CDialog::OnInitDialog();
    // Both entries of a pair start with the same text, so a reopened dialog is complete.
    std::u16string first = m_str1stPassword;
    std::u16string second = m_str2ndPassword;
    m_edt1stPassword.SetLimitText(kPasswordLimit);
    m_edt1stPassword.SetWindowText(first);
    m_edt1stPasswordAgain.SetLimitText(kPasswordLimit);
    m_edt1stPasswordAgain.SetWindowText(first);
    m_edt2ndPassword.SetLimitText(kPasswordLimit);
    m_edt2ndPassword.SetWindowText(second);
    m_edt2ndPasswordAgain.SetLimitText(kPasswordLimit);
    m_edt2ndPasswordAgain.SetWindowText(second);
    tavik::text::Wipe(first);
    tavik::text::Wipe(second);
    m_edtTrials.SetLimitText(kTrialsLimit);
    if (m_n2ndPasswordTrials != 0) {
        m_edtTrials.SetWindowText(
            tavik::text::Format(u"%d", static_cast<std::int32_t>(m_n2ndPasswordTrials)));
    }
    UpdateControls();
    return true;
}

void CSetPassword1st2nd::OnBnClickedFirstOnly() {
    // The mode changes only if the button really is checked; UpdateControls then sets both buttons
    // from the mode, so they cannot disagree with it.
    if (m_rdoFirstOnly.GetCheck() == BST_CHECKED) {
        m_nPasswordMode = 0;
    }
    UpdateControls();
}

void CSetPassword1st2nd::OnBnClickedFirstAndSecond() {
    if (m_rdoFirstAndSecond.GetCheck() == BST_CHECKED) {
        m_nPasswordMode = 1;
    }
    UpdateControls();
}

void CSetPassword1st2nd::OnEnChange1stPassword() {
    tavik::text::Replace(m_str1stPassword, m_edt1stPassword.GetWindowText());
    UpdateControls();
}

void CSetPassword1st2nd::OnEnChange1stPasswordAgain() {
    tavik::text::Replace(m_str1stPasswordAgain, m_edt1stPasswordAgain.GetWindowText());
    UpdateControls();
}

void CSetPassword1st2nd::OnEnChange2ndPassword() {
    tavik::text::Replace(m_str2ndPassword, m_edt2ndPassword.GetWindowText());
    UpdateControls();
}

void CSetPassword1st2nd::OnEnChange2ndPasswordAgain() {
    tavik::text::Replace(m_str2ndPasswordAgain, m_edt2ndPasswordAgain.GetWindowText());
    UpdateControls();
}

void CSetPassword1st2nd::OnEnChangeTrials() {
    m_n2ndPasswordTrials = tavik::auth::ParseTrials(m_edtTrials.GetWindowText());
    UpdateControls();
}

void CSetPassword1st2nd::UpdateControls() {
    // The 2nd-password edits keep their texts while disabled.
    const bool two = m_nPasswordMode != 0;
    m_rdoFirstAndSecond.SetCheck(two ? BST_CHECKED : BST_UNCHECKED);
    m_rdoFirstOnly.SetCheck(two ? BST_UNCHECKED : BST_CHECKED);
    m_edt2ndPassword.EnableWindow(two);
    m_edt2ndPasswordAgain.EnableWindow(two);
    m_edtTrials.EnableWindow(two);

    const bool firstGiven = !m_str1stPassword.empty() && m_str1stPasswordAgain == m_str1stPassword;
    const bool secondGiven = !m_str2ndPassword.empty() &&
                             m_str2ndPasswordAgain == m_str2ndPassword &&
                             tavik::auth::TrialsInRange(m_n2ndPasswordTrials);
    m_btnOK.EnableWindow(firstGiven && (!two || secondGiven));
}
