#include "settings/Setting.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "device/Records.h"
#include "framework/MessageBox.h"
#include "framework/Thread.h"
#include "messages/Messages.h"
#include "resources/StringTable.h"
#include "settings/TavikAppDlg.h"
#include "system/DriveLetters.h"
#include "system/FileCopy.h"
#include "system/OwnPath.h"
#include "system/PathText.h"
#include "system/ProgramFiles.h"
#include "system/Sleep.h"

namespace {

constexpr int kDriveLetters = 26;
// Sent by the worker as its last act.
constexpr UINT WM_SETTING_FINISHED = WM_APP + 1;

}  // namespace

CSetting::CSetting(CTavikAppDlg* pParent, DeviceHandle hDevice)
    : CDialog(IDD, pParent),
      m_pMainDlg(pParent),
      m_hDevice(hDevice),
      m_nPollAttempts(DefaultPace().attempts),
      m_nPollIntervalMs(DefaultPace().intervalMs),
      m_sourceFolder(tavik::OwnProgramFolderPath()) {}

CSetting::~CSetting() = default;

SettingPace& CSetting::DefaultPace() {
    static SettingPace pace;
    return pace;
}

void CSetting::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MESSAGE, m_stcMessage);
}

const MessageMap& CSetting::GetMessageMap() const {
    static const MessageMap map = MessageMapBuilder<CSetting>()
                                      .OnTimer(&CSetting::OnTimer)
                                      .OnMessage(WM_SETTING_FINISHED, &CSetting::OnSettingFinished)
                                      .Build();
    return map;
}

bool CSetting::OnInitDialog() {
    CDialog::OnInitDialog();
    m_nBlinkCount = 0;
    m_strMessage = tavik::resources::LoadString(IDS_NOW_SETTING);
    m_stcMessage.SetWindowText(m_strMessage);
    // OnOK and OnCancel do nothing, so removing the close command keeps the user from ending the
    // dialog under the worker.
    if (CMenu* menu = GetSystemMenu(false)) {
        menu->DeleteMenu(SC_CLOSE, MF_BYCOMMAND);
    }
    SetTimer(1, 1000);
    // Started last, because the worker writes to m_stcMessage and may finish at any time from here
    // on.
    AfxBeginThread(&CSetting::SettingThreadProc, this);
    return true;
}

void CSetting::OnTimer(UINT_PTR nIDEvent) {
    if (!m_bStopBlink.load()) {
        ++m_nBlinkCount;
        // Odd counts show the text and even ones blank it, so it stays through the first tick and
        // disappears on the second.
        m_stcMessage.SetWindowText(m_nBlinkCount % 2 != 0 ? m_strMessage : std::u16string());
    }
    if (!m_bBusy.load()) {
        EndDialog(IDOK);
    }
    CDialog::OnTimer(nIDEvent);
}

// Ends the dialog at once rather than a second later on the timer. It runs on the
// user-interface thread while the worker waits, so the dialog is still there.
LRESULT CSetting::OnSettingFinished(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    m_bBusy.store(false);
    // IDOK whether or not the files were copied; RunSetting's message box has told the user the
    // result.
    EndDialog(IDOK);
    return 0;
}

UINT CSetting::SettingThreadProc(void* pParam) {
    auto* dialog = static_cast<CSetting*>(pParam);
    dialog->RunSetting();
    // The last touch of the dialog: once it returns, the dialog may be gone.
    dialog->SendMessage(WM_SETTING_FINISHED);
    return 0;
}

bool CSetting::WaitForDetach() {
    for (int attempt = 0; attempt < m_nPollAttempts; ++attempt) {
        if (TAVIK_IsExistDevice(m_hDevice) == 0) {
            return true;
        }
        tavik::SleepMilliseconds(m_nPollIntervalMs);
    }
    return false;
}

DeviceHandle CSetting::FindSameDrive() {
    m_nDeviceCount = static_cast<int>(TAVIK_SearchDevices());
    for (int index = 0; index < m_nDeviceCount; ++index) {
        const DeviceHandle handle = TAVIK_GetDeviceHandle(static_cast<std::uint32_t>(index));
        // 0 is this method's answer for no drive, so such a handle cannot count as a match.
        if (handle == 0) {
            continue;
        }
        tavik::DeviceStatus status;
        if (TAVIK_GetDeviceStatus(handle, status.data(), tavik::DeviceStatus::kSize) == 0) {
            continue;
        }
        // Compared by identity, because m_hDevice is the handle from before the drive detached.
        if (status.GetIdentity() == m_pMainDlg->m_pDeviceStatus->GetIdentity()) {
            return handle;
        }
    }
    return 0;
}

bool CSetting::RunSetting() {
    // Without this wait the search could match the drive before it has detached, as its identity
    // is the same.
    if (!WaitForDetach()) {
        AfxMessageBox(IDS_DISCONNECT_FAILED, MB_ICONERROR | MB_OK);
        return false;
    }
    // With the pause that opens the loop, the first search comes two intervals after the detach
    // was seen: 2 seconds at 1000 ms.
    tavik::SleepMilliseconds(m_nPollIntervalMs);
    bool found = false;
    bool copied = false;
    // Also repeats when the drive is there without a usable letter, since one may appear on a
    // later attempt; found then selects the message for that case.
    for (int attempt = 0; attempt < m_nPollAttempts && !copied; ++attempt) {
        tavik::SleepMilliseconds(m_nPollIntervalMs);
        const DeviceHandle handle = FindSameDrive();
        if (handle == 0) {
            continue;
        }
        found = true;
        const std::uint32_t letters = TAVIK_GetLogicalDrives(handle);
        for (int letter = 0; letter < kDriveLetters; ++letter) {
            std::u16string root = u"A:\\";
            root[0] = static_cast<char16_t>(root[0] + letter);
            // Bit 0 stands for A: and so on, so with letters 0x20 the match is at letter 5, where
            // root is F:\.
            if ((letters & (1u << letter)) == 0 ||
                tavik::GetDriveType(root) != tavik::kDriveFixed) {
                continue;
            }
            if (!CopyToolFiles(root)) {
                return false;  // its box has been shown; the blinking goes on
            }
            copied = true;
            break;
        }
    }
    // Stored before the final text is set, so that later ticks do not blank it. The dialog stays
    // open behind the box, as SettingThreadProc reports the end after RunSetting returns.
    m_bStopBlink.store(true);
    if (copied) {
        m_stcMessage.SetWindowText(tavik::resources::LoadString(IDS_SETTING_COMPLETE));
        AfxMessageBox(IDS_RECONNECT_USB, MB_ICONINFORMATION | MB_OK);
        return true;
    }
    if (found) {
        AfxMessageBox(IDS_RESERVED_DRIVE_NOT_FOUND, MB_ICONERROR | MB_OK);
        return false;
    }
    m_stcMessage.SetWindowText(tavik::resources::LoadString(IDS_NOT_FOUND));
    AfxMessageBox(IDS_NOT_FOUND, MB_ICONERROR | MB_OK);
    return false;
}

bool CSetting::CopyToolFiles(std::u16string_view root) {
    for (const std::u16string_view name : tavik::kToolFiles) {
        // Both paths go to the copy as the system names them; only the box shows them as text.
        const std::filesystem::path source = m_sourceFolder / tavik::detail::ToPath(name);
        const std::u16string target = std::u16string(root) + std::u16string(name);
        const std::optional<std::filesystem::path> targetPath = tavik::ResolveDrivePath(target);
        // A letter that went away between the search and the copy: no such path.
        const int error = targetPath ? tavik::CopyFileOverwrite(source, *targetPath) : ENOENT;
        if (error != 0) {
            AfxMessageBox(FormatMessageId(IDS_FILECOPY_ERROR, static_cast<std::int32_t>(error),
                                          tavik::detail::FromPath(source), target),
                          MB_ICONERROR | MB_OK);
            return false;
        }
    }
    return true;
}
