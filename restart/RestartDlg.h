#pragma once

#include "framework/Dialog.h"

// Never seen: it starts TavikApp while it initialises and ends there.
class CRestartDlg : public CDialog {
  public:
    static constexpr UINT IDD = IDD_TAVIKRESTART_DIALOG;

    CRestartDlg();

  protected:
    bool OnInitDialog() override;

  private:
    HICON m_hIcon;
};
