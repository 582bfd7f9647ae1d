// What OK writes to the drive: the first setup, the reserved area's format and, once
// set up, the changes; in the order OnOK takes them.
#include "framework/MessageBox.h"
#include "messages/Messages.h"
#include "settings/ApplyValues.h"
#include "settings/Setting.h"
#include "settings/TavikAppDlg.h"

void CTavikAppDlg::OnOK() {
    if (m_bNewSetup) {
        std::uint8_t nReservedIndex = 0;
        if (!ApplyFirstSetup(nReservedIndex)) {
            return;
        }
        if (!FormatReservedArea(nReservedIndex)) {
            UndoFirstSetup();
            return;
        }
        SaveShowRemainingHint();
        TAVIK_ReconnectDevice(m_hDevice);
        // The drive carries its setup whatever the installation of the tool comes to.
        CSetting dlgSetting(this, m_hDevice);
        dlgSetting.DoModal();
        CDialog::OnOK();
        return;
    }
    if (ApplyChanges()) {
        SaveShowRemainingHint();
        CDialog::OnOK();
    }
}

bool CTavikAppDlg::ApplyFirstSetup(std::uint8_t& nReservedIndex) {
    if (const unsigned missing = tavik::settings::MissingForFirstSetup(*this, Boxes().autoKey);
        missing != 0) {
        AfxMessageBox(missing, MB_ICONEXCLAMATION | MB_OK);
        return false;
    }

    // m_areaInfos keeps the user's areas; what is sent is made from them each time.
    const tavik::settings::FirstSetupTable sent = tavik::settings::MakeFirstSetupTable(m_areaInfos);
    nReservedIndex = sent.reservedIndex;
    if (!TAVIK_SetAreaInfos(m_hDevice, sent.table.Entries(), sent.length, 0)) {
        ShowDeviceError(m_hDevice);
        return false;
    }

    if (m_bSecureArea) {
        std::uint32_t keySet = 0;
        if (Boxes().autoKey) {
            keySet = TAVIK_SetEncryptionInfo(m_hDevice, nullptr, 1, 0);
        } else {
            const tavik::apply::ManualKey key = tavik::apply::ManualKeyBuffer(m_strManualKey);
            keySet = TAVIK_SetEncryptionInfo(m_hDevice, key.data(), 1, 0);
        }
        if (!keySet) {
            return FirstSetupCallFailed();
        }

        std::uint32_t passwordsSet = 0;
        if (m_nPasswordMode == 0) {
            const PasswordDigest first = tavik::apply::DigestOf(m_str1stPassword);
            passwordsSet = TAVIK_SetAuthInfo_L1(m_hDevice, first.data(), 1, 0, 0, 0, 0, 0);
        } else {
            // The drive takes the final (2nd) password with its trials first.
            const PasswordDigest second = tavik::apply::DigestOf(m_str2ndPassword);
            passwordsSet =
                TAVIK_SetAuthInfo_L1(m_hDevice, second.data(), 1, 0, m_n2ndPasswordTrials, 0, 0, 0);
            if (passwordsSet) {
                const PasswordDigest first = tavik::apply::DigestOf(m_str1stPassword);
                passwordsSet =
                    TAVIK_SetAuthInfo_L2(m_hDevice, first.data(), second.data(), 1, 0, 0, 0, 0, 0);
            }
        }
        if (!passwordsSet) {
            return FirstSetupCallFailed();
        }
    }

    const tavik::settings::Periods periods =
        tavik::settings::PeriodsToSend(*this, Boxes().autoClear);
    if (!TAVIK_SetErasePeriod(m_hDevice, periods.eraseSeconds)) {
        return FirstSetupCallFailed();
    }
    if (!TAVIK_SetIdleLockPeriod(m_hDevice, periods.idleLockSeconds)) {
        return FirstSetupCallFailed();
    }
    return true;
}

bool CTavikAppDlg::FirstSetupCallFailed() {
    ShowDeviceError(m_hDevice);
    UndoFirstSetup();
    return false;
}

// A drive left half set up is worse than one never touched: a key without passwords
// guards a secure area nobody is asked for, and the table refuses a second try while the
// key is there. Clearing the key takes the passwords with it; the reset then gives back a
// drive that is not set up, so OK can simply be pressed again.
void CTavikAppDlg::UndoFirstSetup() {
    const bool undone = (!m_bSecureArea || TAVIK_ClearEncryptionInfo(m_hDevice, 1, 0)) &&
                        TAVIK_ResetAreaInfos(m_hDevice, 1, 0);
    if (!undone) {
        AfxMessageBox(IDS_UNDO_FAILED, MB_ICONEXCLAMATION | MB_OK);
    }
}

bool CTavikAppDlg::FormatReservedArea(std::uint8_t nReservedIndex) {
    const tavik::FormatParams params = tavik::FormatParams::Make(
        nReservedIndex, tavik::kReservedAreaSectors, tavik::kReservedAreaLabel);
    if (!TAVIK_FormatArea(m_hDevice, params.data())) {
        ShowDeviceError(m_hDevice);
        return false;
    }
    TAVIK_FormattingArea_Close(m_hDevice);
    return true;
}

bool CTavikAppDlg::ApplyChanges() {
    if (const unsigned missing = tavik::settings::MissingForChange(*this); missing != 0) {
        AfxMessageBox(missing, MB_ICONEXCLAMATION | MB_OK);
        return false;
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
