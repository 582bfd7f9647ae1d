#pragma once

#include "framework/WinApp.h"

// TavikRestart: gets root, starts TavikApp beside it with "/admin" and ends.
class CRestartApp : public CWinApp {
  public:
    bool InitInstance() override;
    // 1: no administrator rights were had; 3: TavikApp's folder was refused.
    int ExitInstance() override {
        return m_bElevationFailed ? 1 : (m_bFolderRefused ? kFolderRefused : 0);
    }

    static constexpr int kFolderRefused = 3;

  private:
    bool m_bElevationFailed = false;
    bool m_bFolderRefused = false;
};
