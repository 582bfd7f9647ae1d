#include "settings/TavikAppDlg.h"

#include "framework/WinApp.h"
#include "resources/StringTable.h"
#include "settings/AboutDlg.h"
#include "text/Wipe.h"

namespace {

// Called from the constructor, before the window exists. With no application object to load the
// icon from, the resource id itself is used as the handle, so m_hIcon gets a value either way.
HICON ProgramIcon() {
    const CWinApp* app = AfxGetApp();
    return app != nullptr ? app->LoadIcon(IDI_TAVIKAPP) : static_cast<HICON>(IDI_TAVIKAPP);
}

}  // namespace

// The pointer is kept, not a copy of the record, so later changes to the record are visible
// through it.
CTavikAppDlg::CTavikAppDlg(const tavik::DeviceStatus* pDeviceStatus, DeviceHandle hDevice)
    : CDialog(IDD), m_pDeviceStatus(pDeviceStatus), m_hIcon(ProgramIcon()), m_hDevice(hDevice) {}

// The five texts are held until here: a failed apply keeps the dialog open with them, and
// the setting progress runs while the dialog does.
CTavikAppDlg::~CTavikAppDlg() {
    for (std::u16string* secret : {&m_strCurrent1stPassword, &m_strCurrent2ndPassword,
                                   &m_str1stPassword, &m_str2ndPassword, &m_strManualKey}) {
        tavik::text::Wipe(*secret);
    }
}

// Ties each control member to the window control with that id. A control member added to the class
// needs a line here before other methods can use it.
void CTavikAppDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DRIVE, m_cmbDrive);
    DDX_Control(pDX, IDC_CLEAR_ALL, m_btnClearAll);
    DDX_Control(pDX, IDC_AREAS, m_lstAreas);
    DDX_Control(pDX, IDC_TOTAL, m_stcTotal);
    DDX_Control(pDX, IDC_PASSWORD_SETTINGS, m_btnPasswordSettings);
    DDX_Control(pDX, IDC_AUTO_KEY, m_rdoAutoKey);
    DDX_Control(pDX, IDC_MANUAL_KEY, m_rdoManualKey);
    DDX_Control(pDX, IDC_ENCRYPTION_KEY, m_btnEncryptionKey);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDC_AREA_SETTINGS, m_btnAreaSettings);
    DDX_Control(pDX, IDC_PC_TIME, m_stcPcTime);
    DDX_Control(pDX, IDC_DEVICE_TIME, m_stcDeviceTime);
    DDX_Control(pDX, IDC_AUTO_CLEAR, m_chkAutoClear);
    DDX_Control(pDX, IDC_ERASE_PERIOD, m_edtErasePeriod);
    DDX_Control(pDX, IDC_AUTO_LOG_OFF, m_chkAutoLogOff);
    DDX_Control(pDX, IDC_IDLE_MINUTES, m_edtIdleMinutes);
    DDX_Control(pDX, IDC_DAYS, m_rdoDays);
    DDX_Control(pDX, IDC_MINUTES, m_rdoMinutes);
    DDX_Control(pDX, IDC_FREE, m_stcFree);
    DDX_Control(pDX, IDC_SHOW_REMAINING, m_chkShowRemaining);
    DDX_Control(pDX, IDC_ERASE_KEY, m_btnEraseKey);
}

// The table is a static local, built on the first call and shared by every instance. It holds
// member function pointers and no dialog's own data, so sharing works and the returned reference
// stays valid after the call.
const MessageMap& CTavikAppDlg::GetMessageMap() const {
    static const MessageMap map =
        MessageMapBuilder<CTavikAppDlg>()
            .OnSysCommand(&CTavikAppDlg::OnSysCommand)
            .OnSelChange(IDC_DRIVE, &CTavikAppDlg::OnCbnSelchangeDrive)
            .OnMessage(WM_FILL_DRIVE_LIST, &CTavikAppDlg::OnFillDriveList)
            .OnClicked(IDC_PASSWORD_SETTINGS, &CTavikAppDlg::OnBnClickedPasswordSettings)
            .OnTimer(&CTavikAppDlg::OnTimer)
            .OnClicked(IDC_SET_TIME, &CTavikAppDlg::OnBnClickedSetTime)
            .OnClicked(IDC_AUTO_CLEAR, &CTavikAppDlg::OnBnClickedAutoClear)
            .OnChange(IDC_ERASE_PERIOD, &CTavikAppDlg::OnEnChangeErasePeriod)
            .OnClicked(IDC_AUTO_LOG_OFF, &CTavikAppDlg::OnBnClickedAutoLogOff)
            .OnChange(IDC_IDLE_MINUTES, &CTavikAppDlg::OnEnChangeIdleMinutes)
            .OnClicked(IDC_DAYS, &CTavikAppDlg::OnBnClickedDays)
            .OnClicked(IDC_MINUTES, &CTavikAppDlg::OnBnClickedMinutes)
            .OnClicked(IDC_AUTO_KEY, &CTavikAppDlg::OnBnClickedAutoKey)
            .OnClicked(IDC_MANUAL_KEY, &CTavikAppDlg::OnBnClickedManualKey)
            .OnClicked(IDC_ENCRYPTION_KEY, &CTavikAppDlg::OnBnClickedEncryptionKey)
            .OnClicked(IDC_SHOW_REMAINING, &CTavikAppDlg::OnBnClickedShowRemaining)
            .OnClicked(IDC_CLEAR_ALL, &CTavikAppDlg::OnBnClickedClearAll)
            .OnClicked(IDC_AREA_SETTINGS, &CTavikAppDlg::OnBnClickedAreaSettings)
            .OnClicked(IDC_ERASE_KEY, &CTavikAppDlg::OnBnClickedEraseKey)
            .Build();
    return map;
}

bool CTavikAppDlg::OnInitDialog() {
    // Must come first: the control members used below are bound during this call, through
    // DoDataExchange.
    CDialog::OnInitDialog();

    // Passing false asks for this window's own copy of the system menu, which can be changed
    // without touching other windows.
    if (CMenu* pSysMenu = GetSystemMenu(false); pSysMenu != nullptr) {
        const std::u16string strAboutMenu = tavik::resources::LoadString(IDS_ABOUTBOX);
        // With no text for the item, the separator is left out as well, so the menu does not end
        // in a bare line.
        if (!strAboutMenu.empty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
        }
    }

    // Set twice because a window has two icons: true sets the large one, false the small one.
    SetIcon(m_hIcon, true);
    SetIcon(m_hIcon, false);

    m_lstAreas.InsertColumn(0, tavik::resources::LoadString(IDS_COLUMN_DISK), LVCFMT_CENTER, 70);
    m_lstAreas.InsertColumn(1, tavik::resources::LoadString(IDS_COLUMN_TYPE), LVCFMT_LEFT, 100);
    m_lstAreas.InsertColumn(2, tavik::resources::LoadString(IDS_COLUMN_CAPACITY), LVCFMT_RIGHT,
                            100);
    // The new flags are added to the current style; setting them alone would clear whatever the
    // list already had.
    m_lstAreas.SetExtendedStyle(m_lstAreas.GetExtendedStyle() | LVS_EX_FULLROWSELECT |
                                LVS_EX_INFOTIP);

    m_stcPcTime.SetWindowText(u"");
    m_stcDeviceTime.SetWindowText(u"");

    // Nothing is known of the drive yet; the first refresh sets what it allows.
    m_btnAreaSettings.EnableWindow(false);
    m_btnPasswordSettings.EnableWindow(false);
    m_rdoAutoKey.EnableWindow(false);
    m_rdoManualKey.EnableWindow(false);
    m_btnEncryptionKey.EnableWindow(false);
    m_chkAutoClear.EnableWindow(false);
    m_rdoDays.EnableWindow(false);
    m_edtErasePeriod.EnableWindow(false);
    // Limits the text to four characters, so a number typed here is at most 9999.
    m_edtErasePeriod.SetLimitText(4);
    m_rdoMinutes.EnableWindow(false);
    m_btnEraseKey.EnableWindow(false);
    m_chkAutoLogOff.EnableWindow(false);
    // Three characters here, so at most 999.
    m_edtIdleMinutes.SetLimitText(3);
    m_edtIdleMinutes.EnableWindow(false);
    m_chkShowRemaining.EnableWindow(false);

    SetTimer(1, 1000);
    // Posted rather than sent: a sent message would run its handler right here, before this method
    // has finished.
    PostMessage(WM_FILL_DRIVE_LIST, 0, 0);
    return true;
}

void CTavikAppDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    // Windows uses the low four bits of a system command itself, so they are masked off before
    // comparing: 0xF063 counts as 0xF060. IDM_ABOUTBOX can match only if its own low four bits are
    // zero.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        // The unmasked value goes on, so that moving, closing and the other standard commands keep
        // working.
        CDialog::OnSysCommand(nID, lParam);
    }
}
