#pragma once

#include "framework/Dialog.h"

// The about box of the main settings dialog's system menu; OK closes it.
class CAboutDlg : public CDialog {
  public:
    static constexpr UINT IDD = IDD_ABOUTBOX;

    CAboutDlg() : CDialog(IDD) {}
};
