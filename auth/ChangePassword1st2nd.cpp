#include "auth/ChangePassword1st2nd.h"

#include <iterator>
#include <utility>

#include "auth/PasswordRules.h"
#include "text/Format.h"
#include "text/Wipe.h"

using tavik::auth::kPasswordLimit;
using tavik::auth::kTrialsLimit;

// Each new password fills both its own field and the repeat field, so reopening the dialog with
// earlier entries shows a matching pair. Members are initialised in the order of their
// declaration, so the plain member is copied before the parameter is moved into the repeat one;
// swapping those declarations would leave the plain member with a moved-from string.
CChangePassword1st2nd::CChangePassword1st2nd(int nPasswordMode,
                                             std::u16string strCurrent1stPassword,
                                             std::u16string strNew1stPassword,
                                             std::u16string strCurrent2ndPassword,
                                             std::u16string strNew2ndPassword,
                                             std::uint8_t n2ndPasswordTrials, CWnd* pParent)
    : CDialog(IDD, pParent),
      m_nPasswordMode(nPasswordMode),
      m_strCurrent1stPassword(std::move(strCurrent1stPassword)),
      m_strNew1stPassword(strNew1stPassword),
      m_strNew1stPasswordAgain(std::move(strNew1stPassword)),
      m_strCurrent2ndPassword(std::move(strCurrent2ndPassword)),
      m_strNew2ndPassword(strNew2ndPassword),
      m_strNew2ndPasswordAgain(std::move(strNew2ndPassword)),
      m_n2ndPasswordTrials(n2ndPasswordTrials) {}

CChangePassword1st2nd::~CChangePassword1st2nd() {
    tavik::text::Wipe(m_strCurrent1stPassword);
    tavik::text::Wipe(m_strNew1stPassword);
    tavik::text::Wipe(m_strNew1stPasswordAgain);
    tavik::text::Wipe(m_strCurrent2ndPassword);
    tavik::text::Wipe(m_strNew2ndPassword);
    tavik::text::Wipe(m_strNew2ndPasswordAgain);
}

void CChangePassword1st2nd::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FIRST_ONLY, m_rdoFirstOnly);
    DDX_Control(pDX, IDC_FIRST_AND_SECOND, m_rdoFirstAndSecond);
    DDX_Control(pDX, IDC_CURRENT_1ST_PASSWORD, m_edtCurrent1stPassword);
    DDX_Control(pDX, IDC_NEW_1ST_PASSWORD, m_edtNew1stPassword);
    DDX_Control(pDX, IDC_NEW_1ST_PASSWORD_AGAIN, m_edtNew1stPasswordAgain);
    DDX_Control(pDX, IDC_CURRENT_2ND_PASSWORD, m_edtCurrent2ndPassword);
    DDX_Control(pDX, IDC_NEW_2ND_PASSWORD, m_edtNew2ndPassword);
    DDX_Control(pDX, IDC_NEW_2ND_PASSWORD_AGAIN, m_edtNew2ndPasswordAgain);
    DDX_Control(pDX, IDC_TRIALS, m_edtTrials);
    DDX_Control(pDX, IDOK, m_btnOK);
}

const MessageMap& CChangePassword1st2nd::GetMessageMap() const {
    static const MessageMap map =
        MessageMapBuilder<CChangePassword1st2nd>()
            .OnChange(IDC_CURRENT_1ST_PASSWORD,
                      &CChangePassword1st2nd::OnEnChangeCurrent1stPassword)
            .OnChange(IDC_NEW_1ST_PASSWORD, &CChangePassword1st2nd::OnEnChangeNew1stPassword)
            .OnChange(IDC_NEW_1ST_PASSWORD_AGAIN,
                      &CChangePassword1st2nd::OnEnChangeNew1stPasswordAgain)
            .OnChange(IDC_CURRENT_2ND_PASSWORD,
                      &CChangePassword1st2nd::OnEnChangeCurrent2ndPassword)
            .OnChange(IDC_NEW_2ND_PASSWORD, &CChangePassword1st2nd::OnEnChangeNew2ndPassword)
            .OnChange(IDC_NEW_2ND_PASSWORD_AGAIN,
                      &CChangePassword1st2nd::OnEnChangeNew2ndPasswordAgain)
            .OnChange(IDC_TRIALS, &CChangePassword1st2nd::OnEnChangeTrials)
            .Build();
    return map;
}

bool CChangePassword1st2nd::OnInitDialog() {
    CDialog::OnInitDialog();
    m_rdoFirstOnly.EnableWindow(false);
    m_rdoFirstAndSecond.EnableWindow(false);

    // Each text is taken before any edit is filled: filling one runs its handler, which
    // writes the member of that edit only.
    std::u16string texts[] = {m_strCurrent1stPassword,  m_strNew1stPassword,
                              m_strNew1stPasswordAgain, m_strCurrent2ndPassword,
                              m_strNew2ndPassword,      m_strNew2ndPasswordAgain};
    CEdit* const edits[] = {&m_edtCurrent1stPassword,  &m_edtNew1stPassword,
                            &m_edtNew1stPasswordAgain, &m_edtCurrent2ndPassword,
                            &m_edtNew2ndPassword,      &m_edtNew2ndPasswordAgain};
    for (std::size_t i = 0; i < std::size(edits); ++i) {
        edits[i]->SetLimitText(kPasswordLimit);
        edits[i]->SetWindowText(texts[i]);
        tavik::text::Wipe(texts[i]);
    }
    m_edtTrials.SetLimitText(kTrialsLimit);
    if (m_n2ndPasswordTrials != 0) {
        m_edtTrials.SetWindowText(
            tavik::text::Format(u"%d", static_cast<std::int32_t>(m_n2ndPasswordTrials)));
    }

    if (m_nPasswordMode != 0) {
        m_rdoFirstAndSecond.SetCheck(BST_CHECKED);
    } else {
        m_rdoFirstOnly.SetCheck(BST_CHECKED);
        m_edtCurrent2ndPassword.EnableWindow(false);
        m_edtNew2ndPassword.EnableWindow(false);
        m_edtNew2ndPasswordAgain.EnableWindow(false);
        m_edtTrials.EnableWindow(false);
    }
    UpdateOkButton();
    return true;
}

void CChangePassword1st2nd::OnEnChangeCurrent1stPassword() {
    tavik::text::Replace(m_strCurrent1stPassword, m_edtCurrent1stPassword.GetWindowText());
    UpdateOkButton();
}

void CChangePassword1st2nd::OnEnChangeNew1stPassword() {
    tavik::text::Replace(m_strNew1stPassword, m_edtNew1stPassword.GetWindowText());
    UpdateOkButton();
}

void CChangePassword1st2nd::OnEnChangeNew1stPasswordAgain() {
    tavik::text::Replace(m_strNew1stPasswordAgain, m_edtNew1stPasswordAgain.GetWindowText());
    UpdateOkButton();
}

void CChangePassword1st2nd::OnEnChangeCurrent2ndPassword() {
    tavik::text::Replace(m_strCurrent2ndPassword, m_edtCurrent2ndPassword.GetWindowText());
    UpdateOkButton();
}

void CChangePassword1st2nd::OnEnChangeNew2ndPassword() {
    tavik::text::Replace(m_strNew2ndPassword, m_edtNew2ndPassword.GetWindowText());
    UpdateOkButton();
}

void CChangePassword1st2nd::OnEnChangeNew2ndPasswordAgain() {
    tavik::text::Replace(m_strNew2ndPasswordAgain, m_edtNew2ndPasswordAgain.GetWindowText());
    UpdateOkButton();
}

void CChangePassword1st2nd::OnEnChangeTrials() {
    m_n2ndPasswordTrials = tavik::auth::ParseTrials(m_edtTrials.GetWindowText());
    UpdateOkButton();
}

void CChangePassword1st2nd::UpdateOkButton() {
    const bool two = m_nPasswordMode != 0;
    const bool currentGiven =
        !m_strCurrent1stPassword.empty() && (!two || !m_strCurrent2ndPassword.empty());
    const bool newGiven =
        !m_strNew1stPassword.empty() && m_strNew1stPasswordAgain == m_strNew1stPassword &&
        (!two || (!m_strNew2ndPassword.empty() && m_strNew2ndPasswordAgain == m_strNew2ndPassword));
    const bool trialsGiven = !two || tavik::auth::TrialsInRange(m_n2ndPasswordTrials);
    m_btnOK.EnableWindow(currentGiven && newGiven && trialsGiven);
}
