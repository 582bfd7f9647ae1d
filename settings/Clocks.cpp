#include "auth/DeviceTime.h"
#include "framework/MessageBox.h"
#include "messages/Messages.h"
#include "settings/TavikAppDlg.h"
#include "system/TimeConversion.h"
#include "system/TimeFormat.h"

// A failed read is silent: the drive's label keeps its last time and the next tick
// tries again.
void CTavikAppDlg::OnTimer(UINT_PTR nIDEvent) {
    const tavik::UnixTime now = tavik::CurrentTime();
    m_stcPcTime.SetWindowText(tavik::FormatLocalTime(now, u"%Y/%m/%d %H:%M:%S"));

    tavik::TimeStatus timeStatus;
    if (TAVIK_GetTimeStatus(m_hDevice, timeStatus.data(), tavik::TimeStatus::size(), 0)) {
        if (timeStatus.ClockInaccurate()) {
            m_bTimeInaccurate = true;
        }
        m_stcDeviceTime.SetWindowText(FormatDeviceTime(timeStatus));
    }
    CDialog::OnTimer(nIDEvent);
}

void CTavikAppDlg::OnBnClickedSetTime() {
    const tavik::ClockRecord clock = PcClockRecord();
    if (!TAVIK_SetCurrentTime(m_hDevice, clock.data(), tavik::ClockRecord::size())) {
        ShowDeviceError(m_hDevice);
        return;
    }
    // The start-up offers the same synchronisation and then ends; so does this dialog once
    // it has seen the clock inaccurate.
    if (m_bTimeInaccurate) {
        AfxMessageBox(IDS_TIME_SYNCHRONIZED, MB_OK);
        EndDialog(IDCANCEL);
    }
}
