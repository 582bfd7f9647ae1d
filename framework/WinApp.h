#pragma once

#include <string>
#include <string_view>

#include "framework/Types.h"

class CWnd;

// The program's application object. The whole program runs inside InitInstance; whatever it
// returns, the program then ends with the status ExitInstance gives.
class CWinApp {
  public:
    // The name is the program's name for message-box captions; empty takes the program's
    // file name without extension.
    explicit CWinApp(std::u16string_view appName = {});
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual bool InitInstance() { return false; }
    virtual int ExitInstance() { return 0; }

    // Names where settings would be kept; nothing is stored.
    void SetRegistryKey(std::u16string_view key) { m_strRegistryKey = std::u16string(key); }
    HICON LoadIcon(UINT id) const { return static_cast<HICON>(id); }

    std::u16string m_pszAppName;
    std::u16string m_lpCmdLine;  // the command line after the program's name
    std::u16string m_strRegistryKey;
    CWnd* m_pMainWnd = nullptr;
};

// The running application; null outside a run.
CWinApp* AfxGetApp();

namespace tavik::framework {

class Backend;

// Runs the application with the backend: InitInstance, then ExitInstance's status. A failure
// of the program (an exception) is reported in one line on standard error, with status 3.
// When a worker thread still runs at the end, the process ends at once, as it would on the
// platform.
int RunApp(CWinApp& app, Backend& backend, int argc, char** argv);

// Ends the process at once with a failure's one line and status 3: for a thread other than
// the user-interface one, whose failure has no caller to go back to.
[[noreturn]] void EndOnFailure(std::string_view what);

// The name the program goes by, which it gives before it runs: it stands in for the name of
// the program's file where that is not known (no argv[0]) and names the program where no
// application runs. Empty until given.
void SetProgramName(std::u16string_view name);
std::u16string ProgramName();

// The name the application goes by: the one it gave itself, else its file's name (from
// argv[0]), else ProgramName().
std::u16string AppName(const CWinApp& app, int argc, char** argv);

}  // namespace tavik::framework
