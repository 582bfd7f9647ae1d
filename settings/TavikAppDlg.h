#pragma once

#include <cstdint>
#include <string>

#include "device/Records.h"
#include "device/TAVIKctrl.h"
#include "framework/Dialog.h"

// The "Main Settings" dialog of one drive: its settings model is shared with the area,
// progress and apply code of this folder.
class CTavikAppDlg : public CDialog {
  public:
    static constexpr UINT IDD = 102;

    // The status record is the application's and must outlive the dialog; it is never
    // written here.
    CTavikAppDlg(const tavik::DeviceStatus* pDeviceStatus, DeviceHandle hDevice);
    ~CTavikAppDlg() override;

    // The settings model.
    const tavik::DeviceStatus* m_pDeviceStatus;
    HICON m_hIcon;
    DeviceHandle m_hDevice;
    bool m_bNewSetup = false;
    bool m_bLoaded = false;
    bool m_bSecureArea = false;
    bool m_bSecureAreaOnDevice = false;
    std::int32_t m_nPasswordMode = 0;
    std::u16string m_strCurrent1stPassword;
    std::u16string m_strCurrent2ndPassword;
    std::u16string m_str1stPassword;
    std::u16string m_str2ndPassword;
    std::u16string m_strManualKey;
    bool m_bErasePeriodChanged = false;
    bool m_bIdleLockChanged = false;
    bool m_bTimeInaccurate = false;
    bool m_bPasswordEntered = false;
    bool m_bAreasEdited = false;
    bool m_bHintChanged = false;
    std::uint64_t m_ullCapacity = 0;
    tavik::AreaInfos m_areaInfos{};
    std::uint8_t m_n2ndPasswordTrials = 0;
    std::int32_t m_nEraseDays = 0;
    std::int32_t m_nEraseMinutes = 0;
    std::int32_t m_nIdleLockSeconds = 0;

  protected:
    bool OnInitDialog() override;
};
