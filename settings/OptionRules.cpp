/*
 * Reacts to the option controls of the settings dialog: the handlers keep typed periods in the
 * model fields, raise the changed flags and have OkAllowed judge the OK button again through
 * UpdateOkButton. On a drive already set up, PeriodsToSend sends back the drive's own period
 * unless its flag is raised. OkAllowed reads the flags too, so they are raised before
 * UpdateOkButton runs.
 */
#include "auth/DecimalText.h"
#include "settings/TavikAppDlg.h"

namespace {

// Typing reaches at most 9999 days or 999 minutes, the upper limits in ErasePeriodValid.
constexpr UINT kDaysLimit = 4;
constexpr UINT kMinutesLimit = 3;

bool IsChecked(const CButton& button) {
    return button.GetCheck() == BST_CHECKED;
}

}  // namespace

tavik::settings::OptionBoxes CTavikAppDlg::Boxes() const {
    return {.autoClear = IsChecked(m_chkAutoClear),
            .autoLogOff = IsChecked(m_chkAutoLogOff),
            .autoKey = IsChecked(m_rdoAutoKey)};
}

void CTavikAppDlg::UpdateOkButton() {
    m_btnOK.EnableWindow(tavik::settings::OkAllowed(*this, Boxes()));
}

void CTavikAppDlg::OnBnClickedAutoClear() {
    m_rdoMinutes.SetCheck(BST_UNCHECKED);
    m_bErasePeriodChanged = true;
    m_edtErasePeriod.EnableWindow(false);
    m_edtErasePeriod.SetWindowText(u"");
    // Zeroed after the text is cleared, so nothing stored by the change notification remains. A
    // first setup sends these numbers without asking the check box.
    m_nEraseMinutes = 0;
    m_nEraseDays = 0;
    if (IsChecked(m_chkAutoClear)) {
        m_rdoDays.SetCheck(BST_CHECKED);
        m_edtErasePeriod.SetLimitText(kDaysLimit);
        m_bErasePeriodChanged = true;
        m_nEraseMinutes = 0;
        m_edtErasePeriod.SetWindowText(u"");
        m_edtErasePeriod.EnableWindow(true);
        m_rdoDays.EnableWindow(true);
        m_rdoMinutes.EnableWindow(true);
    } else {
        m_rdoDays.SetCheck(BST_UNCHECKED);
        m_rdoDays.EnableWindow(false);
        m_rdoMinutes.EnableWindow(false);
    }
    UpdateOkButton();
}

void CTavikAppDlg::OnBnClickedDays() {
    m_edtErasePeriod.SetLimitText(kDaysLimit);
    m_bErasePeriodChanged = true;
    m_nEraseMinutes = 0;
    m_edtErasePeriod.SetWindowText(u"");
    m_edtErasePeriod.EnableWindow(true);
}

void CTavikAppDlg::OnBnClickedMinutes() {
    m_edtErasePeriod.SetLimitText(kMinutesLimit);
    m_bErasePeriodChanged = true;
    // ErasePeriodValid looks at days first, so a leftover 30 days would hide the minutes typed
    // next.
    m_nEraseDays = 0;
    m_edtErasePeriod.SetWindowText(u"");
    m_edtErasePeriod.EnableWindow(true);
}

void CTavikAppDlg::OnEnChangeErasePeriod() {
    m_bErasePeriodChanged = true;
    const std::int32_t value = ParseDecimal(m_edtErasePeriod.GetWindowText());
    if (IsChecked(m_rdoDays)) {
        m_nEraseDays = value;
    } else {
        m_nEraseMinutes = value;
    }
    UpdateOkButton();
}

void CTavikAppDlg::OnBnClickedAutoLogOff() {
    m_bIdleLockChanged = true;
    if (IsChecked(m_chkAutoLogOff)) {
        m_edtIdleMinutes.EnableWindow(true);
    } else {
        // PeriodsToSend takes the seconds without asking the check box, so 0 is what switches the
        // idle lock off.
        m_nIdleLockSeconds = 0;
        m_edtIdleMinutes.SetWindowText(u"");
        m_edtIdleMinutes.EnableWindow(false);
    }
    UpdateOkButton();
}

void CTavikAppDlg::OnEnChangeIdleMinutes() {
    m_bIdleLockChanged = true;
    m_nIdleLockSeconds = ParseDecimal(m_edtIdleMinutes.GetWindowText()) * 60;
    UpdateOkButton();
}

void CTavikAppDlg::OnBnClickedAutoKey() {
    // m_strManualKey is kept, so a switch back to Manual finds it again.
    m_btnEncryptionKey.EnableWindow(false);
    UpdateOkButton();
}

void CTavikAppDlg::OnBnClickedManualKey() {
    m_btnEncryptionKey.EnableWindow(true);
    UpdateOkButton();
}

void CTavikAppDlg::OnBnClickedShowRemaining() {
    m_bHintChanged = true;
    UpdateOkButton();
}
