/*
 * Divides the available sectors among three rows of size and secure controls. The constructor
 * loads the rows from the main dialog's table and OnInitDialog shows them. From then on a changed
 * size runs UpdateFreeSpace, which reads the edits back into m_ullSectors and decides whether OK
 * is enabled. OnOK hands the rows to StoreRows, which works on the main dialog's table. Sizes are
 * kept in sectors but shown in whole MB.
 */
#include "settings/SetAreaInfosDlg.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "auth/DecimalText.h"
#include "device/Records.h"
#include "messages/Messages.h"
#include "settings/AreaModel.h"
#include "settings/TavikAppDlg.h"
#include "text/Format.h"

namespace {

// Index i here is row i of m_rows, so both arrays need one entry for each row, in the same order.
constexpr int kSizeEdits[] = {IDC_DISK1_SIZE, IDC_DISK2_SIZE, IDC_DISK3_SIZE};
constexpr int kSecureChecks[] = {IDC_DISK1_SECURE, IDC_DISK2_SECURE, IDC_DISK3_SECURE};

// 1 MB is 2048 sectors, so 100 MB is 204800.
constexpr unsigned kSectorsPerMbShift = 11;

// A size no drive can hold: what a row holds when its text is negative or beyond a
// signed 32-bit number of MB, so it shows as "Capacity over" instead of wrapping.
constexpr std::uint64_t kOutOfRange = std::numeric_limits<std::uint64_t>::max();

// Reads MB as the C library's atoi does, but refuses what a signed 32-bit number cannot
// hold and negative sizes instead of letting them wrap.
std::uint64_t SectorsFromText(std::u16string_view text) {
    const std::optional<std::int32_t> mb = ParseDecimalInRange(text);
    if (!mb || *mb < 0) {
        return kOutOfRange;
    }
    // Widened before the shift: the largest accepted size, 2147483647 MB, is 4398046509056
    // sectors, far beyond 32 bits.
    return static_cast<std::uint64_t>(*mb) << kSectorsPerMbShift;
}

}  // namespace

CSetAreaInfosDlg::CSetAreaInfosDlg(CTavikAppDlg* pMainDlg) : CDialog(IDD), m_pMainDlg(pMainDlg) {
    const tavik::AreaInfos& table = m_pMainDlg->m_areaInfos;
    m_llAvailable = tavik::settings::AvailableSectors(table);
    const tavik::settings::AreaRowsValues values = tavik::settings::RowsOfTable(table);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        m_rows[i].m_ullSectors = values[i].sectors;
        m_rows[i].m_bSecure = values[i].secure;
    }
}

CSetAreaInfosDlg::~CSetAreaInfosDlg() = default;

void CSetAreaInfosDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        DDX_Control(pDX, kSizeEdits[i], m_rows[i].m_edtSize);
        DDX_Control(pDX, kSecureChecks[i], m_rows[i].m_chkSecure);
    }
    DDX_Control(pDX, IDC_AREA_FREE, m_stcFree);
    DDX_Control(pDX, IDOK, m_btnOK);
}

const MessageMap& CSetAreaInfosDlg::GetMessageMap() const {
    static const MessageMap map =
        MessageMapBuilder<CSetAreaInfosDlg>()
            .OnChange(IDC_DISK1_SIZE, &CSetAreaInfosDlg::UpdateFreeSpace)
            .OnChange(IDC_DISK2_SIZE, &CSetAreaInfosDlg::UpdateFreeSpace)
            .OnChange(IDC_DISK3_SIZE, &CSetAreaInfosDlg::UpdateFreeSpace)
            .OnClicked(IDC_DISK1_SECURE, &CSetAreaInfosDlg::OnBnClickedSecure1)
            .OnClicked(IDC_DISK2_SECURE, &CSetAreaInfosDlg::OnBnClickedSecure2)
            .OnClicked(IDC_DISK3_SECURE, &CSetAreaInfosDlg::OnBnClickedSecure3)
            .Build();
    return map;
}

bool CSetAreaInfosDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        m_rows[i].m_chkSecure.SetCheck(m_rows[i].m_bSecure ? BST_CHECKED : BST_UNCHECKED);
        ShowRowSize(static_cast<int>(i));
    }
    // Set after the rows are shown: otherwise UpdateFreeSpace would read edits not yet filled and
    // overwrite their m_ullSectors before ShowRowSize could use it. The call below makes up for
    // the notifications ignored so far.
    m_bInitialized = true;
    UpdateFreeSpace();
    return true;
}

void CSetAreaInfosDlg::UpdateFreeSpace() {
    // Setting the edits' texts at start raises change notifications before all are there.
    if (!m_bInitialized) {
        return;
    }
    std::int64_t free = m_llAvailable;
    int areas = 0;
    // Stops at the first row that does not fit, and reads none if m_llAvailable is already
    // negative. Unread rows keep their old m_ullSectors, but OK is enabled only after a pass
    // through all rows.
    for (int row = 0; row < static_cast<int>(m_rows.size()) && free >= 0; ++row) {
        const std::uint64_t size = ReadRowSize(row);
        if (size != 0) {
            ++areas;
        }
        // The loop condition keeps free from being negative here, so the cast keeps its value.
        // With 204800 free, 60 MB (122880) leaves 81920; another 50 MB (102400) exceeds that and
        // gives -1. A size equal to the rest leaves 0, which is allowed.
        free =
            size > static_cast<std::uint64_t>(free) ? -1 : free - static_cast<std::int64_t>(size);
    }
    if (free >= 0) {
        m_stcFree.SetWindowText(
            FormatMessageId(IDS_FREE, static_cast<std::uint32_t>(free >> kSectorsPerMbShift)));
        m_btnOK.EnableWindow(areas >= 1);
    } else {
        m_stcFree.SetWindowText(tavik::resources::LoadString(IDS_CAPACITY_OVER));
        m_btnOK.EnableWindow(false);
    }
}

std::uint64_t CSetAreaInfosDlg::ReadRowSize(int row) {
    AreaRow& area = m_rows[static_cast<std::size_t>(row)];
    area.m_ullSectors = SectorsFromText(area.m_edtSize.GetWindowText());
    return area.m_ullSectors;
}

void CSetAreaInfosDlg::ShowRowSize(int row) {
    AreaRow& area = m_rows[static_cast<std::size_t>(row)];
    // Part of an MB is dropped: 205000 sectors show as 100, and reading that back gives 204800.
    area.m_edtSize.SetWindowText(tavik::text::Format(
        u"%u", static_cast<std::uint32_t>(area.m_ullSectors >> kSectorsPerMbShift)));
}

void CSetAreaInfosDlg::OnSecureClicked(int row) {
    if (m_rows[static_cast<std::size_t>(row)].m_chkSecure.GetCheck() == BST_CHECKED) {
        // Checking one row clears the others; unchecking the secure row leaves none secure.
        for (std::size_t other = 0; other < m_rows.size(); ++other) {
            if (other != static_cast<std::size_t>(row)) {
                m_rows[other].m_chkSecure.SetCheck(BST_UNCHECKED);
            }
        }
    }
    UpdateFreeSpace();
}

void CSetAreaInfosDlg::OnOK() {
    tavik::settings::AreaRowsValues values;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        // The check box counts here; m_bSecure holds just the state the dialog opened with.
        values[i] = {m_rows[i].m_ullSectors, m_rows[i].m_chkSecure.GetCheck() == BST_CHECKED};
    }
    if (tavik::settings::StoreRows(m_pMainDlg->m_areaInfos, values)) {
        m_bHasSecureArea = true;
    }
    EndDialog(IDOK);
}
