/*
 * Opens the area dialog and, only when it ends with OK, takes over the edited areas and refreshes
 * the list and options.
 */
#include "settings/AreaModel.h"
#include "settings/SetAreaInfosDlg.h"
#include "settings/TavikAppDlg.h"

void CTavikAppDlg::OnBnClickedAreaSettings() {
    CSetAreaInfosDlg dlgAreas(this);
    if (dlgAreas.DoModal() != IDOK) {
        return;
    }
    RefreshDriveStatus(tavik::settings::TakeEditedAreas(*this, dlgAreas.m_bHasSecureArea));
}
