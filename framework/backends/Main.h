#pragma once

#include <memory>
#include <string>

#include "framework/Backend.h"
#include "framework/WinApp.h"

namespace tavik::ui {

// The program's main(): runs the application on the backend TAVIK_UI names (the real
// windows, "wx" on Linux and "win32" on Windows, the default; or "script") and returns the
// exit status.
int Main(CWinApp& app, int argc, char** argv);

// The interactive backend, or null with the reason when it cannot run.
std::unique_ptr<framework::Backend> CreateInteractiveBackend(std::string& whyNot);

}  // namespace tavik::ui
