#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>

#include "device/TAVIKctrl.h"
#include "framework/Controls.h"
#include "framework/Dialog.h"

class CTavikAppDlg;

// How the progress worker polls the re-attaching drive: attempts per wait and the pause
// between them. A real drive needs the full minute each way.
struct SettingPace {
    int attempts = 60;
    UINT intervalMs = 1000;
};

// "Setting": blinks "Now Setting" while a worker waits for the drive to re-attach after
// a first setup and copies the tool onto its reserved area. It ends by itself as soon as
// the worker has finished; a person cannot close it.
class CSetting : public CDialog {
  public:
    static constexpr UINT IDD = IDD_SETTING;

    CSetting(CTavikAppDlg* pParent, DeviceHandle hDevice);
    ~CSetting() override;

    static UINT SettingThreadProc(void* pParam);
    // The worker's job; true only when all three files were copied.
    bool RunSetting();
    // Copies the tool to a root such as u"F:\\"; false after showing why not.
    bool CopyToolFiles(std::u16string_view root);

    CTavikAppDlg* m_pMainDlg;
    DeviceHandle m_hDevice;
    int m_nDeviceCount = 0;
    std::u16string m_strMessage;
    int m_nBlinkCount = 0;
    // Each written once by the worker, read by the timer.
    std::atomic<bool> m_bBusy{true};
    std::atomic<bool> m_bStopBlink{false};

    // The pace every progress dialog made from now on takes. Only tests and the fuzzer,
    // whose drives re-attach at once, set a quicker one.
    static SettingPace& DefaultPace();

    // How long the worker waits, from DefaultPace; a test may shorten one dialog's.
    int m_nPollAttempts;
    UINT m_nPollIntervalMs;
    // The folder the tool is copied from: the running program's, as the system names it.
    std::filesystem::path m_sourceFolder;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    // Enter and Escape must not end it while the worker runs.
    void OnOK() override {}
    void OnCancel() override {}
    const MessageMap& GetMessageMap() const override;

  private:
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnSettingFinished(WPARAM wParam, LPARAM lParam);
    bool WaitForDetach();
    // The handle of the drive with the identity the setup started with; 0 when absent.
    DeviceHandle FindSameDrive();

    CStatic m_stcMessage;
};
