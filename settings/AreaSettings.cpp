#include "settings/SetAreaInfosDlg.h"
#include "settings/TavikAppDlg.h"

void CTavikAppDlg::OnBnClickedAreaSettings() {
    CSetAreaInfosDlg dlgAreas(this);
    if (dlgAreas.DoModal() != IDOK) {
        return;
    }
    m_bAreasEdited = true;
    const bool bAdded = !m_bSecureArea && dlgAreas.m_bHasSecureArea;
    m_bSecureArea = dlgAreas.m_bHasSecureArea;
    RefreshDriveStatus(bAdded);
}
