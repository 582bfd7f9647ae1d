#include "framework/MessageBox.h"
#include "messages/Messages.h"
#include "settings/TavikAppDlg.h"

namespace {

bool ReadState(DeviceHandle hDevice, std::uint8_t& state) {
    tavik::DeviceStatus status;
    if (!TAVIK_GetDeviceStatus(hDevice, status.data(), tavik::DeviceStatus::size())) {
        ShowDeviceError(hDevice);
        return false;
    }
    state = status.State();
    return true;
}

// Clears the key of a drive that refused the reset for it, then resets again.
bool ClearKeyAndReset(DeviceHandle hDevice) {
    std::uint8_t state = 0;
    if (!ReadState(hDevice, state)) {
        return false;
    }
    if (state == tavik::kDeviceStateNew) {
        ShowDeviceError(hDevice);
        return false;
    }
    if (state == tavik::kDeviceStateUnlocked) {
        if (!TAVIK_Logout(hDevice)) {
            ShowDeviceError(hDevice);
            return false;
        }
        state = tavik::kDeviceStateFirstStage;
    }
    if (state >= 1 && state <= tavik::kDeviceStateLost &&
        !TAVIK_ClearEncryptionInfo(hDevice, 1, 0)) {
        ShowDeviceError(hDevice);
        return false;
    }
    if (!TAVIK_ResetAreaInfos(hDevice, 1, 0)) {
        ShowDeviceError(hDevice);
        return false;
    }
    return true;
}

}  // namespace

// Every stop leaves the dialog open with what was done so far kept on the drive.
void CTavikAppDlg::OnBnClickedClearAll() {
    if (m_hDevice == 0) {
        return;
    }
    if (AfxMessageBox(IDS_INITIALIZE_AREAS, MB_ICONINFORMATION | MB_YESNO) != IDYES) {
        return;
    }
    std::uint8_t state = 0;
    if (!ReadState(m_hDevice, state)) {
        return;
    }
    if (m_bSecureAreaOnDevice && state != tavik::kDeviceStateNew &&
        state != tavik::kDeviceStateUnlocked && state != tavik::kDeviceStateLost) {
        AfxMessageBox(IDS_NOT_UNLOCKED, MB_ICONEXCLAMATION | MB_OK);
        EndDialog(IDOK);
        return;
    }
    if (state != tavik::kDeviceStateLost) {
        if (!TAVIK_SetErasePeriod(m_hDevice, 0) || !TAVIK_SetIdleLockPeriod(m_hDevice, 0)) {
            ShowDeviceError(m_hDevice);
            return;
        }
    }
    if (!TAVIK_ResetAreaInfos(m_hDevice, 1, 0)) {
        tavik::ErrorInfo error;
        TAVIK_GetErrorInfo(m_hDevice, error.data());
        // The drive still holds a key; its sense key is not looked at.
        if (!error.HasCondition(tavik::kSenseKeyExists)) {
            ShowErrorInfo(error);
            return;
        }
        if (!ClearKeyAndReset(m_hDevice)) {
            return;
        }
    }
    // The password dialog shows the remaining time again, as on a new drive.
    tavik::HintData hint;
    hint.SetValue(1);
    if (!TAVIK_WriteHintData(m_hDevice, tavik::HintData::kAddress, hint.data(), 1, 1)) {
        ShowDeviceError(m_hDevice);
        return;
    }
    TAVIK_ReconnectDevice(m_hDevice);
    EndDialog(IDOK);
}

void CTavikAppDlg::OnBnClickedEraseKey() {
    if (AfxMessageBox(IDS_ERASE_KEY_QUESTION, MB_ICONINFORMATION | MB_YESNO) != IDYES) {
        return;
    }
    std::uint8_t state = 0;
    if (!ReadState(m_hDevice, state)) {
        return;
    }
    if (state != tavik::kDeviceStateUnlocked) {
        AfxMessageBox(IDS_NOT_UNLOCKED, MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    // With a period of one second the drive clears its key by itself once it is left alone.
    if (!TAVIK_SetErasePeriod(m_hDevice, 1)) {
        ShowDeviceError(m_hDevice);
        return;
    }
    TAVIK_Logout(m_hDevice);
    TAVIK_ReconnectDevice(m_hDevice);
    EndDialog(IDOK);
}
