#include <algorithm>

#include "framework/MessageBox.h"
#include "messages/Messages.h"
#include "resources/StringTable.h"
#include "settings/TavikAppDlg.h"
#include "text/Format.h"
#include "text/Wipe.h"

namespace {

// Sectors are 512 bytes, so 2048 of them make a megabyte and the remainder is dropped: 5000
// sectors give 2.
std::uint32_t Megabytes(std::uint64_t sectors) {
    return static_cast<std::uint32_t>(sectors >> 11);
}

}  // namespace

std::uint64_t CTavikAppDlg::ByteSwap64(std::uint64_t value) {
    std::uint64_t swapped = 0;
    // Each round moves the lowest byte of value into the low end of swapped, so the first byte
    // taken ends up highest: 0x0102 becomes 0x0201000000000000.
    for (int i = 0; i < 8; ++i) {
        swapped = (swapped << 8) | (value & 0xFF);
        value >>= 8;
    }
    return swapped;
}

LRESULT CTavikAppDlg::OnFillDriveList(WPARAM, LPARAM) {
    m_cmbDrive.ResetContent();
    m_cmbDrive.EnableWindow(false);

    // Bit i stands for the letter A + i: a mask of 0x18 gives "D:,E:,", with the last comma kept.
    const std::uint32_t mask = TAVIK_GetLogicalDrives(m_hDevice);
    std::u16string letters;
    for (int i = 0; i < 26; ++i) {
        if ((mask & (1u << i)) != 0) {
            letters += static_cast<char16_t>(u'A' + i);
            letters += u":,";
        }
    }
    const int item = m_cmbDrive.AddString(tavik::text::Format(u"Device %u (%s)", 0u, letters));
    m_cmbDrive.SetItemData(item, m_hDevice);
    m_cmbDrive.SetCurSel(0);

    RefreshDriveStatus(false);
    return 0;
}

void CTavikAppDlg::OnCbnSelchangeDrive() {
    RefreshDriveStatus(false);
}

void CTavikAppDlg::RefreshDriveStatus(bool bAddedSecureArea) {
    m_lstAreas.DeleteAllItems();
    m_lstAreas.EnableWindow(false);
    m_cmbDrive.EnableWindow(false);
    m_btnClearAll.EnableWindow(true);

    tavik::TimeStatus timeStatus;
    // A failed read leaves m_bLoaded false, so the next refresh tries the drive again. On later
    // passes timeStatus stays unfilled, which is harmless because SetOptionsForSecureArea returns
    // before using it once m_bLoaded is set.
    if (!m_bLoaded && !ReadDrive(timeStatus)) {
        return;
    }

    m_lstAreas.EnableWindow(true);
    ListAreas();

    // In the lost state the areas are still listed, but the password, key and period options are
    // cleared and disabled.
    if (m_bSecureArea && m_pDeviceStatus->State() != tavik::kDeviceStateLost) {
        SetOptionsForSecureArea(bAddedSecureArea, timeStatus);
    } else {
        ResetOptions();
    }

    // Set only after the list and options are filled, since both steps test it to tell the drive's
    // own data from the user's edits.
    m_bLoaded = true;
    // Writing the period texts above ran their change handlers; nothing was touched yet.
    m_bErasePeriodChanged = false;
    m_bIdleLockChanged = false;
    UpdateOkButton();
}

// Without the area table the dialog ends; without the time status it stays open, with Clear All
// already enabled by RefreshDriveStatus.
bool CTavikAppDlg::ReadDrive(tavik::TimeStatus& timeStatus) {
    if (!TAVIK_GetAreaInfos(m_hDevice, m_areaInfos.data(), tavik::AreaInfos::size())) {
        ShowDeviceError(m_hDevice);
        EndDialog(IDCANCEL);
        return false;
    }
    if (!TAVIK_GetTimeStatus(m_hDevice, timeStatus.data(), tavik::TimeStatus::size(), 0)) {
        ShowDeviceError(m_hDevice);
        // Nothing of the drive's settings is known, so there is nothing OK could apply.
        UpdateOkButton();
        return false;
    }
    if (timeStatus.ClockInaccurate()) {
        AfxMessageBox(IDS_INACCURATE_TIME, MB_OK | MB_ICONEXCLAMATION);
    }
    m_nDeviceErasePeriod = timeStatus.ErasePeriod();
    m_nDeviceIdleLockPeriod = timeStatus.IdleLockPeriod();

    m_ullCapacity = m_areaInfos.Capacity();
    // A first entry that takes the rest of the drive means no areas were set up yet. The reserved
    // area then comes off the capacity, with 0 as the floor because the unsigned subtraction would
    // wrap on a smaller drive. m_bNewSetup later sends OnOK down the first setup path.
    if (m_areaInfos.GetEntry(0).Size() == tavik::kAreaSizeRest) {
        m_btnAreaSettings.EnableWindow(true);
        m_ullCapacity = m_ullCapacity > tavik::kReservedAreaSectors
                            ? m_ullCapacity - tavik::kReservedAreaSectors
                            : 0;
        m_bNewSetup = true;
    }
    m_stcTotal.SetWindowText(FormatMessageId(IDS_TOTAL, Megabytes(m_ullCapacity)));
    return true;
}

void CTavikAppDlg::ListAreas() {
    // A length field below that of an empty table lists nothing; the buffer holds at
    // most kMaxEntries entries, whatever the field announces.
    const std::uint32_t length = m_areaInfos.Length();
    const std::uint32_t entries =
        length < 10
            ? 0
            : std::min<std::uint32_t>(m_areaInfos.EntryCount(), tavik::AreaInfos::kMaxEntries);

    std::uint64_t free = m_ullCapacity;
    for (std::uint32_t i = 0; i < entries; ++i) {
        const tavik::AreaEntry entry = m_areaInfos.GetEntry(i);
        const int row = m_lstAreas.InsertItem(
            static_cast<int>(i), tavik::text::Format(u"Disk%u", static_cast<std::uint32_t>(i + 1)));

        std::u16string type;
        if (entry.Type() == tavik::kAreaTypeNormal) {
            type = tavik::resources::LoadString(IDS_NORMAL_AREA);
        } else if (entry.Type() == tavik::kAreaTypeSecure) {
            type = tavik::resources::LoadString(IDS_SECURE_AREA);
            // Only a secure area seen before the first load completes counts as being on the
            // drive. One added in the area dialog sets m_bSecureArea alone, so its key mode can
            // still be chosen.
            if (!m_bLoaded) {
                m_bSecureAreaOnDevice = true;
            }
            m_bSecureArea = true;
            // A Manual choice the user made stays: only one key mode may be checked.
            if (m_rdoManualKey.GetCheck() != BST_CHECKED) {
                m_rdoAutoKey.SetCheck(BST_CHECKED);
            }
        } else {
            type = tavik::text::Format(u"%02Xh", static_cast<std::uint32_t>(entry.Type()));
        }
        m_lstAreas.SetItemText(row, 1, type);

        const std::uint64_t size = entry.Size();
        // This size is a marker, not a sector count: the type text set above is replaced, and
        // nothing is taken off the free space.
        if (size == tavik::kAreaSizeRest) {
            m_lstAreas.SetItemText(row, 1, tavik::resources::LoadString(IDS_FREE_AREA));
            m_lstAreas.SetItemText(row, 2, tavik::resources::LoadString(IDS_ALL_SECTORS));
            continue;
        }
        // Below one megabyte the size is shown in KB, two sectors each, as Megabytes would give 0:
        // 1000 sectors show as 500KB, 2048 as 1MB.
        if (size < 2048) {
            m_lstAreas.SetItemText(
                row, 2, tavik::text::Format(u"%uKB", static_cast<std::uint32_t>(size / 2)));
        } else {
            m_lstAreas.SetItemText(row, 2, tavik::text::Format(u"%uMB", Megabytes(size)));
        }
        // Areas beyond the capacity leave no free space rather than wrap around.
        free = size < free ? free - size : 0;
    }
    m_stcFree.SetWindowText(FormatMessageId(IDS_FREE, Megabytes(free)));
}

void CTavikAppDlg::SetOptionsForSecureArea(bool bAddedSecureArea,
                                           const tavik::TimeStatus& timeStatus) {
    // The area dialog can add a secure area after the first load, so these defaults are set ahead
    // of the m_bLoaded return below: automatic key, auto clear off, period fields disabled.
    if (bAddedSecureArea) {
        m_btnPasswordSettings.EnableWindow(true);
        m_rdoAutoKey.EnableWindow(true);
        m_rdoAutoKey.SetCheck(BST_CHECKED);
        m_rdoManualKey.EnableWindow(true);
        m_btnEncryptionKey.EnableWindow(false);
        m_chkAutoClear.SetCheck(BST_UNCHECKED);
        m_chkAutoClear.EnableWindow(true);
        m_rdoDays.EnableWindow(false);
        m_edtErasePeriod.EnableWindow(false);
        m_rdoMinutes.EnableWindow(false);
        m_chkAutoLogOff.EnableWindow(true);
        m_edtIdleMinutes.EnableWindow(false);
        LoadShowRemainingHint();
    }
    // The rest copies the drive's values into the controls; doing that again on a later refresh
    // would overwrite what the user has changed since.
    if (m_bLoaded) {
        return;
    }

    // The raw state byte is needed because the key mode is a flag bit in it, tested below with
    // kAutoKeyBit.
    const std::uint8_t state = m_pDeviceStatus->StateByte();
    if (m_bSecureAreaOnDevice) {
        // The drive's key mode and number of passwords are fixed once it is set up.
        m_btnPasswordSettings.EnableWindow(true);
        m_nPasswordMode = m_pDeviceStatus->TwoPasswords() ? 1 : 0;
        m_rdoAutoKey.EnableWindow(false);
        m_rdoManualKey.EnableWindow(false);
        m_btnEncryptionKey.EnableWindow(false);
        const bool autoKey = (state & tavik::DeviceStatus::kAutoKeyBit) != 0;
        m_rdoAutoKey.SetCheck(autoKey ? BST_CHECKED : BST_UNCHECKED);
        m_rdoManualKey.SetCheck(autoKey ? BST_UNCHECKED : BST_CHECKED);
        m_btnEraseKey.EnableWindow(true);
        LoadShowRemainingHint();
    }

    m_chkAutoClear.EnableWindow(true);
    // A period of 0 means auto clear is off, so the box and the period fields are left as they
    // are.
    if (const std::uint32_t period = timeStatus.ErasePeriod(); period != 0) {
        m_chkAutoClear.SetCheck(BST_CHECKED);
        m_rdoDays.EnableWindow(true);
        m_rdoMinutes.EnableWindow(true);
        m_edtErasePeriod.EnableWindow(true);
        const tavik::settings::ShownErasePeriod shown = tavik::settings::ShowErasePeriod(period);
        if (shown.inMinutes) {
            m_rdoMinutes.SetCheck(BST_CHECKED);
            m_nEraseMinutes = shown.value;
            // The same limit as when the user picks minutes: 999 is the most.
            m_edtErasePeriod.SetLimitText(3);
        } else {
            m_rdoDays.SetCheck(BST_CHECKED);
            m_nEraseDays = shown.value;
        }
        m_edtErasePeriod.SetWindowText(tavik::text::Format(u"%d", shown.value));
    }

    m_chkAutoLogOff.EnableWindow(true);
    // The drive gives seconds but the field shows whole minutes, so a remainder is not shown: 330
    // seconds appear as 5.
    if (const std::uint32_t idle = timeStatus.IdleLockPeriod(); idle != 0) {
        m_chkAutoLogOff.SetCheck(BST_CHECKED);
        m_edtIdleMinutes.EnableWindow(true);
        m_nIdleLockSeconds = static_cast<std::int32_t>(idle);
        m_edtIdleMinutes.SetWindowText(
            tavik::text::Format(u"%d", static_cast<std::int32_t>(idle / 60)));
    }
}

void CTavikAppDlg::ResetOptions() {
    m_btnPasswordSettings.EnableWindow(false);
    tavik::text::Wipe(m_str1stPassword);
    tavik::text::Wipe(m_str2ndPassword);
    m_n2ndPasswordTrials = 0;
    m_rdoAutoKey.EnableWindow(false);
    m_rdoManualKey.EnableWindow(false);
    m_rdoAutoKey.SetCheck(BST_UNCHECKED);
    m_rdoManualKey.SetCheck(BST_UNCHECKED);
    m_btnEncryptionKey.EnableWindow(false);
    tavik::text::Wipe(m_strManualKey);
    m_chkAutoClear.SetCheck(BST_UNCHECKED);
    m_chkAutoClear.EnableWindow(false);
    m_rdoDays.EnableWindow(false);
    m_rdoDays.SetCheck(BST_UNCHECKED);
    m_edtErasePeriod.SetWindowText(u"");
    m_edtErasePeriod.EnableWindow(false);
    m_rdoMinutes.EnableWindow(false);
    m_rdoMinutes.SetCheck(BST_UNCHECKED);
    m_nEraseDays = 0;
    m_nEraseMinutes = 0;
    m_chkAutoLogOff.SetCheck(BST_UNCHECKED);
    m_chkAutoLogOff.EnableWindow(false);
    m_edtIdleMinutes.SetWindowText(u"");
    m_edtIdleMinutes.EnableWindow(false);
    m_nIdleLockSeconds = 0;
    m_chkShowRemaining.EnableWindow(false);
    m_bHintLoaded = false;
}

void CTavikAppDlg::LoadShowRemainingHint() {
    tavik::HintData hint;
    if (!TAVIK_ReadHintData(m_hDevice, tavik::HintData::kAddress, hint.data(), 1, 0)) {
        ShowDeviceError(m_hDevice);
        return;
    }
    m_chkShowRemaining.SetCheck(hint.ShowRemaining() ? BST_CHECKED : BST_UNCHECKED);
    m_chkShowRemaining.EnableWindow(true);
    // Set last, after a successful read, because SaveShowRemainingHint takes it as leave to write
    // the box back.
    m_bHintLoaded = true;
}

void CTavikAppDlg::SaveShowRemainingHint() {
    // A byte the dialog could not read, or the user could not see, stays as the drive has
    // it: writing the box's default would switch the remaining time off behind the user.
    if (!m_bHintLoaded) {
        return;
    }
    tavik::HintData hint;
    hint.SetValue(m_chkShowRemaining.GetCheck() == BST_CHECKED ? 1 : 0);
    // A failed write is only reported; with no result to check, OnOK carries on and closes the
    // dialog.
    if (!TAVIK_WriteHintData(m_hDevice, tavik::HintData::kAddress, hint.data(), 1, 1)) {
        ShowDeviceError(m_hDevice);
    }
}
