#pragma once

#include "framework/WinApp.h"

namespace tavik::ui {

// The program's main(): runs the application on the backend TAVIK_UI names (the real
// windows the build carries, "wx" on Linux and "win32" on Windows, the default; or
// "script") and returns the exit status.
int Main(CWinApp& app, int argc, char** argv);

}  // namespace tavik::ui
