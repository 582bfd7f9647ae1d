#include "framework/MessageBox.h"
#include "messages/Messages.h"
#include "settings/ApplyValues.h"
#include "settings/TavikAppDlg.h"

namespace {

// The message for passwords entered but incomplete; 0 when they are complete.
UINT MissingPassword(const CTavikAppDlg& dlg) {
    if (dlg.m_strCurrent1stPassword.empty() || dlg.m_str1stPassword.empty()) {
        return IDS_1ST_PASSWORD_NOT_SET;
    }
    if (dlg.m_nPasswordMode == 1 &&
        (dlg.m_strCurrent2ndPassword.empty() || dlg.m_str2ndPassword.empty() ||
         dlg.m_n2ndPasswordTrials == 0)) {
        return IDS_2ND_PASSWORD_NOT_SET;
    }
    return 0;
}

}  // namespace

bool CTavikAppDlg::ApplyChanges() {
    if (m_bPasswordEntered) {
        if (const UINT missing = MissingPassword(*this); missing != 0) {
            AfxMessageBox(missing, MB_ICONEXCLAMATION | MB_OK);
            return false;
        }
    }

    tavik::DeviceStatus status;
    if (!TAVIK_GetDeviceStatus(m_hDevice, status.data(), tavik::DeviceStatus::size())) {
        ShowDeviceError(m_hDevice);
        return true;
    }
    if (status.State() != tavik::kDeviceStateUnlocked) {
        AfxMessageBox(IDS_NOT_UNLOCKED, MB_ICONEXCLAMATION | MB_OK);
        return true;
    }

    if (m_bPasswordEntered) {
        using tavik::apply::DigestOf;
        const PasswordDigest newFirst = DigestOf(m_str1stPassword);
        const PasswordDigest currentFirst = DigestOf(m_strCurrent1stPassword);
        // The message that names the current password a failed call checked.
        UINT wrongPassword = IDS_CURRENT_1ST_PASSWORD_INVALID;
        std::uint32_t changed = 0;
        if (m_nPasswordMode == 1) {
            const PasswordDigest newSecond = DigestOf(m_str2ndPassword);
            const PasswordDigest currentSecond = DigestOf(m_strCurrent2ndPassword);
            wrongPassword = IDS_CURRENT_2ND_PASSWORD_INVALID;
            changed = TAVIK_ChangeAuthInfo_L1(m_hDevice, newSecond.data(), currentSecond.data(), 1,
                                              0, m_n2ndPasswordTrials, 0, 0, 0);
            if (changed) {
                wrongPassword = IDS_CURRENT_1ST_PASSWORD_INVALID;
                changed = TAVIK_ChangeAuthInfo_L2(m_hDevice, newFirst.data(), currentFirst.data(),
                                                  newSecond.data(), 1, 0, 0, 0, 0, 0);
            }
        } else {
            changed = TAVIK_ChangeAuthInfo_L1(m_hDevice, newFirst.data(), currentFirst.data(), 1, 0,
                                              0, 0, 0, 0);
        }
        if (!changed) {
            tavik::ErrorInfo error;
            TAVIK_GetErrorInfo(m_hDevice, error.data());
            if (tavik::apply::IsWrongPassword(error)) {
                AfxMessageBox(wrongPassword, MB_ICONEXCLAMATION | MB_OK);
            } else {
                ShowErrorInfo(error);
            }
            return false;
        }
    }

    // Untouched controls send back what the drive had, not the whole days or minutes
    // they show.
    std::uint32_t eraseSeconds = m_nDeviceErasePeriod;
    if (m_bErasePeriodChanged) {
        eraseSeconds = m_chkAutoClear.GetCheck() == BST_CHECKED
                           ? tavik::apply::ErasePeriodSeconds(m_nEraseDays, m_nEraseMinutes)
                           : 0;
    }
    if (!TAVIK_SetErasePeriod(m_hDevice, eraseSeconds)) {
        ShowDeviceError(m_hDevice);
        return true;
    }
    const std::uint32_t idleSeconds = m_bIdleLockChanged
                                          ? static_cast<std::uint32_t>(m_nIdleLockSeconds)
                                          : m_nDeviceIdleLockPeriod;
    if (!TAVIK_SetIdleLockPeriod(m_hDevice, idleSeconds)) {
        ShowDeviceError(m_hDevice);
    }
    return true;
}
