#pragma once

#include <string>

#include "framework/Dialog.h"

// Never seen: it starts TavikApp while it initialises and ends there.
class CRestartDlg : public CDialog {
  public:
    static constexpr UINT IDD = IDD_TAVIKRESTART_DIALOG;

    CRestartDlg();

    // TavikApp was not started: others than administrators can change its folder.
    bool m_bRefused = false;

  protected:
    bool OnInitDialog() override;

  private:
    bool TrustsItsFolder(const std::u16string& folder);

    HICON m_hIcon;
};
