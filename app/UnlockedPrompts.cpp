/*
 * Implements the two prompts for an unlocked drive on a common base that sets the title and
 * handles Lock and Setup. The buttons do not touch the drive; they end the dialog with their own
 * control id, and the caller acts on that modal result. CUnlocked adds a message text to this,
 * while CUnlocking only supplies its template.
 */
#include "app/UnlockedPrompts.h"

#include <utility>

CUnlockPrompt::CUnlockPrompt(UINT templateId, std::u16string title)
    : CDialog(templateId), m_strTitle(std::move(title)) {}

bool CUnlockPrompt::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(m_strTitle);
    return true;
}

const MessageMap& CUnlockPrompt::GetMessageMap() const {
    static const MessageMap map = MessageMapBuilder<CUnlockPrompt>()
                                      .OnClicked(IDC_LOCK, &CUnlockPrompt::OnBnClickedLock)
                                      .OnClicked(IDC_SETUP, &CUnlockPrompt::OnBnClickedSetup)
                                      .Build();
    return map;
}

void CUnlockPrompt::OnBnClickedLock() {
    // The id must stay distinct from IDOK and IDCANCEL, which the caller takes as leaving the
    // drive unlocked.
    EndDialog(IDC_LOCK);
}

void CUnlockPrompt::OnBnClickedSetup() {
    EndDialog(IDC_SETUP);
}

CUnlocked::CUnlocked(std::u16string title, std::u16string message)
    : CUnlockPrompt(IDD, std::move(title)), m_strMessage(std::move(message)) {}

void CUnlocked::DoDataExchange(CDataExchange* pDX) {
    CUnlockPrompt::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MESSAGE, m_stcMessage);
}

bool CUnlocked::OnInitDialog() {
    // Sets the title and binds m_stcMessage, so it has to run before the message is written.
    CUnlockPrompt::OnInitDialog();
    m_stcMessage.SetWindowText(m_strMessage);
    return true;
}

CUnlocking::CUnlocking(std::u16string title) : CUnlockPrompt(IDD, std::move(title)) {}
