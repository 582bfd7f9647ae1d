#include "framework/MessageBox.h"
#include "messages/Messages.h"
#include "settings/ApplyValues.h"
#include "settings/TavikAppDlg.h"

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
