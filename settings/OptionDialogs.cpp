#include "auth/ChangePassword1st2nd.h"
#include "auth/SetEncryptionKey.h"
#include "auth/SetPassword1st2nd.h"
#include "settings/TavikAppDlg.h"
#include "text/Wipe.h"

// The dialogs start from the values of their last OK, so the user can correct them.
void CTavikAppDlg::OnBnClickedPasswordSettings() {
    if (m_bNewSetup) {
        CSetPassword1st2nd dlg(m_nPasswordMode, m_str1stPassword, m_str2ndPassword,
                               m_n2ndPasswordTrials, nullptr);
        if (dlg.DoModal() == IDOK) {
            m_bPasswordEntered = true;
            tavik::text::Replace(m_str1stPassword, dlg.m_str1stPassword);
            tavik::text::Replace(m_str2ndPassword, dlg.m_str2ndPassword);
            m_nPasswordMode = dlg.m_nPasswordMode;
            m_n2ndPasswordTrials = dlg.m_n2ndPasswordTrials;
        }
    } else {
        // The number of passwords is the drive's: the change dialog only shows it.
        CChangePassword1st2nd dlg(m_nPasswordMode, m_strCurrent1stPassword, m_str1stPassword,
                                  m_strCurrent2ndPassword, m_str2ndPassword, m_n2ndPasswordTrials,
                                  nullptr);
        if (dlg.DoModal() == IDOK) {
            m_bPasswordEntered = true;
            tavik::text::Replace(m_strCurrent1stPassword, dlg.m_strCurrent1stPassword);
            tavik::text::Replace(m_str1stPassword, dlg.m_strNew1stPassword);
            tavik::text::Replace(m_strCurrent2ndPassword, dlg.m_strCurrent2ndPassword);
            tavik::text::Replace(m_str2ndPassword, dlg.m_strNew2ndPassword);
            m_n2ndPasswordTrials = dlg.m_n2ndPasswordTrials;
        }
    }
    UpdateOkButton();
}

void CTavikAppDlg::OnBnClickedEncryptionKey() {
    CSetEncryptionKey dlg(m_strManualKey, nullptr);
    if (dlg.DoModal() == IDOK) {
        tavik::text::Replace(m_strManualKey, dlg.m_strKey);
        UpdateOkButton();
    }
}
