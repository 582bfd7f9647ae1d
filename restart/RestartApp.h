#pragma once

#include "framework/WinApp.h"

// TavikRestart: gets root, starts TavikApp beside it with "/admin" and ends.
class CRestartApp : public CWinApp {
  public:
    bool InitInstance() override;
    int ExitInstance() override { return m_bElevationFailed ? 1 : 0; }

  private:
    bool m_bElevationFailed = false;
};
