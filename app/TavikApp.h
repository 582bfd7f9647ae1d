#pragma once

#include <cstdint>

#include "framework/WinApp.h"

// The utility: one run of InitInstance finds a drive, unlocks it or opens its settings,
// and ends.
class CTavikAppApp : public CWinApp {
  public:
    CTavikAppApp();
    ~CTavikAppApp() override;

    // Always false: there is no message loop after the start-up.
    bool InitInstance() override;

    // The drive to use, by its index among the attached drives.
    std::uint32_t m_nSelectedDevice = 0;
};
