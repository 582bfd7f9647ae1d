#include "auth/AuthDlg.h"

#include <utility>

#include "auth/DeviceTime.h"
#include "auth/PasswordDigest.h"
#include "auth/PasswordRules.h"
#include "device/Records.h"
#include "framework/MessageBox.h"
#include "messages/Messages.h"
#include "resources/StringTable.h"
#include "system/Sleep.h"
#include "text/Wipe.h"

namespace {

constexpr UINT_PTR kClockTimer = 1;
constexpr unsigned kWrongPasswordPauseMs = 1000;

// The drive has two sense values for a wrong password, and both must count, or a mere typing error
// would close the dialog.
bool IsWrongPassword(const tavik::ErrorInfo& error) {
    return error.HasSense(tavik::kSenseWrongPassword) ||
           error.HasSense(tavik::kSenseWrongPasswordNotReady);
}

}  // namespace

CAuthDlg::CAuthDlg(bool firstStage, DeviceHandle hDevice, std::u16string caption,
                   std::u16string prompt)
    : CDialog(IDD),
      m_hDevice(hDevice),
      m_strCaption(std::move(caption)),
      m_strPrompt(std::move(prompt)),
      m_nAuthLevel(firstStage ? 1 : 0) {}

CAuthDlg::~CAuthDlg() {
    tavik::text::Wipe(m_strPassword);
}

void CAuthDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PASSWORD, m_edtPassword);
    DDX_Control(pDX, IDOK, m_btnSubmit);
    DDX_Text(pDX, IDC_PROMPT, m_strPrompt);
    DDX_Control(pDX, IDC_DEVICE_TIME, m_stcDeviceTime);
    DDX_Control(pDX, IDC_REMAINING, m_stcRemaining);
    DDX_Control(pDX, IDC_REMAINING_LABEL, m_stcRemainingLabel);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
}

const MessageMap& CAuthDlg::GetMessageMap() const {
    static const MessageMap map = MessageMapBuilder<CAuthDlg>()
                                      .OnChange(IDC_PASSWORD, &CAuthDlg::OnEnChangePassword)
                                      .OnClicked(IDOK, &CAuthDlg::OnBnClickedSubmit)
                                      .OnTimer(&CAuthDlg::OnTimer)
                                      .Build();
    return map;
}

bool CAuthDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    m_btnSubmit.EnableWindow(false);
    m_stcDeviceTime.SetWindowText(u"");
    m_stcRemaining.SetWindowText(u"");

    m_bShowRemaining = ShowsRemainingTime();
    if (!m_bShowRemaining) {
        m_stcRemainingLabel.SetWindowText(u"");
        m_stcRemaining.SetWindowText(u"");
    }
    m_edtPassword.SetLimitText(tavik::auth::kPasswordLimit);
    SetTimer(kClockTimer, 1000);
    return true;
}

// Only when the drive is set up to show it, and has a period to count down.
bool CAuthDlg::ShowsRemainingTime() {
    tavik::HintData hint;
    if (!TAVIK_ReadHintData(m_hDevice, tavik::HintData::kAddress, hint.data(), hint.size(), 0)) {
        // Reported, and taken as a clear hint: the password and the clock work without it.
        ShowDeviceError(m_hDevice);
        return false;
    }
    if (!hint.ShowRemaining()) {
        return false;
    }
    tavik::TimeStatus timeStatus;
    // A failed query and an erase period of 0 both hide the countdown, without a message.
    return TAVIK_GetTimeStatus(m_hDevice, timeStatus.data(), timeStatus.size(), 0) != 0 &&
           timeStatus.ErasePeriod() != 0;
}

void CAuthDlg::OnEnChangePassword() {
    tavik::text::Replace(m_strPassword, m_edtPassword.GetWindowText());
    m_btnSubmit.EnableWindow(!m_strPassword.empty());
}

void CAuthDlg::OnBnClickedSubmit() {
    PasswordDigest digest{};
    ComputePasswordDigest(m_strPassword, digest.data());
    // Level 1 is the first password of two; 0 is the final step, which is also the only step of a
    // one-password drive.
    if (TAVIK_Authenticate(m_hDevice, m_nAuthLevel == 1 ? 1 : 0, digest.data())) {
        CDialog::OnOK();
        return;
    }

    tavik::ErrorInfo error;
    // Fetched right after the refusal, before another call to the drive is made, so that it
    // describes the authentication.
    TAVIK_GetErrorInfo(m_hDevice, error.data());
    if (IsWrongPassword(error)) {
        AfxMessageBox(IDS_AUTHENTICATION_FAILED, MB_ICONSTOP | MB_OK);
        // Slows down guessing; the drive counts only the 2nd password's failures.
        tavik::SleepMilliseconds(kWrongPasswordPauseMs);
        // The dialog stays open with the typed text still in place. The pause blocks this handler,
        // so a further try can only follow when it is over.
        return;
    }

    tavik::DeviceStatus status;
    // Only a status that was read and says lost gets the lost message. If the status query itself
    // fails, the drive's error information is shown instead.
    if (TAVIK_GetDeviceStatus(m_hDevice, status.data(), status.size()) &&
        status.State() == tavik::kDeviceStateLost) {
        AfxMessageBox(IDS_DRIVE_LOST, MB_ICONSTOP | MB_OK);
    } else {
        tavik::ErrorInfo latest;
        TAVIK_GetErrorInfo(m_hDevice, latest.data());
        ShowErrorInfo(latest);
    }
    EndDialog(IDCANCEL);
}

void CAuthDlg::OnTimer(UINT_PTR id) {
    tavik::TimeStatus timeStatus;
    // A failed poll is passed over silently and leaves the last texts standing; a message here
    // could come up every second.
    if (TAVIK_GetTimeStatus(m_hDevice, timeStatus.data(), timeStatus.size(), 0)) {
        m_stcDeviceTime.SetWindowText(FormatDeviceTime(timeStatus));
        if (m_bShowRemaining) {
            // An expired period has no time left to format, so a fixed text replaces the
            // countdown.
            m_stcRemaining.SetWindowText(timeStatus.Expired()
                                             ? tavik::resources::LoadString(IDS_EXPIRED)
                                             : FormatRemainingTime(timeStatus));
        }
    }
    CDialog::OnTimer(id);
}
