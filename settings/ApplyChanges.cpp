/*
 * Applies the dialog's settings to a drive that is already set up: it checks the input, requires
 * the unlocked state, changes the passwords if new ones were entered, then sends the two periods.
 * The result tells OnOK whether to save the hint and close. Missing input or a failed password
 * change gives false and keeps the dialog open; a status, lock state or period error is reported
 * but still gives true.
 */
#include "framework/MessageBox.h"
#include "messages/Messages.h"
#include "settings/ApplyValues.h"
#include "settings/TavikAppDlg.h"

bool CTavikAppDlg::ApplyChanges() {
    if (const unsigned missing = tavik::settings::MissingForChange(*this); missing != 0) {
        AfxMessageBox(missing, MB_ICONEXCLAMATION | MB_OK);
        return false;
    }

    // The state is read from the drive again, as the status the dialog holds may be older than a
    // lock that happened while it was open.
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
        // With two passwords the L1 call carries the second one and runs first; the L2 call then
        // passes that new digest along with the first password's new and current ones.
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

    const tavik::settings::Periods periods =
        tavik::settings::PeriodsToSend(*this, Boxes().autoClear);
    if (!TAVIK_SetErasePeriod(m_hDevice, periods.eraseSeconds)) {
        ShowDeviceError(m_hDevice);
        return true;
    }
    if (!TAVIK_SetIdleLockPeriod(m_hDevice, periods.idleLockSeconds)) {
        ShowDeviceError(m_hDevice);
    }
    return true;
}
