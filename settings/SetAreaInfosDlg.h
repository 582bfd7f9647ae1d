#pragma once

#include <array>
#include <cstdint>

#include "framework/Controls.h"
#include "framework/Dialog.h"

class CTavikAppDlg;

// "Area Settings": divides a drive that is not set up into up to three areas, one of
// them secure, editing the main dialog's working table in place on OK.
class CSetAreaInfosDlg : public CDialog {
  public:
    static constexpr UINT IDD = IDD_SET_AREA_INFOS;

    explicit CSetAreaInfosDlg(CTavikAppDlg* pMainDlg);
    ~CSetAreaInfosDlg() override;

    CTavikAppDlg* m_pMainDlg;
    bool m_bHasSecureArea = false;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;
    const MessageMap& GetMessageMap() const override;

  private:
    struct AreaRow {
        CEdit m_edtSize;
        CButton m_chkSecure;
        bool m_bSecure = false;
        std::uint64_t m_ullSectors = 0;  // 0 = no area
    };

    void UpdateFreeSpace();
    std::uint64_t ReadRowSize(int row);
    void ShowRowSize(int row);
    void OnSecureClicked(int row);
    void OnBnClickedSecure1() { OnSecureClicked(0); }
    void OnBnClickedSecure2() { OnSecureClicked(1); }
    void OnBnClickedSecure3() { OnSecureClicked(2); }

    std::array<AreaRow, 3> m_rows;
    bool m_bInitialized = false;
    std::int64_t m_llAvailable = 0;  // sectors; negative when the drive is too small
    CStatic m_stcFree;
    CButton m_btnOK;
};
