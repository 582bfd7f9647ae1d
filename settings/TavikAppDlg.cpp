#include "settings/TavikAppDlg.h"

CTavikAppDlg::CTavikAppDlg(const tavik::DeviceStatus* pDeviceStatus, DeviceHandle hDevice)
    : CDialog(IDD), m_pDeviceStatus(pDeviceStatus), m_hIcon(HICON::None), m_hDevice(hDevice) {}

CTavikAppDlg::~CTavikAppDlg() = default;

bool CTavikAppDlg::OnInitDialog() {
    return CDialog::OnInitDialog();
}
