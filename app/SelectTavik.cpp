#include "app/SelectTavik.h"

#include "device/TAVIKctrl.h"
#include "framework/WaitCursor.h"
#include "resources/StringTable.h"
#include "system/FileAttributes.h"
#include "system/OwnPath.h"
#include "system/ProgramFiles.h"
#include "system/StartProgram.h"
#include "text/Format.h"

namespace {

// Every letter of the drive, whatever its type: "E:,F:,".
std::u16string LettersOf(std::uint32_t mask) {
    // Bit 0 is A, so mask 0x30 gives "E:,F:,". A zero mask gives an empty text, and the row then
    // reads "Device 0 ()".
    std::u16string letters;
    for (int i = 0; i < 26; ++i) {
        if ((mask & (1u << i)) != 0) {
            letters += static_cast<char16_t>(u'A' + i);
            letters += u":,";
        }
    }
    return letters;
}

}  // namespace

CSelectTavik::CSelectTavik(bool admin, std::uint32_t deviceCount)
    : CDialog(IDD), m_nDeviceCount(deviceCount), m_bAdmin(admin) {}

void CSelectTavik::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DEVICE, m_cmbDevice);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDC_RESTART_ADMIN, m_btnRestartAdmin);
}

const MessageMap& CSelectTavik::GetMessageMap() const {
    static const MessageMap map =
        MessageMapBuilder<CSelectTavik>()
            .OnSelChange(IDC_DEVICE, &CSelectTavik::OnCbnSelchangeDevice)
            .OnClicked(IDC_RESTART_ADMIN, &CSelectTavik::OnBnClickedRestartAdmin)
            .OnClicked(IDC_UPDATE, &CSelectTavik::OnBnClickedUpdate)
            .Build();
    return map;
}

bool CSelectTavik::OnInitDialog() {
    // Must come first: the controls used below are bound through DoDataExchange.
    CDialog::OnInitDialog();
    FillDeviceList();

    m_strRestartPath = tavik::OwnProgramFolder() + std::u16string(tavik::kTavikRestartFile);
    const tavik::FileAttributes restart = tavik::GetFileAttributes(m_strRestartPath);
    // Already elevated, or nothing to elevate with.
    const bool offered = restart.exists && !restart.directory && !m_bAdmin;
    m_btnRestartAdmin.EnableWindow(offered);
    m_btnRestartAdmin.SetShield(offered);
    return true;
}

// Rows stand in device order, so a row's index is its drive's index.
void CSelectTavik::FillDeviceList() {
    // This drops the rows together with their handles, so a caller refilling the list has to run
    // CloseListedDevices first.
    m_cmbDevice.ResetContent();
    for (std::uint32_t i = 0; i < m_nDeviceCount; ++i) {
        const DeviceHandle handle = TAVIK_GetDeviceHandle(i);
        const std::u16string row =
            tavik::text::Format(u"Device %u (%s)", i, LettersOf(TAVIK_GetLogicalDrives(handle)));
        const int index = m_cmbDevice.AddString(row);
        m_cmbDevice.SetItemData(index, handle);
    }
    const bool any = m_nDeviceCount != 0;
    m_cmbDevice.EnableWindow(any);
    m_btnOK.EnableWindow(any);
    if (!any) {
        // The placeholder row carries handle 0, which CloseListedDevices skips. OK stays disabled,
        // so this row cannot be returned as a drive.
        const int index = m_cmbDevice.AddString(tavik::resources::LoadString(IDS_NOT_FOUND));
        m_cmbDevice.SetItemData(index, 0);
    }
    m_cmbDevice.SetCurSel(0);
    // Selecting a row from code sends no selection-change message, so the index is read back here
    // rather than left to OnCbnSelchangeDevice.
    m_nSelected = m_cmbDevice.GetCurSel();
}

void CSelectTavik::CloseListedDevices() {
    for (int row = 0; row < m_cmbDevice.GetCount(); ++row) {
        if (const DWORD_PTR handle = m_cmbDevice.GetItemData(row); handle != 0) {
            TAVIK_CloseDevice(static_cast<DeviceHandle>(handle));
        }
    }
}

void CSelectTavik::OnOK() {
    CloseListedDevices();
    CDialog::OnOK();
}

void CSelectTavik::OnCbnSelchangeDevice() {
    m_nSelected = m_cmbDevice.GetCurSel();
}

void CSelectTavik::OnBnClickedRestartAdmin() {
    // A refusal leaves the dialog as it was; the restarted program searches anew.
    if (!tavik::StartElevated(m_strRestartPath, {}, GetSafeHwnd())) {
        return;
    }
    CloseListedDevices();
    EndDialog(IDCANCEL);
}

void CSelectTavik::OnBnClickedUpdate() {
    CWaitCursor wait;
    // The order matters: the old handles are reachable only through the rows, and FillDeviceList
    // needs the new count.
    CloseListedDevices();
    m_nDeviceCount = TAVIK_SearchDevices();
    FillDeviceList();
}
