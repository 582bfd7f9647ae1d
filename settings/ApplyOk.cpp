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
