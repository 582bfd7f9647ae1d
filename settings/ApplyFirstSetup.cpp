#include <algorithm>

#include "framework/MessageBox.h"
#include "messages/Messages.h"
#include "settings/ApplyValues.h"
#include "settings/TavikAppDlg.h"

namespace {

constexpr std::uint8_t kReservedFlags = tavik::kAreaFlagInUse | tavik::kAreaFlagFirstSetup;

}  // namespace

// The table is built in a copy: m_areaInfos keeps the user's areas, so that OK pressed
// again after any failure, the format's included, sends them with one reserved area.
bool CTavikAppDlg::ApplyFirstSetup(std::uint8_t& nReservedIndex) {
    if (m_bSecureArea) {
        UINT missing = 0;
        if (m_str1stPassword.empty()) {
            missing = IDS_1ST_PASSWORD_NOT_SET;
        } else if (m_nPasswordMode == 1 &&
                   (m_str2ndPassword.empty() || m_n2ndPasswordTrials == 0)) {
            missing = IDS_2ND_PASSWORD_NOT_SET;
        } else if (m_rdoAutoKey.GetCheck() != BST_CHECKED && m_strManualKey.empty()) {
            missing = IDS_MANUAL_KEY_NOT_SET;
        }
        if (missing != 0) {
            AfxMessageBox(missing, MB_ICONEXCLAMATION | MB_OK);
            return false;
        }
    }

    tavik::AreaInfos table = m_areaInfos;
    // The count byte is the drive's word until the area dialog writes it; the reserved
    // area must still fit behind the last entry.
    const auto n = static_cast<std::uint8_t>(
        std::min<std::size_t>(table.CountByte(), tavik::AreaInfos::kMaxEntries - 1));
    for (std::uint8_t i = 0; i < n; ++i) {
        tavik::AreaEntry entry = table.GetEntry(i);
        if ((entry.Flags() & tavik::kAreaFlagInUse) != 0) {
            entry.SetFlags(entry.Flags() | tavik::kAreaFlagFirstSetup);
            table.SetEntry(i, entry);
        }
    }
    tavik::AreaEntry reserved;
    reserved.SetType(tavik::kAreaTypeNormal);
    reserved.SetFlags(kReservedFlags);
    if (n > 0) {
        const tavik::AreaEntry last = table.GetEntry(n - 1u);
        reserved.SetStart(last.Start() + last.Size());
    }
    reserved.SetSize(tavik::kReservedAreaSectors);
    table.SetEntry(n, reserved);
    table.SetCountByte(static_cast<std::uint8_t>(n + 1u));
    nReservedIndex = n;

    const auto length = static_cast<std::uint32_t>(tavik::AreaEntry::kSize * (n + 1u));
    if (!TAVIK_SetAreaInfos(m_hDevice, table.Entries(), length, 0)) {
        ShowDeviceError(m_hDevice);
        return false;
    }

    if (m_bSecureArea) {
        std::uint32_t keySet = 0;
        if (m_rdoAutoKey.GetCheck() == BST_CHECKED) {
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

    // First setup sends the period as the controls hold it, whatever the check box says.
    const std::uint32_t eraseSeconds =
        tavik::apply::ErasePeriodSeconds(m_nEraseDays, m_nEraseMinutes);
    if (!TAVIK_SetErasePeriod(m_hDevice, eraseSeconds)) {
        return FirstSetupCallFailed();
    }
    if (!TAVIK_SetIdleLockPeriod(m_hDevice, static_cast<std::uint32_t>(m_nIdleLockSeconds))) {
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
