#pragma once

#include <cstdint>
#include <string>

#include "framework/Dialog.h"

// The choice among the attached drives when there is not exactly one. After IDOK,
// m_nSelected is the chosen drive's index; no handle made here stays open.
class CSelectTavik : public CDialog {
  public:
    static constexpr UINT IDD = IDD_SELECT_TAVIK;

    CSelectTavik(bool admin, std::uint32_t deviceCount);

    std::uint32_t m_nDeviceCount;
    int m_nSelected = 0;
    bool m_bAdmin;
    std::u16string m_strRestartPath;
    CComboBox m_cmbDevice;
    CButton m_btnOK;
    CButton m_btnRestartAdmin;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;
    const MessageMap& GetMessageMap() const override;

  private:
    void FillDeviceList();
    void CloseListedDevices();
    void OnCbnSelchangeDevice();
    void OnBnClickedRestartAdmin();
    void OnBnClickedUpdate();
};
