#include "settings/TavikAppDlg.h"

#include "framework/WinApp.h"
#include "resources/StringTable.h"
#include "settings/AboutDlg.h"

namespace {

constexpr UINT kIconId = 5;
constexpr UINT IDM_ABOUTBOX = 0x0010;

HICON ProgramIcon() {
    const CWinApp* app = AfxGetApp();
    return app != nullptr ? app->LoadIcon(kIconId) : static_cast<HICON>(kIconId);
}

}  // namespace

CTavikAppDlg::CTavikAppDlg(const tavik::DeviceStatus* pDeviceStatus, DeviceHandle hDevice)
    : CDialog(IDD), m_pDeviceStatus(pDeviceStatus), m_hIcon(ProgramIcon()), m_hDevice(hDevice) {}

CTavikAppDlg::~CTavikAppDlg() = default;

void CTavikAppDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, 1001, m_cmbDrive);
    DDX_Control(pDX, 1007, m_btnClearAll);
    DDX_Control(pDX, 1011, m_lstAreas);
    DDX_Control(pDX, 1012, m_stcTotal);
    DDX_Control(pDX, 1009, m_btnPasswordSettings);
    DDX_Control(pDX, 1018, m_rdoAutoKey);
    DDX_Control(pDX, 1019, m_rdoManualKey);
    DDX_Control(pDX, 1021, m_btnEncryptionKey);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, 1029, m_btnAreaSettings);
    DDX_Control(pDX, 1044, m_stcPcTime);
    DDX_Control(pDX, 1045, m_stcDeviceTime);
    DDX_Control(pDX, 1022, m_chkAutoClear);
    DDX_Control(pDX, 1047, m_edtErasePeriod);
    DDX_Control(pDX, 1024, m_chkAutoLogOff);
    DDX_Control(pDX, 1025, m_edtIdleMinutes);
    DDX_Control(pDX, 1049, m_rdoDays);
    DDX_Control(pDX, 1050, m_rdoMinutes);
    DDX_Control(pDX, 1052, m_stcFree);
    DDX_Control(pDX, 1058, m_chkShowRemaining);
    DDX_Control(pDX, 1054, m_btnEraseKey);
}

const MessageMap& CTavikAppDlg::GetMessageMap() const {
    static const MessageMap map = MessageMapBuilder<CTavikAppDlg>()
                                      .OnSysCommand(&CTavikAppDlg::OnSysCommand)
                                      .OnSelChange(1001, &CTavikAppDlg::OnCbnSelchangeDrive)
                                      .OnMessage(WM_FILL_DRIVE_LIST, &CTavikAppDlg::OnFillDriveList)
                                      .OnClicked(1009, &CTavikAppDlg::OnBnClickedPasswordSettings)
                                      .OnTimer(&CTavikAppDlg::OnTimer)
                                      .OnClicked(1046, &CTavikAppDlg::OnBnClickedSetTime)
                                      .OnClicked(1022, &CTavikAppDlg::OnBnClickedAutoClear)
                                      .OnChange(1047, &CTavikAppDlg::OnEnChangeErasePeriod)
                                      .OnClicked(1024, &CTavikAppDlg::OnBnClickedAutoLogOff)
                                      .OnChange(1025, &CTavikAppDlg::OnEnChangeIdleMinutes)
                                      .OnClicked(1049, &CTavikAppDlg::OnBnClickedDays)
                                      .OnClicked(1050, &CTavikAppDlg::OnBnClickedMinutes)
                                      .OnClicked(1018, &CTavikAppDlg::OnBnClickedAutoKey)
                                      .OnClicked(1019, &CTavikAppDlg::OnBnClickedManualKey)
                                      .OnClicked(1021, &CTavikAppDlg::OnBnClickedEncryptionKey)
                                      .OnClicked(1058, &CTavikAppDlg::OnBnClickedShowRemaining)
                                      .OnClicked(1007, &CTavikAppDlg::OnBnClickedClearAll)
                                      .OnClicked(1029, &CTavikAppDlg::OnBnClickedAreaSettings)
                                      .OnClicked(1054, &CTavikAppDlg::OnBnClickedEraseKey)
                                      .Build();
    return map;
}

bool CTavikAppDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    if (CMenu* pSysMenu = GetSystemMenu(false); pSysMenu != nullptr) {
        const std::u16string strAboutMenu = tavik::resources::LoadString(101);
        if (!strAboutMenu.empty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
        }
    }

    SetIcon(m_hIcon, true);
    SetIcon(m_hIcon, false);

    m_lstAreas.InsertColumn(0, tavik::resources::LoadString(217), LVCFMT_CENTER, 70);
    m_lstAreas.InsertColumn(1, tavik::resources::LoadString(218), LVCFMT_LEFT, 100);
    m_lstAreas.InsertColumn(2, tavik::resources::LoadString(219), LVCFMT_RIGHT, 100);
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
    m_edtErasePeriod.SetLimitText(4);
    m_rdoMinutes.EnableWindow(false);
    m_btnEraseKey.EnableWindow(false);
    m_chkAutoLogOff.EnableWindow(false);
    m_edtIdleMinutes.SetLimitText(3);
    m_edtIdleMinutes.EnableWindow(false);
    m_chkShowRemaining.EnableWindow(false);

    SetTimer(1, 1000);
    PostMessage(WM_FILL_DRIVE_LIST, 0, 0);
    return true;
}

void CTavikAppDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}
