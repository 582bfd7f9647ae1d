#pragma once

#include <cstdint>
#include <string>

#include "device/Records.h"
#include "device/TAVIKctrl.h"
#include "framework/Dialog.h"
#include "settings/SettingsModel.h"

// Posted by OnInitDialog so that the drive is read once the dialog is on screen.
inline constexpr UINT WM_FILL_DRIVE_LIST = 0x0501;

// The "Main Settings" dialog of one drive. Its settings model (SettingsModel.h, and
// AreaModel.h for the area table) holds the values it edits and the rules on them; the
// dialog keeps the controls in line with it.
// Each job lives in a file of its own:
// DriveStatusRefresh.cpp (drive list, area list, starting states, hint byte),
// OptionRules.cpp (option handlers and the OK rule), OptionDialogs.cpp (password and key
// dialogs), Clocks.cpp (the two clocks and "Set Time"), Apply.cpp (OnOK and what it writes
// to the drive; the values it sends in ApplyValues.h), ClearAll.cpp (ClearAll and Erase
// Encryption key), AreaSettings.cpp (the area dialog).
class CTavikAppDlg : public CDialog, public tavik::settings::SettingsModel {
  public:
    static constexpr UINT IDD = IDD_TAVIKAPP_DIALOG;

    // The status record is the application's and must outlive the dialog; it is never
    // written here.
    CTavikAppDlg(const tavik::DeviceStatus* pDeviceStatus, DeviceHandle hDevice);
    ~CTavikAppDlg() override;

    // Lists the areas of m_areaInfos and sets the option controls from them; the first
    // call also reads the drive's area table and time status. bAddedSecureArea: the area
    // dialog has just put a secure area into a table that had none.
    void RefreshDriveStatus(bool bAddedSecureArea);
    // The hint byte of the drive into check box IDC_SHOW_REMAINING, and back.
    void LoadShowRemainingHint();
    void SaveShowRemainingHint();
    // Enables OK exactly when the settings are complete for the current mode.
    void UpdateOkButton();
    // Reverses the order of the eight bytes: a big-endian field of the area table read as
    // a host integer gives its value, and a value gives the field's bytes.
    static std::uint64_t ByteSwap64(std::uint64_t value);

    // What the dialog holds beside the settings model.
    const tavik::DeviceStatus* m_pDeviceStatus;
    HICON m_hIcon;
    DeviceHandle m_hDevice;
    bool m_bLoaded = false;
    bool m_bTimeInaccurate = false;
    // Check box 1058 holds the drive's hint byte and the user can change it.
    bool m_bHintLoaded = false;

    // The controls, bound by DoDataExchange.
    CComboBox m_cmbDrive;
    CButton m_btnClearAll;
    CListCtrl m_lstAreas;
    CStatic m_stcTotal;
    CButton m_btnPasswordSettings;
    CButton m_rdoAutoKey;
    CButton m_rdoManualKey;
    CButton m_btnEncryptionKey;
    CButton m_btnOK;
    CButton m_btnAreaSettings;
    CStatic m_stcPcTime;
    CStatic m_stcDeviceTime;
    CButton m_chkAutoClear;
    CEdit m_edtErasePeriod;
    CButton m_chkAutoLogOff;
    CEdit m_edtIdleMinutes;
    CButton m_rdoDays;
    CButton m_rdoMinutes;
    CStatic m_stcFree;
    CButton m_chkShowRemaining;
    CButton m_btnEraseKey;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    // Apply.cpp: applies the settings to the drive; ends the dialog only when that is done.
    void OnOK() override;
    const MessageMap& GetMessageMap() const override;

  private:
    // TavikAppDlg.cpp
    void OnSysCommand(UINT nID, LPARAM lParam);

    // DriveStatusRefresh.cpp
    LRESULT OnFillDriveList(WPARAM wParam, LPARAM lParam);
    void OnCbnSelchangeDrive();
    bool ReadDrive(tavik::TimeStatus& timeStatus);
    void ListAreas();
    void SetOptionsForSecureArea(bool bAddedSecureArea, const tavik::TimeStatus& timeStatus);
    void ResetOptions();

    // OptionRules.cpp
    void OnBnClickedAutoClear();
    void OnBnClickedDays();
    void OnBnClickedMinutes();
    void OnEnChangeErasePeriod();
    void OnBnClickedAutoLogOff();
    void OnEnChangeIdleMinutes();
    void OnBnClickedAutoKey();
    void OnBnClickedManualKey();
    void OnBnClickedShowRemaining();
    // What the option boxes show, for the model's rules.
    tavik::settings::OptionBoxes Boxes() const;

    // OptionDialogs.cpp
    void OnBnClickedPasswordSettings();
    void OnBnClickedEncryptionKey();

    // Clocks.cpp
    void OnTimer(UINT_PTR nIDEvent);
    void OnBnClickedSetTime();

    // Apply.cpp
    // True when every step of the first setup succeeded; nReservedIndex is the index of
    // the reserved area in the table sent.
    bool ApplyFirstSetup(std::uint8_t& nReservedIndex);
    // Reports the failed call, then takes back what the first setup sent; false.
    bool FirstSetupCallFailed();
    // Gives the drive back as it was found; a box tells the user when the drive refuses.
    void UndoFirstSetup();
    bool FormatReservedArea(std::uint8_t nReservedIndex);
    // The changes to a drive set up before; true tells OnOK to end the dialog, which is
    // not always success.
    bool ApplyChanges();

    // ClearAll.cpp
    void OnBnClickedClearAll();
    void OnBnClickedEraseKey();

    // AreaSettings.cpp
    void OnBnClickedAreaSettings();
};
